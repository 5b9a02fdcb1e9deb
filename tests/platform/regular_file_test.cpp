#include "platform/atomic_file.h"
#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
        ASSERT_EQ(platform::readRegularFile(p, &bytes, 6), ReadFailure::None);
        EXPECT_EQ(bytes, "a\r\nb\r\n");
    }
}

TEST_F(RegularFileTest, RefusesAFileLargerThanAllowedBeforeReading) {
    const QString file = path("big.txt");
    test_support::writeBytes(file, "0123456789");
    QByteArray bytes;
    EXPECT_EQ(platform::readRegularFile(file, &bytes, 9), ReadFailure::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(platform::readRegularFile(file, &bytes, 10), ReadFailure::None);
}

TEST_F(RegularFileTest, AStopEndsAReadBetweenPieces) {
    // A sparse file of 64 MB costs nothing on disk.
    const QString file = path("sparse.txt");
    QFile sparse(file);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(64) << 20));
    sparse.close();
    int asked = 0;
    QByteArray bytes;
    EXPECT_EQ(platform::readRegularFile(file, &bytes, qint64(1) << 30, [&] { return ++asked > 2; }),
              ReadFailure::Aborted);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(bytes.isEmpty());
}

}  // namespace
