/*
 * Tests the free string helpers: delimiter classes, splitting and field lookup, run removal and
 * run counting, padding, digit grouping, durations, replacing, joining, capitalising, line
 * removal, word counting and ordinal sorting. Each check pins an edge case of one helper, such as
 * empty input, a delimiter several characters long, or counts with many digits.
 */
#include "common/strings.h"

#include <gtest/gtest.h>

using namespace common;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
}

TEST(Strings, DelimiterTests) {
    struct Case { const char *s; bool first, second; };
    // Ellipsis, em dash and curly quotes end words but do not split words when counting. The en
    // dash and hyphen are neither.
    const Case cases[] = {
        {"-", false, false}, {"5", false, false}, {"*", false, false}, {"_", false, false},
        {"«", true, true}, {"»", true, true}, {" ", true, true}, {"\t", true, true},
        {"…", true, false}, {"—", true, false}, {"“", true, false}, {"”", true, false},
        {"\u00A0", true, true}, {"\u202F", true, true}, {"ж", false, false}, {"–", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isDelimiter(u(c.s)), c.first) << c.s;
        EXPECT_EQ(isWordCountDelimiter(u(c.s)[0]), c.second) << c.s;
    }
    // isDelimiter is true only for a string of exactly one delimiter character.
    EXPECT_FALSE(isDelimiter(QString()));
    EXPECT_FALSE(isDelimiter(u("…x")));
}

TEST(Strings, Explode) {
    struct Case { const char *delim, *text; QStringList fields; };
    // n delimiters give n+1 fields, empty ones included. The result replaces the list's old
    // contents, and the number of fields is returned. An empty delimiter gives the whole text as
    // one field.
    const Case cases[] = {
        {" ", "a  b", {"a", "", "b"}},
        {" ", "", {""}},
        {"\t", "x\t", {"x", ""}},
        {"ab", "1ab2ab", {"1", "2", ""}},
        {"", "abc", {"abc"}},
    };
    for (const Case &c : cases) {
        QStringList list{"stale"};
        EXPECT_EQ(splitKeepingEmpty(c.delim, c.text, list), c.fields.size());
        EXPECT_EQ(list, c.fields) << c.text;
    }
}

TEST(Strings, GetFieldFromString) {
    struct Case { int n; const char *text, *delim, *field; };
    // A field index out of range gives an empty string. "aaa" split by "aa" is "" and "a", so
    // matches do not overlap.
    const Case cases[] = {
        {0, "a\tb", "\t", "a"}, {1, "a\tb", "\t", "b"}, {2, "a\tb", "\t", ""},
        {0, "\tb", "\t", ""}, {-1, "a", "\t", ""}, {1, "aaa", "aa", "a"}, {2, "aaaa", "aa", "a"}, {3, "aaaa", "aa", ""},
        {2, "a\tb\tc", "\t", "c"},
    };
    for (const Case &c : cases) EXPECT_EQ(fieldAt(c.n, c.text, c.delim), u(c.field)) << c.n << c.text;
}

TEST(Strings, UniqStatAndStatByNum) {
    // The leading empties are not in the result, while an empty between two "a" is kept.
    QStringList l{"", "", "a", "a", "b"};
    removeAdjacentDuplicates(l);
    EXPECT_EQ(l, QStringList({"a", "b"}));
    l = {"a", "", "a"};
    removeAdjacentDuplicates(l);
    EXPECT_EQ(l, QStringList({"a", "", "a"}));

    // Each run becomes "count TAB value", in the order of the list.
    l = {"a", "a", "b"};
    EXPECT_TRUE(countRuns(l));
    EXPECT_EQ(l, QStringList({"2\ta", "1\tb"}));
    l = {"a", "a", "b"};
    // Sorted by count, ascending. An empty list returns false and stays empty.
    EXPECT_TRUE(countRunsByCount(l));
    EXPECT_EQ(l, QStringList({"1\tb", "2\ta"}));
    l = {"x"};
    EXPECT_TRUE(countRunsByCount(l));
    EXPECT_EQ(l, QStringList({"1\tx"}));
    l.clear();
    EXPECT_FALSE(countRuns(l));
    EXPECT_FALSE(countRunsByCount(l));
    EXPECT_TRUE(l.isEmpty());
}

// A count of over ten million must keep all eight digits.
TEST(Strings, StatByNumKeepsEveryDigitOfHugeCounts) {
    QStringList l;
    for (int i = 0; i < 10000001; ++i) l.append(QStringLiteral("w"));
    l.append(QStringLiteral("z"));
    l.append(QStringLiteral("z"));
    ASSERT_TRUE(countRunsByCount(l));
    EXPECT_EQ(l, QStringList({"2\tz", "10000001\tw"}));
}

// Counts compare as numbers whatever their width, so ten million comes after
// nine million nine hundred ninety-nine thousand and so on, also when both
// lines have the same length.
TEST(Strings, StatByNumComparesCountsAsNumbers) {
    // "10000000\ta" and "9999999\tbc" are the same length, so only a numeric compare puts them in
    // the right order.
    QStringList l(10000000, QStringLiteral("a"));
    l.append(QStringList(9999999, QStringLiteral("bc")));
    ASSERT_TRUE(countRunsByCount(l));
    EXPECT_EQ(l, QStringList({"9999999\tbc", "10000000\ta"}));

    // Equal counts fall back to value order, so a comes before b.
    l = {"b", "b", "c", "a", "a", "d", "d", "d"};  // equal counts ascending by value
    ASSERT_TRUE(countRunsByCount(l));
    EXPECT_EQ(l, QStringList({"1\tc", "2\ta", "2\tb", "3\td"}));
}

// padLeft never cuts a string that is already longer than the width.
TEST(Strings, PaddingNumbersAndTimes) {
    EXPECT_EQ(padLeft("ab", " ", 7), QString("     ab"));
    EXPECT_EQ(padLeft("abcdefgh", " ", 7), QString("abcdefgh"));
    // Digits are grouped in threes from the right, with the minus sign grouped like a digit:
    // "-123" gives "- 123".
    struct Num { qint64 n; const char *text; };
    for (const Num &c : {Num{0, "0"}, {999, "999"}, {1000, "1 000"}, {1200005, "1 200 005"},
                          {-123, "- 123"}, {-1234, "-1 234"}})
        EXPECT_EQ(groupDigits(c.n), QString(c.text)) << c.n;
    // Hours, then zero-padded minutes and seconds, then the total seconds with grouped digits.
    EXPECT_EQ(formatDuration(3725), QString("1:02:05 (3 725 sec)"));
    EXPECT_EQ(formatDuration(59), QString("0:00:59 (59 sec)"));
    EXPECT_EQ(formatDuration(60), QString("0:01:00 (60 sec)"));
    EXPECT_EQ(formatDuration(3600), QString("1:00:00 (3 600 sec)"));
}

TEST(Strings, ReplaceImplodeAndCase) {
    // Matches are replaced left to right without overlap, and the replacement is not searched
    // again. An empty pattern leaves the text as it is.
    EXPECT_EQ(replaceAll("aa", "b", "aaa"), QString("ba"));
    EXPECT_EQ(replaceAll("", "b", "aaa"), QString("aaa"));
    EXPECT_EQ(replaceAll("a", "aa", "aba"), QString("aabaa"));
    EXPECT_EQ(joinWith(",", {}), QString());
    EXPECT_EQ(joinWith(",", {"a"}), QString("a"));
    EXPECT_EQ(joinWith(",", {"a", "b"}), QString("a,b"));
    // The first letter is upper-cased and the rest lower-cased.
    EXPECT_EQ(capitalizeFirst(u("мОСКВА")), u("Москва"));
    EXPECT_EQ(capitalizeFirst(""), QString());
}

// Lines are compared case-sensitively, and every line kept ends in CR LF.
TEST(Strings, RemoveSubWordsAndCounts) {
    EXPECT_EQ(removeListedLines(u("кот\r\nпёс"), u("пёс")), u("кот\r\n"));
    EXPECT_EQ(removeListedLines(u("Пёс"), u("пёс")), u("Пёс\r\n"));
    // The comma splits words here but the ellipsis does not, so "пёс…ёж" is one word and the total
    // is 2.
    EXPECT_EQ(countWordsInText(u("  Кот,пёс…ёж ")), 2);
    QStringList l{"", " ", "a", ""};
    removeEmptyLines(l);
    EXPECT_EQ(l, QStringList({" ", "a"}));
}

// Ordering is by UTF-16 code: Я (U+042F) comes before я (U+044F), and ё (U+0451) comes after both.
TEST(Strings, SortIsOrdinal) {
    QStringList l{u("ё"), u("я"), u("Я"), "b", "a", ""};
    sortOrdinal(l);
    EXPECT_EQ(l, QStringList({"", "a", "b", u("Я"), u("я"), u("ё")}));
}
