/*
 * Tests StringFilter, which holds one phrase per line of its criteria. setText and add lower-case
 * the text and split it into lines, and prepare() then drops empty lines, sorts the phrases and
 * merges duplicates. It also fills words, with firstWord and wordCountOf giving each phrase's
 * slice, and empties phrases. find(text, position) matches phrases against the text's initial
 * forms, normWords. It returns the longest phrase starting at the position, -1 for none, -2 for a
 * position outside 0 to wordCount-1, and -3 when there are no phrases. check() returns 0 on a
 * match, -1 when the text orders before the phrase and 1 when it orders after.
 */
#include "common/string_filter.h"

#include "common/source_text.h"
#include "common/word_forms.h"
#include "dictionary_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <random>

using common::SourceText;
using common::StringFilter;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

QStringList list(std::initializer_list<const char *> items) {
    QStringList out;
    for (const char *s : items) out.append(u(s));
    return out;
}

// A text whose initial forms are the given words.
SourceText textOf(const QStringList &normWords) {
    // setText gives the words their count and positions, while the initial forms are set straight,
    // so no dictionary is needed.
    SourceText t;
    t.setText(normWords.join(u' '));
    t.normWords = normWords;
    return t;
}

// Prepares at once, so that phraseCount, words and the index arrays can be read.
StringFilter filterOf(const char *criteria) {
    StringFilter f;
    f.setText(u(criteria));
    f.prepare();
    return f;
}

}  // namespace

TEST(StringFilter, ReducesCriteriaToSortedInitialForms) {
    QTemporaryDir dir;
    // Each line holds an initial form and then forms of it, as the reduced words below show.
    dictionary_fixture::writeWordsZip(dir.filePath("words.zip"),
                                      u("кошка кошки \r\nбежать бежит \r\nсобака собаки \r\n"));
    common::WordForms dict;
    dict.init(dir.filePath("words.zip"));
    ASSERT_TRUE(dict.read());

    StringFilter f;
    f.setText(u("кошки\r\nСобака бежит\r\n\r\nкошки"));
    EXPECT_FALSE(f.prepared);
    // Line breaks may be CR LF or LF, and a blank line stays as an empty phrase until prepare().
    EXPECT_EQ(f.phrases, list({"кошки", "собака бежит", "", "кошки"}));
    f.reduceToInitialForms(dict);
    f.prepare();
    EXPECT_TRUE(f.prepared);
    // The duplicate "кошка" and the empty line are gone, leaving 2 phrases in sorted order.
    EXPECT_EQ(f.phraseCount, 2);
    EXPECT_EQ(f.words, list({"кошка", "собака", "бежать"}));
    EXPECT_EQ(f.firstWord, std::vector<qint32>({0, 1}));
    EXPECT_EQ(f.wordCountOf, std::vector<qint32>({1, 2}));
    EXPECT_TRUE(f.phrases.isEmpty());
}

TEST(StringFilter, FindsPhrasesStartingAtAWord) {
    StringFilter f = filterOf("кошка\nсобака бежать");
    const SourceText t = textOf(list({"собака", "бежать", "быстро"}));
    struct Case { qint32 position, found; };
    // Position 3 equals the word count, so it is out of range just as -1 is.
    const Case cases[] = {{0, 1}, {1, -1}, {2, -1}, {3, -2}, {-1, -2}};
    for (const Case &c : cases) EXPECT_EQ(f.find(t, c.position), c.found) << c.position;
    // The result is an index into the prepared phrases, here the two-word "собака бежать".
    EXPECT_EQ(f.wordCountOf[f.find(t, 0)], 2);

    // The text ends before the phrase does.
    EXPECT_EQ(f.find(textOf(list({"кошка", "собака"})), 1), -1);
    // A phrase may end before the text does.
    EXPECT_EQ(f.find(textOf(list({"кошка", "собака"})), 0), 0);
}

TEST(StringFilter, CodesForEmptyFilters) {
    StringFilter empty = filterOf("");
    const SourceText t = textOf(list({"кот"}));
    EXPECT_EQ(empty.phraseCount, 0);
    EXPECT_EQ(empty.find(t, 0), -3);
    EXPECT_EQ(empty.find(t, 1), -2);  // the position is tested first
    // Blank lines leave no phrase, so this filter behaves like an empty one.
    StringFilter blankLines = filterOf("\r\n\r\n");
    EXPECT_EQ(blankLines.find(t, 0), -3);
}

TEST(StringFilter, FindsEveryPhraseAndReportsTheLongest) {
    StringFilter f = filterOf("а\nкот\nкот белый\nкот рыжий\nя");
    struct Case { QStringList text; qint32 found; };
    // "кот" alone matches the text "кот черный", and a longer phrase wins only when all of its
    // words match. "котик" is not matched by the prefix "кот".
    const Case cases[] = {
        {list({"кот", "черный"}), 1},
        {list({"кот"}), 1},
        {list({"кот", "рыжий", "спит"}), 3},
        {list({"кот", "белый"}), 2},
        {list({"котик"}), -1},
        {list({"я"}), 4},
        {list({"а", "я"}), 0},
    };
    for (const Case &c : cases) EXPECT_EQ(f.find(textOf(c.text), 0), c.found) << c.text.join(u' ').toStdString();
}

// The blanks keep all three phrases counted, yet none of them matches a clean text.
TEST(StringFilter, PhrasesWithStrayBlanksNeverMatch) {
    StringFilter f = filterOf(" кот\nпёс \nкот  рыжий");
    EXPECT_EQ(f.phraseCount, 3);
    for (const QStringList &text : {list({"кот"}), list({"пёс"}), list({"кот", "рыжий"})})
        EXPECT_EQ(f.find(textOf(text), 0), -1);
}

// find() prepares on its own, so a filter that was only set can be searched.
TEST(StringFilter, SetLowerCasesAndFindPrepares) {
    StringFilter f;
    f.setText(u("Кот Рыжий"));
    EXPECT_EQ(f.find(textOf(list({"кот", "рыжий"})), 0), 0);
    EXPECT_TRUE(f.prepared);
}

TEST(StringFilter, CheckOrdersPhraseAgainstText) {
    StringFilter f = filterOf("кот рыжий");
    struct Case { QStringList text; qint32 position; int order; };
    const Case cases[] = {
        {list({"кот", "рыжий"}), 0, 0}, {list({"кот", "белый"}), 0, -1}, {list({"кот", "ян"}), 0, 1},
        {list({"кот"}), 0, -1}, {list({"а", "кот", "рыжий"}), 1, 0}, {list({"ёж"}), 0, 1},
    };
    // Order cases: "рыжий" sorts after "белый" and "ян" after "рыжий". A text that ends early
    // sorts first, and "ёж" sorts after "кот" by code point.
    for (const Case &c : cases) EXPECT_EQ(f.check(textOf(c.text), c.position, 0), c.order);
}

// A 300-word phrase keeps its full count, which puts the next phrase's first word at 1 + 300 =
// 301.
TEST(StringFilter, LongPhrasesKeepTheirWordCount) {
    QStringList many;
    for (int i = 0; i < 300; ++i) many.append(u("слово"));
    StringFilter f;
    f.setText(u("а\n") + many.join(u' ') + u("\nя ты"));
    f.prepare();
    ASSERT_EQ(f.phraseCount, 3);
    EXPECT_EQ(f.wordCountOf, std::vector<qint32>({1, 300, 2}));
    EXPECT_EQ(f.firstWord, std::vector<qint32>({0, 1, 301}));
    EXPECT_EQ(f.find(textOf(list({"я", "ты"})), 0), 2);
    EXPECT_EQ(f.find(textOf(many), 0), 1);
}

TEST(StringFilter, AddClearAndCheckNext) {
    StringFilter f;
    f.setText(u("кот"));
    f.add(u("Кот Рыжий\r\nпёс"));
    EXPECT_EQ(f.phrases, list({"кот", "кот рыжий", "пёс"}));
    EXPECT_FALSE(f.prepared);
    const SourceText t = textOf(list({"кот", "рыжий"}));
    EXPECT_EQ(f.find(t, 0), 1);
    // After add() and find(), checkNext is checked at several phrase and text positions.
    EXPECT_EQ(f.checkNext(t, 0, 0), 0);
    EXPECT_EQ(f.checkNext(t, 0, 1), 1);
    EXPECT_EQ(f.checkNext(t, 0, 2), -1);
    EXPECT_EQ(f.checkNext(t, 2, 0), -1);

    // clear() empties phrases and words, and find() then reports -3.
    f.clear();
    EXPECT_TRUE(f.phrases.isEmpty());
    EXPECT_TRUE(f.words.isEmpty());
    EXPECT_FALSE(f.prepared);
    EXPECT_EQ(f.find(t, 0), -3);
}

TEST(StringFilter, PartlyFilledInitialFormsEndTheText) {
    StringFilter f = filterOf("кот рыжий");
    SourceText t = textOf(list({"кот", "рыжий"}));
    // Only the first word has an initial form, so the text counts as ending there. Position 1
    // gives -1, not -2, because wordCount is still 2.
    t.normWords.removeLast();
    EXPECT_EQ(f.find(t, 0), -1);
    EXPECT_EQ(f.find(t, 1), -1);
}

// Random filters and texts over a few words: find() is non-negative exactly
// when some phrase starts at the position, and then reports the longest one.
TEST(StringFilter, AgreesWithAScanOfEveryPhrase) {
    // "ба" and "аб" share letters with the single letters, which tests that words are compared
    // whole.
    const QStringList vocabulary = list({"а", "б", "в", "ба", "аб"});
    std::mt19937 random(42);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    for (int round = 0; round < 300; ++round) {
        QStringList lines;
        for (int i = pick(12); i > 0; --i) {
            QStringList words;
            for (int w = 1 + pick(4); w > 0; --w) words.append(vocabulary[pick(vocabulary.size())]);
            QString line = words.join(u' ');
            // About one line in 20 gets a trailing blank, which keeps that phrase from ever
            // matching.
            if (pick(20) == 0) line += u' ';
            lines.append(line);
        }
        StringFilter f;
        f.setText(lines.join(u("\r\n")));
        f.prepare();

        QStringList text;
        for (int i = 1 + pick(20); i > 0; --i) text.append(vocabulary[pick(vocabulary.size())]);
        const SourceText t = textOf(text);
        for (qint32 p = 0; p < t.wordCount; ++p) {
            // prepare() merges duplicate phrases, and two different phrases of the same length
            // cannot both match at p. So the longest match is unique.
            qint32 longest = -1;
            for (qint32 i = 0; i < f.phraseCount; ++i)
                if (f.check(t, p, i) == 0 && (longest < 0 || f.wordCountOf[i] > f.wordCountOf[longest])) longest = i;
            // With no phrases, find() gives -3 at every position, whatever the scan found.
            const qint32 found = f.find(t, p);
            if (f.phraseCount == 0) {
                EXPECT_EQ(found, -3);
            } else {
                ASSERT_EQ(found, longest) << round << " " << p;
            }
        }
    }
}
