/*
 * Builds the found-word-forms window: a tab widget with a read-only element list and two frequency
 * tables, a bottom tab bar choosing one of three stored match lists, case and order menus, and
 * four status panels. Each menu item, shortcut and tab change ends in recount. recount passes the
 * current kind's list and the checked menu items to countFoundForms, using the dictionary given at
 * construction to find each text's initial form. It then refills the list, both grids and three
 * status panels. setMatches only stores the lists, so the display changes at the next recount.
 */
#include "passage_search/ui/found_forms_window.h"

#include "common/word_forms.h"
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

// dictionary may be null and is only read, never deleted here. When it is set, it must outlive
// every recount this window runs.
FoundFormsWindow::FoundFormsWindow(const common::WordForms *dictionary, QWidget *parent)
    : QMainWindow(parent, Qt::Window), dictionary_(dictionary) {
    setObjectName(QStringLiteral("FoundFormsWindow"));
    setWindowTitle(QStringLiteral("Найденные словоформы"));

    auto *central = new QWidget(this);
    pages = new QTabWidget(central);
    pages->setObjectName(QStringLiteral("pages"));
    elementList = new QPlainTextEdit;
    elementList->setObjectName(QStringLiteral("elementList"));
    elementList->setReadOnly(true);
    elementList->setLineWrapMode(QPlainTextEdit::NoWrap);
    elementList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    formsTable = new QTableWidget;
    formsTable->setObjectName(QStringLiteral("formsTable"));
    wordsTable = new QTableWidget;
    wordsTable->setObjectName(QStringLiteral("wordsTable"));
    pages->addTab(elementList, QStringLiteral("Элементы"));
    pages->addTab(formsTable, QStringLiteral("Словоформы"));
    pages->addTab(wordsTable, QStringLiteral("Слова"));
    // Opening on index 1 shows the word-form table first rather than the raw element list.
    pages->setCurrentIndex(1);

    // Both tables are filled only through these adapters, which this window owns and fillGrid
    // receives by reference.
    forms_ = std::make_unique<platform::GridAdapter>(formsTable, platform::GridAdapter::SelectRows);
    forms_->setHeaders({QStringLiteral("№"), QStringLiteral("Словоформа"), QStringLiteral("Частота")});
    forms_->setColumnWidths({40, 140, 50});
    words_ = std::make_unique<platform::GridAdapter>(wordsTable, platform::GridAdapter::SelectRows);
    words_->setHeaders({QStringLiteral("№"), QStringLiteral("Слово"), QStringLiteral("Частота")});
    words_->setColumnWidths({40, 140, 50});

    // The order of these three tabs is the hidden_ index recount reads: 0 required, 1 desired, 2
    // undesired.
    kindTabs = new QTabBar(central);
    kindTabs->setObjectName(QStringLiteral("kindTabs"));
    kindTabs->setShape(QTabBar::RoundedSouth);
    kindTabs->setExpanding(false);
    kindTabs->addTab(QStringLiteral("Обязательные"));
    kindTabs->addTab(QStringLiteral("Желательные"));
    kindTabs->addTab(QStringLiteral("Нежелательные"));
    // The connection follows the addTab calls, so the currentChanged from the first tab does not
    // recount while the window is still being built. The index argument is dropped because recount
    // rereads it.
    connect(kindTabs, &QTabBar::currentChanged, this, [this] { kindChanged(); });

    auto *layout = new QVBoxLayout(central);
    // A zero bottom margin lets the kind tabs meet the status bar.
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(0);
    layout->addWidget(pages, 1);
    layout->addWidget(kindTabs);
    setCentralWidget(central);

    // Radio groups: each keeps exactly one item checked.
    const auto radio = [this](QMenu *menu, QActionGroup *group, const char *name, const QString &caption,
                              const QKeySequence &keys, void (FoundFormsWindow::*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setShortcut(keys);
        // The shortcuts act only while this window is active, so Shift+F2..F8 elsewhere in the
        // program are unaffected.
        action->setShortcutContext(Qt::WindowShortcut);
        group->addAction(action);
        // Each handler sets its own check mark and then recounts.
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu *caseMenu = menuBar()->addMenu(QStringLiteral("Регистр"));
    auto *caseGroup = new QActionGroup(this);
    keepCaseItem = radio(caseMenu, caseGroup, "keepCaseItem", QStringLiteral("Без изменений"), Qt::SHIFT | Qt::Key_F2, &FoundFormsWindow::keepCase);
    upperCaseItem = radio(caseMenu, caseGroup, "upperCaseItem", QStringLiteral("ВЕРХНИЙ"), Qt::SHIFT | Qt::Key_F3, &FoundFormsWindow::upperCase);
    lowerCaseItem = radio(caseMenu, caseGroup, "lowerCaseItem", QStringLiteral("нижний"), Qt::SHIFT | Qt::Key_F4, &FoundFormsWindow::lowerCase);
    capitaliseItem = radio(caseMenu, caseGroup, "capitaliseItem", QStringLiteral("Первая Заглавная"), Qt::SHIFT | Qt::Key_F5,
               &FoundFormsWindow::capitalise);
    // With keepCaseItem checked first, settings() reports Unchanged until another case is chosen.
    keepCaseItem->setChecked(true);

    QMenu *orderMenu = menuBar()->addMenu(QStringLiteral("Сортировка"));
    auto *orderGroup = new QActionGroup(this);
    alphabeticalItem = radio(orderMenu, orderGroup, "alphabeticalItem", QStringLiteral("По алфавиту"), Qt::SHIFT | Qt::Key_F6, &FoundFormsWindow::sortAlphabetically);
    frequencyItem = radio(orderMenu, orderGroup, "frequencyItem", QStringLiteral("По частоте"), Qt::SHIFT | Qt::Key_F7, &FoundFormsWindow::sortByFrequency);
    alphabeticalItem->setChecked(true);
    orderMenu->addSeparator();
    // reverseItem belongs to no group, so it toggles on its own and reverses whichever order is
    // checked.
    reverseItem = orderMenu->addAction(QStringLiteral("Обратный порядок"));
    reverseItem->setObjectName(QStringLiteral("reverseItem"));
    reverseItem->setCheckable(true);
    reverseItem->setShortcut(Qt::SHIFT | Qt::Key_F8);
    reverseItem->setShortcutContext(Qt::WindowShortcut);
    connect(reverseItem, &QAction::triggered, this, &FoundFormsWindow::reverseOrder);

    // Panels 0 to 2 receive the item, form and word status texts and are centred; recount does not
    // set panel 3.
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

// The default destructor leaves dictionary_ alone and frees the two adapters through their
// unique_ptrs.
FoundFormsWindow::~FoundFormsWindow() = default;

void FoundFormsWindow::setMatches(const std::array<QStringList, 3> &matches) {
    // All three lists are copied together; nothing is shown until recount runs.
    hidden_ = matches;
}

FoundFormsSettings FoundFormsWindow::settings() const {
    FoundFormsSettings s;
    // The chain tests upper, lower, then capitalised. The exclusive group lets at most one be
    // checked, and with none of them checked the result is Unchanged. For example, with
    // capitaliseItem checked the result is FirstUpper.
    s.letterCase = upperCaseItem->isChecked()   ? LetterCase::Upper
                   : lowerCaseItem->isChecked() ? LetterCase::Lower
                   : capitaliseItem->isChecked() ? LetterCase::FirstUpper
                                     : LetterCase::Unchanged;
    // Any state other than frequencyItem checked yields alphabetical order.
    s.order = frequencyItem->isChecked() ? FrequencyOrder::Frequency : FrequencyOrder::Alphabet;
    s.reversed = reverseItem->isChecked();
    return s;
}

// Each FrequencyRow becomes one two-cell row, text then count, kept in countFoundForms' order, so
// no sorting happens here.
void FoundFormsWindow::fillGrid(platform::GridAdapter &grid, const QList<FrequencyRow> &rows) {
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (const FrequencyRow &row : rows) cells.append({row.text, row.count});
    grid.setRows(cells);
}

void FoundFormsWindow::recount() {
    // The clamp keeps the hidden_ index in 0..2. For example, an index of -1 from an empty tab bar
    // reads list 0.
    const int kind = std::clamp(kindTabs->currentIndex(), 0, 2);
    const FoundForms found = countFoundForms(hidden_[kind], settings(), [this](const QString &text) {
        // Without a dictionary, each text stands for its own word, so the "Слова" table lists the
        // same texts as the forms table.
        return dictionary_ ? dictionary_->initialForm(text) : text;
    });
    platform::MemoAdapter(elementList).setLines(found.items);
    fillGrid(*forms_, found.forms);
    fillGrid(*words_, found.words);
    StatusPanels[0]->setText(found.itemsStatus);
    StatusPanels[1]->setText(found.formsStatus);
    StatusPanels[2]->setText(found.wordsStatus);
}

void FoundFormsWindow::keepCase() {
    // The mark is set explicitly so that calling this handler from code moves the radio check too,
    // before the recount.
    keepCaseItem->setChecked(true);
    recount();
}

void FoundFormsWindow::upperCase() {
    upperCaseItem->setChecked(true);
    recount();
}

void FoundFormsWindow::lowerCase() {
    lowerCaseItem->setChecked(true);
    recount();
}

void FoundFormsWindow::capitalise() {
    capitaliseItem->setChecked(true);
    recount();
}

void FoundFormsWindow::sortAlphabetically() {
    alphabeticalItem->setChecked(true);
    recount();
}

void FoundFormsWindow::sortByFrequency() {
    frequencyItem->setChecked(true);
    recount();
}

void FoundFormsWindow::reverseOrder() {
    // The item's trigger has already flipped its check state, so this only recounts with the new
    // value.
    recount();
}

void FoundFormsWindow::kindChanged() {
    // A tab change needs no state of its own, because recount reads the current tab index
    // directly.
    recount();
}

}  // namespace marlowick
