/*
 * Checks how the show-variants flag is read from and written to Orbelline.ini in a given folder.
 * readShowVariants returns the caller's current value only when the file is missing or oversized.
 * An existing file reads as shown unless [View] holds ShowVariants=0. writeShowVariants changes
 * just that value and keeps every other line, or writes the file anew when the old one is
 * oversized.
 */
#include "plot_events/engine/settings.h"

#include "tests/support/file_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orbelline;
using namespace Qt::Literals::StringLiterals;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

TEST(Settings, ReadsTheFlagOnlyFromAnExistingFile) {
    QTemporaryDir dir;
    EXPECT_TRUE(readShowVariants(dir.path(), true));
    EXPECT_FALSE(readShowVariants(dir.path(), false));   // no file: the current state stays
    // Every case passes false as the current state, so each true comes from the file itself. An
    // empty file, a key in another section, and any value other than 0 all read as shown.
    const std::pair<QByteArray, bool> cases[] = {
        {"[View]\r\nShowVariants=0\r\n", false},
        {"[View]\r\nShowVariants=1\r\n", true},
        {"[view]\r\nshowvariants=7\r\n", true},
        {"[View]\r\nShowVariants=да\r\n", true},
        {"[Other]\r\nShowVariants=0\r\n", true},
        {"", true},
    };
    for (const auto &[bytes, shown] : cases) {
        writeBytes(dir.filePath(u"Orbelline.ini"_s), bytes);
        EXPECT_EQ(readShowVariants(dir.path(), false), shown) << bytes.toStdString();
    }
}

TEST(Settings, WritesZeroOrOneAndKeepsOtherKeys) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeShowVariants(dir.path(), true));
    EXPECT_EQ(readBytes(dir.filePath(u"Orbelline.ini"_s)), QByteArray("[View]\r\nShowVariants=1\r\n"));
    // The sections and keys around the flag must survive the rewrite byte for byte; only the value
    // changes.
    writeBytes(dir.filePath(u"Orbelline.ini"_s), "[Hosts]\r\nX=y\r\n[View]\r\nShowVariants=1\r\nZ=2\r\n");
    ASSERT_TRUE(writeShowVariants(dir.path(), false));
    EXPECT_EQ(readBytes(dir.filePath(u"Orbelline.ini"_s)),
              QByteArray("[Hosts]\r\nX=y\r\n[View]\r\nShowVariants=0\r\nZ=2\r\n"));
    // The write fails when the folder does not exist.
    EXPECT_FALSE(writeShowVariants(dir.filePath(u"нет"_s), true));
}

// A file too large for settings is not read, as if missing, and the exit
// writes it anew with the one key.
TEST(Settings, AnOversizedFileCountsAsMissingAndIsWrittenAnew) {
    QTemporaryDir dir;
    // 2 << 20 adds 2097152 bytes of padding after a valid 0 entry. That 0 is ignored, because the
    // whole file counts as absent.
    writeBytes(dir.filePath(u"Orbelline.ini"_s), "[View]\r\nShowVariants=0\r\n" + QByteArray(2 << 20, ';'));
    EXPECT_TRUE(readShowVariants(dir.path(), true));
    EXPECT_FALSE(readShowVariants(dir.path(), false));
    ASSERT_TRUE(writeShowVariants(dir.path(), true));
    EXPECT_EQ(readBytes(dir.filePath(u"Orbelline.ini"_s)), QByteArray("[View]\r\nShowVariants=1\r\n"));
}

}  // namespace
