/*
 * Builds the found-word-forms window: a tab widget holding a read-only list and two frequency
 * tables, a bottom tab bar that picks one of three stored match lists, menus for letter case and
 * order, and four status panels. Every menu item, shortcut and tab change ends in N1Click. N1Click
 * takes the current tab's stored list and the checked menu items as settings, and runs
 * countFoundForms with a lookup through the global wordForms. It then refills the list, both grids
 * and three status panels. setMatches only stores the lists, so nothing is redrawn until the next
 * recount.
 */
#include "passage_search/ui/form6.h"

#include "common/word_forms.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/ui/forms.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/memo_adapter.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace marlowick {

// Qt::Window keeps this a separate top-level window even when a parent is given.
TForm6::TForm6(QWidget *parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Найденные словоформы"));

    auto *central = new QWidget(this);
    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1 = new QTableWidget;
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid2 = new QTableWidget;
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    PageControl1->addTab(Memo1, QStringLiteral("Элементы"));
    PageControl1->addTab(StringGrid1, QStringLiteral("Словоформы"));
    PageControl1->addTab(StringGrid2, QStringLiteral("Слова"));
    // Index 1 is the "Словоформы" table, so the window opens on the word forms rather than the raw
    // list.
    PageControl1->setCurrentIndex(1);

    // Both tables are filled only through these adapters, which fillGrid reaches by reference; the
    // adapters live as long as the window.
    forms_ = std::make_unique<platform::GridAdapter>(StringGrid1, platform::GridAdapter::SelectRows);
    forms_->setHeaders({QStringLiteral("№"), QStringLiteral("Словоформа"), QStringLiteral("Частота")});
    forms_->setColumnWidths({40, 140, 50});
    words_ = std::make_unique<platform::GridAdapter>(StringGrid2, platform::GridAdapter::SelectRows);
    words_->setHeaders({QStringLiteral("№"), QStringLiteral("Слово"), QStringLiteral("Частота")});
    words_->setColumnWidths({40, 140, 50});

    // The order of these three tabs is the index into hidden_ that N1Click reads: 0 required, 1
    // desired, 2 undesired.
    TabControl1 = new QTabBar(central);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setShape(QTabBar::RoundedSouth);
    TabControl1->setExpanding(false);
    TabControl1->addTab(QStringLiteral("Обязательные"));
    TabControl1->addTab(QStringLiteral("Желательные"));
    TabControl1->addTab(QStringLiteral("Нежелательные"));
    // The connection is made after the tabs are added, so the currentChanged that the first addTab
    // emits does not start a recount during construction. The lambda drops the new index, because
    // N1Click reads currentIndex itself.
    connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabControl1Change(); });

    auto *layout = new QVBoxLayout(central);
    // The bottom margin is zero so that the kind tabs sit directly on the status bar.
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(TabControl1);
    setCentralWidget(central);

    // Radio groups: each keeps exactly one item checked.
    const auto radio = [this](QMenu *menu, QActionGroup *group, const char *name, const QString &caption,
                              const QKeySequence &keys, void (TForm6::*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setShortcut(keys);
        // WindowShortcut makes Shift+F2..F7 act only while this window is active, so they do not
        // clash with other windows' keys.
        action->setShortcutContext(Qt::WindowShortcut);
        group->addAction(action);
        // The handler is a member pointer; each handler sets its own check mark and recounts.
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu *caseMenu = menuBar()->addMenu(QStringLiteral("Регистр"));
    auto *caseGroup = new QActionGroup(this);
    N3 = radio(caseMenu, caseGroup, "N3", QStringLiteral("Без изменений"), Qt::SHIFT | Qt::Key_F2, &TForm6::N3Click);
    N4 = radio(caseMenu, caseGroup, "N4", QStringLiteral("ВЕРХНИЙ"), Qt::SHIFT | Qt::Key_F3, &TForm6::N4Click);
    N5 = radio(caseMenu, caseGroup, "N5", QStringLiteral("нижний"), Qt::SHIFT | Qt::Key_F4, &TForm6::N5Click);
    N6 = radio(caseMenu, caseGroup, "N6", QStringLiteral("Первая Заглавная"), Qt::SHIFT | Qt::Key_F5,
               &TForm6::N6Click);
    // Starting with N3 checked makes settings() report LetterCase::Unchanged until the user picks
    // another case.
    N3->setChecked(true);

    QMenu *orderMenu = menuBar()->addMenu(QStringLiteral("Сортировка"));
    auto *orderGroup = new QActionGroup(this);
    N8 = radio(orderMenu, orderGroup, "N8", QStringLiteral("По алфавиту"), Qt::SHIFT | Qt::Key_F6, &TForm6::N8Click);
    N9 = radio(orderMenu, orderGroup, "N9", QStringLiteral("По частоте"), Qt::SHIFT | Qt::Key_F7, &TForm6::N9Click);
    N8->setChecked(true);
    orderMenu->addSeparator();
    // N10 is outside both groups, so it toggles independently of the alphabetical/frequency choice
    // and is combined with either.
    N10 = orderMenu->addAction(QStringLiteral("Обратный порядок"));
    N10->setObjectName(QStringLiteral("N10"));
    N10->setCheckable(true);
    N10->setShortcut(Qt::SHIFT | Qt::Key_F8);
    N10->setShortcutContext(Qt::WindowShortcut);
    connect(N10, &QAction::triggered, this, &TForm6::N10Click);

    // Panels 0 to 2 receive the item, form and word status texts from N1Click and are centred;
    // N1Click does not set panel 3.
    static const int kWidths[4] = {100, 100, 100, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFixedWidth(kWidths[i]);
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 3) StatusPanels[i]->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(StatusPanels[i]);
    }

    // Client area 280 x 384 below the menu.
    resize(std::max(280, statusBar()->sizeHint().width()), 384 + menuBar()->sizeHint().height());
}

TForm6::~TForm6() {
    // Clears the global pointer only when it still names this window, so code that tests Form6
    // never reaches a destroyed window.
    if (Form6 == this) Form6 = nullptr;
}

void TForm6::setMatches(const std::array<QStringList, 3> &matches) {
    // All three lists are copied at once; the tables still show the old counts until N1Click runs.
    hidden_ = matches;
}

FoundFormsSettings TForm6::settings() const {
    FoundFormsSettings s;
    // The chain tests N4, N5 and N6 in turn. Because the group is exclusive, at most one is
    // checked. For example, with N5 checked the result is Lower, and with none of the three
    // checked it falls through to Unchanged.
    s.letterCase = N4->isChecked()   ? LetterCase::Upper
                   : N5->isChecked() ? LetterCase::Lower
                   : N6->isChecked() ? LetterCase::FirstUpper
                                     : LetterCase::Unchanged;
    s.order = N9->isChecked() ? FrequencyOrder::Frequency : FrequencyOrder::Alphabet;
    s.reversed = N10->isChecked();
    return s;
}

// Each FrequencyRow becomes one row of two cells, text then count, in the order countFoundForms
// returned. Sorting and reversal are therefore done before this point.
void TForm6::fillGrid(platform::GridAdapter &grid, const QList<FrequencyRow> &rows) {
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (const FrequencyRow &row : rows) cells.append({row.text, row.count});
    grid.setRows(cells);
}

void TForm6::N1Click() {
    // The clamp keeps the hidden_ index in 0..2. For example, a currentIndex of -1 becomes 0 and
    // reads the required list.
    const int kind = std::clamp(TabControl1->currentIndex(), 0, 2);
    const FoundForms found = countFoundForms(hidden_[kind], settings(), [](const QString &text) {
        // Without a loaded wordForms, each text counts as its own dictionary word, so the "Слова"
        // table repeats the forms.
        return wordForms ? wordForms->GetInitForm(text) : text;
    });
    platform::MemoAdapter(Memo1).setLines(found.items);
    fillGrid(*forms_, found.forms);
    fillGrid(*words_, found.words);
    StatusPanels[0]->setText(found.itemsStatus);
    StatusPanels[1]->setText(found.formsStatus);
    StatusPanels[2]->setText(found.wordsStatus);
}

void TForm6::N3Click() {
    // The check mark is set explicitly so that calling the handler from code also moves the radio
    // mark before the recount.
    N3->setChecked(true);
    N1Click();
}

void TForm6::N4Click() {
    N4->setChecked(true);
    N1Click();
}

void TForm6::N5Click() {
    N5->setChecked(true);
    N1Click();
}

void TForm6::N6Click() {
    N6->setChecked(true);
    N1Click();
}

void TForm6::N8Click() {
    N8->setChecked(true);
    N1Click();
}

void TForm6::N9Click() {
    N9->setChecked(true);
    N1Click();
}

void TForm6::N10Click() {
    // There is no setChecked here, because triggering the item has already toggled it; the recount
    // reads the new state.
    N1Click();
}

void TForm6::TabControl1Change() {
    N1Click();
}

}  // namespace marlowick
