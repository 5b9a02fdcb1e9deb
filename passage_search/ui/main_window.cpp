/*
 * Builds the program's main window from three tabs (documents, query lists, results), a menu bar
 * and a six-panel status bar, then runs start-up: it takes the temporary folder and instance lock,
 * reads the settings file, sets up both grids, starts the engine and a one-second status timer.
 * Most handlers pass straight on to common::DocumentList, ResultsCommands or startPassageSearch,
 * all working on the shared SearchSession that background threads also read. createWindows must
 * run later to build the child windows; until then the progress dialog, folder picker and source
 * viewer are made on first use and the fragment and composer hooks stay empty. Closing by the
 * close box writes the settings and releases the lock, while exitProgram only quits.
 */
#include "passage_search/ui/main_window.h"

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "common/folders.h"
#include "common/site_host.h"
#include "common/ui/about_box.h"
#include "common/word_forms.h"
#include "common/documents/file_list.h"
#include "passage_search/engine/program_setup.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/engine/search_session.h"
#include "passage_search/engine/settings_file.h"
#include "passage_search/engine/word_forms_loader.h"
#include "common/documents/ui/document_list.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "passage_search/ui/found_forms_window.h"
#include "passage_search/ui/fragment_window.h"
#include "common/documents/ui/image_list.h"
#include "passage_search/ui/results_commands.h"
#include "passage_search/ui/search_run.h"
#include "passage_search/ui/search_worker.h"
#include "common/documents/ui/folder_picker.h"
#include "common/documents/ui/source_viewer.h"
#include "passage_search/ui/word_list_composer.h"
#include "platform/paths.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/combo_boxes.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/memo_adapter.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/shell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace marlowick {

namespace {

// Pairs of caption and mask separated by '|', passed to DocumentList::addFiles as the open-file
// filter.
const QString kAddFilesFilter = QStringLiteral(
    "Текстовые файлы (*.txt)|*.txt|HTML файлы (*.htm*)|*.htm*|FB2 файлы (*.fb2)|*.fb2|Все файлы (*.*)|*.*");

// True only for a non-empty path that exists and is not a directory, so the shell actions below do
// nothing when the current cell is empty or holds a folder; for example "" gives false before the
// file system is asked.
bool isExistingFile(const QString &path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

}  // namespace

// ---------------------------------------------------------------- window

MainWindow::MainWindow(SearchSession &session, QWidget *parent)
    : QMainWindow(parent), session_(session), curPath_(session.programFolder) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Marlowick"));

    // Tab order matters: index 2 is the results page, which runSearch's showResultsTab switches
    // to.
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    auto *files = new QWidget;
    auto *query = new QWidget;
    auto *found = new QWidget;
    tabs->addTab(files, QStringLiteral("Список файлов"));
    tabs->addTab(query, QStringLiteral("Условия поиска"));
    tabs->addTab(found, QStringLiteral("Результаты поиска"));
    setCentralWidget(tabs);
    // A hidden page keeps its old size; its grid is fitted when it shows.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { fitColumns(); });
    // The build calls come before any start-up step that touches their widgets: readSettingsFile
    // needs blockSizeBox, ratingBox and lineBreakItem, and the loader's status callback and
    // refreshStatus write to panels_ made by buildStatusBar.
    buildDocumentsTab(files);
    buildQueryTab(query);
    buildResultsTab(found);
    buildMenus();
    buildStatusBar();
    findDialog = new platform::FindDialog(this);
    // The find dialog only emits findNext; the search itself lives in this window's findNext.
    connect(findDialog, &platform::FindDialog::findNext, this, &MainWindow::findNext);

    // 1020 wide, and the menu bar's height is added so the area under the menu stays 559 high
    // whatever that height is.
    resize(1020, 559 + menuBar()->sizeHint().height());
    // Centres the window on the primary screen's free area; with no primary screen it stays where
    // Qt put it.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Start-up, in the order the program has always done it.
    openTempFolderAndLock(session_);
    // When the file is missing or unreadable the defaults from the build calls stay: block size
    // 1000, rating unticked, line-break option ticked.
    readSettingsFile();
    // Columns are set only after the settings are read and before the engine starts filling sizes
    // into the document grid.
    documents_->setupColumns();
    // Eleven headers, matched one for one by the eleven widths below; column 1 ("Файл") is the one
    // fitColumns stretches.
    results_->setHeaders({QStringLiteral("№"), QStringLiteral("Файл"), QStringLiteral("Тип"),
                          QStringLiteral("Положение в тексте"), QStringLiteral("Рейтинг"),
                          QStringLiteral("Обязательные словоформы"), QStringLiteral("Желательные словоформы"),
                          QStringLiteral("Нежелательные словоформы"), QStringLiteral("Обязательные слова"),
                          QStringLiteral("Желательные слова"), QStringLiteral("Нежелательные слова")});
    results_->setColumnWidths({50, 500, 60, 70, 60, 90, 90, 90, 90, 90, 90});
    // Narrow columns show the start of their header, as the old grid did.
    resultTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Runs last, because the dictionary loader it starts reports into panels_[4] at once.
    startEngine();

    // Once a second refreshStatus recounts the query lists, the document list and the results, so
    // those figures are never more than a tick stale.
    statusTimer = new QTimer(this);
    statusTimer->setInterval(1000);
    connect(statusTimer, &QTimer::timeout, this, &MainWindow::refreshStatus);
    statusTimer->start();
    // One call now so the captions and panels show counts before the first tick.
    refreshStatus();
}

// Members such as documents_ and results_ are destroyed after this body, so the threads must stop
// here while they still exist.
MainWindow::~MainWindow() {
    // The filler, the loader and a search read this window's lists and grids;
    // they end before it goes.
    stopBackgroundThreads(session_, 10000);
}

void MainWindow::createWindows() {
    // A non-null aboutBox means the windows were already made; a second call does nothing.
    if (aboutBox) return;
    aboutBox = new common::AboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Marlowick")), this);
    // The progress dialog, folder picker and source viewer may already exist from lazy creation,
    // so only they are checked; the others are made only here.
    if (!progressDialog) progressDialog = new common::DocumentProgressDialog(this);
    foundFormsWindow = new FoundFormsWindow(&session_.dictionary, this);
    if (!folderPicker) folderPicker = new common::FolderPicker(this);
    wordListComposer = new WordListComposer(session_, this);
    if (!sourceViewer) sourceViewer = new common::SourceViewer(this);
    // Needs foundFormsWindow, so it must come after it; the bind calls come last because they plug
    // in hooks that reach the finished windows.
    fragmentWindow = new FragmentWindow(session_, foundFormsWindow, this);
    bindFragmentView(*this, *fragmentWindow);
    bindComposer(*this, *wordListComposer);
}

void MainWindow::buildDocumentsTab(QWidget *page) {
    documentTable = new QTableWidget(page);
    documentTable->setObjectName(QStringLiteral("documentTable"));
    // The document list wraps the table and the session's size filler, which fills file sizes in
    // from another thread.
    documents_ = std::make_unique<common::DocumentList>(documentTable, this, &session_.sizeFiller);
    // A double click shows the current row's text in the source viewer.
    connect(documentTable, &QTableWidget::cellDoubleClicked, this, [this] { showCurrentDocument(); });

    openListButton = common::imageButton(QStringLiteral("openListButton"), QStringLiteral("Открыть"), 11, page);
    saveListButton = common::imageButton(QStringLiteral("saveListButton"), QStringLiteral("Сохранить"), 12, page);
    clearListButton = common::imageButton(QStringLiteral("clearListButton"), QStringLiteral("Очистить список"), 3, page);
    addFolderButton = common::imageButton(QStringLiteral("addFolderButton"), QStringLiteral("Добавить каталог"), 17, page);
    addFilesButton = common::imageButton(QStringLiteral("addFilesButton"), QStringLiteral("Добавить файлы"), 14, page);
    removeDocumentsButton = common::imageButton(QStringLiteral("removeDocumentsButton"), QStringLiteral("Удалить из списка"), 15, page);
    connect(openListButton, &QPushButton::clicked, this, &MainWindow::openDocumentList);
    connect(saveListButton, &QPushButton::clicked, this, &MainWindow::saveDocumentList);
    connect(clearListButton, &QPushButton::clicked, this, &MainWindow::clearDocumentList);
    connect(addFolderButton, &QPushButton::clicked, this, &MainWindow::addFolder);
    connect(addFilesButton, &QPushButton::clicked, this, &MainWindow::addFiles);
    connect(removeDocumentsButton, &QPushButton::clicked, this, &MainWindow::removeSelectedDocuments);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(openListButton);
    buttons->addWidget(saveListButton);
    buttons->addWidget(clearListButton);
    buttons->addStretch();
    buttons->addWidget(addFolderButton);
    buttons->addWidget(addFilesButton);
    buttons->addWidget(removeDocumentsButton);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(documentTable, 1);
    layout->addLayout(buttons);

    documentMenu = new QMenu(this);
    documentMenu->setObjectName(QStringLiteral("documentMenu"));
    // Adds one context-menu action wired to a MainWindow handler and gives it an object name for
    // lookups by name.
    const auto item = [this](const char *name, const QString &caption, void (MainWindow::*handler)()) {
        QAction *action = documentMenu->addAction(caption, this, handler);
        action->setObjectName(QString::fromLatin1(name));
    };
    item("openInAssociatedAppItem", QStringLiteral("Открыть в связанном приложении"), &MainWindow::openInAssociatedApp);
    documentMenu->addSeparator();
    item("showInFileManagerItem", QStringLiteral("Показать в проводнике"), &MainWindow::showInFileManager);
    documentMenu->addSeparator();
    item("copyFullPathItem", QStringLiteral("Копировать в буфер обмена полный путь"), &MainWindow::copyFullPath);
    item("copyFileNameItem", QStringLiteral("Копировать в буфер обмена имя файла"), &MainWindow::copyFileName);
    item("copyFolderNameItem", QStringLiteral("Копировать в буфер обмена название каталога"), &MainWindow::copyFolderName);
    documentMenu->addSeparator();
    item("removeDocumentFromListItem", QStringLiteral("Удалить файл из списка"), &MainWindow::removeDocumentFromList);
    item("clearDocumentTableItem", QStringLiteral("Очистить таблицу"), &MainWindow::clearDocumentTable);
    documentMenu->addSeparator();
    item("sortByNameItem", QStringLiteral("Сортировка по имени"), &MainWindow::sortByName);
    item("sortByTypeItem", QStringLiteral("Сортировка по типу"), &MainWindow::sortByType);
    item("sortBySizeItem", QStringLiteral("Сортировка по размеру"), &MainWindow::sortBySize);
    documentMenu->addSeparator();
    item("reverseOrderItem", QStringLiteral("Обратный порядок"), &MainWindow::reverseOrder);
    documentTable->setContextMenuPolicy(Qt::CustomContextMenu);
    // The popup is placed in global coordinates mapped from the table's viewport, where pos is
    // given.
    connect(documentTable, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // As in the old grid, a right click on a row makes it the current row.
        const int row = documentTable->rowAt(pos.y());
        // An already selected row leaves the selection alone, so a multi-row selection survives
        // for "Удалить файл из списка"; rowAt gives -1 below the last row and nothing changes
        // then.
        if (row >= 0 && !documentTable->selectionModel()->isRowSelected(row, QModelIndex()))
            documents_->grid().setCurrentRow(row + 1);
        documentMenu->popup(documentTable->viewport()->mapToGlobal(pos));
    });
}

void MainWindow::buildQueryTab(QWidget *page) {
    searchParameters = new QGroupBox(QStringLiteral("Параметры поиска"), page);
    searchParameters->setObjectName(QStringLiteral("searchParameters"));
    auto *label = new QLabel(QStringLiteral("Кол-во слов в блоке"), searchParameters);
    blockSizeBox = new QComboBox(searchParameters);
    blockSizeBox->setObjectName(QStringLiteral("blockSizeBox"));
    platform::makeTypedTextCombo(blockSizeBox);
    // Fourteen choices: 100 to 1000 in steps of 100, then 2000 to 5000 in steps of 1000; the combo
    // also takes typed text.
    for (int n = 100; n <= 1000; n += 100) blockSizeBox->addItem(QString::number(n));
    for (int n = 2000; n <= 5000; n += 1000) blockSizeBox->addItem(QString::number(n));
    blockSizeBox->setCurrentText(QStringLiteral("1000"));
    blockSizeBox->setMinimumWidth(90);
    ratingBox = new QCheckBox(QStringLiteral("Добавлять найденные \"Обязательные слова\" в рейтинг"), searchParameters);
    ratingBox->setObjectName(QStringLiteral("ratingBox"));
    auto *params = new QHBoxLayout(searchParameters);
    params->addWidget(label);
    params->addWidget(blockSizeBox);
    params->addSpacing(24);
    params->addWidget(ratingBox);
    params->addStretch();

    // Holds references to the member pointers, so the loop below assigns requiredGroup,
    // requiredList and the rest directly.
    struct ListBox {
        QGroupBox *&box;
        QPlainTextEdit *&memo;
        QPushButton *&add;
        QPushButton *&clear;
        const char *boxName, *memoName, *addName, *clearName;
        void (MainWindow::*onAdd)();
        void (MainWindow::*onClear)();
    };
    const ListBox lists[] = {
        {requiredGroup, requiredList, addRequiredButton, clearRequiredButton, "requiredGroup", "requiredList", "addRequiredButton", "clearRequiredButton",
         &MainWindow::composeRequired, &MainWindow::clearRequired},
        {desiredGroup, desiredList, addDesiredButton, clearDesiredButton, "desiredGroup", "desiredList", "addDesiredButton", "clearDesiredButton",
         &MainWindow::composeDesired, &MainWindow::clearDesired},
        {undesiredGroup, undesiredList, addUndesiredButton, clearUndesiredButton, "undesiredGroup", "undesiredList", "addUndesiredButton", "clearUndesiredButton",
         &MainWindow::composeUndesired, &MainWindow::clearUndesired},
        {excludingGroup, excludingList, addExcludingButton, clearExcludingButton, "excludingGroup", "excludingList", "addExcludingButton", "clearExcludingButton",
         &MainWindow::composeExcluding, &MainWindow::clearExcluding},
        {ignoredGroup, ignoredList, addIgnoredButton, clearIgnoredButton, "ignoredGroup", "ignoredList", "addIgnoredButton", "clearIgnoredButton",
         &MainWindow::composeIgnored, &MainWindow::clearIgnored},
    };
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(6);
    // Each of the five lists gets the same group box, memo, two buttons and layout; only names and
    // handlers differ.
    for (const ListBox &l : lists) {
        l.box = new QGroupBox(page);
        l.box->setObjectName(QString::fromLatin1(l.boxName));
        l.memo = new QPlainTextEdit(l.box);
        l.memo->setObjectName(QString::fromLatin1(l.memoName));
        // No wrapping: one entry per line, which is what refreshStatus counts for the captions.
        l.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        l.memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        l.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Every memo's events pass through this window's eventFilter first.
        l.memo->installEventFilter(this);
        l.add = common::imageButton(QString::fromLatin1(l.addName), QStringLiteral("Добавить"), 14, l.box);
        l.clear = common::imageButton(QString::fromLatin1(l.clearName), QStringLiteral("Очистить"), 6, l.box);
        connect(l.add, &QPushButton::clicked, this, l.onAdd);
        connect(l.clear, &QPushButton::clicked, this, l.onClear);
        auto *row = new QHBoxLayout;
        row->addWidget(l.add);
        row->addWidget(l.clear);
        auto *inner = new QVBoxLayout(l.box);
        inner->addWidget(l.memo, 1);
        inner->addLayout(row);
        // Only the ignored box stretches; fitColumns fixes the other four widths, so it takes
        // whatever width is left.
        boxes->addWidget(l.box, l.box == ignoredGroup ? 1 : 0);
    }

    saveQueryButton = common::imageButton(QStringLiteral("saveQueryButton"), QStringLiteral("Сохранить запрос"), 12, page);
    openQueryButton = common::imageButton(QStringLiteral("openQueryButton"), QStringLiteral("Открыть запрос"), 11, page);
    clearQueryButton = common::imageButton(QStringLiteral("clearQueryButton"), QStringLiteral("Очистить"), 3, page);
    searchButton = common::imageButton(QStringLiteral("searchButton"), QStringLiteral("Поиск"), 0, page);
    connect(saveQueryButton, &QPushButton::clicked, this, &MainWindow::saveQuery);
    connect(openQueryButton, &QPushButton::clicked, this, &MainWindow::openQuery);
    connect(clearQueryButton, &QPushButton::clicked, this, &MainWindow::clearQueryLists);
    connect(searchButton, &QPushButton::clicked, this, &MainWindow::runSearch);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveQueryButton);
    buttons->addWidget(openQueryButton);
    buttons->addWidget(clearQueryButton);
    buttons->addStretch();
    buttons->addWidget(searchButton);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(searchParameters);
    layout->addLayout(boxes, 1);
    layout->addLayout(buttons);
}

void MainWindow::buildResultsTab(QWidget *page) {
    resultTable = new QTableWidget(page);
    resultTable->setObjectName(QStringLiteral("resultTable"));
    results_ = std::make_unique<platform::GridAdapter>(resultTable, platform::GridAdapter::SelectCells);
    connect(resultTable, &QTableWidget::cellDoubleClicked, this, [this] { showCurrentResult(); });

    // The results commands reach this window only through these callbacks and pointers, including
    // reading and replacing the document list.
    ResultsCommands::Window window;
    window.window = this;
    window.results = results_.get();
    window.showCurrentResult = [this] { showCurrentResult(); };
    window.documents = [this] { return documentRows(); };
    window.setDocuments = [this](const common::DocumentRows &rows) { setDocumentRows(rows); };
    window.resultWords = &session_.resultWords;
    resultsCommands_ = std::make_unique<ResultsCommands>(window);
    resultsMenu = resultsCommands_->createContextMenu(this);
    resultsMenu->setObjectName(QStringLiteral("resultsMenu"));
    resultTable->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on a cell makes it current so the menu acts on it; a click on empty area keeps
    // the old current cell.
    connect(resultTable, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex at = resultTable->indexAt(pos);
        if (at.isValid()) resultTable->setCurrentCell(at.row(), at.column());
        resultsMenu->popup(resultTable->viewport()->mapToGlobal(pos));
    });

    openResultsButton = common::imageButton(QStringLiteral("openResultsButton"), QStringLiteral("Открыть"), 11, page);
    saveResultsButton = common::imageButton(QStringLiteral("saveResultsButton"), QStringLiteral("Сохранить"), 12, page);
    clearResultsButton = common::imageButton(QStringLiteral("clearResultsButton"), QStringLiteral("Очистить"), 3, page);
    previousButton = common::imageButton(QStringLiteral("previousButton"), QStringLiteral("Назад"), 19, page);
    nextButton = common::imageButton(QStringLiteral("nextButton"), QStringLiteral("Далее"), 18, page);
    connect(openResultsButton, &QPushButton::clicked, this, &MainWindow::openResults);
    connect(saveResultsButton, &QPushButton::clicked, this, &MainWindow::saveResults);
    connect(clearResultsButton, &QPushButton::clicked, this, &MainWindow::clearResults);
    connect(previousButton, &QPushButton::clicked, this, &MainWindow::previousRecord);
    connect(nextButton, &QPushButton::clicked, this, &MainWindow::nextRecord);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(openResultsButton);
    buttons->addWidget(saveResultsButton);
    buttons->addWidget(clearResultsButton);
    buttons->addStretch();
    buttons->addWidget(previousButton);
    buttons->addWidget(nextButton);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(resultTable, 1);
    layout->addLayout(buttons);
}

void MainWindow::buildMenus() {
    QMenuBar *bar = menuBar();
    // Adds a menu action wired to a handler and sets a shortcut only when one is given.
    const auto add = [this](QMenu *menu, const QString &caption, void (MainWindow::*handler)(),
                            const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(caption, this, handler);
        if (!keys.isEmpty()) action->setShortcut(keys);
        return action;
    };

    QMenu *file = bar->addMenu(QStringLiteral("Файл"));
    // Ctrl+N does the same as the "Очистить список" button.
    add(file, QStringLiteral("Новый список файлов"), &MainWindow::clearDocumentList, QKeySequence(Qt::CTRL | Qt::Key_N));
    add(file, QStringLiteral("Открыть список файлов"), &MainWindow::openDocumentList, QKeySequence(Qt::CTRL | Qt::Key_O));
    add(file, QStringLiteral("Сохранить список файлов"), &MainWindow::saveDocumentList, QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    exitItem = add(file, QStringLiteral("Выход"), &MainWindow::exitProgram);
    exitItem->setObjectName(QStringLiteral("exitItem"));

    QMenu *search = bar->addMenu(QStringLiteral("Поиск"));
    findItem = add(search, QStringLiteral("Найти"), &MainWindow::showFindDialog, QKeySequence(Qt::CTRL | Qt::Key_F));
    findItem->setObjectName(QStringLiteral("findItem"));

    QMenu *queries = bar->addMenu(QStringLiteral("Запросы"));
    add(queries, QStringLiteral("Открыть запрос"), &MainWindow::openQuery);
    add(queries, QStringLiteral("Сохранить запрос"), &MainWindow::saveQuery);
    add(queries, QStringLiteral("Очистить"), &MainWindow::clearQueryLists);

    QMenu *results = bar->addMenu(QStringLiteral("Результаты"));
    add(results, QStringLiteral("Открыть результаты"), &MainWindow::openResults);
    add(results, QStringLiteral("Сохранить результаты"), &MainWindow::saveResults);
    add(results, QStringLiteral("Очистить результаты"), &MainWindow::clearResults);
    results->addSeparator();
    add(results, QStringLiteral("Следующая запись"), &MainWindow::nextRecord);
    add(results, QStringLiteral("Предыдущая запись"), &MainWindow::previousRecord);
    add(results, QStringLiteral("Первая запись"), &MainWindow::firstRecord);
    add(results, QStringLiteral("Последняя запись"), &MainWindow::lastRecord);
    results->addSeparator();
    // The fragment window carries these two; it binds them when it is built.
    SaveFragmentItem = results->addAction(QStringLiteral("Сохранить отрывок"));
    CopyFragmentItem = results->addAction(QStringLiteral("Копировать отрывок в буфер обмена"));
    SaveFragmentItem->setEnabled(false);
    CopyFragmentItem->setEnabled(false);

    QMenu *options = bar->addMenu(QStringLiteral("Опции"));
    lineBreakItem = options->addAction(QStringLiteral("Удалять ненужные переносы строк"));
    lineBreakItem->setObjectName(QStringLiteral("lineBreakItem"));
    lineBreakItem->setCheckable(true);
    // Ticked by default; readSettingsFile may untick it from the stored value.
    lineBreakItem->setChecked(true);
    // The item flips itself before the handler runs, as the old check item did.
    connect(lineBreakItem, &QAction::triggered, this, [this] { lineBreakOptionToggled(); });

    QMenu *help = bar->addMenu(QStringLiteral("Помощь"));
    helpItem = add(help, QStringLiteral("Справка"), &MainWindow::openHelp, QKeySequence(Qt::Key_F1));
    helpItem->setObjectName(QStringLiteral("helpItem"));
    help->addSeparator();
    onlineHelpItem = add(help, QStringLiteral("Сетевая справка (обновляется)"), &MainWindow::openOnlineHelp,
             QKeySequence(Qt::SHIFT | Qt::Key_F1));
    onlineHelpItem->setObjectName(QStringLiteral("onlineHelpItem"));
    help->addSeparator();
    aboutItem = add(help, QStringLiteral("О программе"), &MainWindow::showAbout, QKeySequence(Qt::CTRL | Qt::Key_F1));
    aboutItem->setObjectName(QStringLiteral("aboutItem"));
}

void MainWindow::buildStatusBar() {
    // Panels 0 to 2 show document counts and size, 3 the result count and 4 the dictionary
    // loader's status; panel 5 is filled by none of this file's code.
    static const int kWidths[6] = {150, 150, 250, 150, 250, 50};
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(kWidths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The last panel keeps the default alignment; the other five are centred.
        if (i < 5) panel->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(panel);
        panels_[i] = panel;
    }
}

// Reads the settings file from the program folder into the widgets; nothing changes when
// readSettings fails.
void MainWindow::readSettingsFile() {
    MarlowickSettings settings;
    if (!readSettings(platform::joinPath(curPath_, settingsFileName()), settings)) return;
    blockSizeBox->setCurrentText(QString::number(settings.blockSize));
    // The session gets the value through clampBlockSize, while the combo shows the stored number
    // as read.
    session_.blockSize = clampBlockSize(settings.blockSize);
    ratingBox->setChecked(settings.addRequire);
    lineBreakItem->setChecked(settings.deleteUnnecessaryLineBreaks);
}

// Engine objects first, then the loader thread, whose callbacks read the session's dictionary and
// post status text to panel 4.
void MainWindow::startEngine() {
    createEngineObjects(session_);
    session_.wordFormsLoader = new WordFormsLoader(
        this, [this] { return session_.dictionary.read(); },
        [this](const QString &status) { panels_[4]->setText(status); });
    session_.wordFormsLoader->start();
}

// Out-of-range indices give nullptr instead of reading past panels_.
QLabel *MainWindow::statusPanel(int index) const {
    return index >= 0 && index < 6 ? panels_[index] : nullptr;
}

bool MainWindow::deleteUnnecessaryLineBreaks() const {
    return lineBreakItem->isChecked();
}

// Caption labels for query fields 1 to 5, in the same order as the boxes below.
void MainWindow::refreshStatus() {
    static const char16_t *const kNames[5] = {u"Обязательные (", u"Желательные (", u"Нежелательные (",
                                              u"Исключающие (", u"Игнорируемые ("};
    QGroupBox *const boxes[5] = {requiredGroup, desiredGroup, undesiredGroup, excludingGroup, ignoredGroup};
    for (int i = 0; i < 5; ++i) {
        // queryMemo takes fields 1..5, hence i + 1; three lines in the required memo give the
        // caption "Обязательные (3)".
        const int lines = platform::MemoAdapter(queryMemo(i + 1)).lineCount();
        boxes[i]->setTitle(QString::fromUtf16(kNames[i]) + QString::number(lines) + u')');
    }

    const common::DocumentList::Status status = documents_->status();
    // The session's document count comes from this refresh, so other code sees it at most a tick
    // late.
    session_.documentCount = status.files;
    panels_[0]->setText(status.filesText);
    panels_[1]->setText(status.selectedText);
    panels_[2]->setText(status.sizeText);

    // The adapter's row count includes one extra row, so 11 gives "Результатов: 10"; an empty grid
    // clears the panel.
    panels_[3]->setText(results_->isEmpty()
                            ? QString()
                            : QStringLiteral("Результатов: ") + QString::number(results_->rowCount() - 1));
}

void MainWindow::fitColumns() {
    // One fifth of the window less 11 per box; at width 1020 that is 204 - 11 = 193, and a
    // negative result is held at 0.
    const int listWidth = width() / 5 - 11;
    for (QGroupBox *box : {requiredGroup, desiredGroup, undesiredGroup, excludingGroup}) box->setFixedWidth(qMax(0, listWidth));

    const platform::GridAdapter &docs = documents_->grid();
    // Column 1 gets what columns 0, 2 and 3 leave, less 30: a 1000-wide table with those three at
    // 230 in all gives 770, so column 1 becomes 740; at 100 or less it keeps its width.
    const int docRest = documentTable->width() - docs.columnWidth(0) - docs.columnWidth(2) - docs.columnWidth(3);
    if (docRest > 100) documentTable->setColumnWidth(1, docRest - 30);

    // With the default widths the ten other columns total 780, so a 1000-wide table leaves 220 and
    // column 1 becomes 190.
    int resultRest = resultTable->width();
    for (int c = 0; c < results_->columnCount(); ++c)
        if (c != 1) resultRest -= results_->columnWidth(c);
    if (resultRest > 100) resultTable->setColumnWidth(1, resultRest - 30);
}

// Every resize refits the query boxes and both grids' column 1.
void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    fitColumns();
}

// The first show refits with the real window size, as the size set in the constructor came before
// layout.
void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    fitColumns();
}

// The block size is parsed from the combo's text, so a typed value is stored as blockSizeFromText
// reads it.
void MainWindow::saveSettingsOnClose() {
    MarlowickSettings settings;
    settings.blockSize = blockSizeFromText(blockSizeBox->currentText());
    settings.addRequire = ratingBox->isChecked();
    settings.deleteUnnecessaryLineBreaks = lineBreakItem->isChecked();
    const QString path = platform::joinPath(curPath_, settingsFileName());
    // A failed write only shows a message; the lock is released all the same.
    if (!writeSettings(path, settings)) platform::showMessage(common::cannotWriteText(path), this);
    releaseInstanceLock(session_);
}

// The close is always accepted; settings are saved only when exitProgram did not set the flag.
void MainWindow::closeEvent(QCloseEvent *event) {
    // After "Выход" the application may still close its windows on the way
    // out; that is no close by the user and stores nothing.
    if (!exitRequested_) saveSettingsOnClose();
    event->accept();
}

// The flag set first makes closeEvent skip saving and skip releasing the lock when the application
// closes this window.
void MainWindow::exitProgram() {
    exitRequested_ = true;
    QCoreApplication::quit();
}

// Re-shows whatever the viewer or fragment window holds, so the text is read again under the new
// option; both hooks may be empty before createWindows.
void MainWindow::lineBreakOptionToggled() {
    if (sourceViewer && sourceViewer->isVisible()) showCurrentDocument();
    if (fragmentVisible && fragmentVisible()) showCurrentResult();
}

// The help file is looked for in the program folder.
void MainWindow::openHelp() {
    platform::openLocalPath(platform::joinPath(curPath_, QStringLiteral("Marlowick.chm")));
}

void MainWindow::openOnlineHelp() {
    // With no site host configured the item does nothing.
    const QString host = common::siteHost();
    if (host.isEmpty()) return;
    platform::openWebAddress(host + QStringLiteral("/products/hethercombe/help/marlowick/"));
}

void MainWindow::showAbout() {
    // Before createWindows there is no about box and the item does nothing.
    if (aboutBox) aboutBox->exec();
}

// ---------------------------------------------------------------- document list

common::DocumentRows MainWindow::documentRows() const {
    return documents_->rows();
}

void MainWindow::setDocumentRows(const common::DocumentRows &rows) {
    documents_->setRows(rows);
}

QString MainWindow::currentDocumentPath() const {
    const platform::GridAdapter &grid = documents_->grid();
    // Column 1 of the current row holds the full path used by the viewer, shell and clipboard
    // actions.
    return grid.cell(1, grid.currentRow());
}

void MainWindow::addFiles() {
    documents_->addFiles(kAddFilesFilter, true);
}

void MainWindow::addFolder() {
    // The picker is made on first use when createWindows has not yet run.
    if (!folderPicker) folderPicker = new common::FolderPicker(this);
    documents_->addFolder(*folderPicker);
}

void MainWindow::removeSelectedDocuments() {
    // Removing every row is "Очистить список", viewer and counter included.
    if (documents_->removeSelected()) clearDocumentList();
}

// The context-menu item does exactly what the "Удалить из списка" button does.
void MainWindow::removeDocumentFromList() {
    removeSelectedDocuments();
}

// Panel 0 is cleared at once; the timer fills panels 0 to 2 again on its next tick.
void MainWindow::clearDocumentList() {
    documents_->clear();
    if (sourceViewer) sourceViewer->clearText();
    panels_[0]->clear();
}

// Same effect as clearDocumentList, reached from the context menu.
void MainWindow::clearDocumentTable() {
    clearDocumentList();
}

void MainWindow::saveDocumentList() {
    documents_->save();
}

void MainWindow::openDocumentList() {
    documents_->open();
}

void MainWindow::showCurrentDocument() {
    const QString path = currentDocumentPath();
    // The converter belongs to a search that is still finishing.
    waitForSearchWorker(session_);
    // The text comes through the session's converter; with the line-break option ticked, wrapped
    // lines are joined before display.
    QString text = session_.converter.read(path);
    if (lineBreakItem->isChecked()) text = common::joinWrappedLines(text);
    // The viewer is made on first use when createWindows has not yet run.
    if (!sourceViewer) sourceViewer = new common::SourceViewer(this);
    sourceViewer->showDocument(path, text);
}

void MainWindow::openInAssociatedApp() {
    const QString path = currentDocumentPath();
    if (isExistingFile(path)) platform::openLocalPath(path);
}

void MainWindow::showInFileManager() {
    const QString path = currentDocumentPath();
    if (isExistingFile(path)) platform::showInFolder(path);
}

void MainWindow::copyFullPath() {
    platform::clipboard().setText(currentDocumentPath());
}

void MainWindow::copyFileName() {
    platform::clipboard().setText(common::fileNameOf(currentDocumentPath()));
}

void MainWindow::copyFolderName() {
    platform::clipboard().setText(common::folderOf(currentDocumentPath()));
}

void MainWindow::sortByName() {
    documents_->sort(common::DocumentSort::Name);
}

void MainWindow::sortByType() {
    documents_->sort(common::DocumentSort::Type);
}

void MainWindow::sortBySize() {
    documents_->sort(common::DocumentSort::Size);
}

void MainWindow::reverseOrder() {
    documents_->reverse();
}

// ---------------------------------------------------------------- search and results

void MainWindow::runSearch() {
    // Lazily made so a search can run before createWindows; startPassageSearch reports through it.
    if (!progressDialog) progressDialog = new common::DocumentProgressDialog(this);
    SearchWindow window;
    window.session = &session_;
    window.window = this;
    window.documents = [this] { return documentRows(); };
    // The search numbers lists from 0 while the query fields run 1..5, so list 0 reads the
    // required memo.
    window.listText = [this](int list) { return queryListText(list + 1); };
    window.ratingBox = ratingBox;
    window.blockSizeBox = blockSizeBox;
    window.repairOption = lineBreakItem;
    window.results = results_.get();
    window.showCurrentResult = [this] { showCurrentResult(); };
    // Index 2 is the results tab added third in the constructor.
    window.showResultsTab = [this] { tabs->setCurrentIndex(2); };
    startPassageSearch(window, *progressDialog);
}

void MainWindow::openResults() {
    resultsCommands_->open();
}

void MainWindow::saveResults() {
    resultsCommands_->save();
}

void MainWindow::clearResults() {
    resultsCommands_->clear();
}

void MainWindow::previousRecord() {
    resultsCommands_->previousRecord();
}

void MainWindow::nextRecord() {
    resultsCommands_->nextRecord();
}

void MainWindow::firstRecord() {
    resultsCommands_->firstRecord();
}

void MainWindow::lastRecord() {
    resultsCommands_->lastRecord();
}

void MainWindow::showCurrentResult() {
    // Until the fragment view is bound the hook is empty and nothing happens.
    if (showFragment) showFragment();
}

}  // namespace marlowick
