/*
 * Checks the INI-style settings file read into and written from MarlowickSettings. readSettings
 * fills a settings object from a file, and writeSettings creates the file or updates it while
 * keeping lines it does not own. blockSizeFromText turns text into a block size, and
 * clampBlockSize bounds it. Each case gets its own temporary folder, so no file carries over from
 * one case to the next.
 */
#include "passage_search/engine/program_state.h"
#include "passage_search/engine/settings_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marlowick;

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // An ASSERT in a void helper returns only from the helper; the test goes on and reads whatever
    // is there.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(Settings, MissingFileLeavesTheDefaults) {
    QTemporaryDir dir;
    MarlowickSettings s;
    s.blockSize = 7;
    // A missing file gives false and the caller's values stay: 7 is not reset to 1000.
    EXPECT_FALSE(readSettings(dir.filePath(settingsFileName()), s));
    EXPECT_EQ(s.blockSize, 7);
}

TEST(Settings, FreshFileIsWrittenExactly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(settingsFileName());
    ASSERT_TRUE(writeSettings(path, MarlowickSettings{}));
    // The defaults are block size 1000, AddRequire off and line-break removal on, written with
    // CRLF and a blank line between sections.
    EXPECT_EQ(readAll(path),
              QByteArray("[Search]\r\nBlockSize=1000\r\nAddRequire=0\r\n\r\n[Options]\r\n"
                         "DeleteUnnecessaryLineBreaks=1\r\n"));
}

TEST(Settings, ValuesAndDefaultsOnReading) {
    struct Case { const char *file; int block; bool add; bool repair; };
    // Section and key names match in any case, and values are trimmed. Any non-zero AddRequire
    // such as -3 is true, while text that is not a number gives the default. A read value is not
    // clamped (50 stays 50), and an empty file still counts as read.
    const Case cases[] = {
        {"[Search]\r\nBlockSize=50\r\nAddRequire=1\r\n[Options]\r\nDeleteUnnecessaryLineBreaks=0\r\n", 50, true, false},
        {"[search]\nblocksize = 2000 \naddrequire=-3\n", 2000, true, true},
        {"[Search]\r\nBlockSize=abc\r\nAddRequire=yes\r\n[Options]\r\nDeleteUnnecessaryLineBreaks=x\r\n", 1000, false, true},
        {"", 1000, false, true},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(settingsFileName());
        writeAll(path, c.file);
        MarlowickSettings s;
        EXPECT_TRUE(readSettings(path, s));
        EXPECT_EQ(s.blockSize, c.block) << c.file;
        EXPECT_EQ(s.addRequire, c.add) << c.file;
        EXPECT_EQ(s.deleteUnnecessaryLineBreaks, c.repair) << c.file;
    }
}

TEST(Settings, WritingKeepsOtherLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(settingsFileName());
    writeAll(path, "; note\r\n[Search]\r\nBlockSize=300\r\nOther=x\r\n[Extra]\r\nK=v\r\n");
    // The braced values are blockSize, addRequire and deleteUnnecessaryLineBreaks, in that order.
    ASSERT_TRUE(writeSettings(path, MarlowickSettings{500, true, false}));
    const QByteArray text = readAll(path);
    // BlockSize changes in place, the comment and unknown key stay, and the missing AddRequire is
    // added at the end of its section.
    EXPECT_TRUE(text.contains("; note\r\n[Search]\r\nBlockSize=500\r\nOther=x\r\nAddRequire=1\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("[Extra]\r\nK=v\r\n"));
    EXPECT_TRUE(text.contains("DeleteUnnecessaryLineBreaks=0\r\n"));
}

TEST(Settings, WriteFailureIsReported) {
    QTemporaryDir dir;
    // A folder that does not exist makes the write return false.
    EXPECT_FALSE(writeSettings(dir.filePath("missing/Marlowick.ini"), MarlowickSettings{}));
}

TEST(BlockSizeText, ParsesDecimalOrGives1000) {
    struct Case { const char *text; int value; };
    // An optional sign and surrounding spaces are accepted, negatives kept as they are. Other
    // text, exponents, hex and values too big for int give 1000.
    const Case cases[] = {{"1000", 1000}, {" 50 ", 50}, {"+7", 7}, {"-3", -3}, {"abc", 1000},
                          {"", 1000}, {"1e3", 1000}, {"99999999999", 1000}, {"0x10", 1000}};
    for (const Case &c : cases) EXPECT_EQ(blockSizeFromText(c.text), c.value) << c.text;
    // clampBlockSize bounds the value to 100 through 100000 and leaves values inside that range as
    // they are.
    EXPECT_EQ(clampBlockSize(50), 100);
    EXPECT_EQ(clampBlockSize(200000), 100000);
    EXPECT_EQ(clampBlockSize(2000), 2000);
}
