/*
 * Builds the main window around one shared CollectionState: a tab widget holding the marking tab,
 * the search tab and a stack that shows either the collection web page or a note, plus menus and a
 * status bar. Menu items are bound to member handlers through addCommand() and recorded by caption
 * in commands_. Handlers read and change state_ (the store, paths, text encoding, dialog folder)
 * and run the store's long commands through runWithProgress(), saying nothing when the store
 * reports a cancel. Start-up opens the collection before the tabs fill and hooks tab changes last;
 * the destructor writes the settings back to the program folder.
 */
#include "passage_collection/ui/collection_window.h"

#include "common/service_host.h"
#include "common/site_host.h"
#include "passage_collection/engine/collection_page.h"
#include "passage_collection/engine/collection_state.h"
#include "passage_collection/ui/connection_messages.h"
#include "passage_collection/ui/long_task.h"
#include "passage_collection/ui/marking_tab.h"
#include "passage_collection/ui/search_tab.h"
#include "common/text_file.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/shell.h"
#include "platform/web/web_page_view.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

namespace dalvenne {

namespace {

using namespace Qt::Literals::StringLiterals;

// The size of the client area in pixels; the constructor adds the menu bar and status bar heights
// so that the tabs get exactly this much room.
constexpr QSize kClientSize(855, 553);

}  // namespace

CollectionWindow::CollectionWindow(CollectionState &state, QWidget *parent)
    : QMainWindow(parent),
      state_(state),
      tabs_(new QTabWidget(this)),
      markingTab_(new MarkingTab(state, tabs_)),
      searchTab_(new SearchTab(state, tabs_)),
      pageTab_(new QStackedWidget(tabs_)),
      collectionPage_(new platform::WebPageView(pageTab_)),
      noPageNote_(new QLabel(u"Страница коллекции не задана: адрес сервиса (SERVICE_HOST) не указан."_s, pageTab_)) {
    setWindowTitle(u"Dalvenne"_s);
    // Tahoma where it is installed; elsewhere the desktop's sans face at the
    // same 11-pixel height.
    QFont windowFont;
    windowFont.setFamilies({u"Tahoma"_s, u"DejaVu Sans"_s});
    windowFont.setPixelSize(11);
    setFont(windowFont);

    tabs_->addTab(markingTab_, u"Добавление сцен в базу данных"_s);
    tabs_->addTab(searchTab_, u"Поиск сцен в базе данных"_s);
    noPageNote_->setAlignment(Qt::AlignCenter);
    noPageNote_->setWordWrap(true);
    pageTab_->addWidget(collectionPage_);
    pageTab_->addWidget(noPageNote_);
    tabs_->addTab(pageTab_, u"Репозиторий сцен"_s);
    setCentralWidget(tabs_);
    // Called for its side effect: QMainWindow creates the status bar on the first call, so it is
    // shown and its height is real when the window is sized below.
    statusBar();
    buildMenus();
    // Needs buildMenus() first, which creates the action; the toggled handler this may fire only
    // writes the same value back into state_.
    deleteMarkedOption_->setChecked(state_.deleteMarkedText);

    const int menuHeight = menuBar()->sizeHint().height();
    const int statusHeight = statusBar()->sizeHint().height();
    resize(kClientSize.width(), kClientSize.height() + menuHeight + statusHeight);
    // Centres the window on the primary screen's free area; with no screen the window keeps its
    // default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Start-up, in the order whose messages the user sees. A collection that
    // cannot be opened is told once, with the reason: the search lists are
    // empty then, and refreshing them would only say the same again.
    const bool connected = connectDatabase(state_, this);
    markingTab_->clearFields();
    markingTab_->loadLists(state_.programFolder);
    tabs_->setCurrentIndex(SearchTabIndex);
    if (connected) searchTab_->refreshLists();
    // Connected only now, so start-up refreshes the search lists once. The
    // program itself switches tabs only to the marking tab, which does
    // nothing more.
    connect(tabs_, &QTabWidget::currentChanged, this, &CollectionWindow::tabChosen);
}

CollectionWindow::~CollectionWindow() {
    // A failure to write the settings passes silently, as the old profile
    // writes did.
    writeSettings(state_.programFolder, state_.settings());
}

// Adds a menu item, connects its triggered signal to a member handler and records the action in
// commands_ under its caption.
QAction *CollectionWindow::addCommand(QMenu *menu, const QString &caption, void (CollectionWindow::*handler)()) {
    QAction *action = menu->addAction(caption);
    connect(action, &QAction::triggered, this, handler);
    commands_.insert(caption, action);
    return action;
}

void CollectionWindow::buildMenus() {
    QMenuBar *bar = menuBar();
    QMenu *file = bar->addMenu(u"Файл"_s);
    addCommand(file, u"Открыть"_s, &CollectionWindow::openText);
    file->addSeparator();
    addCommand(file, u"Выход"_s, &CollectionWindow::quit);

    QMenu *edit = bar->addMenu(u"Редактирование"_s);
    addCommand(edit, u"Копировать"_s, &CollectionWindow::copyText);
    addCommand(edit, u"Вставить"_s, &CollectionWindow::pasteText);
    edit->addSeparator();
    deleteMarkedOption_ = edit->addAction(u"Удалять выбранный текст после маркировки"_s);
    deleteMarkedOption_->setCheckable(true);
    // The option has no command of its own: toggling it writes straight into
    // state_.deleteMarkedText, the value the constructor set the check from.
    connect(deleteMarkedOption_, &QAction::toggled, this, [this](bool on) { state_.deleteMarkedText = on; });
    commands_.insert(deleteMarkedOption_->text(), deleteMarkedOption_);

    QMenu *database = bar->addMenu(u"База данных"_s);
    addCommand(database, u"Выбрать"_s, &CollectionWindow::chooseDatabase);
    database->addSeparator();
    addCommand(database, u"Импортировать данные"_s, &CollectionWindow::importData);
    database->addSeparator();
    addCommand(database, u"Удалить все записи"_s, &CollectionWindow::deleteAllRecords);
    database->addSeparator();
    addCommand(database, u"Сжать данные"_s, &CollectionWindow::compactDatabase);

    QMenu *help = bar->addMenu(u"Помощь"_s);
    addCommand(help, u"Справка"_s, &CollectionWindow::openHelp);
    help->addSeparator();
    addCommand(help, u"Сетевая справка (обновляется)"_s, &CollectionWindow::openOnlineHelp);
    help->addSeparator();
    addCommand(help, u"О программе"_s, &CollectionWindow::showAbout);
}

// The search lists are read anew every time the search tab is chosen, and the page is loaded anew
// every time the page tab is chosen; choosing the marking tab does nothing.
void CollectionWindow::tabChosen(int index) {
    if (index == SearchTabIndex)
        searchTab_->refreshLists();
    else if (index == PageTabIndex)
        showCollectionPage();
}

void CollectionWindow::showCollectionPage() {
    const QUrl page = collectionPageUrl(common::serviceHost());
    // An empty address, as when no service host is set, shows the note in place of the web view.
    if (page.isEmpty()) {
        pageTab_->setCurrentWidget(noPageNote_);
        return;
    }
    pageTab_->setCurrentWidget(collectionPage_);
    collectionPage_->showUrl(page);
}

// ------------------------------------------------------------------ "Файл"

void CollectionWindow::openText() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    // The dialog also offers a text encoding, preset to the one used last.
    request.withEncoding = true;
    request.encodingIndex = state_.textEncoding;
    const platform::FileDialogResult answer = platform::runFileDialog(this, request);
    if (!answer.accepted) return;
    // The chosen encoding is remembered even when reading the file then fails.
    state_.textEncoding = answer.encodingIndex;
    const QString path = answer.fileName();
    // Only an ordinary file is read: a FIFO or a device is refused at once
    // instead of blocking until something writes to it.
    QByteArray bytes;
    QString error;
    // The read is capped at common::kMaxTextUnits; each failure gets its own message and leaves
    // the text, the caption and the tab as they were.
    switch (platform::readRegularFile(path, &bytes, common::kMaxTextUnits, {}, &error)) {
    case platform::ReadFailure::None:
        break;
    case platform::ReadFailure::CannotOpen:
        platform::showError(u"Не удаётся открыть файл \""_s + path + u"\": "_s +
                                error,
                            this);
        return;
    case platform::ReadFailure::TooLarge:
        platform::showError(u"Файл \""_s + path + u"\" слишком велик: текст не может быть длиннее "_s +
                                QLocale(QLocale::Russian).toString(common::kMaxTextUnits) + u" знаков."_s,
                            this);
        return;
    // Every other failure kind shows the reader's own error text.
    default:
        platform::showError(u"Ошибка чтения файла \""_s + path + u"\": "_s + error, this);
        return;
    }
    // Decoded whole before the text and the caption change.
    const QString text = platform::decodeText(bytes, answer.encodingIndex);
    // Switching to the marking tab afterwards refreshes nothing, since tabChosen() ignores that
    // tab.
    markingTab_->text().setText(text);
    setWindowTitle(u"Dalvenne - "_s + path);
    tabs_->setCurrentIndex(MarkingTabIndex);
}

void CollectionWindow::quit() {
    close();
}

// -------------------------------------------------------- "Редактирование"

void CollectionWindow::copyText() {
    QPlainTextEdit *edit = nullptr;
    QString text;
    // Only the marking and search tabs have a text to copy; on the page tab edit stays null and
    // nothing happens.
    if (tabs_->currentIndex() == MarkingTabIndex) {
        edit = markingTab_->textEdit();
        text = markingTab_->text().text();
    } else if (tabs_->currentIndex() == SearchTabIndex) {
        edit = searchTab_->passageEdit();
        // The clipboard gets what wholePassage() returns, not the edit's contents; selectAll()
        // below only marks the edit on screen.
        text = searchTab_->wholePassage();
    }
    if (!edit) return;
    edit->selectAll();
    platform::clipboard().setText(text);
}

void CollectionWindow::pasteText() {
    platform::MemoAdapter *memo = nullptr;
    if (tabs_->currentIndex() == MarkingTabIndex)
        memo = &markingTab_->text();
    else if (tabs_->currentIndex() == SearchTabIndex)
        memo = &searchTab_->passageText();
    if (!memo) return;
    const QString pasted = platform::clipboard().text();
    // An empty clipboard leaves the text untouched instead of clearing it.
    if (pasted.isEmpty()) return;
    // Selecting everything first makes the paste replace the whole text rather than insert at the
    // cursor.
    memo->select(0, int(memo->text().size()));
    memo->replaceSelection(pasted);
}

// ----------------------------------------------------------- "База данных"

QString CollectionWindow::chooseCollectionFile() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    // The dialog starts in the folder chosen last, or in the program folder before any choice.
    request.directory = state_.lastDialogFolder.isEmpty() ? state_.programFolder : state_.lastDialogFolder;
    const platform::FileDialogResult answer = platform::runFileDialog(this, request);
    // An empty result means no choice, and every caller returns on it.
    if (!answer.accepted || answer.fileName().isEmpty()) return QString();
    // The folder is remembered even when the chosen file later fails to open or import.
    state_.lastDialogFolder = QFileInfo(answer.fileName()).absolutePath();
    return answer.fileName();
}

void CollectionWindow::chooseDatabase() {
    const QString path = chooseCollectionFile();
    if (path.isEmpty()) return;
    // The path is stored before connecting because connectDatabase() is given only state_; it
    // stays in state_ even when opening fails.
    state_.databasePath = path;
    // Nothing shown any more may name a row of the old collection.
    searchTab_->resetResults();
    connectDatabase(state_, this);
}

void CollectionWindow::importData() {
    // Importing needs the target collection open before the source is asked for.
    if (!ensureConnected(state_, this)) return;
    const QString source = chooseCollectionFile();
    if (source.isEmpty()) return;
    ImportResult result;
    // result is read only after runWithProgress() has returned; the progress callback is passed on
    // so the import can report rows.
    runWithProgress(state_, this, u"Импорт данных..."_s, [&](const ProgressCallback &progress) {
        result = state_.store.importFrom(source, progress);
    });
    // A source refused before a row was read, and why.
    const auto refuseSource = [&](const QString &why) {
        platform::showError(u"Файл \""_s + source + u"\" не импортирован: "_s + why, this);
    };
    switch (result.status) {
    case ImportResult::SourceUnavailable:
        // A source that cannot be opened is reported with the same text as a failed connection,
        // plus the reason.
        showFailure(kConnectionFailedText, result.error, this);
        break;
    case ImportResult::NotATable:
        refuseSource(u"\"scenes\" в нём не таблица, а представление или виртуальная таблица, чтение которой может "
                     u"не иметь конца."_s);
        break;
    case ImportResult::ComputedColumns:
        refuseSource(u"в таблице \"scenes\" есть вычисляемые или скрытые столбцы, значения которых получаются при "
                     u"чтении и могут занять гигабайты."_s);
        break;
    case ImportResult::OversizedDefaults:
        refuseSource(u"значения по умолчанию столбцов таблицы \"scenes\" дают намного больше текста, чем содержит "
                     u"файл."_s);
        break;
    // A cancel is silent; the import rolled back, so the collection is unchanged.
    case ImportResult::Cancelled:
        break;
    case ImportResult::Failed:
        platform::showError(result.error, this);
        break;
    case ImportResult::Imported:
        platform::showMessage(u"Проимпортированно записей: "_s + QString::number(result.count), this);
        break;
    }
}

void CollectionWindow::deleteAllRecords() {
    // The question defaults to No, so Enter alone never empties the collection.
    if (!platform::askYesNoDefaultNo(this, u"Вы уверены, что хотите очистить базу данных?"_s,
                                     u"Отменить операцию будет невозможно, все записи будут удалены!"_s,
                                     platform::MessageIcon::Warning))
        return;
    // With no open collection the command does nothing after the question.
    if (!state_.store.isOpen()) return;
    bool ok = false;
    runWithProgress(state_, this, u"Удаление всех записей..."_s,
                    [&](const ProgressCallback &) { ok = state_.store.deleteAll(); });
    if (ok) {
        // A row still listed could name a passage added later under a reused id.
        searchTab_->resetResults();
    } else if (!state_.store.cancelled()) {
        showFailure(u"Ошибка выполнения команды очистки базы данных!"_s, state_.store.lastError(), this);
    }
}

void CollectionWindow::compactDatabase() {
    // Compacting needs an open collection; otherwise nothing happens and nothing is shown.
    if (!state_.store.isOpen()) return;
    bool ok = false;
    runWithProgress(state_, this, u"Сжатие базы данных..."_s,
                    [&](const ProgressCallback &) { ok = state_.store.compact(); });
    // A cancelled compaction is silent; any other failure shows the store's error under the
    // heading.
    if (ok)
        platform::showMessage(u"База данных сжата"_s, this);
    else if (!state_.store.cancelled())
        platform::showError(u"Ошибка сжатия базы данных!\n"_s + state_.store.lastError(), this);
}

// ---------------------------------------------------------------- "Помощь"

void CollectionWindow::openHelp() {
    // The help file is looked for in the program folder and opened by the desktop shell.
    platform::openLocalPath(platform::joinPath(state_.programFolder, u"Dalvenne.chm"_s));
}

void CollectionWindow::openOnlineHelp() {
    const QString host = common::siteHost();
    // With no site host the command does nothing.
    if (host.isEmpty()) return;
    platform::openWebAddress(host + u"/products/hethercombe/help/dalvenne/"_s);
}

void CollectionWindow::showAbout() {
    // Empty until setAboutShower() is called; the menu item then does nothing.
    if (showAbout_) showAbout_();
}

}  // namespace dalvenne
