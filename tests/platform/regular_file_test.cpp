/*
 * Tests the guarded readers: openRegularFile, readWholeFile, readRegularFile, readListFile and
 * RegularFileDescriptor. Each accepts a regular file or a symlink to one and refuses, without
 * blocking, a FIFO, a device, a dangling link, a folder or a missing path; the output buffer is
 * emptied on refusal. readRegularFile checks a size cap before reading and can be stopped between
 * pieces by a callback. readListFile adds a line cap counted on the raw bytes. The fixture makes
 * the FIFOs and links in a fresh temporary folder for each test.
 */
#include "platform/atomic_file.h"
#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/file_fixture.h"

namespace {

using platform::ReadFailure;

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QString fifo(const char *name) const {
        const QString p = path(name);
        // EXPECT rather than ASSERT, since ASSERT only works in void functions; a failure is still
        // recorded and the path returned.
        EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
        return p;
    }
    QString link(const char *name, const QString &target) const {
        const QString p = path(name);
        EXPECT_TRUE(QFile::link(target, p));
        return p;
    }
    QTemporaryDir dir_;
};

// Nothing that is not a regular file is read, and nothing blocks: a FIFO
// without a writer would hold a plain open() for ever, /dev/zero never ends.
TEST_F(RegularFileTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
    const QString pipe = fifo("pipe.filelist");
    // Each case reaches something that is not a regular file: a FIFO directly and through a link,
    // a link to /dev/zero, a dangling link, the folder itself, and a missing file.
    const QString cases[] = {
        pipe,
        link("to-pipe.find", pipe),
        link("to-zero.result", QStringLiteral("/dev/zero")),
        link("dangling.txt", path("nowhere")),
        dir_.path(),
        path("missing.txt"),
    };
    for (const QString &p : cases) {
        SCOPED_TRACE(p.toStdString());
        QFile file;
        QString why;
        EXPECT_FALSE(platform::openRegularFile(p, file, &why));
        EXPECT_FALSE(why.isEmpty());
        // The buffer is seeded with "old" so the test can see it emptied on failure rather than
        // left as it was.
        QByteArray bytes = "old";
        EXPECT_FALSE(platform::readWholeFile(p, &bytes));
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_EQ(platform::readRegularFile(p, &bytes, 1 << 20), ReadFailure::CannotOpen);
    }
}

TEST_F(RegularFileTest, ReadsARegularFileAndALinkToOne) {
    const QString file = path("list.txt");
    test_support::writeBytes(file, "a\r\nb\r\n");
    for (const QString &p : {file, link("link.txt", file)}) {
        QByteArray bytes;
        ASSERT_TRUE(platform::readWholeFile(p, &bytes));
        EXPECT_EQ(bytes, "a\r\nb\r\n");
        // A limit equal to the file's 6 bytes is accepted, so the limit is inclusive.
        ASSERT_EQ(platform::readRegularFile(p, &bytes, 6), ReadFailure::None);
        EXPECT_EQ(bytes, "a\r\nb\r\n");
    }
}

// The descriptor for reading by offset refuses what openRegularFile refuses,
// without blocking, and gives a regular file's size with the descriptor.
TEST_F(RegularFileTest, DescriptorOfARegularFileOnly) {
    const QString pipe = fifo("pipe.txt");
    const QString file = path("text.txt");
    test_support::writeBytes(file, "0123456789");
    struct Case {
        QString path;
        qint64 size;  // -1: refused
    };
    const Case cases[] = {
        {file, 10},
        {link("link.txt", file), 10},
        {pipe, -1},
        {link("to-pipe.txt", pipe), -1},
        {link("to-zero.txt", QStringLiteral("/dev/zero")), -1},
        {link("dangling.txt", path("nowhere")), -1},
        {dir_.path(), -1},
        {path("missing.txt"), -1},
        {QString(), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const platform::RegularFileDescriptor descriptor(c.path);
        EXPECT_EQ(descriptor.isOpen(), c.size >= 0);
        EXPECT_EQ(descriptor.handle() >= 0, c.size >= 0);
        // A refused path reports size 0, hence the max with the -1 marker.
        EXPECT_EQ(descriptor.size(), std::max<qint64>(c.size, 0));
        if (c.size < 0) continue;
        char head[4] = {};
        // pread of 4 bytes at offset 6 of "0123456789" gives "6789", showing the handle reads the
        // file's content by offset.
        EXPECT_EQ(::pread(descriptor.handle(), head, 4, 6), 4);
        EXPECT_EQ(QByteArray(head, 4), "6789");
    }
}

TEST_F(RegularFileTest, RefusesAFileLargerThanAllowedBeforeReading) {
    const QString file = path("big.txt");
    test_support::writeBytes(file, "0123456789");
    QByteArray bytes;
    // The 10-byte file is refused as TooLarge against a limit of 9, with the buffer left empty; a
    // limit of 10 reads it.
    EXPECT_EQ(platform::readRegularFile(file, &bytes, 9), ReadFailure::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(platform::readRegularFile(file, &bytes, 10), ReadFailure::None);
}

TEST_F(RegularFileTest, AStopEndsAReadBetweenPieces) {
    // A sparse file of 64 MB costs nothing on disk.
    const QString file = path("sparse.txt");
    QFile sparse(file);
    // resize extends the file without writing data, so the 64 MB file is sparse.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(64) << 20));
    sparse.close();
    int asked = 0;
    QByteArray bytes;
    // The stop callback returns true on its third call. Aborted with asked == 3 shows it is polled
    // between pieces, and the empty buffer shows partial data is dropped.
    EXPECT_EQ(platform::readRegularFile(file, &bytes, qint64(1) << 30, [&] { return ++asked > 2; }),
              ReadFailure::Aborted);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(bytes.isEmpty());
}

// A list file is counted in lines as its decoded text splits, on the bytes
// and before anything is decoded: a file of more lines than allowed is
// refused, one of exactly as many is read.
TEST_F(RegularFileTest, RefusesAListFileOfMoreLinesThanAllowed) {
    struct Case {
        const char *what;
        QByteArray bytes;
        qsizetype lines;
    };
    // Lines follow the decoded split: a mark alone counts as no line, a lone CR ends a line as CR
    // LF does, and an unbroken last line still counts. For example, "a\rb\r\r" gives "a", "b" and
    // "", which is three lines.
    const Case cases[] = {
        {"nothing", "", 0},
        {"a byte-order mark alone", "\xEF\xBB\xBF", 0},
        {"a mark and one line", "\xEF\xBB\xBF" "a", 1},
        {"CR LF breaks", "a\r\nb\r\n", 2},
        {"CR-only breaks", "a\rb\r\r", 3},
        {"LF breaks and an unbroken last line", "a\n\nb", 3},
        {"empty lines only", QByteArray(1000, '\r'), 1000},
        {"NULs without a break", QByteArray(100, '\0'), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path("list.txt");
        test_support::writeBytes(file, c.bytes);
        QByteArray bytes = "old";
        // A cap equal to the line count is accepted; one less gives TooManyLines, an empty buffer
        // and the message text.
        ASSERT_EQ(platform::readListFile(file, &bytes, 1 << 20, c.lines), ReadFailure::None);
        EXPECT_EQ(bytes, c.bytes);
        if (c.lines == 0) continue;
        QString why;
        EXPECT_EQ(platform::readListFile(file, &bytes, 1 << 20, c.lines - 1, &why), ReadFailure::TooManyLines);
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_EQ(why, QStringLiteral("В файле слишком много строк"));
    }
}

TEST_F(RegularFileTest, RefusesAListFileLargerThanAllowedBeforeReading) {
    // Three gigabytes of NULs, sparse: read, they would take as much memory.
    const QString file = path("sparse.result");
    // The 3 GB sparse file is far over the 64 MB cap, so it is refused by size before any bytes
    // are read.
    test_support::makeSparseFile(file, qint64(3) << 30);
    QByteArray bytes = "old";
    QString why;
    EXPECT_EQ(platform::readListFile(file, &bytes, qint64(64) << 20, 10000, &why), ReadFailure::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(why, QStringLiteral("Файл слишком велик"));
    const QString pipe = fifo("pipe.result");
    // A FIFO is refused as CannotOpen, just as readRegularFile refuses it.
    EXPECT_EQ(platform::readListFile(pipe, &bytes, 1 << 20, 10), ReadFailure::CannotOpen);
}

}  // namespace
