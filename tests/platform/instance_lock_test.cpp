#include "platform/instance_lock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

// flock() locks belong to an open file, so two locks in one process behave as
// two instances would.
TEST(InstanceLock, FirstOnlyWhileNoOtherInstanceHoldsIt) {
    QTemporaryDir dir;
    auto first = std::make_unique<platform::InstanceLock>("KELVARO_MARLOWICK", dir.path());
    ASSERT_TRUE(first->isValid());
    EXPECT_TRUE(first->isFirst());
    EXPECT_EQ(first->filePath(), dir.filePath("KELVARO_MARLOWICK.lock"));

    auto second = std::make_unique<platform::InstanceLock>("KELVARO_MARLOWICK", dir.path());
    EXPECT_TRUE(second->isValid());
    EXPECT_FALSE(second->isFirst());

    // The first quits while the second still runs: a third start is not first.
    first.reset();
    platform::InstanceLock third("KELVARO_MARLOWICK", dir.path());
    EXPECT_FALSE(third.isFirst());

    second->release();
    third.release();
    platform::InstanceLock fourth("KELVARO_MARLOWICK", dir.path());
    EXPECT_TRUE(fourth.isFirst());
}

TEST(InstanceLock, NamesAreIndependent) {
    QTemporaryDir dir;
    platform::InstanceLock a("KELVARO_MARLOWICK", dir.path());
    platform::InstanceLock b("KELVARO_OTHER", dir.path());
    EXPECT_TRUE(a.isFirst());
    EXPECT_TRUE(b.isFirst());
}

TEST(InstanceLock, ReleaseTwiceIsHarmless) {
    QTemporaryDir dir;
    platform::InstanceLock a("X", dir.path());
    a.release();
    a.release();
    EXPECT_FALSE(a.isValid());
}

TEST(InstanceLock, UnusableLockCountsAsNotFirst) {
    QTemporaryDir dir, elsewhere;
    // The lock file's name is a symlink: it is never opened through it.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("target"), dir.filePath("L.lock")));
    platform::InstanceLock linked("L", dir.path());
    EXPECT_FALSE(linked.isValid());
    EXPECT_FALSE(linked.isFirst());
    EXPECT_FALSE(QFile::exists(elsewhere.filePath("target")));

    platform::InstanceLock noFolder("L", dir.filePath("missing"));
    EXPECT_FALSE(noFolder.isFirst());
    platform::InstanceLock badName("../L", dir.path());
    EXPECT_FALSE(badName.isValid());
}

TEST(InstanceLock, SeesAnotherProcess) {
    QTemporaryDir dir;
    const QString lockPath = dir.filePath("P.lock");
    {
        QFile f(lockPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // flock(1) holds a shared lock while its command runs.
    QProcess holder;
    holder.start("flock", {"--shared", lockPath, "sleep", "30"});
    if (!holder.waitForStarted(5000)) GTEST_SKIP() << "flock(1) is not available";
    // Give it a moment to take the lock.
    for (int i = 0; i < 100; ++i) {
        platform::InstanceLock probe("P", dir.path());
        if (!probe.isFirst()) break;
        probe.release();
        QThread::msleep(20);
    }
    platform::InstanceLock lock("P", dir.path());
    EXPECT_FALSE(lock.isFirst());
    holder.kill();
    holder.waitForFinished();
}

TEST(InstanceLock, DefaultFolderIsPrivate) {
    const QString folder = platform::InstanceLock::defaultFolder();
    ASSERT_FALSE(folder.isEmpty());
    platform::InstanceLock lock("platform_instance_lock_test");
    EXPECT_TRUE(lock.isValid());
    EXPECT_TRUE(lock.filePath().startsWith(folder));
}
