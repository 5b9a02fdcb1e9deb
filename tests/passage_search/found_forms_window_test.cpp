// The found-forms window: its tabs, its case and order menus, the two grids
// and the status bar.
#include "common/word_forms.h"
#include "passage_dictionary_fixture.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/ui/form6.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/memo_adapter.h"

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

class FoundFormsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        ASSERT_TRUE(dir.isValid());
        passage_fixture::loadDictionary(forms, dir.path());
        wordForms = &forms;
        form = std::make_unique<TForm6>();
    }
    void TearDown() override {
        form.reset();
        wordForms = nullptr;
    }

    // Rows of a grid as "n|text|count".
    static QStringList rows(QTableWidget *table) {
        platform::GridAdapter grid(table);
        QStringList out;
        for (int r = 1; r < grid.rowCount(); ++r)
            out.append(grid.cell(0, r) + u'|' + grid.cell(1, r) + u'|' + grid.cell(2, r));
        return out;
    }

    QStringList status() const {
        return {form->StatusPanels[0]->text(), form->StatusPanels[1]->text(), form->StatusPanels[2]->text()};
    }

    QTemporaryDir dir;
    common::WordForms forms;
    std::unique_ptr<TForm6> form;
};

TEST_F(FoundFormsWindowTest, Layout) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Найденные словоформы"));
    EXPECT_EQ(form->TabControl1->count(), 3);
    EXPECT_EQ(form->TabControl1->tabText(2), QStringLiteral("Нежелательные"));
    EXPECT_EQ(form->TabControl1->shape(), QTabBar::RoundedSouth);
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);  // "Словоформы" in front
    EXPECT_EQ(form->StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Словоформа"));
    EXPECT_EQ(form->StringGrid2->horizontalHeaderItem(1)->text(), QStringLiteral("Слово"));
    EXPECT_TRUE(form->N3->isChecked());
    EXPECT_TRUE(form->N8->isChecked());
    EXPECT_FALSE(form->N10->isChecked());
    EXPECT_EQ(form->N4->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_EQ(form->N10->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));
}

TEST_F(FoundFormsWindowTest, RecountsTheCurrentTab) {
    form->setMatches({QStringList{"Кота", "коту", "кот"}, QStringList{}, QStringList{"кто"}});
    form->N1Click();
    EXPECT_EQ(platform::MemoAdapter(form->Memo1).lines(), QStringList({"Кота", "коту", "кот"}));
    EXPECT_EQ(rows(form->StringGrid1), QStringList({"1|Кота|1", "2|кот|1", "3|коту|1"}));
    EXPECT_EQ(rows(form->StringGrid2), QStringList({"1|Кот|3"}));
    EXPECT_EQ(status(), QStringList({"Элементов: 3", "Словоформ: 3", "Слов: 1"}));

    form->N9Click();  // "По частоте"
    EXPECT_TRUE(form->N9->isChecked());
    EXPECT_FALSE(form->N8->isChecked());
    EXPECT_EQ(rows(form->StringGrid1), QStringList({"1|коту|1", "2|кот|1", "3|Кота|1"}));

    form->TabControl1->setCurrentIndex(1);  // nothing desired
    EXPECT_TRUE(platform::MemoAdapter(form->Memo1).text().isEmpty());
    EXPECT_EQ(rows(form->StringGrid1), QStringList({"||"}));
    EXPECT_EQ(rows(form->StringGrid2), QStringList({"||"}));
    EXPECT_EQ(status(), QStringList({"Элементов: 0", "Словоформ: 0", "Слов: 0"}));

    form->TabControl1->setCurrentIndex(2);
    EXPECT_EQ(rows(form->StringGrid2), QStringList({"1|Кто|1"}));
}

TEST_F(FoundFormsWindowTest, CaseMenu) {
    form->setMatches({QStringList{"Кота", "кота", "Слон"}, {}, {}});
    struct Case {
        void (TForm6::*item)();
        QStringList forms;
        QStringList words;
    };
    const Case cases[] = {
        {&TForm6::N3Click, {"1|Кота|1", "2|Слон|1", "3|кота|1"}, {"1|Кот|2", "2|Слон|1"}},
        {&TForm6::N4Click, {"1|КОТА|2", "2|СЛОН|1"}, {"1|КОТ|2", "2|СЛОН|1"}},
        {&TForm6::N5Click, {"1|кота|2", "2|слон|1"}, {"1|кот|2", "2|слон|1"}},
        {&TForm6::N6Click, {"1|Кота|2", "2|Слон|1"}, {"1|Кот|2", "2|Слон|1"}},
    };
    for (const Case &c : cases) {
        (form.get()->*c.item)();
        EXPECT_EQ(rows(form->StringGrid1), c.forms);
        EXPECT_EQ(rows(form->StringGrid2), c.words);
    }
    EXPECT_TRUE(form->N6->isChecked());
    EXPECT_FALSE(form->N3->isChecked());
}

TEST_F(FoundFormsWindowTest, ReverseOrderTurnsBothTables) {
    form->setMatches({QStringList{"кота", "кота", "кота", "коту", "пса"}, {}, {}});
    form->N9Click();
    EXPECT_EQ(rows(form->StringGrid1), QStringList({"1|кота|3", "2|пса|1", "3|коту|1"}));
    form->N10->trigger();
    EXPECT_TRUE(form->N10->isChecked());
    EXPECT_EQ(rows(form->StringGrid1), QStringList({"1|коту|1", "2|пса|1", "3|кота|3"}));
    EXPECT_EQ(rows(form->StringGrid2), QStringList({"1|Пёс|1", "2|Кот|4"}));
}

}  // namespace
