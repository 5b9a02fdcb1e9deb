/*
 * Checks how loadListFile turns a file's bytes into entries: the same text as UTF-8 with a
 * byte-order mark, as cp1251 or as UTF-16 of either byte order must give identical entries. Any of
 * the three line-break kinds must split entries, and a missing path or a folder must give an empty
 * list. Each case writes its bytes into a temporary folder and compares the loaded list with the
 * expected one.
 */
#include <gtest/gtest.h>

#include "passage_collection/engine/classification_lists.h"
#include "platform/cp1251.h"
#include "tests/support/file_fixture.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

using dalvenne::loadListFile;
using test_support::writeBytes;

namespace {

// The byte-order mark written first is what lets the loader tell the two UTF-16 byte orders apart.
QByteArray utf16(const QString &text, bool bigEndian) {
    QStringEncoder enc(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                       QStringConverter::Flag::WriteBom);
    return enc(text);
}

}  // namespace

TEST(ClassificationLists, EveryEncodingGivesTheSameEntries) {
    QTemporaryDir dir;
    // The CRLF pair right after the previous one must come back as an empty entry, not be skipped.
    const QString text = QStringLiteral("Природа\r\nБой\r\n\r\nАвария");
    const QStringList expected = {"Природа", "Бой", "", "Авария"};
    struct Case { const char *name; QByteArray bytes; };
    const Case cases[] = {
        {"utf8-bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"cp1251", platform::toCp1251(text)},
        {"utf16le", utf16(text, false)},
        {"utf16be", utf16(text, true)},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        writeBytes(path, c.bytes);
        EXPECT_EQ(loadListFile(path), expected) << c.name;
    }
}

TEST(ClassificationLists, BreaksAndEdges) {
    QTemporaryDir dir;
    struct Case { QByteArray bytes; QStringList entries; };
    // A lone LF, a lone CR and CRLF each end an entry; two breaks in a row give an empty entry
    // between them.
    const Case cases[] = {
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},                 // a final break starts no entry
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
        {"5 - x\r\n1 - y\r\n3 - z", {"5 - x", "1 - y", "3 - z"}},   // file order kept
    };
    // n gives each case its own file name.
    int n = 0;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::number(n++));
        writeBytes(path, c.bytes);
        EXPECT_EQ(loadListFile(path), c.entries) << c.bytes.toStdString();
    }
}

// Without a mark UTF-8 bytes are decoded as cp1251, so the expected entry is those same bytes put
// through the cp1251 decoder, not the original word.
TEST(ClassificationLists, UtfEightWithoutMarkIsReadAsCp1251) {
    QTemporaryDir dir;
    const QString path = dir.filePath("teams.dat");
    writeBytes(path, QStringLiteral("Бой").toUtf8());
    EXPECT_EQ(loadListFile(path), QStringList{platform::fromCp1251(QStringLiteral("Бой").toUtf8())});
}

TEST(ClassificationLists, MissingFileGivesNothing) {
    QTemporaryDir dir;
    EXPECT_TRUE(loadListFile(dir.filePath("none.dat")).isEmpty());
    EXPECT_TRUE(loadListFile(dir.path()).isEmpty());   // a folder
}
