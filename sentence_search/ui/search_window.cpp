#include "sentence_search/ui/search_window.h"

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
#include "sentence_search/ui/forms.h"
#include "sentence_search/ui/list_window.h"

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

QString noListText() {
    return QStringLiteral("Сначала выберите список предложений");
}

QString noConditionsText() {
    return QStringLiteral("Укажите условия поиска");
}

QString nothingFoundText() {
    return QStringLiteral("По вашему запросу ничего не найдено");
}

QString foundText(int count) {
    return QStringLiteral("Найдено записей: ") + QString::number(count);
}

namespace {

QString siteHost() {
    if (qEnvironmentVariableIsSet("SITE_HOST")) return qEnvironmentVariable("SITE_HOST");
    return QStringLiteral(SUITE_SITE_HOST);
}

QAction *menuAction(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &keys = {}) {
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    return action;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

TForm1::TForm1(const QString &curPath, QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quenmoor"));

    startProgram(curPath);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet2 = new QWidget(PageControl1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Условия поиска"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Результаты"));
    setCentralWidget(PageControl1);
    buildConditionsTab();
    buildResultsTab();
    buildMenu();

    StatusBar1 = new QStatusBar(this);
    setStatusBar(StatusBar1);

    resize(820, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() {
    stopBackgroundThreads(10000);
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::buildMenu() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
    N3 = menuAction(file, QStringLiteral("N3"), QStringLiteral("Открыть список предложений"),
                    QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    // Ctrl+Z: an edit field with the focus takes it for its own undo.
    QAction *closeList = menuAction(file, QStringLiteral("closeListAction"),
                                    QStringLiteral("Закрыть список предложений"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(closeList, &QAction::triggered, this, &TForm1::closeSentenceList);
    file->addSeparator();
    N4 = menuAction(file, QStringLiteral("N4"), QStringLiteral("Подготовить список предложений"),
                    QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    file->addSeparator();
    N7 = menuAction(file, QStringLiteral("N7"), QStringLiteral("Выход"));
    connect(N7, &QAction::triggered, this, &TForm1::N7Click);

    // No query or result file format exists: their open and save items stay hidden.
    QMenu *conditions = menuBar()->addMenu(QStringLiteral("Условия поиска"));
    menuAction(conditions, QStringLiteral("openQueryAction"), QStringLiteral("Открыть"), QKeySequence(Qt::Key_F2))
        ->setVisible(false);
    menuAction(conditions, QStringLiteral("saveQueryAction"), QStringLiteral("Сохранить"), QKeySequence(Qt::Key_F3))
        ->setVisible(false);
    QAction *clear = menuAction(conditions, QStringLiteral("clearAction"), QStringLiteral("Очистить"),
                                QKeySequence(Qt::Key_F4));
    connect(clear, &QAction::triggered, this, &TForm1::clearConditions);
    QAction *search = menuAction(conditions, QStringLiteral("searchAction"), QStringLiteral("Поиск"),
                                 QKeySequence(Qt::Key_F5));
    connect(search, &QAction::triggered, this, &TForm1::BitBtn10Click);

    QMenu *results = menuBar()->addMenu(QStringLiteral("Результаты"));
    menuAction(results, QStringLiteral("openResultsAction"), QStringLiteral("Открыть"), QKeySequence(Qt::Key_F6))
        ->setVisible(false);
    menuAction(results, QStringLiteral("saveResultsAction"), QStringLiteral("Сохранить"), QKeySequence(Qt::Key_F7))
        ->setVisible(false);
    QAction *copy = menuAction(results, QStringLiteral("copyAction"), QStringLiteral("Копировать в буфер"),
                               QKeySequence(Qt::Key_F8));
    connect(copy, &QAction::triggered, this, &TForm1::copyCurrentSentence);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Помощь"));
    QAction *helpFile = menuAction(help, QStringLiteral("helpAction"), QStringLiteral("Справка"),
                                   QKeySequence(Qt::Key_F1));
    connect(helpFile, &QAction::triggered, this, &TForm1::openHelp);
    QAction *online = menuAction(help, QStringLiteral("onlineHelpAction"),
                                 QStringLiteral("Сетевая справка (обновляется)"),
                                 QKeySequence(Qt::SHIFT | Qt::Key_F1));
    connect(online, &QAction::triggered, this, &TForm1::openOnlineHelp);
    QAction *about = menuAction(help, QStringLiteral("aboutAction"), QStringLiteral("О программе"),
                                QKeySequence(Qt::CTRL | Qt::Key_F1));
    connect(about, &QAction::triggered, this, &TForm1::showAbout);
}

void TForm1::buildConditionsTab() {
    auto *beginBox = new QGroupBox(QStringLiteral("Начало предложения"), TabSheet1);
    Edit1 = new QLineEdit(beginBox);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setPlaceholderText(
        QStringLiteral("Введите здесь одно или несколько слов, расположенных в начале предложения"));
    (new QVBoxLayout(beginBox))->addWidget(Edit1);

    auto *wordsBox = new QGroupBox(QStringLiteral("Слова внутри предложения"), TabSheet1);
    Memo1 = new QPlainTextEdit(wordsBox);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setToolTip(QStringLiteral("Введите слова для поиска по одному слову в каждой строке"));
    CheckBox1 = new QCheckBox(QStringLiteral("Учитывать порядок слов"), wordsBox);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *wordsLayout = new QVBoxLayout(wordsBox);
    wordsLayout->addWidget(Memo1, 1);
    wordsLayout->addWidget(CheckBox1);

    auto *endBox = new QGroupBox(QStringLiteral("Конец предложения"), TabSheet1);
    Edit2 = new QLineEdit(endBox);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setPlaceholderText(
        QStringLiteral("Введите здесь одно или несколько слов, расположенных в конце предложения"));
    (new QVBoxLayout(endBox))->addWidget(Edit2);

    saveQueryButton = button(QStringLiteral("saveQueryButton"), QStringLiteral("Сохранить запрос"), TabSheet1);
    openQueryButton = button(QStringLiteral("openQueryButton"), QStringLiteral("Открыть запрос"), TabSheet1);
    saveQueryButton->setVisible(false);
    openQueryButton->setVisible(false);
    clearButton = button(QStringLiteral("clearButton"), QStringLiteral("Очистить"), TabSheet1);
    BitBtn10 = button(QStringLiteral("BitBtn10"), QStringLiteral("Поиск"), TabSheet1);
    connect(clearButton, &QPushButton::clicked, this, &TForm1::clearConditions);
    connect(BitBtn10, &QPushButton::clicked, this, &TForm1::BitBtn10Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveQueryButton);
    buttons->addWidget(openQueryButton);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(BitBtn10);

    auto *layout = new QVBoxLayout(TabSheet1);
    layout->addWidget(beginBox);
    layout->addWidget(wordsBox, 1);
    layout->addWidget(endBox);
    layout->addLayout(buttons);
}

void TForm1::buildResultsTab() {
    Splitter1 = new QSplitter(Qt::Vertical, TabSheet2);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);

    auto *resultsBox = new QGroupBox(QStringLiteral("Результаты поиска"), Splitter1);
    Memo2 = new QPlainTextEdit(resultsBox);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->viewport()->installEventFilter(this);
    (new QVBoxLayout(resultsBox))->addWidget(Memo2);

    auto *currentBox = new QGroupBox(QStringLiteral("Текущее предложение"), Splitter1);
    Memo3 = new QPlainTextEdit(currentBox);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(currentBox))->addWidget(Memo3);

    Splitter1->addWidget(resultsBox);
    Splitter1->addWidget(currentBox);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);

    copyButton = button(QStringLiteral("copyButton"), QStringLiteral("Копировать в буфер обмена"), TabSheet2);
    connect(copyButton, &QPushButton::clicked, this, &TForm1::copyCurrentSentence);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copyButton);

    auto *layout = new QVBoxLayout(TabSheet2);
    layout->addWidget(Splitter1, 1);
    layout->addLayout(buttons);
}

void TForm1::N3Click() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.filter = sentencesFilter();
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    loadSentenceList(result.fileName());
}

void TForm1::loadSentenceList(const QString &path) {
    // A stopped build may still be writing this very file.
    waitForWorker();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sentences_.load(path);
    QApplication::restoreOverrideCursor();
    if (!sentences_.message().isEmpty()) platform::showMessage(sentences_.message(), this);
}

void TForm1::N4Click() {
    if (!Form2) return;
    Form2->setWindowModality(Qt::WindowModal);
    Form2->exec();
}

void TForm1::N7Click() {
    QCoreApplication::quit();
}

void TForm1::closeEvent(QCloseEvent *event) {
    event->accept();
    // The viewer is a window of its own; the program ends with this one.
    QCoreApplication::quit();
}

void TForm1::BitBtn10Click() {
    if (!sentences_.loaded()) {
        platform::showMessage(noListText(), this);
        return;
    }
    const QString words = platform::MemoAdapter(Memo1).text();
    if (Edit1->text().isEmpty() && Edit2->text().isEmpty() && words.isEmpty()) {
        platform::showMessage(noConditionsText(), this);
        return;
    }
    Memo2->clear();
    Memo3->clear();
    found_.clear();

    const SentenceQuery query =
        SentenceQuery::fromInput(Edit1->text(), Edit2->text(), platform::splitLines(words), CheckBox1->isChecked());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<int> hits = findSentences(sentences_, query);
    found_.reserve(qsizetype(hits.size()));
    for (int i : hits) found_.append(sentences_.sentence(i).toString());
    QApplication::restoreOverrideCursor();

    if (found_.isEmpty()) {
        platform::showMessage(nothingFoundText(), this);
        return;
    }
    platform::showMessage(foundText(int(found_.size())), this);
    platform::MemoAdapter(Memo2).setText(platform::listText(found_));
    PageControl1->setCurrentWidget(TabSheet2);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    // Every click: the press has already put the caret on the clicked line.
    if (watched == Memo2->viewport() && event->type() == QEvent::MouseButtonRelease) Memo2Click();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::Memo2Click() {
    const QString line = Memo2->textCursor().block().text();
    platform::MemoAdapter(Memo3).setText(line);
    Memo3->selectAll();
    if (!line.isEmpty()) platform::clipboard().setText(line);
}

void TForm1::closeSentenceList() {
    sentences_ = SentenceList();
}

void TForm1::clearConditions() {
    Edit1->clear();
    Memo1->clear();
    Edit2->clear();
}

void TForm1::copyCurrentSentence() {
    const QString text = platform::MemoAdapter(Memo3).text();
    if (!text.isEmpty()) platform::clipboard().setText(text);
}

void TForm1::openHelp() {
    const QString path = platform::joinPath(CurPath, QStringLiteral("Quenmoor.chm"));
    if (QFileInfo(path).isFile()) platform::openLocalPath(path);
}

void TForm1::openOnlineHelp() {
    const QString host = siteHost();
    if (host.isEmpty()) return;
    platform::openWebAddress(host + QStringLiteral("/products/hethercombe/help/quenmoor/"));
}

void TForm1::showAbout() {
    if (AboutBox) AboutBox->exec();
}

}  // namespace quenmoor
