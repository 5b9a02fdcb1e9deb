/*
 * Builds Quenmoor's main window in code: a tab widget with the condition fields and the results
 * view, a menu bar whose items share slots with the buttons, and the child windows, which the
 * constructor creates last. A search runs on the GUI thread. runSearch checks that a list is
 * loaded and that some condition is given, then asks findSentences for indices into sentences_. It
 * turns those into strings in found_ and writes them into resultsView_. A click in the results
 * reaches showClickedSentence through the viewport's event filter. Loading a list first waits for
 * the list builder, and closeProgram sets the order of shutdown for threads, viewer and window.
 */
#include "sentence_search/ui/search_window.h"

#include "common/documents/ui/document_progress_dialog.h"
#include "common/documents/ui/source_viewer.h"
#include "common/ui/about_box.h"
#include "platform/paths.h"
#include "platform/text_lines.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/memo_adapter.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/shell.h"
#include "sentence_search/engine/list_builder.h"
#include "sentence_search/engine/program_state.h"
#include "sentence_search/engine/sentence_matcher.h"
#include "sentence_search/ui/list_preparation_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace quenmoor {

// Shown by runSearch when no sentence list is loaded; the search then returns before clearing
// anything, so the previous results stay on screen.
QString noListText() {
    return QStringLiteral("Сначала выберите список предложений");
}

// Shown when all three condition fields are empty; the word order checkbox alone is no condition,
// and a line edit holding only spaces counts as filled because only isEmpty is tested.
QString noConditionsText() {
    return QStringLiteral("Укажите условия поиска");
}

// Shown when the search ran but found_ stayed empty; the results tab is then not brought forward.
QString nothingFoundText() {
    return QStringLiteral("По вашему запросу ничего не найдено");
}

// foundText(3) gives "Найдено записей: 3"; runSearch shows it before the results are written into
// the view.
QString foundText(int count) {
    return QStringLiteral("Найдено записей: ") + QString::number(count);
}

namespace {

// A set SITE_HOST wins even when its value is empty, and an empty host makes openOnlineHelp do
// nothing; otherwise the build-time SUITE_SITE_HOST is used.
QString siteHost() {
    if (qEnvironmentVariableIsSet("SITE_HOST")) return qEnvironmentVariable("SITE_HOST");
    return QStringLiteral(SUITE_SITE_HOST);
}

// Adds a named item to menu; the default empty keys leave the item without a shortcut.
QAction *menuAction(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &keys = {}) {
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    return action;
}

// Creates a named push button owned by parent; callers put it into a layout themselves.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

SearchWindow::SearchWindow(ProgramState &state, QWidget *parent) : QMainWindow(parent), state_(state) {
    setObjectName(QStringLiteral("searchWindow"));
    setWindowTitle(QStringLiteral("Quenmoor"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    conditionsTab_ = new QWidget(tabs_);
    resultsTab_ = new QWidget(tabs_);
    tabs_->addTab(conditionsTab_, QStringLiteral("Условия поиска"));
    tabs_->addTab(resultsTab_, QStringLiteral("Результаты"));
    setCentralWidget(tabs_);
    // The tabs must exist before these builders run, since they parent their widgets to
    // conditionsTab_ and resultsTab_.
    buildConditionsTab();
    buildResultsTab();
    buildMenu();

    statusBar_ = new QStatusBar(this);
    setStatusBar(statusBar_);

    // Starts at 820 by 600, centred in the primary screen's available area; with no primary screen
    // the window keeps its default position.
    resize(820, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Parentless, so the modal document list does not block it.
    viewer_ = std::make_unique<common::SourceViewer>(nullptr, true);
    // The viewer and this dialog are made before listWindow_, which receives both pointers;
    // viewer_ keeps ownership so closeViewer can delete the viewer apart from the window.
    progressDialog_ = new common::DocumentProgressDialog(this, buildCaption());
    listWindow_ = new ListPreparationWindow(state_, viewer_.get(), progressDialog_, this);
    aboutBox_ = new common::AboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Quenmoor")), this);
}

// Uses the same bound of 10000 as closeProgram; the result is ignored here.
SearchWindow::~SearchWindow() {
    state_.stopBackgroundThreads(10000);
}

// After the reset viewer() returns null, while listWindow_ still holds the pointer it was given,
// so nothing may show a document afterwards.
void SearchWindow::closeViewer() {
    viewer_.reset();
}

// Threads are stopped before the viewer is deleted; on false the caller still holds a live window
// whose viewer() is now null.
bool closeProgram(ProgramState &state, std::unique_ptr<SearchWindow> &window) {
    const bool stopped = state.stopBackgroundThreads(10000);
    if (window) window->closeViewer();
    if (!stopped) return false;
    state.setBuilder(nullptr);
    window.reset();
    return true;
}

// Only four actions are kept in members; the others exist only as children of their menus.
void SearchWindow::buildMenu() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
    openListAction_ = menuAction(file, QStringLiteral("openListAction"), QStringLiteral("Открыть список предложений"),
                    QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(openListAction_, &QAction::triggered, this, &SearchWindow::openSentenceList);
    // Ctrl+Z: an edit field with the focus takes it for its own undo.
    QAction *closeList = menuAction(file, QStringLiteral("closeListAction"),
                                    QStringLiteral("Закрыть список предложений"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(closeList, &QAction::triggered, this, &SearchWindow::closeSentenceList);
    file->addSeparator();
    prepareListAction_ = menuAction(file, QStringLiteral("prepareListAction"), QStringLiteral("Подготовить список предложений"),
                    QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(prepareListAction_, &QAction::triggered, this, &SearchWindow::prepareSentenceList);
    file->addSeparator();
    exitAction_ = menuAction(file, QStringLiteral("exitAction"), QStringLiteral("Выход"));
    connect(exitAction_, &QAction::triggered, this, &SearchWindow::quit);

    // No query or result file format exists: their open and save items stay hidden.
    QMenu *conditions = menuBar()->addMenu(QStringLiteral("Условия поиска"));
    menuAction(conditions, QStringLiteral("openQueryAction"), QStringLiteral("Открыть"), QKeySequence(Qt::Key_F2))
        ->setVisible(false);
    menuAction(conditions, QStringLiteral("saveQueryAction"), QStringLiteral("Сохранить"), QKeySequence(Qt::Key_F3))
        ->setVisible(false);
    // Clear and Search reuse clearConditions and runSearch, the slots of the conditions tab's
    // buttons.
    QAction *clear = menuAction(conditions, QStringLiteral("clearAction"), QStringLiteral("Очистить"),
                                QKeySequence(Qt::Key_F4));
    connect(clear, &QAction::triggered, this, &SearchWindow::clearConditions);
    QAction *search = menuAction(conditions, QStringLiteral("searchAction"), QStringLiteral("Поиск"),
                                 QKeySequence(Qt::Key_F5));
    connect(search, &QAction::triggered, this, &SearchWindow::runSearch);

    QMenu *results = menuBar()->addMenu(QStringLiteral("Результаты"));
    menuAction(results, QStringLiteral("openResultsAction"), QStringLiteral("Открыть"), QKeySequence(Qt::Key_F6))
        ->setVisible(false);
    menuAction(results, QStringLiteral("saveResultsAction"), QStringLiteral("Сохранить"), QKeySequence(Qt::Key_F7))
        ->setVisible(false);
    // F8 copies the current-sentence field, not the line last clicked in the results.
    QAction *copy = menuAction(results, QStringLiteral("copyAction"), QStringLiteral("Копировать в буфер"),
                               QKeySequence(Qt::Key_F8));
    connect(copy, &QAction::triggered, this, &SearchWindow::copyCurrentSentence);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Помощь"));
    QAction *helpFile = menuAction(help, QStringLiteral("helpAction"), QStringLiteral("Справка"),
                                   QKeySequence(Qt::Key_F1));
    connect(helpFile, &QAction::triggered, this, &SearchWindow::openHelp);
    QAction *online = menuAction(help, QStringLiteral("onlineHelpAction"),
                                 QStringLiteral("Сетевая справка (обновляется)"),
                                 QKeySequence(Qt::SHIFT | Qt::Key_F1));
    connect(online, &QAction::triggered, this, &SearchWindow::openOnlineHelp);
    QAction *about = menuAction(help, QStringLiteral("aboutAction"), QStringLiteral("О программе"),
                                QKeySequence(Qt::CTRL | Qt::Key_F1));
    connect(about, &QAction::triggered, this, &SearchWindow::showAbout);
}

// Three group boxes are stacked vertically; only the words box gets stretch 1, so extra height
// goes to the multi-line words field.
void SearchWindow::buildConditionsTab() {
    auto *beginBox = new QGroupBox(QStringLiteral("Начало предложения"), conditionsTab_);
    beginningEdit_ = new QLineEdit(beginBox);
    beginningEdit_->setObjectName(QStringLiteral("beginningEdit"));
    beginningEdit_->setPlaceholderText(
        QStringLiteral("Введите здесь одно или несколько слов, расположенных в начале предложения"));
    (new QVBoxLayout(beginBox))->addWidget(beginningEdit_);

    auto *wordsBox = new QGroupBox(QStringLiteral("Слова внутри предложения"), conditionsTab_);
    wordsEdit_ = new QPlainTextEdit(wordsBox);
    wordsEdit_->setObjectName(QStringLiteral("wordsEdit"));
    wordsEdit_->setToolTip(QStringLiteral("Введите слова для поиска по одному слову в каждой строке"));
    wordOrderBox_ = new QCheckBox(QStringLiteral("Учитывать порядок слов"), wordsBox);
    wordOrderBox_->setObjectName(QStringLiteral("wordOrderBox"));
    auto *wordsLayout = new QVBoxLayout(wordsBox);
    wordsLayout->addWidget(wordsEdit_, 1);
    wordsLayout->addWidget(wordOrderBox_);

    auto *endBox = new QGroupBox(QStringLiteral("Конец предложения"), conditionsTab_);
    endEdit_ = new QLineEdit(endBox);
    endEdit_->setObjectName(QStringLiteral("endEdit"));
    endEdit_->setPlaceholderText(
        QStringLiteral("Введите здесь одно или несколько слов, расположенных в конце предложения"));
    (new QVBoxLayout(endBox))->addWidget(endEdit_);

    saveQueryButton_ = button(QStringLiteral("saveQueryButton"), QStringLiteral("Сохранить запрос"), conditionsTab_);
    openQueryButton_ = button(QStringLiteral("openQueryButton"), QStringLiteral("Открыть запрос"), conditionsTab_);
    saveQueryButton_->setVisible(false);
    openQueryButton_->setVisible(false);
    // The stretch added below pushes Search to the right edge, away from the other buttons.
    clearButton_ = button(QStringLiteral("clearButton"), QStringLiteral("Очистить"), conditionsTab_);
    searchButton_ = button(QStringLiteral("searchButton"), QStringLiteral("Поиск"), conditionsTab_);
    connect(clearButton_, &QPushButton::clicked, this, &SearchWindow::clearConditions);
    connect(searchButton_, &QPushButton::clicked, this, &SearchWindow::runSearch);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveQueryButton_);
    buttons->addWidget(openQueryButton_);
    buttons->addWidget(clearButton_);
    buttons->addStretch();
    buttons->addWidget(searchButton_);

    auto *layout = new QVBoxLayout(conditionsTab_);
    layout->addWidget(beginBox);
    layout->addWidget(wordsBox, 1);
    layout->addWidget(endBox);
    layout->addLayout(buttons);
}

void SearchWindow::buildResultsTab() {
    // Children cannot collapse, so dragging the handle shrinks either view but never hides it.
    splitter_ = new QSplitter(Qt::Vertical, resultsTab_);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setChildrenCollapsible(false);

    auto *resultsBox = new QGroupBox(QStringLiteral("Результаты поиска"), splitter_);
    resultsView_ = new QPlainTextEdit(resultsBox);
    resultsView_->setObjectName(QStringLiteral("resultsView"));
    resultsView_->setReadOnly(true);
    // With no wrapping a text block is always one visual line, so the block showClickedSentence
    // reads is the line the user clicked.
    resultsView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    resultsView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter goes on the viewport, which receives the mouse events, not on the editor itself.
    resultsView_->viewport()->installEventFilter(this);
    (new QVBoxLayout(resultsBox))->addWidget(resultsView_);

    auto *currentBox = new QGroupBox(QStringLiteral("Текущее предложение"), splitter_);
    sentenceView_ = new QPlainTextEdit(currentBox);
    sentenceView_->setObjectName(QStringLiteral("sentenceView"));
    // Unlike the results, the current sentence stays editable, and copyCurrentSentence copies
    // whatever it holds at that moment.
    sentenceView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(currentBox))->addWidget(sentenceView_);

    splitter_->addWidget(resultsBox);
    splitter_->addWidget(currentBox);
    // Stretch 3 to 1 splits extra height between results and current sentence; for example, 400
    // spare pixels become 300 and 100.
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 1);

    copyButton_ = button(QStringLiteral("copyButton"), QStringLiteral("Копировать в буфер обмена"), resultsTab_);
    connect(copyButton_, &QPushButton::clicked, this, &SearchWindow::copyCurrentSentence);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copyButton_);

    auto *layout = new QVBoxLayout(resultsTab_);
    layout->addWidget(splitter_, 1);
    layout->addLayout(buttons);
}

// A cancelled dialog leaves the loaded list as it was; otherwise loadSentenceList replaces it.
void SearchWindow::openSentenceList() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.filter = sentencesFilter();
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    loadSentenceList(result.fileName());
}

void SearchWindow::loadSentenceList(const QString &path) {
    // A stopped build may still be writing this very file.
    waitForBuilder(state_);
    // The wait cursor is restored before any message box, and a box appears only when the load
    // left a message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sentences_.load(path);
    QApplication::restoreOverrideCursor();
    if (!sentences_.message().isEmpty()) platform::showMessage(sentences_.message(), this);
}

// exec blocks here until the list window closes; the same instance is reused on every call, so its
// documents persist between calls.
void SearchWindow::prepareSentenceList() {
    listWindow_->setWindowModality(Qt::WindowModal);
    listWindow_->exec();
}

// Only ends the event loop; nothing is stopped or deleted here.
void SearchWindow::quit() {
    QCoreApplication::quit();
}

void SearchWindow::closeEvent(QCloseEvent *event) {
    event->accept();
    // The viewer is a window of its own; the program ends with this one.
    QCoreApplication::quit();
}

void SearchWindow::runSearch() {
    if (!sentences_.loaded()) {
        platform::showMessage(noListText(), this);
        return;
    }
    const QString words = platform::MemoAdapter(wordsEdit_).text();
    if (beginningEdit_->text().isEmpty() && endEdit_->text().isEmpty() && words.isEmpty()) {
        platform::showMessage(noConditionsText(), this);
        return;
    }
    // The views and found_ are cleared before searching, so a search with no hits leaves the
    // results blank instead of showing the previous ones.
    resultsView_->clear();
    sentenceView_->clear();
    found_.clear();

    // The words field becomes one word per line through splitLines; the word order flag is read at
    // search time.
    const SentenceQuery query =
        SentenceQuery::fromInput(beginningEdit_->text(), endEdit_->text(), platform::splitLines(words), wordOrderBox_->isChecked());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // findSentences returns indices into sentences_; each becomes its sentence text in hit order,
    // so found_ lists them as resultsView_ shows them.
    const std::vector<int> hits = findSentences(sentences_, query);
    found_.reserve(qsizetype(hits.size()));
    for (int i : hits) found_.append(sentences_.sentence(i).toString());
    QApplication::restoreOverrideCursor();

    if (found_.isEmpty()) {
        platform::showMessage(nothingFoundText(), this);
        return;
    }
    // The count is reported in a message box before the view is filled and the results tab comes
    // forward.
    platform::showMessage(foundText(int(found_.size())), this);
    platform::MemoAdapter(resultsView_).setText(platform::listText(found_));
    tabs_->setCurrentWidget(resultsTab_);
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event) {
    // Every click: the press has already put the caret on the clicked line.
    if (watched == resultsView_->viewport() && event->type() == QEvent::MouseButtonRelease) showClickedSentence();
    return QMainWindow::eventFilter(watched, event);
}

void SearchWindow::showClickedSentence() {
    const QString line = resultsView_->textCursor().block().text();
    platform::MemoAdapter(sentenceView_).setText(line);
    // Selecting all lets a following copy or typing act on the whole sentence; an empty line
    // clears the view but leaves the clipboard alone.
    sentenceView_->selectAll();
    if (!line.isEmpty()) platform::clipboard().setText(line);
}

void SearchWindow::closeSentenceList() {
    // Replaces the list with a default-constructed one; found_ and both views keep the old
    // results.
    sentences_ = SentenceList();
}

// The word order checkbox keeps its state.
void SearchWindow::clearConditions() {
    beginningEdit_->clear();
    wordsEdit_->clear();
    endEdit_->clear();
}

// An empty field never overwrites the clipboard.
void SearchWindow::copyCurrentSentence() {
    const QString text = platform::MemoAdapter(sentenceView_).text();
    if (!text.isEmpty()) platform::clipboard().setText(text);
}

void SearchWindow::openHelp() {
    // The help file lies in the program folder; when it is missing nothing happens and no message
    // is shown.
    const QString path = platform::joinPath(state_.programFolder(), QStringLiteral("Quenmoor.chm"));
    if (QFileInfo(path).isFile()) platform::openLocalPath(path);
}

void SearchWindow::openOnlineHelp() {
    const QString host = siteHost();
    if (host.isEmpty()) return;
    platform::openWebAddress(host + QStringLiteral("/products/hethercombe/help/quenmoor/"));
}

void SearchWindow::showAbout() {
    // The box is created once in the constructor and reused; exec blocks until it closes.
    aboutBox_->exec();
}

}  // namespace quenmoor
