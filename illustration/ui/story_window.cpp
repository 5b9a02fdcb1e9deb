/*
 * Runs the main Brindleton window: a story text editor, two thumbnail grids for characters and the
 * chosen character's pictures, an HTML preview, menus and a status bar, all working on the
 * BrindletonState it is given, which it shares with SettingsDialog and LibraryActions. Every menu
 * command and button is run through runGuarded, so a std::exception becomes an error message
 * instead of leaving the event loop. The editor's text is cached in textCache_ until the document
 * changes. The undo history in state_.history is fed explicit steps by recordStep after each edit
 * command or tag insertion. Ctrl or Shift with F-keys is caught by an application-wide event
 * filter. Settings are read once, one second after start or on first need, and written on close.
 */
#include "illustration/ui/story_window.h"

#include "common/find_replace.h"
#include "common/folders.h"
#include "common/site_host.h"
#include "illustration/engine/html_page.h"
#include "illustration/engine/story_text.h"
#include "illustration/engine/thumbnail_cache.h"
#include "illustration/ui/library_actions.h"
#include "illustration/ui/settings_dialog.h"
#include "illustration/ui/thumbnail_grid.h"
#include "platform/error_texts.h"
#include "platform/paths.h"
#include "platform/private_temp.h"
#include "platform/ui/editor_shortcuts.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/replace_dialog.h"
#include "platform/ui/shell.h"
#include "platform/web/web_page_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace brindleton {

namespace {

// Window titles are this prefix followed by the full story path.
const QString kCaptionPrefix = QStringLiteral("Brindleton - ");
// The first five status panels ask for 200 pixels and the sixth, which stays empty, asks for 50;
// StatusPanel widens any panel whose text needs more.
constexpr int kStatusPanelWidth = 200;
constexpr int kLastPanelWidth = 50;
const QString kExportFilter = QStringLiteral("HTML файлы (*.html)|*.html|Все файлы (*.*)|*.*");

// Yes is the default button; any answer other than Yes or No, such as Escape, counts as Cancel.
StoryWindow::UnsavedAnswer askAboutUnsavedText(QWidget *parent) {
    const auto answer = QMessageBox::question(
        parent, platform::applicationTitle(), QStringLiteral("Текст изменён. Сохранить изменения?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return StoryWindow::UnsavedAnswer::Save;
    if (answer == QMessageBox::No) return StoryWindow::UnsavedAnswer::Discard;
    return StoryWindow::UnsavedAnswer::Cancel;
}

// The box takes the content over through its layout, with a 4-pixel margin on each side.
QGroupBox *framedBox(const QString &caption, QWidget *content, QWidget *parent) {
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    content->setParent(box);
    return box;
}

// A status bar panel: as wide as preferredWidth where the bar has room, never
// narrower than its text, so a number such as "Позиция: 1 864 571 из
// 1 864 571" is never cut; panels with shorter texts give way first.
class StatusPanel : public QLabel {
public:
    StatusPanel(const QString &text, int preferredWidth, QWidget *parent)
        : QLabel(text, parent), preferredWidth_(preferredWidth) {}
    // For example, with a preferred width of 200 and a text needing 260 pixels, the hint is 260
    // wide.
    QSize sizeHint() const override {
        const QSize text = QLabel::sizeHint();
        return {std::max(preferredWidth_, text.width()), text.height()};
    }
    // An empty panel may shrink to zero width; a panel with text never goes below its text's
    // width, so the status bar squeezes the empty panel first.
    QSize minimumSizeHint() const override {
        return text().isEmpty() ? QSize(0, QLabel::minimumSizeHint().height()) : QLabel::sizeHint();
    }

private:
    int preferredWidth_;
};

// A handler that must not let an exception escape into the event loop: the
// user is shown what went wrong instead.
void runGuarded(QWidget *window, const std::function<void()> &handler) {
    // Only std::exception is caught and shown; any other thrown type still propagates.
    try {
        handler();
    } catch (const std::exception &e) {
        platform::showError(platform::exceptionText(e), window);
    }
}

}  // namespace

// memo_ wraps the editor created just before it in the list. unsavedQuestion_ starts as the
// message box question; confirmUnsavedChanges treats an empty one as Discard.
StoryWindow::StoryWindow(BrindletonState &state, QWidget *parent)
    : QMainWindow(parent),
      state_(state),
      storyEditor_(new QPlainTextEdit),
      memo_(storyEditor_),
      unsavedQuestion_(&askAboutUnsavedText) {
    setObjectName(QStringLiteral("StoryWindow"));
    setWindowTitle(QStringLiteral("Brindleton"));
    // One cache feeds both grids, owned by the window.
    thumbnails_ = new ThumbnailCache(this);
    characterGrid_ = new ThumbnailGrid(thumbnails_, QStringLiteral("Ctrl + F"));
    characterGrid_->setObjectName(QStringLiteral("characterGrid"));
    pictureGrid_ = new ThumbnailGrid(thumbnails_, QStringLiteral("Shift + F"));
    pictureGrid_->setObjectName(QStringLiteral("pictureGrid"));
    // Both grids take their cell size from the shared state, so a size stored there before start
    // applies at once.
    for (ThumbnailGrid *grid : {characterGrid_, pictureGrid_}) grid->setCellSize(state_.pictureSize, state_.labelHeight);
    preview_ = new platform::WebPageView;
    preview_->setObjectName(QStringLiteral("preview"));
    // The preview shows generated story pages with JavaScript turned off.
    preview_->setJavaScriptEnabled(false);
    // previewShower_ is replaceable; refreshPreview calls it only if it is set. Each file is shown
    // at the kPreviewAnchor anchor.
    previewShower_ = [this](const QString &file) {
        preview_->showFile(file, QString::fromLatin1(kPreviewAnchor));
    };
    storyEditor_->setObjectName(QStringLiteral("storyEditor"));
    // Wrapping starts on, to match the "Перенос строк" action, which starts checked.
    storyEditor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    storyEditor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The status bar is refreshed within a second of a change of the text or
    // the caret, and not at all while nothing changes.
    statusTimer_ = new QTimer(this);
    statusTimer_->setObjectName(QStringLiteral("statusTimer"));
    // Single-shot and started only when idle, so a burst of edits gives one refresh: typing at
    // 0.0, 0.3 and 0.8 seconds refreshes once, at 1.0 second.
    statusTimer_->setSingleShot(true);
    statusTimer_->setInterval(1000);
    connect(statusTimer_, &QTimer::timeout, this, &StoryWindow::refreshStatus);
    const auto scheduleStatus = [this] {
        if (!statusTimer_->isActive()) statusTimer_->start();
    };
    // Only a text change invalidates the text cache and the status; caret or selection moves just
    // schedule a refresh, which then compares the caret position.
    connect(storyEditor_->document(), &QTextDocument::contentsChanged, this, [this, scheduleStatus] {
        textCacheValid_ = false;
        statusValid_ = false;
        scheduleStatus();
    });
    connect(storyEditor_, &QPlainTextEdit::cursorPositionChanged, this, scheduleStatus);
    connect(storyEditor_, &QPlainTextEdit::selectionChanged, this, scheduleStatus);

    // Built once and reused; it edits state_.settings and state_.pageFont in place.
    settingsDialog_ = new SettingsDialog(state_.settings, state_.pageFont, this);
    findDialog_ = new platform::FindDialog(this);
    replaceDialog_ = new platform::ReplaceDialog(this);
    connect(findDialog_, &platform::FindDialog::findNext, this, &StoryWindow::findNext);
    connect(replaceDialog_, &platform::ReplaceDialog::findNextRequested, this, &StoryWindow::replaceDialogFindNext);
    connect(replaceDialog_, &platform::ReplaceDialog::replaceRequested, this, &StoryWindow::replaceOnce);
    connect(replaceDialog_, &platform::ReplaceDialog::replaceAllRequested, this, &StoryWindow::replaceEverywhere);

    // LibraryActions calls these after changing the library on disk, so the grids and cell size
    // follow its changes.
    LibraryActions::Refresh refresh;
    refresh.characters = [this] { reloadCharacters(); };
    refresh.pictures = [this] { reloadPictures(); };
    refresh.pictureSize = [this](int size) { setPictureSize(size); };
    // Must exist before buildMenus, whose library commands capture this pointer.
    libraryActions_ = new LibraryActions(this, refresh, state_.pictureSize);

    // buildLayout copies the character and picture menu actions into the grids' context menus, so
    // the menus must be built first.
    buildMenus();
    buildLayout();

    connect(characterGrid_, &ThumbnailGrid::cellChosen, this, &StoryWindow::selectCharacterCell);
    connect(characterGrid_, &ThumbnailGrid::cellDoubleClicked, this, [this] { runGuarded(this, [this] { insertCharacterTag(); }); });
    connect(pictureGrid_, &ThumbnailGrid::cellDoubleClicked, this, [this] { runGuarded(this, [this] { insertPictureTag(); }); });

    // The settings file is read one second after construction; loadSettings stops this timer when
    // something needs the settings earlier, and reads the file only once either way.
    startupTimer_ = new QTimer(this);
    startupTimer_->setSingleShot(true);
    startupTimer_->setInterval(1000);
    connect(startupTimer_, &QTimer::timeout, this, &StoryWindow::loadSettings);
    startupTimer_->start();
    // Gives the status bar its first real texts a second after start, even if nothing changes.
    statusTimer_->start();

    // Installed on the whole application so Ctrl or Shift F-keys are seen whichever child has
    // focus; eventFilter keeps only keys aimed at this window. The destructor removes it.
    qApp->installEventFilter(this);
    reloadCharacters();
}

StoryWindow::~StoryWindow() {
    qApp->removeEventFilter(this);
}

// Each handler runs inside runGuarded. The object name is what action() looks up, and a null menu
// gives an action that belongs to the window but appears in no menu.
QAction *StoryWindow::addCommand(QMenu *menu, const QString &name, const QString &caption,
                                 const QKeySequence &shortcut, std::function<void()> handler) {
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, [this, handler] { runGuarded(this, handler); });
    if (menu) menu->addAction(a);
    return a;
}

// Finds a command by its object name, such as "saveStory"; a name not given to addCommand gives
// null.
QAction *StoryWindow::action(const QString &objectName) const {
    return findChild<QAction *>(objectName);
}

void StoryWindow::buildMenus() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
    addCommand(file, QStringLiteral("newStory"), QStringLiteral("Новый"), QKeySequence(QStringLiteral("Ctrl+N")), [this] { newStory(); });
    addCommand(file, QStringLiteral("openStory"), QStringLiteral("Открыть"), QKeySequence(QStringLiteral("Ctrl+O")), [this] { openStory(); });
    addCommand(file, QStringLiteral("saveStory"), QStringLiteral("Сохранить"), QKeySequence(QStringLiteral("Ctrl+S")), [this] { saveStory(); });
    addCommand(file, QStringLiteral("saveStoryAs"), QStringLiteral("Сохранить как"), {}, [this] { saveStoryAs(); });
    addCommand(file, QStringLiteral("exportHtml"), QStringLiteral("Экспорт в HTML"), QKeySequence(QStringLiteral("Ctrl+E")), [this] { exportHtml(); });
    file->addSeparator();
    addCommand(file, QStringLiteral("exit"), QStringLiteral("Выход"), {}, [this] { close(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("Редактирование"));
    QAction *copy = addCommand(edit, QStringLiteral("copy"), QStringLiteral("Копировать"), {}, [this] { copyText(); });
    // setShortcuts replaces the whole list, so the command gets exactly these two keys.
    copy->setShortcuts({QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Ins"))});
    QAction *cut = addCommand(edit, QStringLiteral("cut"), QStringLiteral("Вырезать"), {}, [this] { cutText(); });
    cut->setShortcuts({QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Shift+Del"))});
    QAction *paste = addCommand(edit, QStringLiteral("paste"), QStringLiteral("Вставить"), {}, [this] { pasteText(); });
    paste->setShortcuts({QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins"))});
    QAction *selectAll = addCommand(edit, QStringLiteral("selectAll"), QStringLiteral("Выделить всё"), QKeySequence(QStringLiteral("Ctrl+A")), [this] { selectAllText(); });
    edit->addSeparator();
    QAction *undo = addCommand(edit, QStringLiteral("undo"), QStringLiteral("Отмена"), QKeySequence(QStringLiteral("Ctrl+Z")), [this] { undoStep(); });
    QAction *redo = addCommand(edit, QStringLiteral("redo"), QStringLiteral("Повтор"), {}, [this] { redoStep(); });
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    addCommand(edit, QStringLiteral("restoreOpened"), QStringLiteral("Вернуться к последней сохранённой версии"), QKeySequence(QStringLiteral("Ctrl+B")), [this] { restoreOpenedText(); });
    platform::routeEditingKeysToWindow(storyEditor_, {undo, redo, cut, copy, paste, selectAll});

    QMenu *search = menuBar()->addMenu(QStringLiteral("Поиск"));
    addCommand(search, QStringLiteral("find"), QStringLiteral("Найти"), QKeySequence(QStringLiteral("Ctrl+F")), [this] { showFind(); });
    addCommand(search, QStringLiteral("replace"), QStringLiteral("Заменить"), QKeySequence(QStringLiteral("Ctrl+H")), [this] { showReplace(); });

    QMenu *view = menuBar()->addMenu(QStringLiteral("Вид"));
    // triggered comes after a checkable action flips, so isChecked already holds the new state.
    wordWrapAction_ = addCommand(view, QStringLiteral("wordWrap"), QStringLiteral("Перенос строк"), {}, [this] {
        storyEditor_->setLineWrapMode(wordWrapAction_->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    wordWrapAction_->setCheckable(true);
    wordWrapAction_->setChecked(true);
    // Has no handler; openStoryFile reads its checked state when it reads a story.
    repairBreaksAction_ = addCommand(view, QStringLiteral("repairBreaks"), QStringLiteral("Удалять ненужные переносы строк при открытии"), {}, [] {});
    repairBreaksAction_->setCheckable(true);
    repairBreaksAction_->setChecked(true);
    // Changes only the editor's display font, not the page font used for HTML.
    addCommand(view, QStringLiteral("editorFont"), QStringLiteral("Шрифт"), {}, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, storyEditor_->font(), this, QStringLiteral("Шрифт"));
        if (ok) storyEditor_->setFont(f);
    });

    QMenu *navigation = menuBar()->addMenu(QStringLiteral("Навигация"));
    // One entry per command, binding F3 to F8 without modifiers; Ctrl or Shift with these keys
    // goes to handleFunctionKey instead.
    const struct {
        const char *name;
        const char *caption;
        Qt::Key key;
        NavigationCommand command;
    } moves[] = {
        {"nextLine", "Перейти к следующей строке", Qt::Key_F3, NavigationCommand::NextLine},
        {"previousLine", "Перейти к предыдущей строке", Qt::Key_F4, NavigationCommand::PreviousLine},
        {"nextPhrase", "Перейти к следующей фразе", Qt::Key_F5, NavigationCommand::NextPhrase},
        {"previousPhrase", "Перейти к предыдущей фразе", Qt::Key_F6, NavigationCommand::PreviousPhrase},
        {"nextPicture", "Перейти к следующему изображению", Qt::Key_F7, NavigationCommand::NextPicture},
        {"previousPicture", "Перейти к предыдущему изображению", Qt::Key_F8, NavigationCommand::PreviousPicture},
    };
    for (const auto &m : moves) {
        // Copied so each lambda captures its own command rather than a reference into the table.
        const NavigationCommand command = m.command;
        addCommand(navigation, QString::fromLatin1(m.name), QString::fromUtf8(m.caption), QKeySequence(m.key),
                   [this, command] { navigate(command); });
    }

    characterMenu_ = menuBar()->addMenu(QStringLiteral("Персонажи"));
    LibraryActions *lib = libraryActions_;
    // The selection is built when a command runs, so every library command sees the grids'
    // positions at that moment.
    const auto sel = [this] { return librarySelection(); };
    addCommand(characterMenu_, QStringLiteral("createCharacter"), QStringLiteral("Создать"), {}, [lib, sel] { lib->createCharacter(sel()); });
    addCommand(characterMenu_, QStringLiteral("deleteCharacter"), QStringLiteral("Удалить"), {}, [lib, sel] { lib->deleteCharacter(sel()); });
    addCommand(characterMenu_, QStringLiteral("renameCharacter"), QStringLiteral("Переименовать"), {}, [lib, sel] { lib->renameCharacter(sel()); });
    addCommand(characterMenu_, QStringLiteral("exportCharacter"), QStringLiteral("Экспортировать"), {}, [lib, sel] { lib->exportCharacter(sel()); });
    addCommand(characterMenu_, QStringLiteral("importCharacter"), QStringLiteral("Импортировать"), {}, [lib, sel] { lib->importCharacter(sel()); });
    characterMenu_->addSeparator();
    addCommand(characterMenu_, QStringLiteral("exportLibrary"), QStringLiteral("Экспортировать библиотеку персонажей"), {}, [lib, sel] { lib->exportLibrary(sel()); });
    addCommand(characterMenu_, QStringLiteral("importLibrary"), QStringLiteral("Импортировать библиотеку персонажей"), {}, [lib, sel] { lib->importLibrary(sel()); });
    characterMenu_->addSeparator();
    addCommand(characterMenu_, QStringLiteral("reloadCharacters"), QStringLiteral("Обновить"), {}, [this] { reloadCharacters(); });

    pictureMenu_ = menuBar()->addMenu(QStringLiteral("Изображения"));
    addCommand(pictureMenu_, QStringLiteral("pastePicture"), QStringLiteral("Вставить из буфера обмена"), {}, [lib, sel] { lib->pasteFromClipboard(sel()); });
    addCommand(pictureMenu_, QStringLiteral("renamePicture"), QStringLiteral("Переименовать"), {}, [lib, sel] { lib->renamePicture(sel()); });
    addCommand(pictureMenu_, QStringLiteral("deletePicture"), QStringLiteral("Удалить"), {}, [lib, sel] { lib->deletePicture(sel()); });
    addCommand(pictureMenu_, QStringLiteral("importPictures"), QStringLiteral("Импортировать"), {}, [lib, sel] { lib->importPictures(sel()); });
    addCommand(pictureMenu_, QStringLiteral("exportPicture"), QStringLiteral("Экспортировать"), {}, [lib, sel] { lib->exportPicture(sel()); });
    pictureMenu_->addSeparator();
    addCommand(pictureMenu_, QStringLiteral("reloadPictures"), QStringLiteral("Обновить"), {}, [this] { reloadPictures(); });

    QMenu *settings = menuBar()->addMenu(QStringLiteral("Настройки"));
    addCommand(settings, QStringLiteral("settings"), QStringLiteral("Параметры"), {}, [this] { showSettings(); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("Помощь"));
    addCommand(help, QStringLiteral("help"), QStringLiteral("Справка"), QKeySequence(Qt::Key_F1), [this] { showHelp(); });
    addCommand(help, QStringLiteral("onlineHelp"), QStringLiteral("Сетевая справка (обновляется)"), {}, [this] { showOnlineHelp(); });
    addCommand(help, QStringLiteral("about"), QStringLiteral("О программе"), {}, [this] { showAbout(); });
}

// The grid context menus reuse the menu actions themselves, so each command runs the same way from
// either place.
void StoryWindow::buildLayout() {
    auto *characters = framedBox(QStringLiteral("Персонажи"), characterGrid_, this);
    auto *pictures = framedBox(QStringLiteral("Изображения персонажа"), pictureGrid_, this);
    auto *source = framedBox(QStringLiteral("Исходный текст"), storyEditor_, this);
    auto *previewBox = framedBox(QStringLiteral("Предварительный просмотр в HTML формате"), preview_, this);
    characterGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    characterGrid_->addActions(characterMenu_->actions());
    pictureGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    pictureGrid_->addActions(pictureMenu_->actions());

    auto *textSplitter = new QSplitter(Qt::Horizontal, this);
    textSplitter->addWidget(source);
    textSplitter->addWidget(previewBox);
    textSplitter->setSizes({530, 530});

    auto *vertical = new QSplitter(Qt::Vertical, this);
    vertical->addWidget(characters);
    vertical->addWidget(pictures);
    vertical->addWidget(textSplitter);
    // Extra height goes to the editor and preview row, while the two grids keep about 175 pixels
    // each.
    vertical->setStretchFactor(2, 1);
    vertical->setSizes({175, 175, 330});
    // None of the three parts can be dragged down to nothing.
    vertical->setChildrenCollapsible(false);

    auto *buttons = new QWidget(this);
    buttons->setFixedHeight(41);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(6, 4, 6, 4);
    auto *refresh = new QPushButton(QStringLiteral("Обновить"), buttons);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    auto *browser = new QPushButton(QStringLiteral("Открыть в браузере"), buttons);
    browser->setObjectName(QStringLiteral("browserButton"));
    auto *exportButton = new QPushButton(QStringLiteral("Экспорт в HTML"), buttons);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setToolTip(QStringLiteral("Сохранение HTML файла и всех изображений"));
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), buttons);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttonRow->addStretch();
    for (QPushButton *b : {refresh, browser, exportButton, cancel}) {
        // NoFocus keeps keyboard focus in the editor when these buttons are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        buttonRow->addWidget(b);
    }
    connect(refresh, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { refreshPreview(); }); });
    connect(browser, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { openPreviewInBrowser(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { exportHtml(); }); });

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(vertical, 1);
    layout->addWidget(buttons);
    setCentralWidget(central);

    // Six panels are made; refreshStatus fills the first five, and the sixth stays empty.
    const StatusTexts initial = initialStatusTexts();
    const QString texts[] = {initial.format, initial.pictures, initial.line, initial.column, initial.position, QString()};
    for (int i = 0; i < 6; ++i) {
        auto *panel = new StatusPanel(texts[i], i < 5 ? kStatusPanelWidth : kLastPanelWidth, this);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panel);
        statusPanels_[i] = panel;
    }

    // 680 pixels of content plus the menu and status bars, then the frame is centred on the
    // primary screen when there is one.
    resize(1060, 680 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// ---------------------------------------------------------------- text

QString StoryWindow::editorText() {
    // The cache is cleared by the contentsChanged handler, so repeated calls between edits read
    // the editor only once.
    if (!textCacheValid_) {
        textCache_ = memo_.text();
        textCacheValid_ = true;
    }
    return textCache_;
}

bool StoryWindow::isModified() const {
    // Reads the document afresh rather than using the cache, and compares it with the text last
    // opened or saved.
    return platform::MemoAdapter::documentText(storyEditor_->document()) != state_.history.opened();
}

// A failed or cancelled save returns false, so the open, new or close that asked is abandoned.
bool StoryWindow::confirmUnsavedChanges() {
    if (!isModified()) return true;
    switch (unsavedQuestion_ ? unsavedQuestion_(this) : UnsavedAnswer::Discard) {
    case UnsavedAnswer::Save: return saveStory();
    case UnsavedAnswer::Discard: return true;
    case UnsavedAnswer::Cancel: return false;
    }
    return false;
}

void StoryWindow::setCaptionFor(const QString &path) {
    setWindowTitle(kCaptionPrefix + path);
}

void StoryWindow::openStory() {
    if (!confirmUnsavedChanges()) return;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.fileName = state_.textPath;
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted || result.fileName().isEmpty()) return;
    openStoryFile(result.fileName());
}

bool StoryWindow::openStoryFile(const QString &path) {
    // isFile rejects both missing paths and folders.
    if (!QFileInfo(path).isFile()) {
        platform::showError(QStringLiteral("Не удалось открыть файл: ") + path, this);
        return false;
    }
    memo_.setText(readStoryFile(path, repairBreaksAction_->isChecked()));
    startStory(path);
    return true;
}

// An empty file is written first, and the editor is cleared only if that write succeeds, so a
// story is never started on a path that cannot be written.
void StoryWindow::newStory() {
    if (!confirmUnsavedChanges()) return;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.fileName = state_.saveName;
    request.confirmOverwrite = true;
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted || result.fileName().isEmpty()) return;
    const QString path = result.fileName();
    QString error;
    if (!writeStoryFile(path, QString(), &error)) {
        platform::showError(QStringLiteral("Не удалось сохранить файл: ") + path, this);
        return;
    }
    memo_.clear();
    startStory(path);
}

void StoryWindow::startStory(const QString &path) {
    state_.textPath = path;
    state_.saveName = path;
    // The picture library is the "actors" folder beside the story.
    state_.library.setPicturePath(common::folderOf(path) + QStringLiteral("/actors/"));
    checkActorsPath(state_.library.picturePath(), state_.programFolder);
    setCaptionFor(path);
    // The first character is selected before the library reloads, so the picture grid shows that
    // character's pictures.
    characterGrid_->setCurrentCell(0, 0);
    reloadCharacters();
    // The history restarts from the new text, so isModified is false until the user edits.
    state_.history.reset(editorText());
    refreshStatus();
}

// On success the written text becomes the history's opened text, so isModified turns false and
// restoreOpenedText returns to it.
bool StoryWindow::writeStory(const QString &path) {
    QString error;
    const QString text = editorText();
    if (!writeStoryFile(path, text, &error)) {
        // The error detail, when present, goes on a second line.
        platform::showError(QStringLiteral("Не удалось сохранить файл: ") + path + (error.isEmpty() ? QString() : QStringLiteral("\n") + error), this);
        return false;
    }
    state_.history.setOpened(text);
    return true;
}

bool StoryWindow::saveStory() {
    // A story without a save name goes to Save As.
    if (state_.saveName.isEmpty()) return saveStoryAs();
    return writeStory(state_.saveName);
}

// The save name and the title change only after the write succeeds. textPath stays as it was, so
// the library folder and preview file still follow the story that was opened.
bool StoryWindow::saveStoryAs() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.fileName = state_.saveName;
    request.confirmOverwrite = true;
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted || result.fileName().isEmpty()) return false;
    if (!writeStory(result.fileName())) return false;
    state_.saveName = result.fileName();
    setCaptionFor(state_.saveName);
    return true;
}

// ---------------------------------------------------------------- editing and history

void StoryWindow::recordStep() {
    // Records the current text as a new step in the history.
    if (state_.history.save(editorText()) == UndoHistory::SaveResult::RecordedAfterFold)
        platform::showMessage(QStringLiteral("Крайний случай"), this);
}

void StoryWindow::copyText() { storyEditor_->copy(); }
void StoryWindow::selectAllText() { storyEditor_->selectAll(); }

// Cut and paste change the text, so each is recorded as a step; copy and select all leave the
// history alone.
void StoryWindow::cutText() {
    storyEditor_->cut();
    recordStep();
}

void StoryWindow::pasteText() {
    storyEditor_->paste();
    recordStep();
}

void StoryWindow::replaceEditorText(const QString &text) {
    // Only the changed stretch is replaced, so the view keeps its place in a
    // long story; a CR LF pair is never cut in two.
    const QString old = editorText();
    // The difference gives an offset, the length replaced in old, and the new text put there.
    const UndoHistory::Entry change = UndoHistory::difference(old, text);
    int start = change.offset;
    int oldEnd = change.offset + change.length;
    int newEnd = change.offset + int(change.text.size());
    const auto splitsBreak = [](const QString &s, int at) {
        return at > 0 && at < s.size() && s[at - 1] == u'\r' && s[at] == u'\n';
    };
    // A start between a CR and its LF moves back one. For example, a change at offset 2 in
    // "a\r\nb" becomes a change from offset 1, so the whole pair is replaced.
    if (splitsBreak(old, start) || splitsBreak(text, start)) --start;
    // An end between a CR and its LF moves forward one, on both the old and the new ends, so the
    // replaced and inserted spans still line up.
    if (splitsBreak(old, oldEnd) || splitsBreak(text, newEnd)) {
        ++oldEnd;
        ++newEnd;
    }
    memo_.select(start, oldEnd - start);
    memo_.replaceSelection(text.mid(start, newEnd - start));
    // Replacing the whole text is the fallback whenever the partial edit did not produce the
    // wanted text.
    if (editorText() != text) memo_.setText(text);   // never leave the editor out of step
}

void StoryWindow::recordTypingBeforeHistoryMove() {
    // Typing since the last step becomes a step of its own, so going back
    // removes exactly that typing and going forward brings it again.
    if (editorText() != state_.history.current()) recordStep();
}

// nullopt means there is nothing to go back or forward to, which only beeps.
void StoryWindow::showHistoryState(const std::optional<QString> &text) {
    if (!text) {
        platform::beep(platform::BeepKind::Exclamation);
        return;
    }
    replaceEditorText(*text);
    if (state_.settings.autoUpdate) refreshPreview();
}

void StoryWindow::undoStep() {
    recordTypingBeforeHistoryMove();
    showHistoryState(state_.history.undo());
}

void StoryWindow::redoStep() {
    recordTypingBeforeHistoryMove();
    showHistoryState(state_.history.redo());
}

// Recording the typing first lets undo bring back the text from before the restore.
void StoryWindow::restoreOpenedText() {
    recordTypingBeforeHistoryMove();
    replaceEditorText(state_.history.opened());
    if (state_.settings.autoUpdate) refreshPreview();
}

// ---------------------------------------------------------------- find and replace

void StoryWindow::showFind() { findDialog_->showDialog(); }
void StoryWindow::showReplace() { replaceDialog_->showDialog(); }

void StoryWindow::findNext() {
    // Searching from the find dialog beeps with the exclamation sound; the replace dialog's own
    // searches use the default beep.
    platform::findInMemo(memo_, findDialog_->options(), common::findPos, platform::BeepKind::Exclamation);
}

void StoryWindow::replaceDialogFindNext() {
    platform::findInMemo(memo_, replaceDialog_->options().findOptions(), common::findPos, platform::BeepKind::Default);
}

void StoryWindow::replaceOnce() {
    platform::replaceInMemo(memo_, replaceDialog_->options(), common::findPos, platform::BeepKind::Default);
}

void StoryWindow::replaceEverywhere() {
    // The result is reported either way: the number of replacements, or a not-found message when
    // there were none.
    const int n = platform::replaceAllInMemo(memo_, replaceDialog_->options(), common::replaceOccurrences);
    platform::showMessage(n > 0 ? QStringLiteral("Произведено замен: ") + QString::number(n)
                                : QStringLiteral("Заданная строка не найдена!"),
                          this);
}

// ---------------------------------------------------------------- navigation and tags

void StoryWindow::navigate(NavigationCommand command) {
    // Moves from the start of the selection; nullopt means there is no such line, phrase or
    // picture, and the editor only beeps.
    const std::optional<LineSelection> to = brindleton::navigate(command, editorText(), memo_.selectionStart());
    if (!to) {
        platform::beep(platform::BeepKind::Exclamation);
        return;
    }
    memo_.setFocus();
    memo_.select(to->start, to->length);
    // Kept in the state alongside the selection.
    state_.caretLine = to->line;
}

void StoryWindow::insertTagLine(const QString &tagLine) {
    TagInsertOptions options;
    options.emptyLineBefore = state_.settings.emptyLineBefore;
    options.emptyLineAfter = state_.settings.emptyLineAfter;
    // The engine returns the whole new text and the minimal edit that produces it; the edit is
    // applied to the editor, and the full text is set only if the result differs.
    const TagInsertion r = brindleton::insertTagLine(editorText(), memo_.selectionStart(), tagLine, options);
    state_.lastTag = r.storedTag;
    state_.caretLine = r.lineNum;
    memo_.select(r.editStart, r.editRemoved);
    memo_.replaceSelection(r.editInserted);
    if (editorText() != r.text) memo_.setText(r.text);
    memo_.select(r.caret, 0);
    if (state_.settings.autoUpdate) refreshPreview();
    // Navigation leaves the text unchanged, so the step recorded below still holds just the
    // insertion.
    switch (state_.settings.afterInsert) {
    case 0: navigate(NavigationCommand::NextPhrase); break;
    case 1: navigate(NavigationCommand::NextLine); break;
    default: memo_.setFocus(); break;
    }
    recordStep();
}

void StoryWindow::insertCharacterTag() {
    const CharacterLibrary &lib = state_.library;
    const int i = characterGrid_->currentIndex();
    // The bound is the number of standing pictures, and actors() is indexed with the same i.
    if (i < 0 || i >= lib.standingPictures().size()) return;
    insertTagLine(pictureTagLineFor(lib.actors()[i], lib.standingPictures()[i], lib.picturePath()));
}

void StoryWindow::insertPictureTag() {
    CharacterLibrary &lib = state_.library;
    const int i = characterGrid_->currentIndex();
    if (i < 0 || i >= lib.standingPictures().size()) return;
    const int g = pictureGrid_->currentIndex();
    if (g < 0 || g >= lib.currentPictures().size()) return;
    const QString picture = lib.currentPictures()[g];
    // Choosing a real picture also makes it the character's standing picture and redraws the
    // character grid; the placeholder is inserted without changing it.
    if (picture != lib.placeholderPath()) {
        lib.setStandingPicture(i, picture);
        characterGrid_->setEntries(lib.standingPictures(), lib.actors());
    }
    insertTagLine(pictureTagLineFor(lib.actors()[i], picture, lib.picturePath()));
}

bool StoryWindow::handleFunctionKey(int functionKey, bool ctrl, bool shift) {
    // The engine decides from the key number and the modifiers, given the number of characters and
    // of current pictures, and returns the grid index to use.
    const FunctionKeyDecision d = decideFunctionKey(functionKey, ctrl, shift, int(state_.library.actors().size()),
                                                    int(state_.library.currentPictures().size()));
    switch (d.action) {
    case FunctionKeyAction::None:
        return false;
    case FunctionKeyAction::SelectCharacter:
    case FunctionKeyAction::InsertCharacter:
        characterGrid_->setCurrentIndex(d.index);
        // The picture grid must show the new character before a character tag is inserted.
        reloadPictures();
        if (d.action == FunctionKeyAction::InsertCharacter) insertCharacterTag();
        return true;
    case FunctionKeyAction::InsertPicture:
        pictureGrid_->setCurrentIndex(d.index);
        insertPictureTag();
        return true;
    }
    return false;
}

bool StoryWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only key presses aimed at widgets of this window are taken; other windows, such as the
        // settings dialog, get their keys as usual.
        const bool ours = widget && widget->window() == this;
        if (ours && key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
            const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
            const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
            if (ctrl || shift) {
                bool handled = false;
                // F1 maps to 1 and F12 to 12. Plain F-keys are not touched here, so they still
                // reach the menu shortcuts.
                runGuarded(this, [&] { handled = handleFunctionKey(key->key() - Qt::Key_F1 + 1, ctrl, shift); });
                // A key handleFunctionKey did not use goes on to the base filter.
                if (handled) return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- library

LibrarySelection StoryWindow::librarySelection() const {
    // A copy taken at call time; library commands work on this snapshot, not on live grids.
    LibrarySelection s;
    s.libraryFolder = state_.library.picturePath();
    s.characters = state_.library.actors();
    s.character = characterGrid_->currentIndex();
    s.pictures = state_.library.currentPictures();
    s.picture = pictureGrid_->currentIndex();
    return s;
}

// Reloads the library from disk, then both grids; reloadPictures sets the character grid again
// after the character is selected.
void StoryWindow::reloadCharacters() {
    state_.library.reload();
    characterGrid_->setEntries(state_.library.standingPictures(), state_.library.actors());
    reloadPictures();
}

void StoryWindow::reloadPictures() {
    CharacterLibrary &lib = state_.library;
    lib.selectCharacter(characterGrid_->currentIndex());
    QStringList captions;
    // Each caption is the picture's file name without its extension.
    for (const QString &path : lib.currentPictures())
        captions.append(common::withoutExtension(common::fileNameOf(path)));
    pictureGrid_->setEntries(lib.currentPictures(), captions);
    characterGrid_->setEntries(lib.standingPictures(), lib.actors());
}

// The index passed in is ignored; reloadPictures reads the grid's current cell itself.
void StoryWindow::selectCharacterCell(int) {
    runGuarded(this, [this] { reloadPictures(); });
}

void StoryWindow::setPictureSize(int size) {
    state_.pictureSize = size;
    // Remembered so fitToMinimumHeight can tell, once the grids have resized, whether the larger
    // cells made the window taller.
    heightAtCellChange_ = height();
    // The window follows its new minimum once the layouts have settled
    // (fitToMinimumHeight).
    for (ThumbnailGrid *grid : {characterGrid_, pictureGrid_}) grid->setCellSize(size, state_.labelHeight);
}

// Runs when the window's minimum height changes. Too tall for the screen: each grid gives up half
// the excess, rounded up; for example, a minimum of 900 with 851 pixels of room takes 25 from each
// grid. When larger cells have grown the window, the earlier height is kept in
// heightBeforeLargerCells_. Once cells shrink, the window returns to that height, or to its
// minimum if that is larger. It never grows beyond the room on screen.
void StoryWindow::fitToMinimumHeight() {
    const int room = roomOnScreen().height();
    if (minimumHeight() > room) {
        // Two rows of large cells do not fit this screen: the grids give up
        // the difference and scroll. The lower minimum comes back here.
        const int share = (minimumHeight() - room + 1) / 2;
        for (ThumbnailGrid *grid : {characterGrid_, pictureGrid_})
            grid->setMinimumHeight(std::max(0, grid->minimumHeight() - share));
    }
    // Qt has already grown the window to a larger minimum, downwards.
    if (heightAtCellChange_ && !heightBeforeLargerCells_ && height() > *heightAtCellChange_)
        heightBeforeLargerCells_ = heightAtCellChange_;
    int wanted = height();
    if (heightBeforeLargerCells_) {
        // Smaller cells give back the height the larger ones took.
        wanted = std::max(*heightBeforeLargerCells_, minimumHeight());
        // With a minimum no higher than the remembered height, that height is back and the memory
        // is dropped; a window grown from 700 to 820 returns to 700 once its minimum falls to 650.
        if (wanted <= *heightBeforeLargerCells_) heightBeforeLargerCells_.reset();
    }
    wanted = std::min(wanted, room);
    if (wanted != height()) resize(width(), wanted);
    // Moves the window back up or down if the resize pushed it off the screen.
    keepOnScreen();
}

bool StoryWindow::event(QEvent *event) {
    // The base runs first, so the layout has already applied the new minimum when it is compared
    // here.
    const bool handled = QMainWindow::event(event);
    // The layout has set the window's minimum size by the time the window
    // sees the request.
    if (event->type() == QEvent::LayoutRequest && minimumHeight() != knownMinimumHeight_) {
        knownMinimumHeight_ = minimumHeight();
        // A hidden window only notes the new minimum.
        if (isVisible()) fitToMinimumHeight();
    }
    return handled;
}

QSize StoryWindow::roomOnScreen() const {
    const QScreen *shownOn = screen();
    // With no screen there is no limit, so fitToMinimumHeight leaves the height alone.
    if (!shownOn) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The frame's decorations are subtracted, so the result is room for the window's inside.
    const QSize frame = frameGeometry().size() - size();
    return shownOn->availableGeometry().size() - frame;
}

void StoryWindow::keepOnScreen() {
    const QScreen *shownOn = screen();
    if (!shownOn) return;
    const QRect available = shownOn->availableGeometry();
    QRect frame = frameGeometry();
    // The bottom is fixed before the top, so a frame taller than the screen ends up aligned with
    // the top.
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
}

// ---------------------------------------------------------------- preview and export

QString StoryWindow::previewFile() {
    // A temporary folder is made only for a story with no path, and only once; later previews
    // reuse it.
    if (state_.textPath.isEmpty() && tempFolder_.isEmpty())
        tempFolder_ = platform::openPrivateTempDir(QStringLiteral("Brindleton")).path;
    return previewFilePath(state_.textPath, tempFolder_);
}

void StoryWindow::refreshPreview() {
    const QString file = previewFile();
    if (file.isEmpty()) return;
    QString error;
    // The selection start and the length of the last inserted tag go with the text, and the page
    // style is built from the current settings and page font.
    if (!writePreviewFile(file, editorText(), memo_.selectionStart(), int(state_.lastTag.size()),
                          pageStyleFrom(state_.settings, state_.pageFont), &error)) {
        platform::showError(QStringLiteral("Не удалось записать файл: ") + file, this);
        return;
    }
    if (previewShower_) previewShower_(file);
}

void StoryWindow::openPreviewInBrowser() {
    // The file is written first so the browser shows the current text; the existence check covers
    // a write that failed.
    refreshPreview();
    const QString file = previewFile();
    if (QFileInfo::exists(file)) platform::openLocalPath(file);
}

void StoryWindow::exportHtml() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = kExportFilter;
    request.confirmOverwrite = true;
    if (!state_.textPath.isEmpty()) request.directory = common::folderOf(state_.textPath);
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted || result.fileName().isEmpty()) return;
    // exportFileName may change the chosen name; the dialog confirmed overwriting only the name as
    // chosen, so a different existing page is asked about here.
    const QString page = exportFileName(result.fileName());
    if (page != result.fileName() && QFileInfo::exists(page)
        && !platform::askYesNo(this, QStringLiteral("Файл уже существует"),
                               QStringLiteral("Хотите перезаписать ") + page + QStringLiteral(" ?")))
        return;
    const ExportResult r = exportStory(page, editorText(), pageStyleFrom(state_.settings, state_.pageFont),
                                       state_.library.picturePath(), state_.settings.copyImages == 1);
    if (!r.message.isEmpty()) platform::showMessage(r.message, this);
    // The page is opened only when it was written and the library step also succeeded.
    if (r.pageWritten && r.libraryReady) platform::openLocalPath(page);
}

// ---------------------------------------------------------------- settings

QString StoryWindow::settingsFilePath() const {
    return platform::joinPath(state_.programFolder, QString::fromLatin1(kSettingsFileName));
}

void StoryWindow::loadSettings() {
    // Stopped here so the startup timer cannot fire after an earlier load.
    startupTimer_->stop();
    if (state_.settingsLoaded) return;
    state_.settingsLoaded = true;
    // settingsLoaded is set before the read, so the file is read at most once even if this is
    // reached again.
    readSettingsFile(settingsFilePath(), state_.settings);
    // The dialog's controls are refreshed to show the values just read.
    settingsDialog_->showValues();
}

bool StoryWindow::writeSettings() {
    // Reads the file first when it has not been read yet, so closing within the first second
    // writes back the file's values, not the defaults.
    loadSettings();
    return writeSettingsFile(settingsFilePath(), state_.settings);
}

void StoryWindow::showSettings() {
    loadSettings();
    // Changes go straight into state_ while the dialog is open; nothing is written to the file
    // until the window closes.
    settingsDialog_->exec();
}

// ---------------------------------------------------------------- help and status

void StoryWindow::showHelp() {
    platform::openLocalPath(platform::joinPath(state_.programFolder, QStringLiteral("Brindleton.chm")));
}

void StoryWindow::showOnlineHelp() {
    const QString host = common::siteHost();
    // With no site host the command does nothing.
    if (host.isEmpty()) return;
    platform::openWebAddress(host + QStringLiteral("/products/hethercombe/help/brindleton/"));
}

void StoryWindow::showAbout() {
    // aboutShower_ is optional; when it is not set, the command does nothing.
    if (aboutShower_) aboutShower_();
}

void StoryWindow::refreshStatus() {
    // Stopped so that a direct call, as from startStory, is not followed by a redundant timed
    // refresh.
    statusTimer_->stop();
    // A long story is scanned again only when its text or the caret moved;
    // the caret is mapped over the text already read, which is read again
    // only after a change.
    const QString text = editorText();
    const int caret = platform::MemoAdapter::toEnginePosition(text, storyEditor_->textCursor().selectionStart());
    // Unchanged text and caret skip the scan; a moved caret alone rescans the cached text without
    // reading the editor again.
    if (statusValid_ && caret == statusCaret_) return;
    statusValid_ = true;
    statusCaret_ = caret;
    const StatusTexts s = statusTexts(text, caret);
    // The caret line is kept in the state with the panel texts.
    state_.caretLine = s.caretLine;
    const QString texts[] = {s.format, s.pictures, s.line, s.column, s.position};
    for (int i = 0; i < 5; ++i) statusPanels_[i]->setText(texts[i]);
}

QString StoryWindow::statusText(int panel) const {
    // A panel index outside the panels, such as -1 or 6, gives an empty text.
    return panel >= 0 && panel < int(statusPanels_.size()) ? statusPanels_[panel]->text() : QString();
}

void StoryWindow::closeEvent(QCloseEvent *event) {
    // Cancel in the unsaved-text question keeps the window open, and no settings are written.
    if (!confirmUnsavedChanges()) {
        event->ignore();
        return;
    }
    // Settings are written only once the close is confirmed.
    writeSettings();
    findDialog_->hide();
    replaceDialog_->hide();
    event->accept();
}

}  // namespace brindleton
