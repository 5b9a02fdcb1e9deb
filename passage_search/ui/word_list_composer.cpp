/*
 * Builds the modal dialog that composes a word list from thematic list files: the left group lists
 * the files found in the program folder, and the right group holds the working list that becomes a
 * query list. Selecting a row loads that file into the child ThematicListEditor, and a double
 * click shows it; Добавить and Удалить merge the selected files into, or remove them from, the
 * working list. Применить hands the working text to applyToQueryList for the session's
 * composerField, and every way of closing also closes the editor. bindComposer connects the main
 * window's showComposer to this dialog.
 */
#include "passage_search/ui/word_list_composer.h"

#include "passage_search/engine/search_session.h"
#include "common/documents/ui/document_list.h"
#include "passage_search/ui/thematic_list_editor.h"
#include "common/documents/ui/image_list.h"
#include "passage_search/ui/main_window.h"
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

QPushButton *imageButton(const char *name, const QString &caption, int image) {
    auto *button = new QPushButton(common::mainImage(image), caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

WordListComposer::WordListComposer(SearchSession &session, QWidget *parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("WordListComposer"));
    setWindowTitle(QStringLiteral("Создание списка словоформ"));
    setModal(true);

    listsGroup = new QGroupBox(QStringLiteral("Тематические списки"));
    listsGroup->setObjectName(QStringLiteral("listsGroup"));
    listNames = new QListWidget(listsGroup);
    listNames->setObjectName(QStringLiteral("listNames"));
    listNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    refreshButton = imageButton("refreshButton", QStringLiteral("Обновить"), 22);
    addButton = imageButton("addButton", QStringLiteral("Добавить"), 14);
    removeButton = imageButton("removeButton", QStringLiteral("Удалить"), 15);
    auto *leftButtons = new QHBoxLayout;
    leftButtons->addWidget(refreshButton);
    leftButtons->addStretch();
    leftButtons->addWidget(addButton);
    leftButtons->addWidget(removeButton);
    auto *left = new QVBoxLayout(listsGroup);
    left->addWidget(listNames, 1);
    left->addLayout(leftButtons);

    wordsGroup = new QGroupBox(QStringLiteral("Слова и словосочетания"));
    wordsGroup->setObjectName(QStringLiteral("wordsGroup"));
    workingList = new QPlainTextEdit(wordsGroup);
    workingList->setObjectName(QStringLiteral("workingList"));
    workingList->setLineWrapMode(QPlainTextEdit::NoWrap);
    workingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    workingList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    clearButton = imageButton("clearButton", QStringLiteral("Очистить"), 3);
    applyButton = imageButton("applyButton", QStringLiteral("Применить"), 20);
    cancelButton = imageButton("cancelButton", QStringLiteral("Отмена"), 21);
    auto *rightButtons = new QHBoxLayout;
    rightButtons->addWidget(clearButton);
    rightButtons->addStretch();
    rightButtons->addWidget(applyButton);
    rightButtons->addWidget(cancelButton);
    auto *right = new QVBoxLayout(wordsGroup);
    right->addWidget(workingList, 1);
    right->addLayout(rightButtons);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(listsGroup);
    splitter->addWidget(wordsGroup);
    splitter->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // No button is auto-default, so Enter does not press whichever button last had focus.
    for (QPushButton *button : {refreshButton, addButton, removeButton, clearButton, applyButton, cancelButton}) button->setAutoDefault(false);
    connect(refreshButton, &QPushButton::clicked, this, &WordListComposer::refreshListNames);
    connect(addButton, &QPushButton::clicked, this, &WordListComposer::addSelectedLists);
    connect(removeButton, &QPushButton::clicked, this, &WordListComposer::removeSelectedLists);
    connect(clearButton, &QPushButton::clicked, this, &WordListComposer::clearWorkingList);
    connect(applyButton, &QPushButton::clicked, this, &WordListComposer::apply);
    connect(cancelButton, &QPushButton::clicked, this, &WordListComposer::cancel);
    // A list box's click also follows keyboard moves.
    connect(listNames, &QListWidget::itemClicked, this, [this] { loadCurrentList(); });
    // A click on a new row loads the list through both this connection and itemClicked; a click on
    // the current row loads it only through itemClicked. Row -1, reported when the list is
    // cleared, is ignored.
    connect(listNames, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !listNames->signalsBlocked()) loadCurrentList();
    });
    connect(listNames, &QListWidget::itemDoubleClicked, this, [this] { showEditor(); });

    captionTimer = new QTimer(this);
    captionTimer->setInterval(1000);
    connect(captionTimer, &QTimer::timeout, this, &WordListComposer::refreshCaptions);
    captionTimer->start();

    resize(791, 452);

    // A child window of the composer: usable while the composer is modal.
    listEditor = new ThematicListEditor(session_, this);
}

WordListComposer::~WordListComposer() = default;

QString WordListComposer::workingText() const {
    return platform::MemoAdapter(workingList).text();
}

void WordListComposer::setWorkingText(const QString &text) {
    platform::MemoAdapter(workingList).setText(text);
}

void WordListComposer::showFor(const QString &queryListText) {
    // The working list starts from the given query text on each call; exec blocks until the dialog
    // closes.
    setWorkingText(queryListText);
    exec();
}

void WordListComposer::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Each showing rescans the program folder, so list files added while the dialog was closed
    // appear.
    refreshListNames();
    fitGroups();
}

void WordListComposer::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    fitGroups();
}

void WordListComposer::fitGroups() {
    // The left group gets half the dialog's width less 10, and the right group gets the rest of
    // the splitter minus its handle. Example: a dialog 791 wide gives 385 on the left; a splitter
    // 773 wide with a 5-pixel handle leaves 383 for the right. The split is reset on every show
    // and resize.
    const int leftWidth = std::max(0, width() / 2 - 10);
    splitter->setSizes({leftWidth, std::max(0, splitter->width() - leftWidth - splitter->handleWidth())});
}

void WordListComposer::refreshListNames() {
    // Rows of listNames and entries of lists_ share indices; loadCurrentList and selectedLists
    // rely on row i naming lists_[i].
    lists_ = findThematicLists(session_.programFolder);
    // The blocker keeps clear and addItem from firing currentRowChanged, which would otherwise
    // load a list into the editor during the refill.
    const QSignalBlocker quiet(listNames);
    listNames->clear();
    for (const ThematicList &list : std::as_const(lists_)) listNames->addItem(list.name);
    refreshCaptions();
}

void WordListComposer::loadCurrentList() {
    const int row = listNames->currentRow();
    // The range check covers both no current row (-1) and rows past the end of lists_.
    if (row < 0 || row >= lists_.size()) return;
    listEditor->loadList(lists_[row].path);
}

void WordListComposer::showEditor() {
    listEditor->showEditor();
}

// Reads the selected files in row order into contents. The first file that cannot be read shows a
// message and returns false, and both callers then leave the working list untouched, even though
// contents may already hold lists read before it.
bool WordListComposer::selectedLists(QList<QStringList> *contents) {
    for (int row = 0; row < listNames->count() && row < lists_.size(); ++row) {
        if (!listNames->item(row)->isSelected()) continue;
        QStringList lines;
        if (!readThematicList(lists_[row].path, &lines)) {
            platform::showMessage(common::cannotOpenText(lists_[row].path), this);
            return false;
        }
        contents->append(lines);
    }
    return true;
}

void WordListComposer::addSelectedLists() {
    QList<QStringList> contents;
    if (!selectedLists(&contents)) return;
    // The working list is rebuilt from its current text and the lists read, and setLines replaces
    // it as a whole.
    platform::MemoAdapter(workingList).setLines(mergeLists(workingText(), contents));
    refreshCaptions();
}

void WordListComposer::removeSelectedLists() {
    QList<QStringList> contents;
    if (!selectedLists(&contents)) return;
    platform::MemoAdapter(workingList).setLines(removeLists(workingText(), contents));
    refreshCaptions();
}

void WordListComposer::clearWorkingList() {
    platform::MemoAdapter(workingList).clear();
    refreshCaptions();
}

void WordListComposer::apply() {
    const int field = session_.composerField;
    // A field outside 1..5, or no applyToQueryList set, leaves the query lists unchanged, yet the
    // dialog still closes as accepted.
    if (field >= 1 && field <= 5 && applyToQueryList) applyToQueryList(field, workingText());
    accept();
}

void WordListComposer::cancel() {
    reject();
}

void WordListComposer::closeEditor() {
    if (listEditor->isVisible()) listEditor->close();
}

// Применить, Отмена, Esc and the close box all end in done, so the editor window, a child of this
// dialog, closes along with it.
void WordListComposer::done(int result) {
    closeEditor();
    QDialog::done(result);
}

void WordListComposer::refreshCaptions() {
    // Titles show the number of list files and the number of working lines; the caption timer
    // keeps the second current while the user types.
    listsGroup->setTitle(QStringLiteral("Тематические списки (") + QString::number(listNames->count()) + u')');
    wordsGroup->setTitle(QStringLiteral("Слова и словосочетания (") +
                        QString::number(platform::MemoAdapter(workingList).lineCount()) + u')');
}

void bindComposer(MainWindow &main, WordListComposer &composer) {
    // Both objects are captured by reference, so they must stay alive as long as showComposer can
    // be called. Each call rebinds applyToQueryList to write into the main window, then runs the
    // dialog modally with the given text.
    main.showComposer = [&main, &composer](const QString &text) {
        composer.applyToQueryList = [&main](int field, const QString &listText) {
            main.setQueryListText(field, listText);
        };
        composer.showFor(text);
    };
}

}  // namespace marlowick
