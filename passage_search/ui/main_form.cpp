/*
 * Builds the program's main window. It has three pages: the document list; the query, with block
 * size, rating option and five word lists; and the results grid. It also has menus, a six-panel
 * status bar and a find dialog. Construction runs start-up as well: the temp folder and lock, the
 * settings file, the grid columns, then the engine objects and a background word-forms loader that
 * reports into panel 4. Document list work goes to common::DocumentList, results commands to
 * ResultsCommands and searching to startPassageSearch, each given callbacks into this window. A
 * one-second timer keeps the list titles and status panels current. A close by the user writes
 * settings and releases the lock, while "Выход" only quits.
 */
#include "passage_search/ui/main_form.h"

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "common/folders.h"
#include "common/site_host.h"
#include "common/ui/about_box.h"
#include "common/word_forms.h"
#include "common/documents/file_list.h"
#include "passage_search/engine/program_setup.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/engine/settings_file.h"
#include "passage_search/engine/word_forms_loader.h"
#include "common/documents/ui/document_list.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "passage_search/ui/forms.h"
#include "common/documents/ui/image_list.h"
#include "passage_search/ui/results_commands.h"
#include "passage_search/ui/search_run.h"
#include "passage_search/ui/search_worker.h"
#include "common/documents/ui/folder_picker.h"
#include "common/documents/ui/source_viewer.h"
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

// The image index picks an icon from the shared image list. Object names match the field names
// used for the buttons.
QPushButton *imageButton(const QString &name, const QString &caption, int image, QWidget *parent) {
    auto *button = new QPushButton(common::mainImage(image), caption, parent);
    button->setObjectName(name);
    return button;
}

// Caption and pattern pairs separated by '|', covering text, HTML and FB2 files.
const QString kAddFilesFilter = QStringLiteral(
    "Текстовые файлы (*.txt)|*.txt|HTML файлы (*.htm*)|*.htm*|FB2 файлы (*.fb2)|*.fb2|Все файлы (*.*)|*.*");

// Rejects empty paths and folders, so the shell is asked to open or show an existing file only.
bool isExistingFile(const QString &path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

}  // namespace

// ---------------------------------------------------------------- window

TForm1::TForm1(const QString &curPath, QWidget *parent) : QMainWindow(parent), curPath_(curPath) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Marlowick"));

    // Page index 2 is the results page, which BitBtn8Click's showResultsTab switches to.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *files = new QWidget;
    auto *query = new QWidget;
    auto *found = new QWidget;
    PageControl1->addTab(files, QStringLiteral("Список файлов"));
    PageControl1->addTab(query, QStringLiteral("Условия поиска"));
    PageControl1->addTab(found, QStringLiteral("Результаты поиска"));
    setCentralWidget(PageControl1);
    // A hidden page keeps its old size; its grid is fitted when it shows.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { FormResize(); });
    buildDocumentsTab(files);
    buildQueryTab(query);
    buildResultsTab(found);
    buildMenus();
    buildStatusBar();
    FindDialog1 = new platform::FindDialog(this);
    connect(FindDialog1, &platform::FindDialog::findNext, this, &TForm1::FindDialog1Find);

    // The menu bar's height is added, so the area below it keeps 559 pixels.
    resize(1020, 559 + menuBar()->sizeHint().height());
    // Centres the window by moving it by the difference between the screen's centre and its own.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Start-up, in the order the program has always done it.
    openTempFolderAndLock(curPath_);
    // Must follow the build steps, since it writes into blockSizeBox, CheckBox1 and N23.
    readSettingsFile();
    documents_->setupColumns();
    // There are eleven columns. Column 1 holds the path and column 3 the offset, which
    // bindFragmentView reads; FormResize gives column 1 whatever width is left.
    results_->setHeaders({QStringLiteral("№"), QStringLiteral("Файл"), QStringLiteral("Тип"),
                          QStringLiteral("Положение в тексте"), QStringLiteral("Рейтинг"),
                          QStringLiteral("Обязательные словоформы"), QStringLiteral("Желательные словоформы"),
                          QStringLiteral("Нежелательные словоформы"), QStringLiteral("Обязательные слова"),
                          QStringLiteral("Желательные слова"), QStringLiteral("Нежелательные слова")});
    results_->setColumnWidths({50, 500, 60, 70, 60, 90, 90, 90, 90, 90, 90});
    // The count columns come in pairs ("Обязательные словоформы" and
    // "Обязательные слова"): their captions wrap and every word shows.
    results_->widenToHeaderWords({5, 6, 7, 8, 9, 10});
    // Narrow columns show the start of their header, as the old grid did.
    StringGrid2->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    startEngine();

    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    Timer2->start();
    // Called once now so the titles and panels are filled before the first tick a second later.
    Timer2Timer();
}

TForm1::~TForm1() {
    // The filler, the loader and a search read this window's lists and grids;
    // they end before it goes.
    stopBackgroundThreads(10000);
    if (Form1 == this) Form1 = nullptr;
    // Windows this one made on demand go with it.
    if (Form9 && Form9->parent() == this) Form9 = nullptr;
    // Each window made on demand has this window as parent and is deleted with it. Its pointer is
    // cleared only when it belongs to this window.
    if (Form4 && Form4->parent() == this) Form4 = nullptr;
    if (SelectFilesFromDir && SelectFilesFromDir->parent() == this) SelectFilesFromDir = nullptr;
}

void TForm1::buildDocumentsTab(QWidget *page) {
    StringGrid1 = new QTableWidget(page);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // Made before the context menu and the timer, both of which go through documents_.
    documents_ = std::make_unique<common::DocumentList>(StringGrid1, this, &findEncoding);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });

    BitBtn14 = imageButton(QStringLiteral("BitBtn14"), QStringLiteral("Открыть"), 11, page);
    BitBtn13 = imageButton(QStringLiteral("BitBtn13"), QStringLiteral("Сохранить"), 12, page);
    BitBtn4 = imageButton(QStringLiteral("BitBtn4"), QStringLiteral("Очистить список"), 3, page);
    BitBtn2 = imageButton(QStringLiteral("BitBtn2"), QStringLiteral("Добавить каталог"), 17, page);
    BitBtn1 = imageButton(QStringLiteral("BitBtn1"), QStringLiteral("Добавить файлы"), 14, page);
    BitBtn3 = imageButton(QStringLiteral("BitBtn3"), QStringLiteral("Удалить из списка"), 15, page);
    connect(BitBtn14, &QPushButton::clicked, this, &TForm1::BitBtn14Click);
    connect(BitBtn13, &QPushButton::clicked, this, &TForm1::BitBtn13Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn14);
    buttons->addWidget(BitBtn13);
    buttons->addWidget(BitBtn4);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(buttons);

    // Each action gets an object name, though only its slot is used here.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const auto item = [this](const char *name, const QString &caption, void (TForm1::*handler)()) {
        QAction *action = PopupMenu2->addAction(caption, this, handler);
        action->setObjectName(QString::fromLatin1(name));
    };
    item("N24", QStringLiteral("Открыть в связанном приложении"), &TForm1::N24Click);
    PopupMenu2->addSeparator();
    item("N9", QStringLiteral("Показать в проводнике"), &TForm1::N9Click);
    PopupMenu2->addSeparator();
    item("N35", QStringLiteral("Копировать в буфер обмена полный путь"), &TForm1::N35Click);
    item("N36", QStringLiteral("Копировать в буфер обмена имя файла"), &TForm1::N36Click);
    item("N37", QStringLiteral("Копировать в буфер обмена название каталога"), &TForm1::N37Click);
    PopupMenu2->addSeparator();
    item("N39", QStringLiteral("Удалить файл из списка"), &TForm1::N39Click);
    item("N40", QStringLiteral("Очистить таблицу"), &TForm1::N40Click);
    PopupMenu2->addSeparator();
    item("N42", QStringLiteral("Сортировка по имени"), &TForm1::N42Click);
    item("N43", QStringLiteral("Сортировка по типу"), &TForm1::N43Click);
    item("N44", QStringLiteral("Сортировка по размеру"), &TForm1::N44Click);
    PopupMenu2->addSeparator();
    item("N46", QStringLiteral("Обратный порядок"), &TForm1::N46Click);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // As in the old grid, a right click on a row makes it the current row.
        const int row = StringGrid1->rowAt(pos.y());
        // A right click inside a selection keeps the selection. GridAdapter rows count one above
        // the table's (the results count below is rowCount() - 1), so table row 0 is adapter row
        // 1.
        if (row >= 0 && !StringGrid1->selectionModel()->isRowSelected(row, QModelIndex()))
            documents_->grid().setCurrentRow(row + 1);
        PopupMenu2->popup(StringGrid1->viewport()->mapToGlobal(pos));
    });
}

void TForm1::buildQueryTab(QWidget *page) {
    GroupBox1 = new QGroupBox(QStringLiteral("Параметры поиска"), page);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *label = new QLabel(QStringLiteral("Кол-во слов в блоке"), GroupBox1);
    blockSizeBox = new QComboBox(GroupBox1);
    blockSizeBox->setObjectName(QStringLiteral("blockSizeBox"));
    platform::makeTypedTextCombo(blockSizeBox);
    // The choices are 100 to 1000 in steps of 100, then 2000 to 5000 in steps of 1000, fourteen in
    // all. The combo also takes typed text, which blockSizeFromText reads on close.
    for (int n = 100; n <= 1000; n += 100) blockSizeBox->addItem(QString::number(n));
    for (int n = 2000; n <= 5000; n += 1000) blockSizeBox->addItem(QString::number(n));
    blockSizeBox->setCurrentText(QStringLiteral("1000"));
    blockSizeBox->setMinimumWidth(90);
    CheckBox1 = new QCheckBox(QStringLiteral("Добавлять найденные \"Обязательные слова\" в рейтинг"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *params = new QHBoxLayout(GroupBox1);
    params->addWidget(label);
    params->addWidget(blockSizeBox);
    params->addSpacing(24);
    params->addWidget(CheckBox1);
    params->addStretch();

    // The members are references to the window's pointer fields, so the loop below fills the real
    // members. Timer2Timer titles the boxes GroupBox2..GroupBox6 in the order required, desired,
    // undesired, excluding, ignored.
    struct ListBox {
        QGroupBox *&box;
        QPlainTextEdit *&memo;
        QPushButton *&add;
        QPushButton *&clear;
        const char *boxName, *memoName, *addName, *clearName;
        void (TForm1::*onAdd)();
        void (TForm1::*onClear)();
    };
    const ListBox lists[] = {
        {GroupBox2, Memo6, BitBtn19, BitBtn20, "GroupBox2", "Memo6", "BitBtn19", "BitBtn20",
         &TForm1::BitBtn19Click, &TForm1::BitBtn20Click},
        {GroupBox3, Memo7, BitBtn21, BitBtn22, "GroupBox3", "Memo7", "BitBtn21", "BitBtn22",
         &TForm1::BitBtn21Click, &TForm1::BitBtn22Click},
        {GroupBox4, Memo8, BitBtn23, BitBtn24, "GroupBox4", "Memo8", "BitBtn23", "BitBtn24",
         &TForm1::BitBtn23Click, &TForm1::BitBtn24Click},
        {GroupBox5, Memo9, BitBtn25, BitBtn26, "GroupBox5", "Memo9", "BitBtn25", "BitBtn26",
         &TForm1::BitBtn25Click, &TForm1::BitBtn26Click},
        {GroupBox6, Memo1, BitBtn11, BitBtn12, "GroupBox6", "Memo1", "BitBtn11", "BitBtn12",
         &TForm1::BitBtn11Click, &TForm1::BitBtn12Click},
    };
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(6);
    for (const ListBox &l : lists) {
        l.box = new QGroupBox(page);
        l.box->setObjectName(QString::fromLatin1(l.boxName));
        l.memo = new QPlainTextEdit(l.box);
        l.memo->setObjectName(QString::fromLatin1(l.memoName));
        l.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        l.memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        l.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        l.memo->installEventFilter(this);
        l.add = imageButton(QString::fromLatin1(l.addName), QStringLiteral("Добавить"), 14, l.box);
        l.clear = imageButton(QString::fromLatin1(l.clearName), QStringLiteral("Очистить"), 6, l.box);
        connect(l.add, &QPushButton::clicked, this, l.onAdd);
        connect(l.clear, &QPushButton::clicked, this, l.onClear);
        auto *row = new QHBoxLayout;
        row->addWidget(l.add);
        row->addWidget(l.clear);
        auto *inner = new QVBoxLayout(l.box);
        inner->addWidget(l.memo, 1);
        inner->addLayout(row);
        // Only GroupBox6 stretches; FormResize gives the other four a fixed width.
        boxes->addWidget(l.box, l.box == GroupBox6 ? 1 : 0);
    }

    BitBtn10 = imageButton(QStringLiteral("BitBtn10"), QStringLiteral("Сохранить запрос"), 12, page);
    BitBtn17 = imageButton(QStringLiteral("BitBtn17"), QStringLiteral("Открыть запрос"), 11, page);
    BitBtn9 = imageButton(QStringLiteral("BitBtn9"), QStringLiteral("Очистить"), 3, page);
    BitBtn8 = imageButton(QStringLiteral("BitBtn8"), QStringLiteral("Поиск"), 0, page);
    connect(BitBtn10, &QPushButton::clicked, this, &TForm1::BitBtn10Click);
    connect(BitBtn17, &QPushButton::clicked, this, &TForm1::BitBtn17Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TForm1::BitBtn9Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm1::BitBtn8Click);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn10);
    buttons->addWidget(BitBtn17);
    buttons->addWidget(BitBtn9);
    buttons->addStretch();
    buttons->addWidget(BitBtn8);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(GroupBox1);
    layout->addLayout(boxes, 1);
    layout->addLayout(buttons);
}

void TForm1::buildResultsTab(QWidget *page) {
    StringGrid2 = new QTableWidget(page);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    // SelectCells mode, so a click picks a single cell, and the context menu below sets the
    // current cell the same way.
    results_ = std::make_unique<platform::GridAdapter>(StringGrid2, platform::GridAdapter::SelectCells);
    connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid2DblClick(); });

    // ResultsCommands gets the grid and callbacks rather than this window's members; showing a
    // result goes through the same path as a double click.
    ResultsCommands::Window window;
    window.window = this;
    window.results = results_.get();
    window.showCurrentResult = [this] { StringGrid2DblClick(); };
    window.documents = [this] { return documentRows(); };
    window.setDocuments = [this](const common::DocumentRows &rows) { setDocumentRows(rows); };
    resultsCommands_ = std::make_unique<ResultsCommands>(window);
    PopupMenu1 = resultsCommands_->createContextMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    StringGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex at = StringGrid2->indexAt(pos);
        // A right click on a cell makes it current, so the menu's commands act on that row; a
        // click on empty space keeps the current cell.
        if (at.isValid()) StringGrid2->setCurrentCell(at.row(), at.column());
        PopupMenu1->popup(StringGrid2->viewport()->mapToGlobal(pos));
    });

    BitBtn15 = imageButton(QStringLiteral("BitBtn15"), QStringLiteral("Открыть"), 11, page);
    BitBtn5 = imageButton(QStringLiteral("BitBtn5"), QStringLiteral("Сохранить"), 12, page);
    BitBtn18 = imageButton(QStringLiteral("BitBtn18"), QStringLiteral("Очистить"), 3, page);
    BitBtn6 = imageButton(QStringLiteral("BitBtn6"), QStringLiteral("Назад"), 19, page);
    BitBtn7 = imageButton(QStringLiteral("BitBtn7"), QStringLiteral("Далее"), 18, page);
    connect(BitBtn15, &QPushButton::clicked, this, &TForm1::BitBtn15Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
    connect(BitBtn18, &QPushButton::clicked, this, &TForm1::BitBtn18Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TForm1::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TForm1::BitBtn7Click);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn15);
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn18);
    buttons->addStretch();
    buttons->addWidget(BitBtn6);
    buttons->addWidget(BitBtn7);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(StringGrid2, 1);
    layout->addLayout(buttons);
}

void TForm1::buildMenus() {
    QMenuBar *bar = menuBar();
    // Shortcuts keep Qt's default window context, so Ctrl+S and Ctrl+F here do not clash with the
    // same keys in the fragment window.
    const auto add = [this](QMenu *menu, const QString &caption, void (TForm1::*handler)(),
                            const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(caption, this, handler);
        if (!keys.isEmpty()) action->setShortcut(keys);
        return action;
    };

    QMenu *file = bar->addMenu(QStringLiteral("Файл"));
    add(file, QStringLiteral("Новый список файлов"), &TForm1::BitBtn4Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    add(file, QStringLiteral("Открыть список файлов"), &TForm1::BitBtn14Click, QKeySequence(Qt::CTRL | Qt::Key_O));
    add(file, QStringLiteral("Сохранить список файлов"), &TForm1::BitBtn13Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    N14 = add(file, QStringLiteral("Выход"), &TForm1::N14Click);
    N14->setObjectName(QStringLiteral("N14"));

    QMenu *search = bar->addMenu(QStringLiteral("Поиск"));
    N75 = add(search, QStringLiteral("Найти"), &TForm1::N75Click, QKeySequence(Qt::CTRL | Qt::Key_F));
    N75->setObjectName(QStringLiteral("N75"));

    QMenu *queries = bar->addMenu(QStringLiteral("Запросы"));
    add(queries, QStringLiteral("Открыть запрос"), &TForm1::BitBtn17Click);
    add(queries, QStringLiteral("Сохранить запрос"), &TForm1::BitBtn10Click);
    add(queries, QStringLiteral("Очистить"), &TForm1::BitBtn9Click);

    QMenu *results = bar->addMenu(QStringLiteral("Результаты"));
    add(results, QStringLiteral("Открыть результаты"), &TForm1::BitBtn15Click);
    add(results, QStringLiteral("Сохранить результаты"), &TForm1::BitBtn5Click);
    add(results, QStringLiteral("Очистить результаты"), &TForm1::BitBtn18Click);
    results->addSeparator();
    add(results, QStringLiteral("Следующая запись"), &TForm1::BitBtn7Click);
    add(results, QStringLiteral("Предыдущая запись"), &TForm1::BitBtn6Click);
    add(results, QStringLiteral("Первая запись"), &TForm1::N29Click);
    add(results, QStringLiteral("Последняя запись"), &TForm1::N30Click);
    results->addSeparator();
    // The fragment window carries these two; it binds them when it is built.
    SaveFragmentItem = results->addAction(QStringLiteral("Сохранить отрывок"));
    CopyFragmentItem = results->addAction(QStringLiteral("Копировать отрывок в буфер обмена"));
    // Both items stay disabled until bindFragmentView connects and enables them.
    SaveFragmentItem->setEnabled(false);
    CopyFragmentItem->setEnabled(false);

    QMenu *options = bar->addMenu(QStringLiteral("Опции"));
    N23 = options->addAction(QStringLiteral("Удалять ненужные переносы строк"));
    N23->setObjectName(QStringLiteral("N23"));
    N23->setCheckable(true);
    // The default is on, and readSettingsFile may replace it with the stored value.
    N23->setChecked(true);
    // The item flips itself before the handler runs, as the old check item did.
    connect(N23, &QAction::triggered, this, [this] { N23Click(); });

    QMenu *help = bar->addMenu(QStringLiteral("Помощь"));
    N4 = add(help, QStringLiteral("Справка"), &TForm1::N4Click, QKeySequence(Qt::Key_F1));
    N4->setObjectName(QStringLiteral("N4"));
    help->addSeparator();
    N6 = add(help, QStringLiteral("Сетевая справка (обновляется)"), &TForm1::N6Click,
             QKeySequence(Qt::SHIFT | Qt::Key_F1));
    N6->setObjectName(QStringLiteral("N6"));
    help->addSeparator();
    N8 = add(help, QStringLiteral("О программе"), &TForm1::N8Click, QKeySequence(Qt::CTRL | Qt::Key_F1));
    N8->setObjectName(QStringLiteral("N8"));
}

void TForm1::buildStatusBar() {
    // Panel 0 shows the files, 1 the selection, 2 the size, 3 the result count and 4 the
    // word-forms loader's status. Index 5 is the only panel left with default alignment.
    static const int kWidths[6] = {150, 150, 250, 150, 250, 50};
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(kWidths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 5) panel->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(panel);
        panels_[i] = panel;
    }
}

void TForm1::readSettingsFile() {
    MarlowickSettings settings;
    // A failed read keeps the widgets' defaults.
    if (!readSettings(platform::joinPath(curPath_, settingsFileName()), settings)) return;
    blockSizeBox->setCurrentText(QString::number(settings.blockSize));
    // The combo shows the stored number as it is, but BlockSize gets the clamped value.
    BlockSize = clampBlockSize(settings.blockSize);
    CheckBox1->setChecked(settings.addRequire);
    N23->setChecked(settings.deleteUnnecessaryLineBreaks);
}

void TForm1::startEngine() {
    // Runs before the loader starts, since the loader's function reads wordForms.
    createEngineObjects();
    // Status text from the loader goes into panel 4.
    wordFormsLoader = new WordFormsLoader(
        this, [] { return wordForms->Read(); },
        [this](const QString &status) { panels_[4]->setText(status); });
    wordFormsLoader->start();
}

QLabel *TForm1::statusPanel(int index) const {
    // Returns nullptr for an index outside 0..5.
    return index >= 0 && index < 6 ? panels_[index] : nullptr;
}

bool TForm1::deleteUnnecessaryLineBreaks() const {
    return N23->isChecked();
}

void TForm1::Timer2Timer() {
    static const char16_t *const kNames[5] = {u"Обязательные (", u"Желательные (", u"Нежелательные (",
                                              u"Исключающие (", u"Игнорируемые ("};
    QGroupBox *const boxes[5] = {GroupBox2, GroupBox3, GroupBox4, GroupBox5, GroupBox6};
    for (int i = 0; i < 5; ++i) {
        // Box titles get the line counts of their lists, for example "Обязательные (3)".
        const int lines = platform::MemoAdapter(queryMemo(i + 1)).lineCount();
        boxes[i]->setTitle(QString::fromUtf16(kNames[i]) + QString::number(lines) + u')');
    }

    const common::DocumentList::Status status = documents_->status();
    AllFiles = status.files;
    panels_[0]->setText(status.filesText);
    panels_[1]->setText(status.selectedText);
    panels_[2]->setText(status.sizeText);

    // An empty grid shows nothing. Otherwise one row is left out of the count: 11 grid rows give
    // "Результатов: 10".
    panels_[3]->setText(results_->isEmpty()
                            ? QString()
                            : QStringLiteral("Результатов: ") + QString::number(results_->rowCount() - 1));
}

void TForm1::FormResize() {
    // Width 1020 gives 1020 / 5 - 11 = 193 for each of the four fixed list boxes, and GroupBox6
    // takes the rest.
    const int listWidth = width() / 5 - 11;
    for (QGroupBox *box : {GroupBox2, GroupBox3, GroupBox4, GroupBox5}) box->setFixedWidth(qMax(0, listWidth));

    const platform::GridAdapter &docs = documents_->grid();
    // Column 1 of the document grid gets the width left after columns 0, 2 and 3, less 30, but
    // only when more than 100 is left.
    const int docRest = StringGrid1->width() - docs.columnWidth(0) - docs.columnWidth(2) - docs.columnWidth(3);
    if (docRest > 100) StringGrid1->setColumnWidth(1, docRest - 30);

    // The other result columns add up to 50 + 60 + 70 + 60 + 6 * 90 = 780. A 1000-wide grid leaves
    // 220, so column 1 gets 190.
    int resultRest = StringGrid2->width();
    for (int c = 0; c < results_->columnCount(); ++c)
        if (c != 1) resultRest -= results_->columnWidth(c);
    if (resultRest > 100) StringGrid2->setColumnWidth(1, resultRest - 30);
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm1::showEvent(QShowEvent *event) {
    // The widths are fitted again once the window has its shown size.
    QMainWindow::showEvent(event);
    FormResize();
}

void TForm1::FormCloseQuery() {
    MarlowickSettings settings;
    // blockSizeFromText reads the combo's text as shown, typed values included.
    settings.blockSize = blockSizeFromText(blockSizeBox->currentText());
    settings.addRequire = CheckBox1->isChecked();
    settings.deleteUnnecessaryLineBreaks = N23->isChecked();
    const QString path = platform::joinPath(curPath_, settingsFileName());
    // A write failure is reported, but the lock is released anyway.
    if (!writeSettings(path, settings)) platform::showMessage(common::cannotWriteText(path), this);
    releaseInstanceLock();
}

void TForm1::closeEvent(QCloseEvent *event) {
    // After "Выход" the application may still close its windows on the way
    // out; that is no close by the user and stores nothing.
    if (!exitRequested_) FormCloseQuery();
    // A close is never refused.
    event->accept();
}

void TForm1::N14Click() {
    // Set before quitting, so closeEvent skips writing settings and releasing the lock.
    exitRequested_ = true;
    QCoreApplication::quit();
}

void TForm1::N23Click() {
    // Views already shown are reloaded so the new line-break option applies. The source viewer
    // re-reads the current document, and the fragment window shows the current result again with
    // the new repair flag.
    if (Form9 && Form9->isVisible()) StringGrid1DblClick();
    if (fragmentVisible && fragmentVisible()) StringGrid2DblClick();
}

void TForm1::N4Click() {
    platform::openLocalPath(platform::joinPath(curPath_, QStringLiteral("Marlowick.chm")));
}

void TForm1::N6Click() {
    // Without a host, the web help is not opened.
    const QString host = common::siteHost();
    if (host.isEmpty()) return;
    platform::openWebAddress(host + QStringLiteral("/products/hethercombe/help/marlowick/"));
}

void TForm1::N8Click() {
    // AboutBox may not exist, and then nothing shows.
    if (AboutBox) AboutBox->exec();
}

// ---------------------------------------------------------------- document list

common::DocumentRows TForm1::documentRows() const {
    return documents_->rows();
}

void TForm1::setDocumentRows(const common::DocumentRows &rows) {
    documents_->setRows(rows);
}

QString TForm1::currentDocumentPath() const {
    const platform::GridAdapter &grid = documents_->grid();
    // Column 1 of the document grid holds the full path.
    return grid.cell(1, grid.currentRow());
}

void TForm1::BitBtn1Click() {
    documents_->addFiles(kAddFilesFilter, true);
}

void TForm1::BitBtn2Click() {
    // The picker is made once and reused. It is a child of this window, which the destructor
    // relies on.
    if (!SelectFilesFromDir) SelectFilesFromDir = new common::FolderPicker(this);
    documents_->addFolder(*SelectFilesFromDir);
}

void TForm1::BitBtn3Click() {
    // Removing every row is "Очистить список", viewer and counter included.
    if (documents_->removeSelected()) BitBtn4Click();
}

void TForm1::N39Click() {
    BitBtn3Click();
}

void TForm1::BitBtn4Click() {
    // Besides the list, the viewer's text and panel 0 are cleared.
    documents_->clear();
    if (Form9) Form9->clearText();
    panels_[0]->clear();
}

void TForm1::N40Click() {
    BitBtn4Click();
}

void TForm1::BitBtn13Click() {
    documents_->save();
}

void TForm1::BitBtn14Click() {
    documents_->open();
}

void TForm1::StringGrid1DblClick() {
    const QString path = currentDocumentPath();
    // The converter belongs to a search that is still finishing.
    waitForSearchWorker();
    // Without a converter the viewer gets an empty text.
    QString text = ConvX ? ConvX->Read(path) : QString();
    // The line-break option is applied after reading, so switching it needs only a reload.
    if (N23->isChecked()) text = common::delete_unnecessary_line_breaks(text);
    // The viewer is made on first use as a child of this window.
    if (!Form9) Form9 = new common::SourceViewer(this);
    Form9->showDocument(path, text);
}

void TForm1::N24Click() {
    // Only an existing file is opened.
    const QString path = currentDocumentPath();
    if (isExistingFile(path)) platform::openLocalPath(path);
}

void TForm1::N9Click() {
    const QString path = currentDocumentPath();
    if (isExistingFile(path)) platform::showInFolder(path);
}

void TForm1::N35Click() {
    platform::clipboard().setText(currentDocumentPath());
}

void TForm1::N36Click() {
    platform::clipboard().setText(common::fileNameOf(currentDocumentPath()));
}

void TForm1::N37Click() {
    platform::clipboard().setText(common::folderOf(currentDocumentPath()));
}

void TForm1::N42Click() {
    // Sorting is done by DocumentList on its own rows.
    documents_->sort(common::DocumentSort::Name);
}

void TForm1::N43Click() {
    documents_->sort(common::DocumentSort::Type);
}

void TForm1::N44Click() {
    documents_->sort(common::DocumentSort::Size);
}

void TForm1::N46Click() {
    documents_->reverse();
}

// ---------------------------------------------------------------- search and results

void TForm1::BitBtn8Click() {
    // The progress dialog is made once and reused for later searches.
    if (!Form4) Form4 = new common::DocumentProgressDialog(this);
    SearchWindow window;
    window.window = this;
    window.documents = [this] { return documentRows(); };
    // The query lists are numbered from 1 in queryListText, and the search gives 0-based indexes.
    window.listText = [this](int list) { return queryListText(list + 1); };
    window.ratingBox = CheckBox1;
    window.blockSizeBox = blockSizeBox;
    // The search reads the line-break option from N23 itself.
    window.repairOption = N23;
    window.results = results_.get();
    window.showCurrentResult = [this] { StringGrid2DblClick(); };
    window.showResultsTab = [this] { PageControl1->setCurrentIndex(2); };
    startPassageSearch(window, *Form4);
}

void TForm1::BitBtn15Click() {
    resultsCommands_->open();
}

void TForm1::BitBtn5Click() {
    resultsCommands_->save();
}

void TForm1::BitBtn18Click() {
    resultsCommands_->clear();
}

void TForm1::BitBtn6Click() {
    resultsCommands_->previousRecord();
}

void TForm1::BitBtn7Click() {
    resultsCommands_->nextRecord();
}

void TForm1::N29Click() {
    resultsCommands_->firstRecord();
}

void TForm1::N30Click() {
    resultsCommands_->lastRecord();
}

void TForm1::StringGrid2DblClick() {
    // showFragment stays empty until bindFragmentView sets it, so before that a double click does
    // nothing.
    if (showFragment) showFragment();
}

}  // namespace marlowick
