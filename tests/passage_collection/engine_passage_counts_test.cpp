/*
 * Checks the three passage measures on fixed texts: countLines, countSymbols and countWords each
 * take a QString and return a qint64. The line and word cases sit in tables, and a failing case
 * prints its own text.
 */
#include <gtest/gtest.h>

#include "passage_collection/engine/passage_counts.h"

#include <QString>

using namespace dalvenne;

// A line ends at \r\n, at a lone \r or at a lone \n, and a final break opens no empty line. So
// "a\n\rb" gives 3, because \n and then \r are two breaks, while "\r\n\r\n" gives 2.
TEST(PassageCounts, LinesCountBreaksOfEveryKind) {
    struct Case { const char16_t *text; qint64 lines; };
    const Case cases[] = {
        {u"", 0},         {u"a", 1},         {u"a\r\n", 1},        {u"\r\n", 1},
        {u"a\n\nb", 3},   {u"a\rb", 2},      {u"a\n\rb", 3},       {u"\r\n\r\n", 2},
        {u"a\r\nb", 2},   {u"a\r\nb\r\n", 2}, {u"\n", 1},          {u"a\r", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(countLines(QString::fromUtf16(c.text)), c.lines) << QString::fromUtf16(c.text).toStdString();
}

TEST(PassageCounts, SymbolsAreUtf16Units) {
    EXPECT_EQ(countSymbols(u"ab\r\nc"), 5);
    EXPECT_EQ(countSymbols(u""), 0);
    // ё is one UTF-16 unit and the emoji is a surrogate pair, so 1 + 2 = 3.
    EXPECT_EQ(countSymbols(QString::fromUtf16(u"ё\U0001F600")), 3);
}

TEST(PassageCounts, WordsAreRunsOfNonDelimiters) {
    struct Case { const char16_t *text; qint64 words; };
    // In "кто-то 25" the hyphen stays inside the word and the number is one word. Punctuation,
    // guillemets, the ellipsis and the dash all split words.
    const Case cases[] = {
        {u"", 0},
        {u"ab\r\nc", 2},
        {u"Он сказал: «Нет».", 3},
        {u"кто-то 25", 2},
        {u"строка2\u00A0—\r\nстрока3", 2},   // no-break space and dash separate
        {u"  ,.!?  ", 0},
        {u"…и—вот", 2},
        {u"слово", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(countWords(QString::fromUtf16(c.text)), c.words) << QString::fromUtf16(c.text).toStdString();
}
