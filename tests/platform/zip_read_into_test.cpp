/*
 * Tests reading one archive member into a buffer the caller owns. memberSize returns -1 before
 * open and for an unknown name, and readInto fails when the given size is one byte short of the
 * member or when the name is unknown.
 */
#include "platform/zip_reader.h"

#include <gtest/gtest.h>

#include "tests/support/zip_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <vector>

namespace {

using test_support::writeZip;

}  // namespace

TEST(ZipReader, ReadsMemberIntoCallersBuffer) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    const QByteArray data(70000, 'q');
    writeZip(path, "words.txt", data);
    platform::ZipReader zip;
    EXPECT_EQ(zip.memberSize("words.txt"), -1);  // not open yet
    ASSERT_TRUE(zip.open(path));
    ASSERT_EQ(zip.memberSize("words.txt"), data.size());
    EXPECT_EQ(zip.memberSize("other.txt"), -1);

    std::vector<char> buffer(data.size());
    ASSERT_TRUE(zip.readInto("words.txt", buffer.data(), data.size()));
    EXPECT_EQ(QByteArray(buffer.data(), buffer.size()), data);
    EXPECT_FALSE(zip.readInto("words.txt", buffer.data(), data.size() - 1));
    EXPECT_FALSE(zip.readInto("other.txt", buffer.data(), 0));
}
