/*
 * Checks how BrindletonSettings is written to and read back from its INI file. writeSettingsFile
 * emits four sections holding fourteen keys in a fixed order, with CRLF line ends and a blank line
 * between sections, and it writes a field's default whenever that field's text is no whole number.
 * readSettingsFile returns false and leaves the settings untouched when the file is missing or
 * oversized. Otherwise it matches section and key names in any letter case and replaces bad or
 * out-of-range values with defaults.
 */
#include "illustration/engine/settings.h"

#include "tests/support/file_fixture.h"
#include "tests/support/qt_core_app.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using brindleton::BrindletonSettings;

namespace {

// Decodes the written bytes as UTF-8 so the whole file can be compared as text.
QString iniText(const QString &path) {
    QByteArray bytes = test_support::readBytes(path);
    return QString::fromUtf8(bytes);
}

}  // namespace

TEST(BrindletonSettingsFile, DefaultsAreWrittenAsFourteenKeysInOrder) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("Brindleton.ini");
    ASSERT_TRUE(brindleton::writeSettingsFile(path, BrindletonSettings{}));
    // Defaults are Size 100, BorderRadius 50, ColumnsNumber 3, ColumnsWidth 300, ColumnsGap 40,
    // Goto 0 and CopyImages 0. Flags are written as 1 or 0, and the text ends with the last key's
    // CRLF, with no blank line after it.
    EXPECT_EQ(iniText(path),
              "[Images]\r\nSize=100\r\nBorderRadius=50\r\nRoundCorners=1\r\nAddText=1\r\nAddAlt=1\r\nAddTitle=1\r\n"
              "\r\n[Columns]\r\nColumnsNumber=3\r\nColumnsWidth=300\r\nColumnsGap=40\r\n"
              "\r\n[Actions]\r\nAddEmptyLineBefore=1\r\nAddEmptyLineAfter=1\r\nAutoUpdate=1\r\nGoto=0\r\n"
              "\r\n[Publication]\r\nCopyImages=0\r\n");
}

TEST(BrindletonSettingsFile, FieldsThatAreNoWholeNumberWriteTheirDefaults) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("Brindleton.ini");
    BrindletonSettings s;
    // These four fields are held as text. "abc", "12.5" and "" are no whole numbers and are
    // written as 100, 50 and 300, while "7" is written as it is.
    s.pictureWidth = "abc";
    s.cornerRadius = "12.5";
    s.columnWidth = "";
    s.columnGap = "7";
    ASSERT_TRUE(brindleton::writeSettingsFile(path, s));
    const QString text = iniText(path);
    EXPECT_TRUE(text.contains("Size=100\r\n"));
    EXPECT_TRUE(text.contains("BorderRadius=50\r\n"));
    EXPECT_TRUE(text.contains("ColumnsWidth=300\r\n"));
    EXPECT_TRUE(text.contains("ColumnsGap=7\r\n"));
}

TEST(BrindletonSettingsFile, ChangedValuesComeBack) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("Brindleton.ini");
    BrindletonSettings s;
    s.cornerRadius = "12";
    s.roundCorners = false;
    s.addAlt = false;
    s.columnsIndex = 0;
    s.emptyLineAfter = false;
    // These values differ from the defaults in every section; reading them into a fresh object
    // must give one equal to s.
    s.afterInsert = 2;
    s.copyImages = 1;
    ASSERT_TRUE(brindleton::writeSettingsFile(path, s));
    BrindletonSettings back;
    ASSERT_TRUE(brindleton::readSettingsFile(path, back));
    EXPECT_EQ(back, s);
    // columnsIndex 0 reads back as the count text "1".
    EXPECT_EQ(back.columnCountText(), "1");
}

TEST(BrindletonSettingsFile, MissingFileLeavesTheSettings) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    BrindletonSettings s;
    s.pictureWidth = "77";
    // A missing file makes the read return false without touching pictureWidth.
    EXPECT_FALSE(brindleton::readSettingsFile(dir.filePath("none.ini"), s));
    EXPECT_EQ(s.pictureWidth, "77");
}

// An oversized file counts as a missing one: the settings keep their
// values, and closing writes a fresh file of the fourteen keys.
TEST(BrindletonSettingsFile, AnOversizedFileIsNotReadAndIsWrittenAnew) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("Brindleton.ini");
    // 2 << 20 is 2,097,152 semicolons after a valid Size=7. pictureWidth staying "77" shows that
    // even that first line was not applied.
    test_support::writeBytes(path, "[Images]\r\nSize=7\r\n" + QByteArray(2 << 20, ';'));
    BrindletonSettings s;
    s.pictureWidth = "77";
    EXPECT_FALSE(brindleton::readSettingsFile(path, s));
    EXPECT_EQ(s.pictureWidth, "77");
    // Writing over the oversized file yields exactly the text of a freshly written one, so nothing
    // of the old content survives.
    ASSERT_TRUE(brindleton::writeSettingsFile(path, BrindletonSettings{}));
    BrindletonSettings fresh;
    const QString freshPath = dir.filePath("fresh.ini");
    ASSERT_TRUE(brindleton::writeSettingsFile(freshPath, fresh));
    EXPECT_EQ(iniText(path), iniText(freshPath));
}

TEST(BrindletonSettingsFile, BadAndOutOfRangeValuesGiveDefaults) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("Brindleton.ini");
    // A file written by hand on another system: other letter case, no BOM.
    test_support::writeBytes(path, "[images]\r\nsize=x\r\nRoundCorners=0\r\n[COLUMNS]\r\nColumnsNumber=9\r\n"
                                   "ColumnsGap=-5\r\n[Actions]\r\nGoto=3\r\n[Publication]\r\nCopyImages=-1\r\n");
    BrindletonSettings s;
    s.pictureWidth = "55";
    // size=x is no number and gives "100" over the earlier "55". ColumnsNumber=9 is beyond the
    // list and gives index 3, while Goto=3 and CopyImages=-1 give 0. ColumnsGap=-5 is a whole
    // number and is kept as "-5". RoundCorners=0 is read despite the lower-case section name.
    ASSERT_TRUE(brindleton::readSettingsFile(path, s));
    EXPECT_EQ(s.pictureWidth, "100");
    EXPECT_FALSE(s.roundCorners);
    EXPECT_EQ(s.columnsIndex, 3);
    EXPECT_EQ(s.columnGap, "-5");
    EXPECT_EQ(s.afterInsert, 0);
    EXPECT_EQ(s.copyImages, 0);
    // None of the caption keys appear in the file, and addCaptions stays true.
    EXPECT_TRUE(s.addCaptions);
}

TEST(BrindletonSettingsFile, ColumnCountTextFollowsTheIndex) {
    BrindletonSettings s;
    // The count text is index + 1 for indexes 0 to 4. Indexes 7 and -1 are out of range and give
    // "4", the same as index 3.
    const struct { int index; const char *text; } cases[] = {{0, "1"}, {3, "4"}, {4, "5"}, {7, "4"}, {-1, "4"}};
    for (const auto &c : cases) {
        s.columnsIndex = c.index;
        EXPECT_EQ(s.columnCountText(), c.text) << c.index;
    }
}
