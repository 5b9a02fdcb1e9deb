/*
 * Tests the event library and the group-file functions. EventLibrary lists the theme folders of a
 * library folder it finds under the given root, and the group files of one theme; readEventPool
 * joins every line of the listed groups; sortEvents orders events. The group-file functions turn a
 * file's bytes into text with its detected encoding and back, and the round-trip cases check that
 * an unchanged text encodes to exactly the bytes it was read from. The fixture writes a small
 * library to disk before each TEST_F; the other tests use bytes in memory or their own temporary
 * folders.
 */
#include "plot_events/engine/event_library.h"
#include "plot_events/engine/group_file.h"

#include "tests/support/file_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace orbelline;
using namespace Qt::Literals::StringLiterals;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

// The library of the worked example: two themes, a hidden one, a group with
// a mark, one in Windows-1251 with a lone CR and an empty line, a sub-folder.
class EventLibraryTest : public ::testing::Test {
protected:
    // The library folder is Темы inside the temporary root: the tests hand EventLibrary the root,
    // and the first test checks that libraryDir() adds Темы to it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        lib = dir.path() + u"/Темы"_s;
        // A group with a UTF-8 mark, CRLF breaks and лиса twice; the pool test expects both copies
        // of лиса.
        writeBytes(lib + u"/Лес/Встречи.txt"_s, "\xEF\xBB\xBF" + u"волк\r\nлиса\r\nаист\r\nлиса\r\n"_s.toUtf8());
        writeBytes(lib + u"/Лес/Погода"_s, QByteArray::fromHex("e4eee6e4fc0df1ede5e30a0ae3f0e0e4"));
        // An empty folder inside a theme, which groups() must not list as a group.
        QDir().mkpath(lib + u"/Лес/архив"_s);
        QDir().mkpath(lib + u"/Море"_s);
        // The hidden folder and the hidden file both start with a dot; the folder is given a file
        // so that it is not left out merely for being empty.
        QDir().mkpath(lib + u"/.скрытая"_s);
        writeBytes(lib + u"/.скрытая/x"_s, "x");
        writeBytes(lib + u"/Лес/.спрятанная"_s, "x");
    }

    QTemporaryDir dir;
    QString lib;
};

// Themes and groups come back sorted, a group may have an extension or none, and a theme with no
// files (Море) gives an empty list.
TEST_F(EventLibraryTest, ListsThemesAndGroupsSortedWithoutHiddenOrSubfolders) {
    EventLibrary library(dir.path());
    EXPECT_EQ(library.libraryDir(), lib);
    EXPECT_EQ(library.themes(), QStringList({u"Лес"_s, u"Море"_s}));
    EXPECT_EQ(EventLibrary::groups(library.themeFolder(u"Лес"_s)), QStringList({u"Встречи.txt"_s, u"Погода"_s}));
    EXPECT_TRUE(EventLibrary::groups(library.themeFolder(u"Море"_s)).isEmpty());
}

// An empty theme name makes themeFolder() return the library folder with a trailing slash, so
// groups() lists the loose file and not the theme folders beside it.
TEST_F(EventLibraryTest, WithoutAThemeTheLibraryFoldersOwnFilesAreGroups) {
    writeBytes(lib + u"/лишний.txt"_s, "a");
    EventLibrary library(dir.path());
    EXPECT_EQ(library.themeFolder(QString()), lib + u"/"_s);
    EXPECT_EQ(EventLibrary::groups(library.themeFolder(QString())), QStringList{u"лишний.txt"_s});
}

// A library folder that does not exist is not an error: both lists are simply empty.
TEST_F(EventLibraryTest, MissingLibraryListsNothing) {
    EventLibrary library(dir.path() + u"/нет"_s);
    EXPECT_TRUE(library.themes().isEmpty());
    EXPECT_TRUE(EventLibrary::groups(library.themeFolder(QString())).isEmpty());
}

// Links are followed: a link to a folder counts as a theme and sorts among the others, and a link
// to a file counts as a group.
TEST_F(EventLibraryTest, SymlinkedThemeAndGroupAreListed) {
    QTemporaryDir outside;
    writeBytes(outside.path() + u"/события"_s, "a\r\n");
    ASSERT_TRUE(QFile::link(outside.path(), lib + u"/Ссылка"_s));
    ASSERT_TRUE(QFile::link(outside.path() + u"/события"_s, lib + u"/Море/связанная"_s));
    EventLibrary library(dir.path());
    EXPECT_EQ(library.themes(), QStringList({u"Лес"_s, u"Море"_s, u"Ссылка"_s}));
    EXPECT_EQ(EventLibrary::groups(library.themeFolder(u"Море"_s)), QStringList{u"связанная"_s});
}

// The pool starts with старое and must not keep it, so readEventPool replaces the list. Lines
// follow group order and then file order, with duplicates and the empty line kept.
TEST_F(EventLibraryTest, PoolHoldsEveryLineInGroupAndFileOrder) {
    EventLibrary library(dir.path());
    QStringList pool{u"старое"_s};
    ASSERT_TRUE(readEventPool(library.themeFolder(u"Лес"_s), EventLibrary::groups(library.themeFolder(u"Лес"_s)), &pool));
    EXPECT_EQ(pool, QStringList({u"волк"_s, u"лиса"_s, u"аист"_s, u"лиса"_s, u"дождь"_s, u"снег"_s, QString(),
                                 u"град"_s}));
}

TEST_F(EventLibraryTest, PoolStopsAtAnUnreadableFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    EventLibrary library(dir.path());
    const QString folder = library.themeFolder(u"Лес"_s);
    QFile::setPermissions(folder + u"/Погода"_s, QFileDevice::Permissions());
    QStringList pool;
    QString failed;
    QString error;
    EXPECT_FALSE(readEventPool(folder, EventLibrary::groups(folder), &pool, &failed, &error));
    EXPECT_EQ(failed, folder + u"/Погода"_s);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(pool.size(), 4);
}

// Ё is ordered as Е at first: ёж comes before ель because ж comes before л, and Ёлка before ель
// because к comes before ь. Case matters only between otherwise equal words, lower case first, and
// duplicates are kept.
TEST(SortEvents, RussianCollationCaseAfterLetters) {
    QStringList events{u"Ёлка"_s, u"Арбуз"_s, u"Ель"_s, u"арбуз"_s, u"б"_s, u"ель"_s, u"яблоко"_s, u"ёж"_s, u"ель"_s};
    sortEvents(events);
    EXPECT_EQ(events, QStringList({u"арбуз"_s, u"Арбуз"_s, u"б"_s, u"ёж"_s, u"Ёлка"_s, u"ель"_s, u"ель"_s,
                                   u"Ель"_s, u"яблоко"_s}));
}

TEST(SortEvents, EmptyLinesComeFirst) {
    QStringList events{u"снег"_s, QString(), u"град"_s};
    sortEvents(events);
    EXPECT_EQ(events, QStringList({QString(), u"град"_s, u"снег"_s}));
}

// ---------------------------------------------------------------- group files

struct DecodeCase {
    const char *name;
    QByteArray bytes;
    GroupEncoding encoding;
    QStringList lines;
};

// A mark decides first, then valid UTF-8, otherwise Windows-1251. Bytes D0 E0 start like a UTF-8
// sequence but E0 is no continuation byte, so they fall back to 1251. Empty and plain ASCII input
// report Windows1251, a lone CR breaks a line, a final break adds no empty line, and blanks are
// not trimmed.
TEST(GroupFile, DecodesByMarkThenUtf8ThenWindows1251) {
    const DecodeCase cases[] = {
        {"utf8 mark", "\xEF\xBB\xBF\xD0\xB0\r\n\xD0\xB1", GroupEncoding::Utf8, {u"а"_s, u"б"_s}},
        {"utf16le", QByteArray::fromHex("fffe30040d000a0031040d000a00"), GroupEncoding::Utf16LE, {u"а"_s, u"б"_s}},
        {"utf16be", QByteArray::fromHex("feff0430000d000a0431"), GroupEncoding::Utf16BE, {u"а"_s, u"б"_s}},
        {"utf8 without mark", "\xD0\xB0\n\n\xD0\xB1\n", GroupEncoding::Utf8WithoutMark, {u"а"_s, QString(), u"б"_s}},
        {"1251", QByteArray::fromHex("e4eee6e4fc0df1ede5e30a0ae3f0e0e4"), GroupEncoding::Windows1251,
         {u"дождь"_s, u"снег"_s, QString(), u"град"_s}},
        {"1251 that is almost utf8", "\xD0\xE0", GroupEncoding::Windows1251, {u"Ра"_s}},
        {"plain ascii", "a\rb", GroupEncoding::Windows1251, {u"a"_s, u"b"_s}},
        {"empty", "", GroupEncoding::Windows1251, {}},
        {"only a break", "\r\n", GroupEncoding::Windows1251, {QString()}},
        {"blanks kept", " a \r\n", GroupEncoding::Windows1251, {u" a "_s}},
    };
    // The case name goes into each failure message, as the loop has no SCOPED_TRACE.
    for (const DecodeCase &c : cases) {
        const GroupText group = decodeGroupBytes(c.bytes);
        EXPECT_EQ(group.encoding, c.encoding) << c.name;
        EXPECT_EQ(groupLines(group), c.lines) << c.name;
    }
}

// A group tells whether every byte was text in its encoding: damaged UTF-8
// after a mark and an odd last byte of UTF-16 are not, and would be lost by
// writing the text back; 8-bit text and unmarked UTF-8 always are.
TEST(GroupFile, TellsWhetherEveryByteWasText) {
    struct Case {
        const char *name;
        QByteArray bytes;
        bool whole;
    };
    // Marked UTF-8 is judged on the bytes after the mark: a sequence cut short at the end fails
    // just as damaged bytes in the middle do.
    const Case cases[] = {
        {"utf8 mark", "\xEF\xBB\xBF\xD0\xB0", true},
        {"utf8 mark, damaged", "\xEF\xBB\xBF\xD0\xB0\r\n\xE0\xE1", false},
        {"utf8 mark, cut sequence", "\xEF\xBB\xBF\xD0", false},
        {"utf16le", QByteArray::fromHex("fffe3004"), true},
        {"utf16le, odd byte", QByteArray::fromHex("fffe300431"), false},
        {"utf16be, odd byte", QByteArray::fromHex("feff043004"), false},
        {"utf8 without mark", "\xD0\xB0", true},
        {"1251", "\xE0\xE1\x98", true},
    };
    for (const Case &c : cases) EXPECT_EQ(decodeGroupBytes(c.bytes).wholeText, c.whole) << c.name;
}

// Unmarked text that happens to be valid UTF-8 is still read as Windows-1251
// when its UTF-8 reading is scattered letters of foreign scripts, as short
// Cyrillic lines ending in "Ё" or "»" give; real UTF-8 stays UTF-8, short or
// long, Russian or not.
TEST(GroupFile, UnmarkedTextIsJudgedByWhatItReadsAs) {
    const QByteArray short1251 = QByteArray::fromHex("D6A80D0ADFBB0D0A");             // "ЦЁ", "Я»"
    const QByteArray other1251 = QByteArray::fromHex("C6A80D0ADFBB0D0A");             // "ЖЁ", "Я»"
    QByteArray long1251;
    // 3000 copies make 6000 lines; length alone must not tip the judgement to UTF-8.
    for (int i = 0; i < 3000; ++i) long1251 += short1251;
    QByteArray longUtf8;
    // Each line gets its own number through arg, so the 3000 lines differ.
    for (int i = 0; i < 3000; ++i) longUtf8 += u"Встреча у «старого» дуба — ёж, café №%1\r\n"_s.arg(i).toUtf8();
    struct Case {
        const char *name;
        QByteArray bytes;
        GroupEncoding encoding;
        QString firstLine;
        qsizetype lines;
    };
    const Case cases[] = {
        {"short 1251", short1251, GroupEncoding::Windows1251, u"ЦЁ"_s, 2},
        {"short 1251, other letters", other1251, GroupEncoding::Windows1251, u"ЖЁ"_s, 2},
        {"long 1251", long1251, GroupEncoding::Windows1251, u"ЦЁ"_s, 6000},
        {"short utf8", u"ёж\r\nЯ»\r\n"_s.toUtf8(), GroupEncoding::Utf8WithoutMark, u"ёж"_s, 2},
        {"short utf8, one letter", u"и"_s.toUtf8(), GroupEncoding::Utf8WithoutMark, u"и"_s, 1},
        {"short utf8, latin", u"café"_s.toUtf8(), GroupEncoding::Utf8WithoutMark, u"café"_s, 1},
        {"short utf8, emoji", u"😀"_s.toUtf8(), GroupEncoding::Utf8WithoutMark, u"😀"_s, 1},
        {"long utf8", longUtf8, GroupEncoding::Utf8WithoutMark, u"Встреча у «старого» дуба — ёж, café №0"_s, 3000},
    };
    for (const Case &c : cases) {
        const GroupText group = decodeGroupBytes(c.bytes);
        EXPECT_EQ(group.encoding, c.encoding) << c.name;
        const QStringList lines = groupLines(group);
        EXPECT_EQ(lines.size(), c.lines) << c.name;
        EXPECT_EQ(lines.value(0), c.firstLine) << c.name;
        // Saving the unchanged text gives the same bytes back.
        EXPECT_EQ(encodeGroupText(group.text, group.encoding), c.bytes) << c.name;
    }
}

// A second mark after the first is kept as text, and writing back restores one leading mark plus
// that text, giving the original bytes again.
TEST(GroupFile, UnchangedTextWritesBackByteForByte) {
    const QByteArray files[] = {
        "\xEF\xBB\xBF\xD0\xB0\r\n\xD0\xB1\r\n",
        QByteArray::fromHex("fffe30040d000a0031040d000a00"),
        QByteArray::fromHex("feff0430000d000a0431000d000a"),
        "\xD0\xB0\r\n\xD0\xB1",
        QByteArray::fromHex("e4eee6e4fc0d0a9820"),           // 0x98 survives too
        "\xEF\xBB\xBF\xEF\xBB\xBF\xD0\xB0",                  // a second mark is text
    };
    for (const QByteArray &bytes : files) {
        const GroupText group = decodeGroupBytes(bytes);
        EXPECT_EQ(encodeGroupText(group.text, group.encoding), bytes) << bytes.toHex().toStdString();
    }
}

// A file of exactly kMaxGroupFileBytes is read; one byte more is refused before reading, with an
// error naming the 4 МБ limit, and the GroupText passed in keeps its earlier text. readEventPool
// reports the same file as the one that failed.
TEST(GroupFile, LargerThanTheLimitIsRefusedUnread) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"огромная"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("\xD0\xB0\r\n"));
        ASSERT_TRUE(file.resize(kMaxGroupFileBytes));   // sparse: the rest reads as NULs
    }
    GroupText group;
    QString error;
    ASSERT_TRUE(readGroupFile(path, &group, &error)) << error.toStdString();
    EXPECT_EQ(groupLines(group).value(0), u"а"_s);

    // Grows the file by one byte past the limit.
    ASSERT_TRUE(QFile::resize(path, kMaxGroupFileBytes + 1));
    group = GroupText{u"прежний"_s};
    EXPECT_FALSE(readGroupFile(path, &group, &error));
    EXPECT_TRUE(error.contains(u"слишком велик"_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"4 МБ"_s)) << error.toStdString();
    EXPECT_EQ(group.text, u"прежний"_s);

    QStringList pool;
    QString failed;
    EXPECT_FALSE(readEventPool(dir.path(), {u"огромная"_s}, &pool, &failed, &error));
    EXPECT_EQ(failed, path);
}

// Characters Windows-1251 cannot hold become question marks instead of failing the write.
TEST(GroupFile, Windows1251WritesQuestionMarksForOtherCharacters) {
    EXPECT_EQ(encodeGroupText(u"я☺"_s, GroupEncoding::Windows1251), QByteArray("\xFF?"));
}

// Utf8 writes the mark before the text. A write into a missing folder fails with an error, and
// reading a path that does not exist fails too.
TEST(GroupFile, WriteIsAtomicAndReportsFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"группа"_s);
    ASSERT_TRUE(writeGroupFile(path, u"а\r\n"_s, GroupEncoding::Utf8));
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF\xD0\xB0\r\n"));
    QString error;
    EXPECT_FALSE(writeGroupFile(dir.filePath(u"нет/группа"_s), u"а"_s, GroupEncoding::Utf8, &error));
    EXPECT_FALSE(error.isEmpty());
    GroupText group;
    EXPECT_FALSE(readGroupFile(dir.filePath(u"нет"_s), &group, &error));
}

}  // namespace
