/*
 * Checks the plot text helpers and the plot file codec. A plot is a QString whose lines end in CR
 * LF. A final break starts no counted line, but the caret can still sit after it, on one more line
 * index. lineCount, lineIndexAt, lineStart and lineAt find lines. appendLine, appendedLines,
 * replaceLine and applyLineCommand build new text. encodePlot, decodePlot, readPlotFile and
 * writePlotFile turn text into bytes and back, and read and write files under a size limit.
 */
#include "plot_events/engine/plot_file.h"
#include "plot_events/engine/plot_text.h"

#include "tests/support/file_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orbelline;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each pair is a text and its expected count. A trailing CR LF adds no line, so "a\r\nb\r\n" gives
// 2. "a\r\n\r\n" also gives 2, because the empty line between the two breaks counts. A lone CR or
// a lone LF is a break as well, so "a\rb\nc" gives 3.
TEST(PlotText, LineCountIgnoresTheFinalBreak) {
    const std::pair<QString, int> cases[] = {
        {u""_s, 0}, {u"x"_s, 1}, {u"x\r\n"_s, 1}, {u"a\r\nb"_s, 2}, {u"a\r\nb\r\n"_s, 2},
        {u"a\r\n\r\n"_s, 2}, {u"\r\n"_s, 1}, {u"a\rb\nc"_s, 3},
    };
    for (const auto &[text, count] : cases) EXPECT_EQ(lineCount(text), count) << text.toStdString();
}

TEST(PlotText, LineIndexAndStart) {
    const QString text = u"ab\r\ncd\r\n"_s;
    const std::pair<int, int> positions[] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}, {6, 1}, {8, 2}, {99, 2}};
    for (const auto &[pos, line] : positions) EXPECT_EQ(lineIndexAt(text, pos), line) << pos;
    EXPECT_EQ(lineStart(text, 0), 0);
    EXPECT_EQ(lineStart(text, 1), 4);
    EXPECT_EQ(lineStart(text, 2), 8);
    EXPECT_EQ(lineAt(text, 1), u"cd"_s);
    EXPECT_EQ(lineAt(text, 2), QString());   // the caret after the final break
}

// appendLine ends the new line with a break only when the text already ended with one or was
// empty. A text with no final break gets none: "a" plus "b" gives "a\r\nb".
TEST(PlotText, AppendingKeepsTheTextsEnding) {
    EXPECT_EQ(appendLine(u""_s, u"а"_s), u"а\r\n"_s);
    EXPECT_EQ(appendLine(u"а\r\n"_s, u"б"_s), u"а\r\nб\r\n"_s);
    EXPECT_EQ(appendLine(u"a"_s, u"b"_s), u"a\r\nb"_s);
    EXPECT_EQ(appendLine(u"a\r\n"_s, QString()), u"a\r\n\r\n"_s);
}

// Compares appendedLines, which builds the whole tail in one string, with repeated appendLine. It
// covers every pairing of these texts and line lists, including an empty list and empty lines.
TEST(PlotText, AppendingLinesInOnePieceEqualsAppendingThemOneByOne) {
    const QString texts[] = {u""_s, u"a"_s, u"a\r\n"_s, u"a\r\nb"_s, u"\r\n"_s};
    const QStringList lineLists[] = {{}, {u"x"_s}, {u"x"_s, u"y"_s}, {QString(), u"y"_s},
                                     {u"x"_s, QString(), QString(), u"z"_s}, {QString()}};
    for (const QString &text : texts) {
        for (const QStringList &lines : lineLists) {
            QString oneByOne = text;
            for (const QString &line : lines) oneByOne = appendLine(oneByOne, line);
            // appendedLines is told whether the text sits at a line start, using the same rule
            // appendLine applies: the text is empty or ends in CR LF.
            const bool atLineStart = text.isEmpty() || text.endsWith(u"\r\n"_s);
            EXPECT_EQ(text + appendedLines(atLineStart, lines), oneByOne)
                << text.toStdString() << " + " << lines.join(u'|').toStdString();
        }
    }
}

// A lone CR, a lone LF and an LF followed by CR each become CR LF, while an existing CR LF stays a
// single break. So the trailing LF CR turns into two breaks.
TEST(PlotText, NormalisesEveryBreakToCrLf) {
    EXPECT_EQ(normaliseLineBreaks(u"a\rb\nc\r\nd\n\r"_s), u"a\r\nb\r\nc\r\nd\r\n\r\n"_s);
}

// One row of the command table. It holds the text, the line the caret is on, the command, and the
// text and selected substring expected afterwards.
struct CommandCase {
    QString text;
    int line;
    LineCommand command;
    QString result;
    QString selected;   // "" when nothing is selected afterwards
};

TEST(PlotText, LineCommands) {
    const QString plot = u"1\r\n2\r\n3\r\n"_s;
    const CommandCase cases[] = {
        {plot, 2, LineCommand::ToStart, u"3\r\n1\r\n2\r\n"_s, u"3"_s},
        {plot, 1, LineCommand::Down, u"1\r\n3\r\n2\r\n"_s, u"2"_s},
        {plot, 0, LineCommand::ToEnd, u"2\r\n3\r\n1\r\n"_s, u"1"_s},
        {plot, 0, LineCommand::Up, plot, QString()},
        {plot, 2, LineCommand::Down, plot, QString()},
        {plot, 0, LineCommand::ToStart, plot, u"1"_s},
        {plot, 2, LineCommand::Up, u"1\r\n3\r\n2\r\n"_s, u"3"_s},
        {plot, 1, LineCommand::Duplicate, u"1\r\n2\r\n2\r\n3\r\n"_s, QString()},
        {plot, 1, LineCommand::Delete, u"1\r\n3\r\n"_s, QString()},
        {u"1\r\n2"_s, 1, LineCommand::Delete, u"1"_s, QString()},
        {u"1\r\n22"_s, 1, LineCommand::ToStart, u"22\r\n1"_s, u"22"_s},
        {u"x"_s, 0, LineCommand::Delete, u"x"_s, QString()},
        {u"x\r\n"_s, 0, LineCommand::Duplicate, u"x\r\n"_s, QString()},
        {plot, 3, LineCommand::Delete, plot, QString()},   // caret after the final break
        {plot, 3, LineCommand::ToStart, plot, QString()},
        // An empty line that ends up last keeps its line break.
        {u"\r\na"_s, 1, LineCommand::Up, u"a\r\n\r\n"_s, u"a"_s},
        {u"\r\na"_s, 0, LineCommand::Duplicate, u"\r\n\r\na"_s, QString()},
        {u"a\r\n\r\nb"_s, 2, LineCommand::Delete, u"a\r\n\r\n"_s, QString()},
        {u"\r\nb\r\nc"_s, 2, LineCommand::ToStart, u"c\r\n\r\nb"_s, u"c"_s},
    };
    for (const CommandCase &c : cases) {
        const LineEdit edit = applyLineCommand(c.text, c.line, c.command);
        const std::string label = c.text.toStdString() + " line " + std::to_string(c.line) + " command " +
                                  std::to_string(int(c.command));
        EXPECT_EQ(edit.text, c.result) << label;
        // changed must be true exactly when the text differs. A command that only selects a line
        // therefore reports no change.
        EXPECT_EQ(edit.changed, c.result != c.text) << label;
        // The selection is read back from the new text through selectionStart and selectionLength,
        // so the offsets must point at the moved line in the result.
        EXPECT_EQ(edit.select ? edit.text.mid(edit.selectionStart, edit.selectionLength) : QString(), c.selected)
            << label;
        EXPECT_EQ(edit.select, !c.selected.isEmpty()) << label;
    }
}

TEST(PlotText, ReplaceLine) {
    EXPECT_EQ(replaceLine(u"a\r\nb\r\n"_s, 1, u"Мир"_s), u"a\r\nМир\r\n"_s);
    EXPECT_EQ(replaceLine(u"a\r\nb"_s, 0, u"x"_s), u"x\r\nb"_s);
    EXPECT_EQ(replaceLine(u"a\r\nb\r\n"_s, 2, u"x"_s), u"a\r\nb\r\n"_s);
    EXPECT_EQ(replaceLine(u"a\r\nb"_s, 1, QString()), u"a\r\n\r\n"_s);   // still two lines
}

// ---------------------------------------------------------------- plot files

TEST(PlotFile, ExactBytesInEveryEncoding) {
    // Each case pairs an encoding number with the exact bytes encodePlot must produce for this
    // two-line text. The same table is checked again when saving from the window.
    const QString text = u"а\r\nб\r\n"_s;
    const std::pair<int, QByteArray> cases[] = {
        {4, QByteArray::fromHex("efbbbfd0b00d0ad0b10d0a")},
        {2, QByteArray::fromHex("fffe30040d000a0031040d000a00")},
        {3, QByteArray::fromHex("feff0430000d000a0431000d000a")},
        {0, QByteArray::fromHex("e00d0ae10d0a")},
        {1, QByteArray::fromHex("3f0d0a3f0d0a")},
    };
    for (const auto &[encoding, bytes] : cases) {
        EXPECT_EQ(encodePlot(text, encoding), bytes) << encoding;
        // Encoding 1 is checked only in the encode direction, because decoding its bytes is not
        // expected to give the letters back.
        if (encoding != 1) {
            EXPECT_EQ(decodePlot(bytes, encoding), text) << encoding;
        }
    }
    // Encoding 5 has no fixed byte form here; only its round trip must hold.
    EXPECT_EQ(decodePlot(encodePlot(text, 5), 5), text);
    // An empty text still yields three bytes in encoding 4 but none at all in encoding 0.
    EXPECT_EQ(encodePlot(QString(), 4), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(encodePlot(QString(), 0), QByteArray());
}

// When the same bytes are decoded as encoding 0, their leading mark comes out as ordinary
// characters. decodePlot drops only the mark that belongs to the encoding it was given.
TEST(PlotFile, OnlyTheChosenEncodingsMarkIsSkipped) {
    const QByteArray utf8 = "\xEF\xBB\xBF\xD0\xB0";
    EXPECT_EQ(decodePlot(utf8, 4), u"а"_s);
    EXPECT_EQ(decodePlot(utf8, 0), u"п»їР°"_s);
}

TEST(PlotFile, EveryLineBreakComesBackAsCrLf) {
    // Decoding also turns a lone LF or a lone CR into CR LF, even in encoding 0.
    EXPECT_EQ(decodePlot("a\nb\rc", 0), u"a\r\nb\r\nc"_s);
}

TEST(PlotFile, LargerThanTheLimitIsRefusedUnread) {
    // The file is grown to one byte past kMaxPlotFileBytes without writing any data. readPlotFile
    // must refuse it by size and return false. It must leave the caller's text as it was and name
    // the limit in the error.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"огромный"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxPlotFileBytes + 1));   // sparse
    }
    QString text = u"прежний"_s;
    QString error;
    EXPECT_FALSE(readPlotFile(path, 4, &text, &error));
    EXPECT_TRUE(error.contains(u"слишком велик"_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"32 МБ"_s)) << error.toStdString();
    EXPECT_EQ(text, u"прежний"_s);
}

TEST(PlotFile, ReadAndWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"сюжет"_s);
    // Writes in encoding 0 and reads the file back. A missing file on read and a missing folder on
    // write both return false, and the failed read keeps the caller's old text.
    ASSERT_TRUE(writePlotFile(path, u"а\r\n"_s, 0));
    EXPECT_EQ(test_support::readBytes(path), QByteArray("\xE0\r\n"));
    QString text = u"прежний"_s;
    ASSERT_TRUE(readPlotFile(path, 0, &text));
    EXPECT_EQ(text, u"а\r\n"_s);
    QString error;
    text = u"прежний"_s;
    EXPECT_FALSE(readPlotFile(dir.filePath(u"нет"_s), 0, &text, &error));
    EXPECT_EQ(text, u"прежний"_s);
    EXPECT_FALSE(writePlotFile(dir.filePath(u"нет/сюжет"_s), u"а"_s, 0, &error));
}

}  // namespace
