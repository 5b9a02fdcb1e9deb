/*
 * Checks the story-text helpers. statusTexts builds the Russian status-bar panels from the text
 * and the caret. storyFileBytes and writeStoryFile save UTF-8 with a byte order mark and a closing
 * CRLF, and readStoryFile decodes a stored story and rejoins lines that were wrapped in the file.
 * Small helpers convert between positions, lines and line lengths, counting lines so that a final
 * break adds none.
 */
#include "illustration/engine/story_text.h"

#include "tests/support/file_fixture.h"
#include "tests/support/qt_core_app.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(StoryText, StatusPanelsCountABreakAsTwo) {
    const QString text = "a\r\n<actor x>\r\n<ACTOR y>";
    ASSERT_EQ(text.size(), 23);
    const brindleton::StatusTexts s = brindleton::statusTexts(text, 23);
    EXPECT_EQ(s.format, "Формат: Text");
    EXPECT_EQ(s.pictures, "Изображений: 2");
    EXPECT_EQ(s.line, "Строка: 2 из 3");
    EXPECT_EQ(s.column, "Колонка: 9 из 9");
    EXPECT_EQ(s.position, "Позиция: 23 из 23");
    EXPECT_EQ(s.caretLine, 2);
}

TEST(StoryText, StatusPanelsOfOtherTexts) {
    // A text starting with <HTML> reports the HTML format. Counts of a thousand or more get a
    // space between digit groups, as in "1 234". For "a\r\n\r\n" with the caret at 5, after the
    // final break, the caret line reads 2 of 2 and the column 0 of 0.
    const struct { QString text; int caret; const char *format, *pictures, *line, *column, *position; } cases[] = {
        {"", 0, "Формат: Text", "Изображений: 0", "Строка: 0 из 0", "Колонка: 0 из 0", "Позиция: 0 из 0"},
        {QString(1234, u'x'), 0, "Формат: Text", "Изображений: 0", "Строка: 0 из 1", "Колонка: 0 из 1 234",
         "Позиция: 0 из 1 234"},
        {"<HTML>\r\nab\r\n", 10, "Формат: HTML", "Изображений: 0", "Строка: 1 из 2", "Колонка: 2 из 2",
         "Позиция: 10 из 12"},
        {"a\r\n\r\n", 5, "Формат: Text", "Изображений: 0", "Строка: 2 из 2", "Колонка: 0 из 0",
         "Позиция: 5 из 5"},
    };
    for (const auto &c : cases) {
        const brindleton::StatusTexts s = brindleton::statusTexts(c.text, c.caret);
        EXPECT_EQ(s.format, QString::fromUtf8(c.format));
        EXPECT_EQ(s.pictures, QString::fromUtf8(c.pictures));
        EXPECT_EQ(s.line, QString::fromUtf8(c.line)) << c.text.left(20).toStdString();
        EXPECT_EQ(s.column, QString::fromUtf8(c.column)) << c.text.left(20).toStdString();
        EXPECT_EQ(s.position, QString::fromUtf8(c.position));
    }
}

TEST(StoryText, PanelsBeforeTheFirstRefresh) {
    // Before any refresh, the column and position panels have no colon after the word, unlike the
    // panels statusTexts builds.
    const brindleton::StatusTexts s = brindleton::initialStatusTexts();
    EXPECT_EQ(QStringList({s.format, s.pictures, s.line, s.column, s.position}),
              QStringList({"Формат:", "Изображений:", "Строка: 0 из 0", "Колонка 0 из 0", "Позиция 0 из 0"}));
}

TEST(StoryText, SavedBytesAreUtf8WithMarkAndCrLfLines) {
    // EF BB BF is the UTF-8 byte order mark, so empty text saves as the mark alone. A missing
    // final CRLF is added, an existing one is not doubled, and a trailing empty line survives.
    const QByteArray bom("\xEF\xBB\xBF");
    EXPECT_EQ(brindleton::storyFileBytes(""), bom);
    EXPECT_EQ(brindleton::storyFileBytes("a\r\nb"), bom + "a\r\nb\r\n");
    EXPECT_EQ(brindleton::storyFileBytes("a\r\nb\r\n"), bom + "a\r\nb\r\n");
    EXPECT_EQ(brindleton::storyFileBytes("a\r\n\r\n"), bom + "a\r\n\r\n");
}

TEST(StoryText, AWindows1251StoryIsRepairedAndSavedAsUtf8) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("s.txt");
    // "Он шёл\r\nпо улице.\r\nДождь" in Windows-1251.
    test_support::writeBytes(path, QByteArray("\xCE\xED \xF8\xB8\xEB\r\n\xEF\xEE \xF3\xEB\xE8\xF6\xE5.\r\n\xC4\xEE\xE6\xE4\xFC"));
    // The decoded lines are rejoined: "Он шёл" runs on into "по улице.", the line after the full
    // stop stays on its own, and a CRLF ends the text.
    const QString text = brindleton::readStoryFile(path);
    EXPECT_EQ(text, "Он шёл по улице.\r\nДождь\r\n");
    ASSERT_TRUE(brindleton::writeStoryFile(path, text));
    // Saving again writes the mark and UTF-8, whatever encoding the file had before.
    EXPECT_EQ(test_support::readBytes(path), QByteArray("\xEF\xBB\xBF") + QString("Он шёл по улице.\r\nДождь\r\n").toUtf8());
}

TEST(StoryText, LineArithmetic) {
    const QString t = "ab\r\n\r\ncde";
    EXPECT_EQ(brindleton::lineOfPosition(t, 0), 0);
    EXPECT_EQ(brindleton::lineOfPosition(t, 4), 1);
    EXPECT_EQ(brindleton::lineOfPosition(t, 9), 2);
    EXPECT_EQ(brindleton::lineStartPosition(t, 2), 6);
    EXPECT_EQ(brindleton::lineLength(t, 1), 0);
    EXPECT_EQ(brindleton::lineLength(t, 2), 3);
    EXPECT_EQ(brindleton::storyLineCount(t), 3);
    // Lines as the memo's line list has them: a last break adds no line.
    const struct { const char *text; int lines; } counts[] = {
        {"", 0}, {"\r\n", 1}, {"a", 1}, {"a\r\n", 1}, {"a\r", 1}, {"a\rb\nc", 3}, {"\n\n", 2}, {"a\r\n\r\nb", 3},
    };
    // A lone CR or LF ends a line just as CRLF does, so "a\rb\nc" has 3 lines and "\n\n" has 2.
    for (const auto &c : counts) EXPECT_EQ(brindleton::storyLineCount(c.text), c.lines) << c.text;
}

TEST(StoryText, RepairKeepsPictureTagLinesOnTheirOwn) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString tag = "<ACTOR src='actors/Ann/ann1.jpg' title='Ann' alt='Ann'>";
    // In these cases story lines are joined with single spaces up to a tag line or an empty line.
    // Blanks after a tag line are dropped, and a line with a tag in its middle keeps its break.
    const struct { const char *name; QString stored; QString opened; } cases[] = {
        {"text after a tag line", tag + "\r\nОн вошёл в комнату\r\nи сел.\r\n",
         tag + "\r\nОн вошёл в комнату и сел.\r\n"},
        {"a wrapped line before a tag line", "Он шёл\r\n" + tag + "\r\nпо улице.\r\n",
         "Он шёл\r\n" + tag + "\r\nпо улице.\r\n"},
        {"a tag in lower case", "Он шёл\r\n<actor src='x'>\r\nпо\r\nулице.",
         "Он шёл\r\n<actor src='x'>\r\nпо улице.\r\n"},
        {"two tag lines with empty lines", "\r\n" + tag + "\r\n\r\n" + tag + "  \r\nа\r\nб",
         "\r\n" + tag + "\r\n\r\n" + tag + "\r\nа б\r\n"},
        {"a tag in the middle of a line", "Он шёл " + tag + " по\r\nулице.",
         "Он шёл " + tag + " по\r\nулице.\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("s.txt");
        // The file is written as UTF-8 without a byte order mark. Reading it must give the same
        // text as repairing the string directly.
        test_support::writeBytes(path, c.stored.toUtf8());
        EXPECT_EQ(brindleton::readStoryFile(path).toStdString(), c.opened.toStdString());
        EXPECT_EQ(brindleton::repairStoryLines(c.stored).toStdString(), c.opened.toStdString());
    }
}
