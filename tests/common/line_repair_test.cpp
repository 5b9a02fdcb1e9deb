/*
 * Tests common::joinWrappedLines, which rejoins hard-wrapped lines into paragraphs. A table of
 * small cases pins each rule separately, and a long generated text checks that the same joining
 * holds across thousands of paragraphs.
 */
#include <gtest/gtest.h>

#include "common/find_replace.h"

namespace {

TEST(LineRepair, JoinsHardWrappedParagraphs) {
    struct Case {
        const char *name;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"paragraph and sentence end", QStringLiteral("Он шёл\r\nпо улице.\r\nДождь\r\n"),
         QStringLiteral("Он шёл по улице.\r\nДождь\r\n")},
        {"question and exclamation end paragraphs", QStringLiteral("Кто?\r\nЯ!\r\nи\r\nты\r\n"),
         QStringLiteral("Кто?\r\nЯ!\r\nи ты\r\n")},
        {"indented line starts a paragraph", QStringLiteral("abc\r\n  def\r\n"), QStringLiteral("abc\r\n  def\r\n")},
        {"tab-indented line starts a paragraph", QStringLiteral("abc\r\n\tdef\r\nghi\r\n"),
         QStringLiteral("abc\r\n\tdef ghi\r\n")},
        {"indented line and empty line, no final break", QStringLiteral("a\r\n b\r\n\r\nc"),
         QStringLiteral("a\r\n b\r\n\r\nc\r\n")},
        {"empty lines stay", QStringLiteral("a\r\n\r\nb\r\n"), QStringLiteral("a\r\n\r\nb\r\n")},
        {"trailing blanks and controls cut", QStringLiteral("a  \r\nb\t\x01\r\n"), QStringLiteral("a b\r\n")},
        {"a blank line is an empty line", QStringLiteral("a\r\n   \r\nb\r\n"), QStringLiteral("a\r\n\r\nb\r\n")},
        {"leading empty lines", QStringLiteral("\r\n\r\na\r\n"), QStringLiteral("\r\n\r\na\r\n")},
        {"every kind of line break", QStringLiteral("a\nb\rc\r\nd"), QStringLiteral("a b c d\r\n")},
        {"a final break is added", QStringLiteral("a."), QStringLiteral("a.\r\n")},
        {"empty text", QString(), QString()},
        {"a dot inside a line does not end it", QStringLiteral("т.е. так\r\nвот\r\n"), QStringLiteral("т.е. так вот\r\n")},
    };
    // Each row is checked on its own, and its name is streamed into the failure message so a
    // failing rule can be told from the others.
    for (const Case &c : cases) EXPECT_EQ(common::joinWrappedLines(c.text), c.expected) << c.name;
}

TEST(LineRepair, LongHardWrappedText) {
    QString text;
    QString expected;
    // Builds 2000 paragraphs, each of nine wrapped lines plus a closing "конец." line. Only that
    // closing line ends with a dot, so each paragraph becomes one CRLF line: "строка 0 абзаца
    // строка 1 абзаца … строка 8 абзаца конец.".
    for (int paragraph = 0; paragraph < 2000; ++paragraph) {
        for (int line = 0; line < 9; ++line) {
            text += QStringLiteral("строка %1 абзаца\r\n").arg(line);
            expected += QStringLiteral("строка %1 абзаца").arg(line) + (line < 8 ? QStringLiteral(" ") : QString());
        }
        text += QStringLiteral("конец.\r\n");
        expected += QStringLiteral(" конец.\r\n");
    }
    EXPECT_EQ(common::joinWrappedLines(text), expected);
}

}  // namespace
