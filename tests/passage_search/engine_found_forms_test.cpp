// The found-forms count: case settings, the two frequency tables, their
// orders and the status texts.
#include "common/word_forms.h"
#include "passage_search/engine/found_forms.h"
#include "passage_dictionary_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marlowick;

namespace {

class FoundFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        passage_fixture::loadDictionary(forms, dir.path());
    }

    FoundForms count(const QStringList &matched, LetterCase letterCase = LetterCase::Unchanged,
                     FrequencyOrder order = FrequencyOrder::Alphabet, bool reversed = false) {
        return countFoundForms(matched, {letterCase, order, reversed},
                               [this](const QString &text) { return forms.initialForm(text); });
    }

    QTemporaryDir dir;
    common::WordForms forms;
};

using Rows = QList<FrequencyRow>;

// Items keep the input order and spelling, while the forms table counts each distinct spelling
// once, so "Кота" and "кота" stay apart under Unchanged case. The words table reduces all three to
// one initial form counted 3. The status texts report the item count, the form rows and the word
// rows.
TEST_F(FoundFormsTest, UnchangedCaseInTextOrder) {
    const FoundForms f = count({"Кота", "коту", "кот"});
    EXPECT_EQ(f.items, QStringList({"Кота", "коту", "кот"}));
    EXPECT_EQ(f.forms, Rows({{"Кота", "1"}, {"кот", "1"}, {"коту", "1"}}));
    EXPECT_EQ(f.words, Rows({{"Кот", "3"}}));
    EXPECT_EQ(f.itemsStatus, "Элементов: 3");
    EXPECT_EQ(f.formsStatus, "Словоформ: 3");
    EXPECT_EQ(f.wordsStatus, "Слов: 1");
}

// With equal counts the Frequency order gives the exact reverse of the Alphabet order of the first
// test, so ties fall into descending text.
TEST_F(FoundFormsTest, FrequencyOrderPutsEqualCountsInDescendingText) {
    EXPECT_EQ(count({"Кота", "коту", "кот"}, LetterCase::Unchanged, FrequencyOrder::Frequency).forms,
              Rows({{"коту", "1"}, {"кот", "1"}, {"Кота", "1"}}));
    // When the counts differ, both orders put "кота" (3) above "коту" (1), so they agree here.
    for (FrequencyOrder order : {FrequencyOrder::Alphabet, FrequencyOrder::Frequency})
        EXPECT_EQ(count({"кота", "коту", "кота", "кота"}, LetterCase::Unchanged, order).forms,
                  Rows({{"кота", "3"}, {"коту", "1"}}));
    // Frequency order ranks by count before text: "пса" with 3 precedes "кота" with 2, even though
    // alphabetically it would come later.
    EXPECT_EQ(count({"пса", "кота", "пса", "кота", "пса"}, LetterCase::Unchanged, FrequencyOrder::Frequency).forms,
              Rows({{"пса", "3"}, {"кота", "2"}}));
}

// Under Alphabet order, reversing flips both tables. The words table puts "Пёс" before "Кот", and
// "Кот" sums its two forms.
TEST_F(FoundFormsTest, ReversedTurnsBothTablesUpsideDown) {
    const FoundForms a = count({"Кота", "коту", "пса"}, LetterCase::Unchanged, FrequencyOrder::Alphabet, true);
    EXPECT_EQ(a.forms, Rows({{"пса", "1"}, {"коту", "1"}, {"Кота", "1"}}));
    EXPECT_EQ(a.words, Rows({{"Пёс", "1"}, {"Кот", "2"}}));
    // With Frequency order, reversing puts the lowest count first: "пса" (1), then "кота" (2).
    const FoundForms f = count({"кота", "кота", "пса"}, LetterCase::Unchanged, FrequencyOrder::Frequency, true);
    EXPECT_EQ(f.forms, Rows({{"пса", "1"}, {"кота", "2"}}));
}

// The chosen case is applied to every item before counting, so Upper, Lower and FirstUpper merge
// "Кота" and "кота" into one form counted 2, and the word row takes the same case.
TEST_F(FoundFormsTest, CaseSettings) {
    struct Case {
        LetterCase letterCase;
        QStringList items;
        Rows forms;
        Rows words;
    };
    const Case cases[] = {
        {LetterCase::Unchanged, {"Кота", "кота"}, {{"Кота", "1"}, {"кота", "1"}}, {{"Кот", "2"}}},
        {LetterCase::Upper, {"КОТА", "КОТА"}, {{"КОТА", "2"}}, {{"КОТ", "2"}}},
        {LetterCase::Lower, {"кота", "кота"}, {{"кота", "2"}}, {{"кот", "2"}}},
        {LetterCase::FirstUpper, {"Кота", "Кота"}, {{"Кота", "2"}}, {{"Кот", "2"}}},
    };
    for (const Case &c : cases) {
        const FoundForms f = count({"Кота", "кота"}, c.letterCase);
        // Streaming the case as an int names the failing row of the table.
        EXPECT_EQ(f.items, c.items) << int(c.letterCase);
        EXPECT_EQ(f.forms, c.forms) << int(c.letterCase);
        EXPECT_EQ(f.words, c.words) << int(c.letterCase);
    }
}

// A word missing from the dictionary is counted as itself, following the case setting. A phrase is
// kept whole, and under Unchanged case its words row shows it with a raised first letter.
TEST_F(FoundFormsTest, UnknownWordsAndPhrasesStayThemselves) {
    EXPECT_EQ(count({"Слон"}).words, Rows({{"Слон", "1"}}));
    EXPECT_EQ(count({"Слон"}, LetterCase::Lower).words, Rows({{"слон", "1"}}));
    EXPECT_EQ(count({"рыжий кот"}).words, Rows({{"Рыжий кот", "1"}}));
}

// A list holding only empty strings leaves all three tables empty, yet the status texts still
// report a count of 0.
TEST_F(FoundFormsTest, EmptyListCountsZero) {
    const FoundForms f = count({"", ""});
    EXPECT_TRUE(f.items.isEmpty());
    EXPECT_TRUE(f.forms.isEmpty());
    EXPECT_TRUE(f.words.isEmpty());
    EXPECT_EQ(f.itemsStatus, "Элементов: 0");
    EXPECT_EQ(f.formsStatus, "Словоформ: 0");
    EXPECT_EQ(f.wordsStatus, "Слов: 0");
}

// Empty entries are dropped before counting, so they neither appear among the items nor add to the
// item count.
TEST_F(FoundFormsTest, EmptyLinesAreSkipped) {
    const FoundForms f = count({"кот", "", "пса"});
    EXPECT_EQ(f.items, QStringList({"кот", "пса"}));
    EXPECT_EQ(f.itemsStatus, "Элементов: 2");
}

}  // namespace
