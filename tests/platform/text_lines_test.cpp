/*
 * Tests the line helpers. splitLines treats CRLF, a lone CR and a lone LF each as one break and
 * drops a trailing empty line. listText ends every line with CRLF. The list-file decoder chooses
 * UTF-8 or a UTF-16 order from a leading mark, and otherwise uses an 8-bit decoding.
 */
#include "platform/text_lines.h"

#include <gtest/gtest.h>

TEST(TextLines, SplitsAtEveryKindOfBreak) {
    struct Case { const char *text; QStringList lines; };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\r", {"a", ""}},
    };
    for (const Case &c : cases) EXPECT_EQ(platform::splitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(TextLines, ListTextEndsEveryLine) {
    EXPECT_EQ(platform::listText({}), QString());
    EXPECT_EQ(platform::listText({"a", ""}), QString("a\r\n\r\n"));
}

TEST(TextLines, DecodesByByteOrderMark) {
    const QString word = QString::fromUtf8("Кот");
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    // Builds both UTF-16 forms by hand, low byte first for LE and high byte first for BE, so the
    // expected bytes do not depend on the code under test.
    for (QChar c : word) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(platform::decodeStringListBytes(QByteArray("\xEF\xBB\xBF") + word.toUtf8()), word);
    EXPECT_EQ(platform::decodeStringListBytes(le), word);
    EXPECT_EQ(platform::decodeStringListBytes(be), word);
    EXPECT_EQ(platform::decodeStringListBytes(QByteArray("\xCA\xEE\xF2")), word);
    EXPECT_EQ(platform::decodeUtf8(word.toUtf8()), word);
}

TEST(TextLines, Utf8ListFileBytes) {
    EXPECT_EQ(platform::encodeUtf8ListFile({QString::fromUtf8("ё"), "b"}),
              QByteArray("\xEF\xBB\xBF\xD1\x91\r\nb\r\n"));
}
