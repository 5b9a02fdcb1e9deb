/*
 * Tests ZipReader on an archive written by the zip fixture. names lists members in archive order,
 * and read returns the bytes or no value for a missing name. The second argument of read caps the
 * size, so the 100000-byte member fails under 10. Opening plain text or a missing file fails, and
 * reading creates no evil.txt beside the archive.
 */
#include "platform/zip_reader.h"

#include <gtest/gtest.h>

#include "tests/support/zip_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

namespace {

using test_support::writeZip;

}  // namespace

TEST(ZipReader, ReadsMembersIntoMemory) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    const QByteArray big(100000, 'x');
    writeZip(path, {{"words.txt", "abc"}, {"../evil.txt", "e"}, {"big.bin", big}});
    platform::ZipReader zip;
    ASSERT_TRUE(zip.open(path));
    EXPECT_EQ(zip.count(), 3);
    EXPECT_EQ(zip.names(), QStringList({"words.txt", "../evil.txt", "big.bin"}));
    EXPECT_EQ(zip.read("words.txt").value(), QByteArray("abc"));
    EXPECT_EQ(zip.read("big.bin").value(), big);
    EXPECT_FALSE(zip.read("missing").has_value());
    EXPECT_FALSE(zip.read("big.bin", 10).has_value());
    EXPECT_FALSE(QFile::exists(dir.filePath("evil.txt")));
}

TEST(ZipReader, RefusesWhatIsNoZip) {
    QTemporaryDir dir;
    QFile f(dir.filePath("not.zip"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    f.close();
    platform::ZipReader zip;
    EXPECT_FALSE(zip.open(f.fileName()));
    EXPECT_FALSE(zip.open(dir.filePath("missing.zip")));
    EXPECT_FALSE(zip.read("x").has_value());
}
