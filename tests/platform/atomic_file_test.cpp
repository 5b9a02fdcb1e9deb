#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AtomicFile, ReplacesContentsAndReadsThemBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.filelist");
    ASSERT_TRUE(platform::writeFileAtomically(path, "old contents"));
    ASSERT_TRUE(platform::writeFileAtomically(path, QByteArray("\xEF\xBB\xBF" "a\r\n")));
    QByteArray data;
    ASSERT_TRUE(platform::readWholeFile(path, &data));
    EXPECT_EQ(data, QByteArray("\xEF\xBB\xBF" "a\r\n"));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"list.filelist"}));
}

TEST(AtomicFile, FailuresAreReportedAndLeaveTheOldFile) {
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(platform::writeFileAtomically(dir.filePath("missing/x.txt"), "x", &why));
    EXPECT_FALSE(why.isEmpty());

    // A target that is a folder cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    EXPECT_FALSE(platform::writeFileAtomically(dir.filePath("folder"), "x"));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());

    QByteArray data = "stale";
    why.clear();
    EXPECT_FALSE(platform::readWholeFile(dir.filePath("nope.txt"), &data, &why));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_FALSE(why.isEmpty());
}
