/*
 * Runs the main window: a theme combo, the group and event lists, the plot editor and the variants
 * list, plus menus, context menus and four bottom buttons that each call a PlotWindow member.
 * Choosing a theme fills the groups, makes the first group current, reads its file into the events
 * list and rebuilds the shared event pool from all of the theme's groups. Every random pick uses
 * the program's single generator. Events are appended to the plot as one edit, while line commands
 * and a chosen variant replace the whole text in one step, so undo still covers them. A left click
 * in the plot asks the variants client about the clicked line, and its replied signal fills the
 * variants list. Library edits go through four reused name dialogs and a group editor, whose
 * callbacks reload the lists.
 */
#include "plot_events/ui/plot_window.h"

#include "common/site_host.h"
#include "platform/paths.h"
#include "platform/text_encodings.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/shell.h"
#include "platform/ui/text_file_questions.h"
#include "plot_events/engine/event_library.h"
#include "plot_events/engine/group_file.h"
#include "plot_events/engine/library_edits.h"
#include "plot_events/engine/plot_file.h"
#include "plot_events/engine/program_state.h"
#include "plot_events/engine/settings.h"
#include "plot_events/ui/library_dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orbelline {

namespace {

// Appends the count in brackets: counted("Темы", 3) gives "Темы (3)".
QString counted(const QString &caption, qsizetype n) {
    return caption + u" ("_s + QString::number(n) + u')';
}

// The box has no parent yet; the layout or splitter it is added to takes it. Its single child gets
// a 4-pixel margin.
QGroupBox *boxAround(const QString &caption, QWidget *content) {
    auto *box = new QGroupBox(caption);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    return box;
}

// What a theme or group edit shows over its dialog when it does not go through.
struct EditMessages {
    QString emptyName;
    QString alreadyExists;
    QString failed;
    // When set, a Failed edit still returns true, so the caller closes the dialog and reloads the
    // lists.
    bool failureClosesDialog = false;
};

// Runs edit for a non-empty name, showing over dialog why it did not go
// through. True when the dialog is done and the lists must be reloaded.
bool runLibraryEdit(const QString &name, QWidget *dialog, const EditMessages &messages,
                    const std::function<EditResult()> &edit) {
    // An empty name is refused before edit runs, so nothing on disk is touched.
    if (name.isEmpty()) {
        platform::showMessage(messages.emptyName, dialog);
        return false;
    }
    // AlreadyExists always keeps the dialog open for another name; Failed does what
    // failureClosesDialog says.
    switch (edit()) {
    case EditResult::AlreadyExists:
        platform::showMessage(messages.alreadyExists, dialog);
        return false;
    case EditResult::Failed:
        platform::showMessage(messages.failed, dialog);
        return messages.failureClosesDialog;
    case EditResult::Done:
        break;
    }
    return true;
}

}  // namespace

PlotWindow::PlotWindow(ProgramState &state, QWidget *parent)
    : QMainWindow(parent), state_(state), plotEditor_(new QPlainTextEdit), plot_(plotEditor_) {
    setWindowTitle(u"Orbelline"_s);
    buildLayout();
    // buildCommands runs after buildLayout because it attaches context actions to the lists and
    // the editor that buildLayout creates.
    buildCommands();

    // The dialogs are made once and reused, so the creation dialogs keep the last typed name
    // between showings.
    newThemeDialog_ = new NameDialog(u"Создание новой темы"_s, u"Название новой темы"_s,
                                     u"Создать новую тему"_s, u"Новая тема"_s, this);
    newThemeDialog_->setAction([this](const QString &name) { return createThemeNamed(name); });
    renameThemeDialog_ = new NameDialog(u"Переименование темы"_s, u"Название темы"_s,
                                        u"Переименовать тему"_s, QString(), this);
    renameThemeDialog_->setAction([this](const QString &name) { return renameThemeTo(name); });
    newGroupDialog_ = new NameDialog(u"Создание новой группы событий"_s, u"Название новой группы событий"_s,
                                     u"Создать новую группу"_s, u"Новая группа событий"_s, this);
    newGroupDialog_->setAction([this](const QString &name) { return createGroupNamed(name); });
    renameGroupDialog_ = new NameDialog(u"Переименование группы событий"_s, u"Название группы событий"_s,
                                        u"Переименовать группу"_s, QString(), this);
    renameGroupDialog_->setAction([this](const QString &name) { return renameGroupTo(name); });
    groupEditor_ = new GroupEditorDialog(this);
    groupEditor_->setSaver([this](const QString &text) { return saveEditedGroup(text); });

    // Only the newest request is ever answered, so each reply belongs to the line clicked last.
    connect(&state_.variants, &VariantsClient::replied, this, &PlotWindow::showVariantsReply);

    // The line count follows the text within a second, and an idle window
    // does no work at all: the timer runs only after the text changed.
    captionTimer_ = new QTimer(this);
    captionTimer_->setInterval(1000);
    captionTimer_->setSingleShot(true);
    connect(captionTimer_, &QTimer::timeout, this, &PlotWindow::updatePlotCaption);
    connect(plotEditor_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!captionTimer_->isActive()) captionTimer_->start();
    });
    // Started once here so the caption shows a count within a second of start-up, before any edit.
    captionTimer_->start();

    // The theme list loads with nothing selected. Index 0 is then set quietly and chosen
    // explicitly; with no themes, index 0 becomes -1 and no groups appear.
    loadThemeList();
    setThemeIndexQuietly(0);
    chooseTheme();

    // Applied last, after variantsAction_ exists. The flag is the stored one, or true when the
    // settings file is missing.
    setVariantsShown(readShowVariants(state_.curPath, true));
}

PlotWindow::~PlotWindow() {
    // storeSettings may already have run, and settingsStored_ then keeps the flag from being
    // written a second time.
    if (!settingsStored_) storeSettings();
    // The client belongs to the state, which outlives the window, so its running request is
    // abandoned here.
    state_.variants.cancel();
}

void PlotWindow::storeSettings() {
    // Set before the write, so a failed write is not tried again when the window goes.
    settingsStored_ = true;
    // The program is ending: a settings file that cannot be written (a
    // read-only program folder) is not worth a message.
    writeShowVariants(state_.curPath, variantsShown());
}

// ---------------------------------------------------------------- layout

void PlotWindow::buildLayout() {
    themeList_ = new QComboBox;
    themeList_->setEditable(false);
    themeBox_ = new QGroupBox(u"Темы"_s);
    {
        auto *layout = new QVBoxLayout(themeBox_);
        layout->setContentsMargins(4, 2, 4, 4);
        layout->addWidget(themeList_);
        // The height is at least 49, or the combo's own height plus 26 when that is larger.
        themeBox_->setFixedHeight(qMax(49, themeList_->sizeHint().height() + 26));
    }
    groupList_ = new QListWidget;
    groupBox_ = boxAround(u"Группы событий"_s, groupList_);
    eventList_ = new QListWidget;
    eventBox_ = boxAround(u"Список событий"_s, eventList_);

    auto *libraryColumn = new QWidget;
    auto *columnLayout = new QVBoxLayout(libraryColumn);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(2);
    auto *listSplitter = new QSplitter(Qt::Vertical);
    listSplitter->addWidget(groupBox_);
    listSplitter->addWidget(eventBox_);
    listSplitter->setChildrenCollapsible(false);
    // Starting heights of the groups box and the events box; neither can be collapsed to nothing.
    listSplitter->setSizes({215, 250});
    columnLayout->addWidget(themeBox_);
    columnLayout->addWidget(listSplitter, 1);

    plotEditor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    plotEditor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    plotEditor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    plotEditor_->viewport()->installEventFilter(this);
    plotBox_ = boxAround(u"Сценарий"_s, plotEditor_);

    variantsList_ = new QListWidget;
    variantsBox_ = boxAround(u"Варианты"_s, variantsList_);

    mainSplitter_ = new QSplitter(Qt::Horizontal);
    mainSplitter_->addWidget(libraryColumn);
    mainSplitter_->addWidget(plotBox_);
    mainSplitter_->addWidget(variantsBox_);
    mainSplitter_->setChildrenCollapsible(false);
    mainSplitter_->setStretchFactor(0, 0);
    mainSplitter_->setStretchFactor(1, 1);
    mainSplitter_->setStretchFactor(2, 0);
    // 841 is the starting window width. The plot column gets 841 - 257 - 262 = 322, and only it
    // grows with the window, because both side stretch factors are 0.
    mainSplitter_->setSizes({257, 841 - 257 - 262, 262});

    auto *strip = new QWidget;
    strip->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(0, 3, 3, 3);
    buttons->setSpacing(2);
    buttons->addStretch(1);
    // Each caption is paired with a member function, which is connected as the button's handler.
    const std::pair<QString, void (PlotWindow::*)()> bottom[] = {
        {u"Событие из текущей группы"_s, &PlotWindow::addRandomGroupEvent},
        {u"Любое событие"_s, &PlotWindow::addRandomPoolEvent},
        {u"Все события из группы"_s, &PlotWindow::addAllGroupEvents},
        {u"Десяток случайных событий"_s, &PlotWindow::addTenRandomEvents},
    };
    for (const auto &[caption, handler] : bottom) {
        auto *button = new QPushButton(caption);
        button->setFixedSize(200, 35);
        button->setFocusPolicy(Qt::NoFocus);   // adding events leaves the focus where it is
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
        bottomButtons_.append(button);
    }

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mainSplitter_, 1);
    layout->addWidget(strip);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);

    // activated fires only on a user's choice. Changes made in code go through
    // setThemeIndexQuietly, followed by an explicit chooseTheme.
    connect(themeList_, &QComboBox::activated, this, [this] { chooseTheme(); });
    connect(groupList_, &QListWidget::currentRowChanged, this, [this] { chooseGroup(); });
    // Both a row change and a click call chooseGroup, so clicking the group that is already
    // current reads its file again.
    connect(groupList_, &QListWidget::itemClicked, this, [this] { chooseGroup(); });
    // Double-clicking a group adds one random event from it.
    connect(groupList_, &QListWidget::itemDoubleClicked, this, [this] { addRandomGroupEvent(); });
    connect(eventList_, &QListWidget::itemDoubleClicked, this, [this] { addSelectedEvent(); });
    connect(variantsList_, &QListWidget::itemDoubleClicked, this, [this] { useSelectedVariant(); });

    resize(841, 552 + 50);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        // The window is centred on the primary screen's available area, when there is a screen.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QAction *PlotWindow::addCommand(QMenu *menu, const QString &caption, void (PlotWindow::*handler)(),
                                const QKeySequence &shortcut) {
    auto *action = new QAction(caption, this);
    // An empty sequence leaves the action without a shortcut, and a null menu gives an action used
    // only in context menus.
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, handler);
    if (menu) menu->addAction(action);
    return action;
}

void PlotWindow::buildCommands() {
    QMenuBar *bar = menuBar();
    QMenu *file = bar->addMenu(u"Файл"_s);
    QMenu *edit = bar->addMenu(u"Редактирование"_s);
    QMenu *view = bar->addMenu(u"Вид"_s);
    QMenu *themes = bar->addMenu(u"Темы"_s);
    QMenu *groups = bar->addMenu(u"Группы событий"_s);
    QMenu *events = bar->addMenu(u"Список событий"_s);
    QMenu *plotMenu = bar->addMenu(u"Сценарий"_s);
    QMenu *help = bar->addMenu(u"Помощь"_s);
    // command() searches these menus when it looks an action up by caption.
    menus_ = {file, edit, view, themes, groups, events, plotMenu, help};

    addCommand(file, u"Новый"_s, &PlotWindow::newPlot, QKeySequence(u"Ctrl+N"_s));
    addCommand(file, u"Открыть"_s, &PlotWindow::openPlot, QKeySequence(u"Ctrl+O"_s));
    addCommand(file, u"Сохранить"_s, &PlotWindow::savePlot, QKeySequence(u"Ctrl+S"_s));
    addCommand(file, u"Сохранить как"_s, &PlotWindow::savePlotAs);
    file->addSeparator();
    // Closing the window ends the program; the settings are stored when the
    // window goes, whichever way it is closed.
    auto *quit = new QAction(u"Выход"_s, this);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    file->addAction(quit);

    addCommand(edit, u"Копировать"_s, &PlotWindow::copyPlot);

    variantsAction_ = new QAction(u"Варианты"_s, this);
    variantsAction_->setCheckable(true);
    variantsAction_->setChecked(true);
    // triggered passes the new checked state, so the menu item shows or hides the box directly.
    connect(variantsAction_, &QAction::triggered, this, &PlotWindow::setVariantsShown);
    view->addAction(variantsAction_);

    QAction *randomTheme = addCommand(themes, u"Случайная тема"_s, &PlotWindow::chooseRandomTheme);
    QAction *newTheme = addCommand(themes, u"Создать новую тему"_s, &PlotWindow::showNewThemeDialog);
    QAction *renameTheme = addCommand(themes, u"Переименовать тему"_s, &PlotWindow::showRenameThemeDialog);
    QAction *deleteTheme = addCommand(themes, u"Удалить тему"_s, &PlotWindow::deleteCurrentTheme);
    themes->addSeparator();
    QAction *refreshThemes = addCommand(themes, u"Обновить список"_s, &PlotWindow::refreshLists);

    QAction *randomGroup = addCommand(groups, u"Случайная группа"_s, &PlotWindow::chooseRandomGroup);
    QAction *newGroup = addCommand(groups, u"Создать новую группу"_s, &PlotWindow::showNewGroupDialog);
    QAction *renameGroup = addCommand(groups, u"Переименовать группу"_s, &PlotWindow::showRenameGroupDialog);
    QAction *deleteGroup = addCommand(groups, u"Удалить группу"_s, &PlotWindow::deleteCurrentGroup);
    QAction *editGroup = addCommand(groups, u"Редактировать группу"_s, &PlotWindow::showGroupEditor);
    groups->addSeparator();
    addCommand(groups, u"Обновить список групп"_s, &PlotWindow::refreshLists);
    // The same command under a shorter caption, kept out of the menu bar and used only in the
    // group list's context menu.
    QAction *refreshGroups = addCommand(nullptr, u"Обновить"_s, &PlotWindow::refreshLists);

    QAction *randomEvent = addCommand(events, u"Случайное событие"_s, &PlotWindow::addRandomGroupEvent);
    QAction *allEvents = addCommand(events, u"Все события из группы"_s, &PlotWindow::addAllGroupEvents);
    events->addSeparator();
    addCommand(events, u"Редактировать список событий"_s, &PlotWindow::showGroupEditor);
    // Like refreshGroups, this is a context-menu-only twin of the menu item above it.
    QAction *editEvents = addCommand(nullptr, u"Редактировать события"_s, &PlotWindow::showGroupEditor);

    QList<QAction *> lineCommands;
    const std::pair<QString, LineCommand> lineItems[] = {
        {u"Удалить строку"_s, LineCommand::Delete}, {u"Дублировать"_s, LineCommand::Duplicate},
        {u"Выше"_s, LineCommand::Up},             {u"Ниже"_s, LineCommand::Down},
        {u"В начало"_s, LineCommand::ToStart},    {u"В конец"_s, LineCommand::ToEnd},
    };
    for (const auto &[caption, command] : lineItems) {
        auto *action = new QAction(caption, this);
        // Each action captures its own command value, so all six share runLineCommand.
        connect(action, &QAction::triggered, this, [this, command] { runLineCommand(command); });
        plotMenu->addAction(action);
        lineCommands.append(action);
    }
    plotMenu->addSeparator();
    QAction *clear = addCommand(plotMenu, u"Очистить сценарий"_s, &PlotWindow::clearPlot);

    addCommand(help, u"Справка"_s, &PlotWindow::openHelp, QKeySequence(u"F1"_s));
    addCommand(help, u"Сетевая справка (обновляется)"_s, &PlotWindow::openOnlineHelp, QKeySequence(u"Shift+F1"_s));
    help->addSeparator();
    addCommand(help, u"О программе"_s, &PlotWindow::showAbout, QKeySequence(u"Ctrl+F1"_s));

    auto separator = [this] {
        auto *s = new QAction(this);
        s->setSeparator(true);
        return s;
    };
    // With ActionsContextMenu a widget's actions become its right-click menu. One QAction can sit
    // in the menu bar and in several context menus at once.
    themeList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    themeList_->addActions({randomTheme, refreshThemes, separator(), newTheme, renameTheme, deleteTheme});
    groupList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    groupList_->addActions({randomEvent, allEvents, randomGroup, refreshGroups, separator(), newGroup,
                            renameGroup, deleteGroup, editGroup});
    eventList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    eventList_->addActions({randomEvent, allEvents, separator(), editEvents});
    plotEditor_->setContextMenuPolicy(Qt::ActionsContextMenu);
    plotEditor_->addActions(lineCommands);
    plotEditor_->addActions({separator(), clear});
}

// Searches the menu bar menus first, then the group list's and the event list's context actions,
// and returns the first action whose text matches exactly. A caption that appears in both a menu
// and a context menu returns the menu's action. Returns null when nothing matches.
QAction *PlotWindow::command(const QString &caption) const {
    QList<QAction *> all;
    for (QMenu *menu : menus_) all += menu->actions();
    all += groupList_->actions();
    all += eventList_->actions();
    for (QAction *action : all)
        if (action->text() == caption) return action;
    return nullptr;
}

// ---------------------------------------------------------------- library

QString PlotWindow::currentThemeName() const {
    // Index -1 means no theme is selected, which gives an empty name.
    return themeList_->currentIndex() < 0 ? QString() : themeList_->itemText(themeList_->currentIndex());
}

QString PlotWindow::currentThemeFolder() const {
    return state_.library.themeFolder(currentThemeName());
}

QString PlotWindow::currentGroupName() const {
    // With no current row the name is empty.
    const QListWidgetItem *item = groupList_->currentRow() < 0 ? nullptr : groupList_->item(groupList_->currentRow());
    return item ? item->text() : QString();
}

QStringList PlotWindow::groupNames() const {
    QStringList names;
    for (int i = 0; i < groupList_->count(); ++i) names.append(groupList_->item(i)->text());
    return names;
}

void PlotWindow::setThemeIndexQuietly(int index) {
    // No signal handlers run during the change; the caller decides when the theme is chosen.
    const QSignalBlocker quiet(themeList_);
    // An index past the end clears the selection: 0 in an empty list gives -1.
    themeList_->setCurrentIndex(index < themeList_->count() ? index : -1);
}

void PlotWindow::selectGroupByName(const QString &name) {
    const QSignalBlocker quiet(groupList_);
    // A name that is not in the list gives row -1, which clears the current row.
    const int row = int(groupNames().indexOf(name));
    groupList_->setCurrentRow(row);
}

void PlotWindow::loadThemeList() {
    const QStringList themes = state_.library.themes();
    {
        const QSignalBlocker quiet(themeList_);
        themeList_->clear();
        themeList_->addItems(themes);
        // Left with nothing selected; callers pick the index afterwards.
        themeList_->setCurrentIndex(-1);
    }
    themeBox_->setTitle(counted(u"Темы"_s, themes.size()));
}

void PlotWindow::chooseTheme() {
    const QStringList groups = EventLibrary::groups(currentThemeFolder());
    {
        const QSignalBlocker quiet(groupList_);
        groupList_->clear();
        // Filled with signals blocked, so adding the rows does not call chooseGroup once for each
        // row.
        groupList_->addItems(groups);
    }
    eventList_->clear();
    if (!groups.isEmpty()) {
        {
            const QSignalBlocker quiet(groupList_);
            // Row 0 is set quietly, and the group is then read once by the explicit call below.
            groupList_->setCurrentRow(0);
        }
        // An unreadable group file or pool file stops here after its message, so the group caption
        // keeps its previous count.
        if (!chooseGroup() || !buildEventPool()) return;
    } else {
        // The events list was emptied: its caption must not keep another
        // theme's count.
        eventBox_->setTitle(counted(u"Список событий"_s, 0));
    }
    groupBox_->setTitle(counted(u"Группы событий"_s, groups.size()));
}

bool PlotWindow::chooseGroup() {
    // With no current group, the events list is left as it is and only its caption is recounted.
    if (groupList_->count() > 0 && groupList_->currentRow() >= 0) {
        const QString path = EventLibrary::groupPath(currentThemeFolder(), currentGroupName());
        GroupText group;
        QString error;
        if (!readGroupFile(path, &group, &error)) {
            showReadError(path, error);
            return false;
        }
        setEvents(groupLines(group));
    }
    eventBox_->setTitle(counted(u"Список событий"_s, eventList_->count()));
    return true;
}

void PlotWindow::setEvents(QStringList events) {
    sortEvents(events);
    eventList_->clear();
    eventList_->addItems(events);
}

bool PlotWindow::buildEventPool() {
    QString failed;
    QString error;
    // Reads every group of the theme into state_.pool. On failure, failed holds the path shown in
    // the message.
    if (!readEventPool(currentThemeFolder(), groupNames(), &state_.pool, &failed, &error)) {
        showReadError(failed, error);
        return false;
    }
    return true;
}

void PlotWindow::chooseRandomTheme() {
    const int n = themeList_->count();
    // An empty list returns before below(), whose bound must be at least 1.
    if (n == 0) return;
    // below(n) gives 0..n-1, so with 4 themes any index from 0 to 3 can come up.
    setThemeIndexQuietly(state_.random->below(n));
    chooseTheme();
}

void PlotWindow::chooseRandomGroup() {
    const int n = groupList_->count();
    if (n == 0) return;
    {
        const QSignalBlocker quiet(groupList_);
        // The row is set quietly, so the group file is read only once, by the call below.
        groupList_->setCurrentRow(state_.random->below(n));
    }
    chooseGroup();
}

void PlotWindow::refreshLists() {
    // The index, theme and group are taken first, because loadThemeList and chooseTheme replace
    // the lists.
    const int index = themeList_->currentIndex();
    const QString theme = currentThemeName();
    const QString group = currentGroupName();
    loadThemeList();
    // The theme is found again by its exact name, since a new or renamed theme can shift its
    // position. If the name is gone, the old index is kept. With themes A, B, C and B current,
    // removing B leaves index 1 pointing at C, and an index past the end becomes -1.
    const int byName = index < 0 ? -1 : themeList_->findText(theme, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setThemeIndexQuietly(byName >= 0 ? byName : index);
    chooseTheme();
    // chooseTheme has made the first group current. The earlier group is restored only when it
    // still exists and is not already current, which saves a second read of the same file.
    if (!group.isEmpty() && groupNames().contains(group) && group != currentGroupName()) {
        selectGroupByName(group);
        chooseGroup();
    }
}

// ---------------------------------------------------------------- adding events

void PlotWindow::appendPlotLines(const QStringList &lines) {
    // An empty list adds nothing, not even a line break.
    if (lines.isEmpty()) return;
    // Only the end of the plot matters: the last block is empty exactly when
    // the text is empty or ends with a line break. The whole text is never
    // read, and the lines go in as one edit.
    QTextDocument *document = plotEditor_->document();
    // A block's length includes its closing separator, so 1 means an empty block: for "a\nb" the
    // last block "b" has length 2, and for "a\n" it has length 1.
    const bool atLineStart = document->lastBlock().length() <= 1;
    QString piece = appendedLines(atLineStart, lines);
    // CR LF pairs become LF, so each pair is a single break in the document.
    piece.replace(u"\r\n"_s, u"\n"_s);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    // One insertText at the end of the document makes the whole piece a single undo step.
    end.insertText(piece);
}

void PlotWindow::appendPlotLine(const QString &line) {
    appendPlotLines({line});
}

void PlotWindow::addRandomGroupEvent() {
    const int n = eventList_->count();
    if (n == 0) return;
    // Each of the n listed events is equally likely.
    appendPlotLine(eventList_->item(state_.random->below(n))->text());
}

QString PlotWindow::randomPoolEvent() {
    const int n = int(state_.pool.size());
    // With an empty pool the result is an empty string, and it is still handed on to be appended.
    return n == 0 ? QString() : state_.pool.at(state_.random->below(n));
}

void PlotWindow::addRandomPoolEvent() {
    appendPlotLine(randomPoolEvent());
}

void PlotWindow::addTenRandomEvents() {
    // Drawn in order, appended as one edit: one command, one undo step.
    QStringList events;
    // Ten independent draws, so the same event can come up more than once.
    for (int i = 0; i < 10; ++i) events.append(randomPoolEvent());
    appendPlotLines(events);
}

void PlotWindow::addAllGroupEvents() {
    QStringList events;
    events.reserve(eventList_->count());
    // Appended in the order the list shows them.
    for (int i = 0; i < eventList_->count(); ++i) events.append(eventList_->item(i)->text());
    appendPlotLines(events);
}

void PlotWindow::addSelectedEvent() {
    const QListWidgetItem *item = eventList_->currentItem();
    // The current item must also be selected; a row that is current but deselected adds nothing.
    if (!item || !item->isSelected()) return;
    appendPlotLine(item->text());
}

// ---------------------------------------------------------------- plot lines

int PlotWindow::currentLine() const {
    // The line holding the start of the selection, counted by lineIndexAt over the whole text.
    return lineIndexAt(plot_.text(), plot_.selectionStart());
}

void PlotWindow::replacePlotText(const QString &text) {
    // One editing step over the whole text, so the editor's undo keeps it.
    plot_.select(0, int(plot_.text().size()));
    // The editor's undo therefore restores the text as it was before the command.
    plot_.replaceSelection(text);
}

void PlotWindow::runLineCommand(LineCommand command) {
    // The editor gets focus first, so the caret or selection set at the end is where typing
    // continues.
    plot_.setFocus();
    const QString text = plot_.text();
    const LineEdit edit = applyLineCommand(text, currentLine(), command);
    if (edit.changed) replacePlotText(edit.text);
    // A selection from the command wins. Otherwise a changed text puts the caret at edit.caret,
    // and an unchanged text leaves the caret where it was.
    if (edit.select)
        plot_.select(edit.selectionStart, edit.selectionLength);
    else if (edit.changed)
        plot_.select(edit.caret, 0);
}

// ---------------------------------------------------------------- files

void PlotWindow::newPlot() {
    clearPlot();
    // Without a name, the next Save goes through Save As; plotEncoding is kept and offered again.
    state_.plotFileName.clear();
    setWindowTitle(u"Orbelline"_s);
}

void PlotWindow::clearPlot() {
    plot_.clear();
    // The variants belonged to a line that is gone.
    clearVariants();
}

bool PlotWindow::choosePlotFile(platform::FileDialogKind kind, int &dialogEncoding, QString *path) {
    platform::FileDialogRequest request;
    request.kind = kind;
    request.withEncoding = true;
    request.encodingIndex = dialogEncoding;
    request.fileName = state_.plotFileName;
    // Only saving asks before replacing an existing file.
    request.confirmOverwrite = kind == platform::FileDialogKind::Save;
    const platform::FileDialogResult chosen = platform::runFileDialog(this, request);
    if (!chosen.accepted) return false;
    // The caller's remembered index (openEncoding_ or saveEncoding_) follows the dialog even
    // outside 0..5, while the plot's encoding takes only an index in that range.
    dialogEncoding = chosen.encodingIndex;
    if (chosen.encodingIndex >= 0 && chosen.encodingIndex <= 5) state_.plotEncoding = chosen.encodingIndex;
    *path = chosen.fileName();
    return true;
}

void PlotWindow::openPlot() {
    QString path;
    if (!choosePlotFile(platform::FileDialogKind::Open, openEncoding_, &path)) return;
    QString text;
    QString error;
    bool wholeText = true;
    // On success, wholeText turns false when the file held bytes that are not text in the chosen
    // encoding; the text is shown anyway, and a warning follows.
    if (!readPlotFile(path, state_.plotEncoding, &text, &error, &wholeText)) {
        showReadError(path, error);
        return;
    }
    plot_.setText(text);
    setWindowTitle(u"Orbelline - "_s + path);
    state_.plotFileName = path;
    state_.plotFileUnreadable = !wholeText;
    // The next Save As offers the encoding this file was opened with.
    saveEncoding_ = state_.plotEncoding;
    if (!wholeText) platform::warnUnreadableText(this, path, state_.plotEncoding);
}

void PlotWindow::savePlot() {
    // Saving in place needs a name, a known encoding and a file still on disk. Otherwise Save As
    // asks, for example after New or when the file was removed in the meantime.
    if (state_.plotFileName.isEmpty() || state_.plotEncoding < 0 || !QFileInfo(state_.plotFileName).isFile()) {
        savePlotAs();
        return;
    }
    writePlotTo(state_.plotFileName);
}

void PlotWindow::savePlotAs() {
    QString path;
    if (!choosePlotFile(platform::FileDialogKind::Save, saveEncoding_, &path)) return;
    // An encoding never chosen (-1) falls back to UTF-8.
    if (state_.plotEncoding < 0) state_.plotEncoding = platform::Utf8;
    // The name and the title change only after a successful write, so a failed Save As keeps the
    // old file name.
    if (!writePlotTo(path)) return;
    state_.plotFileName = path;
    setWindowTitle(u"Orbelline - "_s + path);
}

bool PlotWindow::writePlotTo(const QString &path) {
    const QString text = plot_.text();
    // The extra question applies only when writing back over the very file that was opened with
    // unreadable bytes.
    const bool overUnreadable = state_.plotFileUnreadable && platform::isSameFile(path, state_.plotFileName);
    // Declining the question writes nothing and counts as a failed save.
    if (!platform::confirmTextSave(this, path, text, state_.plotEncoding, overUnreadable)) return false;
    QString error;
    if (!writePlotFile(path, text, state_.plotEncoding, &error)) {
        showWriteError(path, error);
        return false;
    }
    // The file now holds the editor's text, so a later save over it no longer asks.
    state_.plotFileUnreadable = false;
    return true;
}

void PlotWindow::copyPlot() {
    const QString text = plot_.text();
    // Everything is selected as well, so the user sees what was copied.
    plot_.select(0, int(text.size()));
    QString clipboardText = text;
    // The clipboard gets LF line breaks only.
    clipboardText.replace(u"\r\n"_s, u"\n"_s);
    platform::clipboard().setText(clipboardText);
}

void PlotWindow::updatePlotCaption() {
    // Counted from the editor's blocks, without reading the text: a final
    // line break leaves an empty last block that is not a line, and so does
    // an empty text.
    const QTextDocument *document = plotEditor_->document();
    // For example, "a\nb" has two blocks and a last block of length 2, giving 2. "a\nb\n" has
    // three blocks with an empty last one, also giving 2. An empty text has one empty block,
    // giving 0.
    const int lines = document->blockCount() - (document->lastBlock().length() <= 1 ? 1 : 0);
    plotBox_->setTitle(counted(u"Сценарий"_s, lines));
}

void PlotWindow::showReadError(const QString &path, const QString &error) {
    platform::showError(u"Не удалось открыть файл \"%1\".\n%2"_s.arg(path, error), this);
}

void PlotWindow::showWriteError(const QString &path, const QString &error) {
    platform::showError(u"Не удалось сохранить файл \"%1\".\n%2"_s.arg(path, error), this);
}

// ---------------------------------------------------------------- variants

bool PlotWindow::eventFilter(QObject *watched, QEvent *event) {
    // Only left-button releases on the editor's viewport ask for variants; moving the caret with
    // the keyboard asks nothing.
    if (watched == plotEditor_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // After the press has put the caret on the clicked line.
        QTimer::singleShot(0, this, &PlotWindow::requestVariants);
    }
    // The event is never consumed, so the editor still handles the click itself.
    return QMainWindow::eventFilter(watched, event);
}

void PlotWindow::requestVariants() {
    // With the box hidden, any running request is dropped and the list is emptied, so nothing
    // fills a hidden list.
    if (!variantsShown()) {
        state_.variants.cancel();
        variantsList_->clear();
        return;
    }
    const QString line = lineAt(plot_.text(), currentLine());
    // The old request is cancelled and the list cleared before the new request, so rows from two
    // lines never mix. Without a host, request() sends nothing and the list stays empty.
    state_.variants.cancel();
    variantsList_->clear();
    state_.variants.request(line);
}

void PlotWindow::clearVariants() {
    state_.variants.cancel();
    variantsList_->clear();
    // The caption counts the list once a reply has been shown.
    if (variantsBox_->title() != u"Варианты"_s) variantsBox_->setTitle(counted(u"Варианты"_s, 0));
}

void PlotWindow::showVariantsReply(const QStringList &variants) {
    // Added to the list that was cleared when the request went out, so the count covers exactly
    // this reply.
    variantsList_->addItems(variants);
    variantsBox_->setTitle(counted(u"Варианты"_s, variantsList_->count()));
}

void PlotWindow::useSelectedVariant() {
    plot_.setFocus();
    const QString text = plot_.text();
    // A plot of fewer than two lines, as lineCount counts them, is left unchanged.
    if (lineCount(text) < 2) return;
    const QListWidgetItem *item = variantsList_->currentItem();
    if (!item || !item->isSelected()) return;
    const int line = currentLine();
    // replaceLine is given only an index below lineCount.
    if (line >= lineCount(text)) return;
    replacePlotText(replaceLine(text, line, item->text()));
    // The caret goes to the start of the replaced line, looked up in the new text because the
    // variant can differ in length from the old line.
    plot_.select(lineStart(plot_.text(), line), 0);
}

void PlotWindow::setVariantsShown(bool shown) {
    state_.showVariants = shown;
    // Also called at start-up, where the check mark has to be brought in line with the stored
    // flag.
    if (variantsAction_->isChecked() != shown) variantsAction_->setChecked(shown);
    variantsBox_->setVisible(shown);   // the splitter's handle goes with it
}

bool PlotWindow::variantsShown() const {
    // requestVariants and storeSettings read the check mark, not state_.showVariants.
    return variantsAction_->isChecked();
}

// ---------------------------------------------------------------- library editing

void PlotWindow::showNewThemeDialog() {
    newThemeDialog_->exec();
}

void PlotWindow::showRenameThemeDialog() {
    // The rename dialogs start from the current name each time, unlike the creation dialogs.
    renameThemeDialog_->setName(currentThemeName());
    renameThemeDialog_->exec();
}

void PlotWindow::showNewGroupDialog() {
    newGroupDialog_->exec();
}

void PlotWindow::showRenameGroupDialog() {
    renameGroupDialog_->setName(currentGroupName());
    renameGroupDialog_->exec();
}

bool PlotWindow::createThemeNamed(const QString &name) {
    const EditMessages messages{u"Введите название новой темы"_s, u"Каталог уже существует!"_s,
                                u"Ошибка создания каталога!"_s};
    if (!runLibraryEdit(name, newThemeDialog_, messages,
                        [&] { return createTheme(state_.library.libraryDir(), name); }))
        return false;
    // Reloads the themes and chooses the new one by its exact name.
    showThemeNamed(name);
    return true;
}

bool PlotWindow::renameThemeTo(const QString &name) {
    const EditMessages messages{u"Введите новое название темы"_s, u"Каталог уже существует!"_s,
                                u"Ошибка переименования каталога!"_s};
    if (!runLibraryEdit(name, renameThemeDialog_, messages,
                        [&] { return renameTheme(state_.library.libraryDir(), currentThemeName(), name); }))
        return false;
    showThemeNamed(name);
    return true;
}

bool PlotWindow::createGroupNamed(const QString &name) {
    // A failed write still reloads the lists and closes the dialog.
    const EditMessages messages{u"Введите название новой группы"_s, u"Файл уже существует!"_s,
                                u"Ошибка создания файла!"_s, /*failureClosesDialog=*/true};
    if (!runLibraryEdit(name, newGroupDialog_, messages,
                        [&] { return createGroup(currentThemeFolder(), name); }))
        return false;
    // Rereads the theme's groups and then makes the new name current without signals.
    chooseTheme();
    selectGroupByName(name);
    return true;
}

bool PlotWindow::renameGroupTo(const QString &name) {
    const EditMessages messages{u"Введите новое название группы"_s, u"Файл уже существует!"_s,
                                u"Ошибка переименования файла!"_s};
    if (!runLibraryEdit(name, renameGroupDialog_, messages,
                        [&] { return renameGroup(currentThemeFolder(), currentGroupName(), name); }))
        return false;
    // The groups are reread so the list shows the new file name, which is then made current
    // quietly.
    chooseTheme();
    selectGroupByName(name);
    return true;
}

void PlotWindow::showThemeNamed(const QString &name) {
    loadThemeList();
    // findText gives -1 for a missing name, which clears the selection.
    setThemeIndexQuietly(themeList_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    chooseTheme();
}

void PlotWindow::deleteCurrentTheme() {
    // Nothing to delete without a current theme; the question comes before any change.
    if (themeList_->currentIndex() < 0) return;
    if (!platform::askYesNo(this, u"Требуется подтверждение"_s, u"Вы хотите удалить текущую тему?"_s)) return;
    if (!deleteTheme(state_.library.libraryDir(), currentThemeName()))
        platform::showMessage(u"Ошибка удаления каталога!"_s, this);
    // The lists are reloaded even after a failed delete, and the first theme is chosen.
    loadThemeList();
    setThemeIndexQuietly(0);
    chooseTheme();
}

void PlotWindow::deleteCurrentGroup() {
    // Without a current group nothing is asked and nothing changes.
    if (groupList_->currentRow() < 0) return;
    if (!platform::askYesNo(this, u"Требуется подтверждение"_s, u"Вы хотите удалить текущую группу событий?"_s))
        return;
    if (!deleteGroup(currentThemeFolder(), currentGroupName()))
        platform::showMessage(u"Ошибка удаления файла!"_s, this);
    // chooseTheme rereads the group files and makes the first group current, whether or not the
    // delete worked.
    chooseTheme();
}

bool PlotWindow::prepareGroupEditor() {
    if (groupList_->currentRow() < 0) return false;
    const QString path = EventLibrary::groupPath(currentThemeFolder(), currentGroupName());
    GroupText group;
    QString error;
    if (!readGroupFile(path, &group, &error)) {
        showReadError(path, error);
        return false;
    }
    // The editor keeps the path and the encoding, so Сохранить writes back to the same file in the
    // same encoding.
    groupEditor_->load(path, group);
    // The editor still opens after this warning.
    if (!group.wholeText) platform::warnUnreadableText(this, path, textEncodingIndex(group.encoding));
    return true;
}

void PlotWindow::showGroupEditor() {
    if (prepareGroupEditor()) groupEditor_->exec();
}

bool PlotWindow::saveEditedGroup(const QString &text) {
    // Passing !wholeText lets the confirmation ask before replacing a file that held bytes that
    // are not text.
    if (!platform::confirmTextSave(groupEditor_, groupEditor_->path(), text,
                                   textEncodingIndex(groupEditor_->encoding()), !groupEditor_->wholeText()))
        return false;
    QString error;
    if (!writeGroupFile(groupEditor_->path(), text, groupEditor_->encoding(), &error)) {
        showWriteError(groupEditor_->path(), error);
        return false;
    }
    // The events list is reread so it shows the saved lines; chooseGroup does not rebuild the
    // pool.
    chooseGroup();
    return true;
}

// ---------------------------------------------------------------- help

void PlotWindow::openHelp() {
    const QString path = platform::joinPath(state_.curPath, u"Orbelline.chm"_s);
    // A missing help file does nothing and shows no message.
    if (QFileInfo(path).isFile()) platform::openLocalPath(path);
}

void PlotWindow::openOnlineHelp() {
    const QString host = common::siteHost();
    // With no site host, no page is opened.
    if (!host.isEmpty()) platform::openWebAddress(host + u"/products/orbelline/help/"_s);
}

void PlotWindow::showAbout() {
    // Does nothing until an about shower has been set.
    if (showAbout_) showAbout_();
}

}  // namespace orbelline
