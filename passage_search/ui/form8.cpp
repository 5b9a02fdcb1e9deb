/*
 * Runs the modal word-list composer. The left side of a splitter shows the thematic list names
 * found under CurPath, and the right side shows the editable working memo. showFor loads a text
 * and calls exec, and showEvent then reloads the names. Add and Remove read the selected lists
 * through selectedLists and rewrite the memo with mergeLists or removeLists. Apply passes the memo
 * through the applyToQueryList callback. Every way of closing passes through done, which first
 * closes the Form10 editor. A one-second timer, and each button edit, refresh the two group titles
 * with their counts.
 */
#include "passage_search/ui/form8.h"

#include "passage_search/engine/program_state.h"
#include "common/documents/ui/document_list.h"
#include "passage_search/ui/form10.h"
#include "passage_search/ui/forms.h"
#include "common/documents/ui/image_list.h"
#include "passage_search/ui/main_form.h"
#include "platform/text_lines.h"
#include "platform/ui/memo_adapter.h"
#include "platform/ui/message_boxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace marlowick {

namespace {

// Builds a push button with an icon from the shared image list and a caption; the object name lets
// lookups by name find it.
QPushButton *imageButton(const char *name, const QString &caption, int image) {
    auto *button = new QPushButton(common::mainImage(image), caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

TForm8::TForm8(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Создание списка словоформ"));
    setModal(true);

    GroupBox1 = new QGroupBox(QStringLiteral("Тематические списки"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ListBox1 = new QListWidget(GroupBox1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Extended selection lets Add and Remove act on several lists at once, while the current row
    // alone drives the editor.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    BitBtn3 = imageButton("BitBtn3", QStringLiteral("Обновить"), 22);
    BitBtn8 = imageButton("BitBtn8", QStringLiteral("Добавить"), 14);
    BitBtn4 = imageButton("BitBtn4", QStringLiteral("Удалить"), 15);
    auto *leftButtons = new QHBoxLayout;
    leftButtons->addWidget(BitBtn3);
    leftButtons->addStretch();
    leftButtons->addWidget(BitBtn8);
    leftButtons->addWidget(BitBtn4);
    auto *left = new QVBoxLayout(GroupBox1);
    left->addWidget(ListBox1, 1);
    left->addLayout(leftButtons);

    GroupBox2 = new QGroupBox(QStringLiteral("Слова и словосочетания"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Memo1 = new QPlainTextEdit(GroupBox2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BitBtn2 = imageButton("BitBtn2", QStringLiteral("Очистить"), 3);
    BitBtn7 = imageButton("BitBtn7", QStringLiteral("Применить"), 20);
    BitBtn1 = imageButton("BitBtn1", QStringLiteral("Отмена"), 21);
    auto *rightButtons = new QHBoxLayout;
    rightButtons->addWidget(BitBtn2);
    rightButtons->addStretch();
    rightButtons->addWidget(BitBtn7);
    rightButtons->addWidget(BitBtn1);
    auto *right = new QVBoxLayout(GroupBox2);
    right->addWidget(Memo1, 1);
    right->addLayout(rightButtons);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(GroupBox1);
    Splitter1->addWidget(GroupBox2);
    // Neither side can be dragged down to nothing, so both the list and the memo stay reachable.
    Splitter1->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Splitter1);

    // Without a default or auto-default button, pressing Enter does not trigger Apply or Cancel by
    // accident while the user edits the memo.
    for (QPushButton *button : {BitBtn3, BitBtn8, BitBtn4, BitBtn2, BitBtn7, BitBtn1}) button->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm8::N1Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm8::BitBtn8Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm8::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm8::BitBtn2Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TForm8::BitBtn7Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm8::BitBtn1Click);
    // A list box's click also follows keyboard moves.
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    // Keyboard moves reach ListBox1Click through this signal. Row -1 (a cleared list) is ignored.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !ListBox1->signalsBlocked()) ListBox1Click();
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });

    Timer1 = new QTimer(this);
    // The timer keeps the memo line count current while the user types, because typing does not
    // call Timer1Timer.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm8::Timer1Timer);
    Timer1->start();

    resize(791, 452);
}

TForm8::~TForm8() {
    if (Form8 == this) Form8 = nullptr;
}

QString TForm8::workingText() const {
    return platform::MemoAdapter(Memo1).text();
}

void TForm8::setWorkingText(const QString &text) {
    platform::MemoAdapter(Memo1).setText(text);
}

void TForm8::showFor(const QString &queryListText) {
    setWorkingText(queryListText);
    // The text is set before exec, so the line count shown when the dialog opens already reflects
    // it; exec blocks until done ends the dialog.
    exec();
}

void TForm8::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The names are rescanned on every showing, so lists added on disk since the last opening
    // appear. The split is set once the window has its size.
    N1Click();
    FormResize();
}

void TForm8::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TForm8::FormResize() {
    // The left side gets half the window less 10, and the right side gets the rest less the
    // handle. For example, a 791-pixel window gives 385 on the left; in a 771-pixel splitter with
    // a 5-pixel handle, 381 remain on the right. max(0, …) keeps both sizes non-negative in tiny
    // windows. Every resize resets any split the user dragged.
    const int leftWidth = std::max(0, width() / 2 - 10);
    Splitter1->setSizes({leftWidth, std::max(0, Splitter1->width() - leftWidth - Splitter1->handleWidth())});
}

void TForm8::N1Click() {
    // lists_ is replaced before the box is refilled, so row n of ListBox1 and lists_[n] name the
    // same list.
    lists_ = findThematicLists(CurPath);
    // Blocking signals keeps clear and addItem from firing currentRowChanged, so a refresh does
    // not load any list into the editor.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (const ThematicList &list : std::as_const(lists_)) ListBox1->addItem(list.name);
    Timer1Timer();
}

void TForm8::ListBox1Click() {
    const int row = ListBox1->currentRow();
    // The bounds check covers rows that lists_ lacks and an editor that was never created; in
    // either case nothing is loaded.
    if (row < 0 || row >= lists_.size() || !Form10) return;
    Form10->loadList(lists_[row].path);
}

void TForm8::ListBox1DblClick() {
    if (Form10) Form10->showEditor();
}

bool TForm8::selectedLists(QList<QStringList> *contents) {
    // Rows are walked only up to the shorter of the box and lists_, and only selected rows are
    // read, in their order in the box.
    for (int row = 0; row < ListBox1->count() && row < lists_.size(); ++row) {
        if (!ListBox1->item(row)->isSelected()) continue;
        QStringList lines;
        // On the first unreadable list the message is shown and false is returned. Lines already
        // appended stay in contents, but both callers then return without touching the memo.
        if (!readThematicList(lists_[row].path, &lines)) {
            platform::showMessage(common::cannotOpenText(lists_[row].path), this);
            return false;
        }
        contents->append(lines);
    }
    return true;
}

void TForm8::BitBtn8Click() {
    QList<QStringList> contents;
    if (!selectedLists(&contents)) return;
    // The memo is rewritten with the merged lines, and the titles are refreshed at once instead of
    // waiting for the timer.
    platform::MemoAdapter(Memo1).setLines(mergeLists(workingText(), contents));
    Timer1Timer();
}

void TForm8::BitBtn4Click() {
    QList<QStringList> contents;
    if (!selectedLists(&contents)) return;
    platform::MemoAdapter(Memo1).setLines(removeLists(workingText(), contents));
    Timer1Timer();
}

void TForm8::BitBtn2Click() {
    platform::MemoAdapter(Memo1).clear();
    Timer1Timer();
}

void TForm8::BitBtn7Click() {
    // The text is written only when KEYWORDS_FIELD is 1 to 5 and a callback is set. Otherwise
    // Apply just closes the dialog, as it does after writing.
    if (KEYWORDS_FIELD >= 1 && KEYWORDS_FIELD <= 5 && applyToQueryList)
        applyToQueryList(KEYWORDS_FIELD, workingText());
    accept();
}

void TForm8::BitBtn1Click() {
    reject();
}

void TForm8::FormCloseQuery() {
    if (Form10 && Form10->isVisible()) Form10->close();
}

void TForm8::done(int result) {
    // accept, reject, Esc and the close box all finish here, so the editor window is closed before
    // the dialog's result is set.
    FormCloseQuery();
    QDialog::done(result);
}

void TForm8::Timer1Timer() {
    // For example, 3 lists and 12 memo lines give the titles "Тематические списки (3)" and "Слова
    // и словосочетания (12)".
    GroupBox1->setTitle(QStringLiteral("Тематические списки (") + QString::number(ListBox1->count()) + u')');
    GroupBox2->setTitle(QStringLiteral("Слова и словосочетания (") +
                        QString::number(platform::MemoAdapter(Memo1).lineCount()) + u')');
}

void bindComposer(TForm1 &main) {
    // main is captured by reference, so it must outlive Form8. When Form8 does not exist yet, the
    // hook does nothing.
    main.showComposer = [&main](const QString &text) {
        if (!Form8) return;
        // The callback is reinstalled on each opening, just before showFor, so Apply always writes
        // to this main window's query list.
        Form8->applyToQueryList = [&main](int field, const QString &listText) {
            main.setQueryListText(field, listText);
        };
        Form8->showFor(text);
    };
}

}  // namespace marlowick
