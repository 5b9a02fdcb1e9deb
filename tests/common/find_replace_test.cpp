/*
 * Table-driven checks of common::findPos, common::replaceOccurrences and
 * common::countCarriageReturns on Cyrillic and Latin strings. findPos takes a 0-based caret, the
 * length of the current selection, a direction and two option flags, and answers with a 1-based
 * position or -1. The repeated-search test shows how a caller turns that answer into the next
 * caret and selection. replaceOccurrences returns the new text and reports the number of
 * replacements through an out-parameter.
 */
#include <gtest/gtest.h>

#include "common/find_replace.h"

namespace {

// Shared text for most findPos cases: "ма" starts at 0-based 0 and 2, so the 1-based answers are 1
// and 3, and "раму" starts at 10, giving 11.
const QString kMama = QStringLiteral("мама мыла раму");

// One findPos case: start is the 0-based caret, selection the length already selected from it,
// expected the 1-based hit or -1.
struct FindCase {
    const char *name;
    QString text;
    QString what;
    int start;
    int selection;
    bool down;
    bool matchCase;
    bool wholeWord;
    int expected;
};

TEST(FindPos, SearchesRoundTheText) {
    const QString ma = QStringLiteral("ма");
    // Down from caret 0 with two letters selected skips the selected "ма" only because it is a
    // match; with one letter selected it is no match, so the search starts at the caret and finds
    // 1. Up from caret 3 still finds the match at index 2, which straddles the caret.
    const FindCase cases[] = {
        {"down from the start", kMama, ma, 0, 0, true, true, false, 1},
        {"down past the selected match", kMama, ma, 0, 2, true, true, false, 3},
        {"down wraps past the selected match", kMama, ma, 2, 2, true, true, false, 1},
        {"a selection that is no match is not passed over", kMama, ma, 0, 1, true, true, false, 1},
        {"down from inside the word", kMama, ma, 1, 0, true, true, false, 3},
        {"down wraps to the start", kMama, ma, 4, 0, true, true, false, 1},
        {"up from the blank", kMama, ma, 5, 0, false, true, false, 3},
        {"up finds a match beginning before the caret", kMama, ma, 3, 0, false, true, false, 3},
        {"up from the selected second match", kMama, ma, 2, 2, false, true, false, 1},
        {"up wraps from the selected first match", kMama, ma, 0, 2, false, true, false, 3},
        {"a match ending the text, down", kMama, QStringLiteral("раму"), 0, 0, true, true, false, 11},
        {"a match ending the text, up", kMama, QStringLiteral("раму"), 0, 0, false, true, false, 11},
        {"not found", kMama, QStringLiteral("папа"), 0, 0, true, true, false, -1},
        {"caret past the end", kMama, ma, 99, 0, true, true, false, 3},
        {"caret before the start", kMama, ma, -3, 0, false, true, false, 3},
    };
    for (const FindCase &c : cases)
        EXPECT_EQ(common::findPos(c.text, c.what, c.start, c.down, c.matchCase, c.wholeWord, c.selection), c.expected)
            << c.name;
}

TEST(FindPos, RepeatedSearchesAdvance) {
    const QString ma = QStringLiteral("ма");
    int caret = 0, selection = 0;
    std::vector<int> found;
    for (int i = 0; i < 3; ++i) {
        const int pos = common::findPos(kMama, ma, caret, true, true, false, selection);
        found.push_back(pos);
        // pos is 1-based, so pos - 1 puts the caret on the found match and the selection covers
        // it; the third search wraps from the second match back to 1.
        caret = pos - 1;
        selection = ma.size();
    }
    EXPECT_EQ(found, (std::vector<int>{1, 3, 1}));
}

TEST(FindPos, OptionsAndShortTexts) {
    // Guillemets, a no-break space and an em dash count as word breaks, but a hyphen joins words.
    // A lone match that is already selected gives -1 rather than being found again.
    const FindCase cases[] = {
        {"whole word found", kMama, QStringLiteral("мыла"), 0, 0, true, false, true, 6},
        {"part of a word is no whole word", kMama, QStringLiteral("мыл"), 0, 0, true, false, true, -1},
        {"part of a word without the option", kMama, QStringLiteral("мыл"), 0, 0, true, false, false, 6},
        {"whole word between guillemets", QStringLiteral("«мама»"), QStringLiteral("мама"), 0, 0, true, false, true, 2},
        {"whole word after a no-break space and before a dash", QStringLiteral("мама\u00A0мыла\u2014раму"),
         QStringLiteral("мыла"), 0, 0, true, false, true, 6},
        {"a hyphen joins words", QStringLiteral("кое-как"), QStringLiteral("как"), 0, 0, true, false, true, -1},
        {"case ignored", kMama, QStringLiteral("МЫЛА"), 0, 0, true, false, false, 6},
        {"case matched", kMama, QStringLiteral("МЫЛА"), 0, 0, true, true, false, -1},
        {"case ignored for ё", QStringLiteral("Ёж"), QStringLiteral("ёЖ"), 0, 0, true, false, false, 1},
        {"one character, down", QStringLiteral("а"), QStringLiteral("а"), 0, 0, true, true, false, 1},
        {"one character already selected", QStringLiteral("а"), QStringLiteral("а"), 0, 1, true, true, false, -1},
        {"one character, up", QStringLiteral("а"), QStringLiteral("а"), 1, 0, false, true, false, 1},
        {"one-character match right before the caret, up", QStringLiteral("ха"), QStringLiteral("а"), 2, 0, false,
         true, false, 2},
        {"up from a selected single letter", QStringLiteral("аа"), QStringLiteral("а"), 1, 1, false, true, false, 1},
        {"empty search text", kMama, QString(), 0, 0, true, true, false, -1},
        {"empty text", QString(), QStringLiteral("а"), 0, 0, true, true, false, -1},
        {"search text longer than the text", QStringLiteral("ма"), QStringLiteral("мам"), 0, 0, true, true, false, -1},
    };
    for (const FindCase &c : cases)
        EXPECT_EQ(common::findPos(c.text, c.what, c.start, c.down, c.matchCase, c.wholeWord, c.selection), c.expected)
            << c.name;
}

TEST(ReplaceAll, ReplacesEveryOccurrence) {
    struct Case {
        const char *name;
        QString text, what, replacement;
        bool matchCase, wholeWord;
        QString expected;
        int count;
    };
    // Matches are replaced left to right without overlap, so in "aaa" only the first "aa" goes.
    // Inserted text is not searched again, so "a" to "aa" makes two replacements. A failed
    // whole-word candidate does not end the scan: in "aab aa" the run at 0 fails and the one at 4
    // is replaced.
    const Case cases[] = {
        {"letters", QStringLiteral("мама"), QStringLiteral("а"), QStringLiteral("о"), true, false,
         QStringLiteral("момо"), 2},
        {"letters are no whole words", QStringLiteral("мама"), QStringLiteral("а"), QStringLiteral("о"), true, true,
         QStringLiteral("мама"), 0},
        {"one character after the match", QStringLiteral("abc"), QStringLiteral("ab"), QStringLiteral("X"), true,
         false, QStringLiteral("Xc"), 1},
        {"case ignored", QStringLiteral("Мама и МАМА"), QStringLiteral("мама"), QStringLiteral("папа"), false, false,
         QStringLiteral("папа и папа"), 2},
        {"case ignored, neighbours", QStringLiteral("Мама МАМА"), QStringLiteral("мама"), QStringLiteral("x"), false,
         false, QStringLiteral("x x"), 2},
        {"case matched", QStringLiteral("Мама и мама"), QStringLiteral("мама"), QStringLiteral("папа"), true, false,
         QStringLiteral("Мама и папа"), 1},
        {"no overlaps", QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b"), true, false,
         QStringLiteral("ba"), 1},
        {"replacement holds the search text", QStringLiteral("aXa"), QStringLiteral("a"), QStringLiteral("aa"), true,
         false, QStringLiteral("aaXaa"), 2},
        {"whole words", QStringLiteral("кот котик, кот"), QStringLiteral("кот"), QStringLiteral("пёс"), true, true,
         QStringLiteral("пёс котик, пёс"), 2},
        {"whole word after a failed candidate", QStringLiteral("aab aa"), QStringLiteral("aa"), QStringLiteral("X"),
         true, true, QStringLiteral("aab X"), 1},
        {"no whole word inside a run", QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("X"), true, true,
         QStringLiteral("aaa"), 0},
        {"replaced by nothing", QStringLiteral("a-b-"), QStringLiteral("-"), QString(), true, false,
         QStringLiteral("ab"), 2},
        {"empty search text", QStringLiteral("мама"), QString(), QStringLiteral("x"), true, false,
         QStringLiteral("мама"), 0},
        {"empty text", QString(), QStringLiteral("a"), QStringLiteral("x"), true, false, QString(), 0},
    };
    for (const Case &c : cases) {
        // Starts at -1, so a call that never sets the count fails even the cases that expect 0.
        int count = -1;
        EXPECT_EQ(common::replaceOccurrences(c.text, c.what, c.replacement, c.matchCase, c.wholeWord, count), c.expected)
            << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(SkipCount, CountsCarriageReturnsBeforeAnOffset) {
    // Carriage returns sit at 0-based 2 and 6 and only those before offset k count: k=3 gives 1,
    // k=2 gives 0, k=8 gives 2. Offsets past either end act like the end: 100 gives 2 and -1 gives
    // 0.
    const QString text = QStringLiteral("ab\r\ncd\r\n");
    const struct {
        int k;
        int expected;
    } cases[] = {{4, 1}, {2, 0}, {3, 1}, {8, 2}, {100, 2}, {0, 0}, {-1, 0}};
    for (const auto &c : cases) EXPECT_EQ(common::countCarriageReturns(text, c.k), c.expected) << c.k;
}

}  // namespace
