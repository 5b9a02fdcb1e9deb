/*
 * Exercises platform::IniFile from loading a file or setting text, through case-insensitive reads
 * and writes of typed values, to saving, and compares the saved bytes exactly against the shared
 * writeBytes/readBytes fixtures. The expected bytes fix the CRLF breaks, the blank lines between
 * sections and the file's original encoding. Failure paths are covered too: a missing folder, a
 * directory, a FIFO behind a symlink, and files over kMaxFileSize.
 */
#include "platform/ini_file.h"
#include "platform/error_texts.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/file_fixture.h"

namespace {

using test_support::readBytes;
using test_support::writeBytes;

}  // namespace

TEST(IniFile, FreshFileHasTheOldLayout) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Marlowick.ini");
    platform::IniFile ini;
    EXPECT_FALSE(ini.load(path));  // missing: nothing read
    ini.writeInteger("Search", "BlockSize", 1000);
    ini.writeBool("Search", "AddRequire", false);
    ini.writeBool("Options", "DeleteUnnecessaryLineBreaks", true);
    ASSERT_TRUE(ini.save(path));
    // Sections appear in the order they were first written, a blank line separates them, and
    // booleans are written as 0 and 1.
    EXPECT_EQ(readBytes(path),
              QByteArray("[Search]\r\nBlockSize=1000\r\nAddRequire=0\r\n\r\n[Options]\r\n"
                         "DeleteUnnecessaryLineBreaks=1\r\n"));
}

TEST(IniFile, ReadsValuesWithDefaults) {
    platform::IniFile ini;
    // The first "blocksize" line has spaces around the key and the value, and the later
    // "BlockSize=999" duplicate must not win.
    ini.setText("[search]\n  blocksize =  50 \nAddRequire=7\nBad=12x\nEmpty=\n"
                "BlockSize=999\n[Options]\nDeleteUnnecessaryLineBreaks=0\n");
    struct Case {
        const char *section, *key;
        int def, expected;
    };
    const Case ints[] = {
        {"Search", "BlockSize", 1000, 50},  // names case-insensitive, value trimmed, first wins
        {"SEARCH", "addrequire", 0, 7},
        {"Search", "Bad", 1000, 1000},      // not an integer
        {"Search", "Empty", 3, 3},
        {"Search", "Missing", 42, 42},
        {"Nowhere", "BlockSize", 1000, 1000},
    };
    // Example: "Search"/"BlockSize" matches section "search" and key "blocksize" and returns the
    // trimmed 50, not the default 1000; "12x" and an empty value fall back to the default.
    for (const Case &c : ints) EXPECT_EQ(ini.readInteger(c.section, c.key, c.def), c.expected) << c.key;
    EXPECT_TRUE(ini.readBool("Search", "AddRequire", false));  // any integer but 0
    EXPECT_FALSE(ini.readBool("Options", "DeleteUnnecessaryLineBreaks", true));
    EXPECT_TRUE(ini.readBool("Options", "Missing", true));
    EXPECT_TRUE(ini.readBool("Search", "Bad", true));
    EXPECT_EQ(ini.readString("Search", "BlockSize"), QString("50"));
    // Keys and sections keep the spelling of their first occurrence, and a duplicate key is listed
    // once.
    EXPECT_EQ(ini.keys("Search"), QStringList({"blocksize", "AddRequire", "Bad", "Empty"}));
    EXPECT_EQ(ini.sections(), QStringList({"search", "Options"}));
}

TEST(IniFile, UpdatesInPlaceAndKeepsUnknownLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeBytes(path, "; comment\r\n[Search]\r\nblocksize=5\r\nOther=x\r\n\r\n[Mine]\r\nK=v\r\n");
    platform::IniFile ini;
    ASSERT_TRUE(ini.load(path));
    ini.writeInteger("Search", "BlockSize", 2000);
    ini.writeBool("Search", "AddRequire", true);
    ini.writeBool("Options", "DeleteUnnecessaryLineBreaks", false);
    ASSERT_TRUE(ini.save(path));
    // The existing key is rewritten in place with the writer's spelling. A new key goes after the
    // section's last key and before its blank line. A section not yet in the file is added at the
    // end, after a blank line.
    EXPECT_EQ(readBytes(path),
              QByteArray("; comment\r\n[Search]\r\nBlockSize=2000\r\nOther=x\r\nAddRequire=1\r\n\r\n"
                         "[Mine]\r\nK=v\r\n\r\n[Options]\r\nDeleteUnnecessaryLineBreaks=0\r\n"));
}

TEST(IniFile, ValueWithLineBreaksStaysOnOneLine) {
    platform::IniFile ini;
    ini.writeString("S", "K", "a\r\n[Evil]\nX=1");
    // Each CR and LF in the value becomes one space, so "\r\n" gives two spaces and "[Evil]" stays
    // inside the value instead of starting a section.
    EXPECT_EQ(ini.text(), QString("[S]\r\nK=a  [Evil] X=1\r\n"));
    EXPECT_FALSE(ini.hasSection("Evil"));
}

TEST(IniFile, DeleteKeyRemovesEveryOccurrence) {
    platform::IniFile ini;
    ini.setText("[S]\nK=1\nk=2\nL=3\n");
    ini.deleteKey("s", "K");
    EXPECT_FALSE(ini.hasKey("S", "K"));
    EXPECT_EQ(ini.text(), QString("[S]\r\nL=3\r\n"));
}

TEST(IniFile, ReadsEncodingsAndWritesThemBack) {
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const QString value = QString::fromUtf8("Тест");
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : QString("[S]\r\nK=") + value + "\r\n") {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    const Case cases[] = {
        {"utf8", QByteArray("[S]\r\nK=") + value.toUtf8() + "\r\n"},
        {"utf8 bom", QByteArray("\xEF\xBB\xBF[S]\r\nK=") + value.toUtf8() + "\r\n"},
        {"utf16le bom", utf16le},
        {"cp1251", QByteArray("[S]\r\nK=\xD2\xE5\xF1\xF2\r\n")},
    };
    QTemporaryDir dir;
    // Every case, including the one in Windows-1251 bytes with no mark, must decode to the same
    // value and be saved back byte for byte in its own encoding.
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString(c.name) + ".ini");
        writeBytes(path, c.bytes);
        platform::IniFile ini;
        ASSERT_TRUE(ini.load(path)) << c.name;
        EXPECT_EQ(ini.readString("S", "K"), value) << c.name;
        ASSERT_TRUE(ini.save(path));
        EXPECT_EQ(readBytes(path), c.bytes) << c.name;
    }
}

TEST(IniFile, SaveFailureIsReported) {
    QTemporaryDir dir;
    platform::IniFile ini;
    ini.writeBool("S", "K", true);
    EXPECT_FALSE(ini.save(dir.filePath("no/such/folder/a.ini")));
    EXPECT_FALSE(ini.errorString().isEmpty());
    // A folder in the file's place is not a settings file.
    EXPECT_FALSE(ini.load(dir.path()));
}

// A settings file that is no regular file is neither read nor replaced, and
// reading it never waits for a writer.
TEST(IniFile, ASettingsFileThatIsNoRegularFileIsLeftAlone) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    // The settings name is a symlink to a FIFO. Opening a FIFO for reading would wait for a
    // writer, so load must refuse it at once.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString path = dir.filePath("Program.ini");
    ASSERT_TRUE(QFile::link(pipe, path));
    platform::IniFile ini;
    EXPECT_FALSE(ini.load(path));
    ini.writeBool("S", "K", true);
    // save refuses as well, and the stat checks below confirm that the link and the FIFO behind it
    // are still in place.
    EXPECT_FALSE(ini.save(path));
    EXPECT_EQ(ini.errorString(), platform::ownFailureText(platform::OwnFailure::NotRegularFile));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

// Settings are a few lines: a file larger than that is not read at all, as
// if it were missing, and the next save writes it anew.
TEST(IniFile, AnOversizedFileIsNotReadAndIsWrittenAnew) {
    QTemporaryDir dir;
    const QByteArray head = "[S]\r\nK=5\r\n;";
    struct Case {
        qint64 size;
        bool read;
    };
    // Boundary: a file of exactly kMaxFileSize bytes is read; one more byte makes load fail and
    // tooLarge report true.
    const Case cases[] = {
        {platform::IniFile::kMaxFileSize, true},
        {platform::IniFile::kMaxFileSize + 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        const QString path = dir.filePath("big.ini");
        writeBytes(path, head + QByteArray(c.size - head.size(), 'x'));
        platform::IniFile ini;
        EXPECT_EQ(ini.load(path), c.read);
        EXPECT_EQ(ini.readInteger("S", "K", 1), c.read ? 5 : 1);
        EXPECT_EQ(ini.tooLarge(), !c.read);
        ini.writeInteger("S", "K", 7);
        ASSERT_TRUE(ini.save(path));
        // A file that was read keeps its padded comment line after the rewritten key. A file that
        // was too large is replaced by just the new key.
        if (c.read) EXPECT_TRUE(readBytes(path).startsWith("[S]\r\nK=7\r\n;xx"));
        else EXPECT_EQ(readBytes(path), QByteArray("[S]\r\nK=7\r\n"));
    }
}
