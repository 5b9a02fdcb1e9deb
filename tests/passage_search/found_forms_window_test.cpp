// The found-forms window: its tabs, its case and order menus, the two grids
// and the status bar.
#include "common/word_forms.h"
#include "passage_dictionary_fixture.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/ui/found_forms_window.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/memo_adapter.h"
#include "platform/ui/wrapping_header.h"

#include "tests/support/qt_app.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marlowick;

namespace {

using test_support::testApp;

// Each test gets a dictionary loaded into its own temporary folder and a new window built over
// &forms; TearDown destroys the window before the dictionary and the folder go.
class FoundFormsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        ASSERT_TRUE(dir.isValid());
        passage_fixture::loadDictionary(forms, dir.path());
        form = std::make_unique<FoundFormsWindow>(&forms);
    }
    void TearDown() override {
        form.reset();
    }

    // Rows of a grid as "n|text|count".
    static QStringList rows(QTableWidget *table) {
        platform::GridAdapter grid(table);
        QStringList out;
        // Row 0 is left out, and cells are read as (column, row); a grid with nothing to show
        // still has one blank row, which reads as "||".
        for (int r = 1; r < grid.rowCount(); ++r)
            out.append(grid.cell(0, r) + u'|' + grid.cell(1, r) + u'|' + grid.cell(2, r));
        return out;
    }

    QStringList status() const {
        return {form->StatusPanels[0]->text(), form->StatusPanels[1]->text(), form->StatusPanels[2]->text()};
    }

    QTemporaryDir dir;
    common::WordForms forms;
    std::unique_ptr<FoundFormsWindow> form;
};

TEST_F(FoundFormsWindowTest, Layout) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Найденные словоформы"));
    EXPECT_EQ(form->kindTabs->count(), 3);
    EXPECT_EQ(form->kindTabs->tabText(2), QStringLiteral("Нежелательные"));
    EXPECT_EQ(form->kindTabs->shape(), QTabBar::RoundedSouth);
    EXPECT_EQ(form->pages->currentIndex(), 1);  // "Словоформы" in front
    EXPECT_EQ(form->formsTable->horizontalHeaderItem(1)->text(), QStringLiteral("Словоформа"));
    EXPECT_EQ(form->wordsTable->horizontalHeaderItem(1)->text(), QStringLiteral("Слово"));
    EXPECT_TRUE(form->keepCaseItem->isChecked());
    EXPECT_TRUE(form->alphabeticalItem->isChecked());
    EXPECT_FALSE(form->reverseItem->isChecked());
    EXPECT_EQ(form->upperCaseItem->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_EQ(form->reverseItem->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));
}

TEST_F(FoundFormsWindowTest, GridCaptionsShowWhole) {
    form->show();
    // Processing events after show lets the header and the columns take their laid-out widths.
    QApplication::processEvents();
    for (QTableWidget *table : {form->formsTable, form->wordsTable}) {
        auto *header = dynamic_cast<platform::WrappingHeaderView *>(table->horizontalHeader());
        ASSERT_NE(header, nullptr);
        // Each column must be at least as wide as the widest single word of its caption, so a
        // wrapped caption never cuts a word.
        for (int c = 0; c < table->columnCount(); ++c)
            EXPECT_GE(table->columnWidth(c), header->widestWordWidth(c))
                << table->horizontalHeaderItem(c)->text().toStdString();
    }
    form->hide();
}

TEST_F(FoundFormsWindowTest, RecountsTheCurrentTab) {
    // There is one list per tab, in tab order: required, desired and undesired; recount fills the
    // grids for the tab in front.
    form->setMatches({QStringList{"Кота", "коту", "кот"}, QStringList{}, QStringList{"кто"}});
    form->recount();
    EXPECT_EQ(platform::MemoAdapter(form->elementList).lines(), QStringList({"Кота", "коту", "кот"}));
    // Alphabetical order is by code point, so "Кота", with its capital, comes before "кот" and
    // "коту".
    EXPECT_EQ(rows(form->formsTable), QStringList({"1|Кота|1", "2|кот|1", "3|коту|1"}));
    // All three forms count towards one word. While case is kept, that word shows capitalised as
    // "Кот", though only "Кота" starts with a capital.
    EXPECT_EQ(rows(form->wordsTable), QStringList({"1|Кот|3"}));
    EXPECT_EQ(status(), QStringList({"Элементов: 3", "Словоформ: 3", "Слов: 1"}));

    form->sortByFrequency();  // "По частоте"
    EXPECT_TRUE(form->frequencyItem->isChecked());
    EXPECT_FALSE(form->alphabeticalItem->isChecked());
    // With every count at 1, the expected frequency order is the alphabetical one turned round.
    EXPECT_EQ(rows(form->formsTable), QStringList({"1|коту|1", "2|кот|1", "3|Кота|1"}));

    // Changing the tab refills the grids and the status bar without a call to recount.
    form->kindTabs->setCurrentIndex(1);  // nothing desired
    EXPECT_TRUE(platform::MemoAdapter(form->elementList).text().isEmpty());
    EXPECT_EQ(rows(form->formsTable), QStringList({"||"}));
    EXPECT_EQ(rows(form->wordsTable), QStringList({"||"}));
    EXPECT_EQ(status(), QStringList({"Элементов: 0", "Словоформ: 0", "Слов: 0"}));

    form->kindTabs->setCurrentIndex(2);
    EXPECT_EQ(rows(form->wordsTable), QStringList({"1|Кто|1"}));
}

TEST_F(FoundFormsWindowTest, CaseMenu) {
    form->setMatches({QStringList{"Кота", "кота", "Слон"}, {}, {}});
    struct Case {
        void (FoundFormsWindow::*item)();
        QStringList forms;
        QStringList words;
    };
    const Case cases[] = {
        {&FoundFormsWindow::keepCase, {"1|Кота|1", "2|Слон|1", "3|кота|1"}, {"1|Кот|2", "2|Слон|1"}},
        {&FoundFormsWindow::upperCase, {"1|КОТА|2", "2|СЛОН|1"}, {"1|КОТ|2", "2|СЛОН|1"}},
        {&FoundFormsWindow::lowerCase, {"1|кота|2", "2|слон|1"}, {"1|кот|2", "2|слон|1"}},
        {&FoundFormsWindow::capitalise, {"1|Кота|2", "2|Слон|1"}, {"1|Кот|2", "2|Слон|1"}},
    };
    for (const Case &c : cases) {
        (form.get()->*c.item)();
        EXPECT_EQ(rows(form->formsTable), c.forms);
        EXPECT_EQ(rows(form->wordsTable), c.words);
    }
    // The case items act as one choice: after the loop, only the last one run, capitalise, is
    // checked.
    EXPECT_TRUE(form->capitaliseItem->isChecked());
    EXPECT_FALSE(form->keepCaseItem->isChecked());
}

TEST_F(FoundFormsWindowTest, ReverseOrderTurnsBothTables) {
    form->setMatches({QStringList{"кота", "кота", "кота", "коту", "пса"}, {}, {}});
    form->sortByFrequency();
    EXPECT_EQ(rows(form->formsTable), QStringList({"1|кота|3", "2|пса|1", "3|коту|1"}));
    form->reverseItem->trigger();
    EXPECT_TRUE(form->reverseItem->isChecked());
    EXPECT_EQ(rows(form->formsTable), QStringList({"1|коту|1", "2|пса|1", "3|кота|3"}));
    // Reversing turns both tables round; the word "Кот" counts 4 as the sum of "кота" with 3 and
    // "коту" with 1.
    EXPECT_EQ(rows(form->wordsTable), QStringList({"1|Пёс|1", "2|Кот|4"}));
}

}  // namespace
