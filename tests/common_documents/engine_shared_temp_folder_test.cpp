/*
 * Checks the shared temporary folder together with an instance lock. The first holder of the lock
 * empties the files left in the folder but keeps its subfolders; an instance that finds the lock
 * taken leaves everything as it is. The fixture points TEMP and XDG_RUNTIME_DIR at private
 * temporary folders and seeds the folder with sub/x.txt before each test.
 */
#include "common/documents/shared_temp_folder.h"
#include "platform/instance_lock.h"

#include "tests/support/file_fixture.h"
#include "tests/support/qt_core_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace common;

namespace {

// The folder under a TEMP of the test's own, the lock in a runtime folder of
// the test's own, so no other program of the suite can interfere.
class SharedTempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::testCoreApp();
        ASSERT_TRUE(base.isValid() && runtime.isValid());
        qputenv("TEMP", QFile::encodeName(base.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // The private runtime folder is made readable, writable and searchable by its owner only.
        QFile::setPermissions(runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The folder name is a fixed constant, so its full path under the test's TEMP is known in
        // advance.
        folder = base.filePath(QString::fromLatin1(kTempFolderName));
        ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
        test_support::writeBytes(folder + "/sub/x.txt", "x");
    }
    void TearDown() override {
        qunsetenv("TEMP");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    QTemporaryDir base, runtime;
    QString folder;
};

}  // namespace

TEST_F(SharedTempFolderTest, AnotherHolderOfTheLockKeepsTheFiles) {
    // This lock is taken first, so the SharedTempFolder made next is not the first instance and
    // must not delete anything.
    platform::InstanceLock other(QString::fromLatin1(kInstanceLockName));
    ASSERT_TRUE(other.isValid());
    SharedTempFolder temp;
    EXPECT_EQ(temp.path(), folder);
    EXPECT_FALSE(temp.emptiedAtStart());
    EXPECT_TRUE(QFile::exists(folder + "/sub/x.txt"));
}

TEST_F(SharedTempFolderTest, TheFirstInstanceEmptiesTheFilesAndKeepsTheFolders) {
    SharedTempFolder temp;
    EXPECT_EQ(temp.path(), folder);
    EXPECT_TRUE(temp.emptiedAtStart());
    EXPECT_FALSE(QFile::exists(folder + "/sub/x.txt"));
    EXPECT_TRUE(QFileInfo(folder + "/sub").isDir());
}

TEST_F(SharedTempFolderTest, TheLockIsHeldUntilReleasedOrTaken) {
    SharedTempFolder first;
    {
        platform::InstanceLock second(QString::fromLatin1(kInstanceLockName));
        // While the first folder object holds the lock, a new lock is not first.
        EXPECT_FALSE(second.isFirst());
    }
    first.releaseLock();
    {
        platform::InstanceLock third(QString::fromLatin1(kInstanceLockName));
        // After releaseLock the lock is free again, so the next one taken is first.
        EXPECT_TRUE(third.isFirst());
    }

    SharedTempFolder again;
    // takeLock hands ownership out only once: a second call returns null, and releaseLock then has
    // nothing to release.
    std::unique_ptr<platform::InstanceLock> lock = again.takeLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(again.takeLock(), nullptr);
    again.releaseLock();  // nothing left to release
    platform::InstanceLock fourth(QString::fromLatin1(kInstanceLockName));
    // The lock handed out by takeLock is still alive, so a fourth lock is still not first.
    EXPECT_FALSE(fourth.isFirst());
}
