/*
 * Tests saving a list of lines to a file in a chosen encoding and loading it back, checking the
 * exact bytes on disk. Saving ends every line with CRLF and writes the chosen encoding's mark
 * first. Loading reads the file with the given index, strips only that encoding's mark and
 * otherwise returns the text as stored, LF breaks included. The expected bytes show index 0 as
 * Windows-1251, 1 as ASCII, 2 and 3 as UTF-16 little and big endian, 4 as UTF-8 with a mark and 5
 * as UTF-7 without one. Failures return false with a reason in Russian.
 */
#include "speech_stylizer/engine/text_document_file.h"

#include "platform/cp1251.h"
#include "test_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/file_fixture.h"
#include "tests/support/text_checks.h"

using namespace tovarle;
using namespace Qt::Literals::StringLiterals;

namespace {

using test_support::readBytes;
using test_support::writeBytes;

// Builds UTF-16 code units byte by byte, independently of the code under test. bigEndian puts the
// high byte first, so U+0410 gives 04 10 big endian and 10 04 little endian.
QByteArray utf16(const QString &s, bool bigEndian) {
    QByteArray out;
    for (QChar c : s) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
    }
    return out;
}

// Each case saves two lines and compares the file as spaced hex so a mismatch shows where. It then
// loads with the same index and expects the lines joined with a CRLF after every line, the last
// one included.
TEST(TextDocumentFile, SavesLinesInEachEncodingWithItsMark) {
    QTemporaryDir dir;
    const QStringList lines{u"Привет"_s, u"мир"_s};
    const QString text = u"Привет\r\nмир\r\n"_s;
    const struct {
        int index;
        QByteArray bytes;
    } cases[] = {
        {0, platform::toCp1251(text)},
        {2, QByteArray("\xFF\xFE") + utf16(text, false)},
        {3, QByteArray("\xFE\xFF") + utf16(text, true)},
        {4, QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {5, QByteArray("+BB8EQAQ4BDIENQRC\r\n+BDwEOARA\r\n")},
    };
    for (const auto &c : cases) {
        // Cyrillic file names also check that non-ASCII paths reach the file system intact.
        const QString path = dir.filePath(u"текст %1.txt"_s.arg(c.index));
        QString error;
        ASSERT_TRUE(saveTextDocument(path, lines, c.index, &error)) << error.toStdString();
        EXPECT_EQ(readBytes(path).toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString()) << c.index;
        QString loaded;
        ASSERT_TRUE(loadTextDocument(path, c.index, &loaded, &error));
        EXPECT_EQ(loaded, text) << c.index;
    }
}

// One word whose capital letter is outside the plainest part of each character set, saved in every
// encoding with its expected bytes; index 1 cannot hold either letter.
TEST(TextDocumentFile, SavesYoWordInEachEncoding) {
    QTemporaryDir dir;
    const struct {
        int index;
        QByteArray bytes;
    } cases[] = {
        {0, QByteArray::fromHex("A8E60D0A")},
        {1, QByteArray::fromHex("3F3F0D0A")},
        {2, QByteArray::fromHex("FFFE010436040D000A00")},
        {3, QByteArray::fromHex("FEFF04010436000D000A")},
        {4, QByteArray::fromHex("EFBBBF") + u"Ёж"_s.toUtf8() + QByteArray("\r\n")},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(u"ёж %1.txt"_s.arg(c.index));
        QString error;
        ASSERT_TRUE(saveTextDocument(path, {u"Ёж"_s}, c.index, &error)) << error.toStdString();
        EXPECT_EQ(readBytes(path).toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString()) << c.index;
    }
    // UTF-7 has no mark; its bytes read back as the same text.
    const QString path = dir.filePath(u"ёж 5.txt"_s);
    QString error, loaded;
    ASSERT_TRUE(saveTextDocument(path, {u"Ёж"_s}, 5, &error));
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("+BAEENg")) << bytes.toStdString();
    ASSERT_TRUE(loadTextDocument(path, 5, &loaded, &error));
    EXPECT_EQ(loaded, u"Ёж\r\n"_s);
}

// ASCII keeps Latin letters and punctuation but writes a question mark for each Cyrillic letter.
// Loading returns the question marks, so the Cyrillic cannot be recovered.
TEST(TextDocumentFile, AsciiKeepsLatinTextAndMarksTheRest) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ascii.txt"_s);
    QString error, loaded;
    ASSERT_TRUE(saveTextDocument(path, {u"Hello, Мир"_s}, 1, &error));
    EXPECT_EQ(readBytes(path), QByteArray("Hello, ???\r\n"));
    ASSERT_TRUE(loadTextDocument(path, 1, &loaded, &error));
    EXPECT_EQ(loaded, u"Hello, ???\r\n"_s);
}

// The mark is removed only for the encoding it belongs to. Loaded as index 0, the same file keeps
// its three mark bytes as three characters in front of the text.
TEST(TextDocumentFile, LoadSkipsOnlyTheMarkOfTheChosenEncoding) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bom.txt"_s);
    writeBytes(path, QByteArray("\xEF\xBB\xBF") + u"ёж\nкот"_s.toUtf8());
    QString text, error;
    ASSERT_TRUE(loadTextDocument(path, 4, &text, &error));
    EXPECT_EQ(text, u"ёж\nкот"_s);
    ASSERT_TRUE(loadTextDocument(path, 0, &text, &error));
    // The UTF-8 bytes read as Windows-1251, the mark included.
    EXPECT_EQ(text, u"п»ї"_s + platform::fromCp1251(u"ёж\nкот"_s.toUtf8()));
}

// An empty line list writes no line break at all, only the encoding's mark.
TEST(TextDocumentFile, SaveWithNoLinesWritesOnlyTheMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"empty.txt"_s);
    QString error;
    ASSERT_TRUE(saveTextDocument(path, {}, 4, &error));
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF"));
}

// A missing file, a missing folder and a path that is a folder each make the call return false
// with a non-empty reason. A failed load leaves the output text as it was.
TEST(TextDocumentFile, ReportsFailuresAndKeepsTheOldFile) {
    QTemporaryDir dir;
    QString text = u"как было"_s, error;
    EXPECT_FALSE(loadTextDocument(dir.filePath(u"нет такого.txt"_s), 4, &text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(text, u"как было"_s);

    error.clear();
    EXPECT_FALSE(saveTextDocument(dir.filePath(u"нет папки/a.txt"_s), {u"a"_s}, 4, &error));
    EXPECT_FALSE(error.isEmpty());

    // A folder in the way of the file: the save fails and nothing is lost.
    const QString blocked = dir.filePath(u"папка"_s);
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(saveTextDocument(blocked, {u"a"_s}, 4, &error));
    // The folder in the way must still be a folder after the failed save.
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

// The reason of a failed load or save is read by the user: Russian, whatever
// the system's locale ("Not a directory" on a machine whose locale is C).
TEST(TextDocumentFile, FailureReasonsAreRussian) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(u"текст.txt"_s);
    writeBytes(plain, "a\r\n");
    // The parent of this path is an ordinary file, so both saving and loading it must fail at the
    // system level.
    const QString belowAFile = plain + u"/новый.txt"_s;
    using test_support::hasLatinLetter;

    QString text, error;
    EXPECT_FALSE(saveTextDocument(belowAFile, {u"a"_s}, 4, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(hasLatinLetter(error)) << error.toStdString();

    error.clear();
    EXPECT_FALSE(loadTextDocument(belowAFile, 4, &text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(hasLatinLetter(error)) << error.toStdString();

    error.clear();
    // Loading a folder must fail the same way.
    EXPECT_FALSE(loadTextDocument(dir.path(), 4, &text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(hasLatinLetter(error)) << error.toStdString();
}

// Three bytes written over a thousand must truncate the file, so none of the old bytes may follow
// the new content.
TEST(TextDocumentFile, SaveReplacesTheWholeFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.txt"_s);
    writeBytes(path, QByteArray(1000, 'x'));
    QString error;
    ASSERT_TRUE(saveTextDocument(path, {u"a"_s}, 0, &error));
    EXPECT_EQ(readBytes(path), QByteArray("a\r\n"));
}

}  // namespace

// A text that begins with U+FEFF keeps it through saving and opening in every
// encoding with a mark; a FIFO or a link to a device is refused at once.
TEST(TextDocumentFile, ALeadingMarkCharacterSurvivesTheRoundTripAndNothingBlocks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"текст.txt"_s);
    // The first line starts with the mark character itself. Loading must strip the file's mark
    // once and keep this character as text.
    const QStringList lines{QString(QChar(0xFEFF)) + u"Привет, мир"_s, u"вторая"_s};
    for (int index : {2, 3, 4}) {
        SCOPED_TRACE(index);
        QString error, text;
        ASSERT_TRUE(saveTextDocument(path, lines, index, &error));
        ASSERT_TRUE(loadTextDocument(path, index, &text, &error));
        EXPECT_EQ(text, lines.join(u"\r\n"_s) + u"\r\n"_s);
    }
    const QString pipe = dir.filePath(u"pipe.txt"_s);
    // mkfifo returns 0 on success. A plain read of a FIFO waits for a writer and a read of
    // /dev/zero never ends, so load must return false with a reason for both.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, dir.filePath(u"zero.txt"_s)));
    for (const QString &p : {pipe, dir.filePath(u"zero.txt"_s)}) {
        QString error, text;
        EXPECT_FALSE(loadTextDocument(p, 4, &text, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}
