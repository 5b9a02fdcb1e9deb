/*
 * Tests openPrivateTempDir, which finds or creates a per-program folder under a temp base, and
 * emptyFilesRecursively, which clears files under a folder. Under a base that only the user can
 * use, the folder takes the plain name. Under a 01777 base, it takes the name plus the effective
 * user ID. Either way it ends at mode 0700 with isShared set. When a symlink or a file holds the
 * name, another folder starting with the name and a dash is used, and isShared is false.
 */
#include "platform/private_temp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void touch(const QString &path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// lstat reports a link's own mode rather than its target's, and only the permission bits are kept;
// on failure st stays zeroed, so the result is 0.
mode_t modeOf(const QString &path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

}  // namespace

TEST(PrivateTemp, CreatesAPrivateFolderUnderAPrivateBase) {
    QTemporaryDir base;
    ::chmod(QFile::encodeName(base.path()).constData(), 0700);
    const platform::PrivateTempDir t = platform::openPrivateTempDir("Marlowick", base.path());
    // Under a base already private to the user, the plain name is used with no user ID suffix.
    EXPECT_TRUE(t.isShared);
    EXPECT_EQ(t.path, base.path() + "/Marlowick");
    EXPECT_EQ(modeOf(t.path), mode_t(0700));
    EXPECT_TRUE(platform::isPrivateDirectory(t.path));
    // A second call finds the same folder.
    EXPECT_EQ(platform::openPrivateTempDir("Marlowick", base.path()).path, t.path);
}

TEST(PrivateTemp, SharedBaseGetsTheUserIdInTheName) {
    QTemporaryDir base;
    ::chmod(QFile::encodeName(base.path()).constData(), 01777);
    const platform::PrivateTempDir t = platform::openPrivateTempDir("Marlowick", base.path());
    EXPECT_TRUE(t.isShared);
    // The expected name ends with a dash and geteuid(); for example, user 1000 gets
    // "Marlowick-1000".
    EXPECT_EQ(t.path, base.path() + "/Marlowick-" + QString::number(geteuid()));
    EXPECT_EQ(modeOf(t.path), mode_t(0700));
}

TEST(PrivateTemp, ExistingFolderIsNarrowedTo0700) {
    QTemporaryDir base;
    ::chmod(QFile::encodeName(base.path()).constData(), 0700);
    ASSERT_TRUE(QDir(base.path()).mkdir("Marlowick"));
    ::chmod(QFile::encodeName(base.path() + "/Marlowick").constData(), 0777);
    const platform::PrivateTempDir t = platform::openPrivateTempDir("Marlowick", base.path());
    EXPECT_TRUE(t.isShared);
    EXPECT_EQ(modeOf(t.path), mode_t(0700));
}

TEST(PrivateTemp, SymlinkInItsPlaceIsNeverUsed) {
    QTemporaryDir base, victim;
    ::chmod(QFile::encodeName(base.path()).constData(), 0700);
    touch(victim.filePath("precious.txt"));
    // The symlink points at a folder holding a file, and the checks below show the link is neither
    // used nor emptied through.
    ASSERT_TRUE(QFile::link(victim.path(), base.filePath("Marlowick")));
    const platform::PrivateTempDir t = platform::openPrivateTempDir("Marlowick", base.path());
    EXPECT_FALSE(t.isShared);
    EXPECT_NE(t.path, base.filePath("Marlowick"));
    EXPECT_TRUE(t.path.startsWith(base.filePath("Marlowick-")));
    EXPECT_TRUE(platform::isPrivateDirectory(t.path));
    EXPECT_FALSE(platform::isPrivateDirectory(base.filePath("Marlowick")));
    EXPECT_TRUE(QFile::exists(victim.filePath("precious.txt")));
}

TEST(PrivateTemp, FileInItsPlaceIsNeverUsed) {
    QTemporaryDir base;
    ::chmod(QFile::encodeName(base.path()).constData(), 0700);
    touch(base.filePath("Marlowick"));
    const platform::PrivateTempDir t = platform::openPrivateTempDir("Marlowick", base.path());
    EXPECT_FALSE(t.isShared);
    EXPECT_TRUE(QFileInfo(t.path).isDir());
}

TEST(PrivateTemp, UnsafeNamesAreRefused) {
    QTemporaryDir base;
    // Empty names, "..", and names with a slash all give an empty path.
    for (const char *name : {"", "..", "a/b"})
        EXPECT_TRUE(platform::openPrivateTempDir(name, base.path()).path.isEmpty()) << name;
}

TEST(PrivateTemp, TempBaseFollowsTheEnvironment) {
    const QByteArray old = qgetenv("TEMP");
    qputenv("TEMP", "/some/where/");
    EXPECT_EQ(platform::tempBase(), QString("/some/where"));
    qunsetenv("TEMP");
    EXPECT_EQ(platform::tempBase(), QDir::tempPath());
    // TEMP is restored only if it was set before; qgetenv returns a null array for an unset
    // variable.
    if (!old.isNull()) qputenv("TEMP", old);
}

TEST(EmptyFilesRecursively, DeletesFilesKeepsFoldersNeverFollowsLinks) {
    QTemporaryDir root, outside;
    QDir d(root.path());
    ASSERT_TRUE(d.mkpath("a/b/c"));
    ASSERT_TRUE(d.mkpath("empty"));
    touch(root.filePath("temp.txt"));
    touch(root.filePath("a/one.txt"));
    touch(root.filePath("a/b/two"));
    touch(root.filePath("a/b/c/.hidden"));
    touch(outside.filePath("keep.txt"));
    ASSERT_TRUE(QDir(outside.path()).mkdir("sub"));
    touch(outside.filePath("sub/keep2.txt"));
    // Links to a foreign folder and a foreign file, and a dangling one.
    ASSERT_TRUE(QFile::link(outside.path(), root.filePath("a/link-to-folder")));
    ASSERT_TRUE(QFile::link(outside.filePath("keep.txt"), root.filePath("link-to-file")));
    ASSERT_TRUE(QFile::link(root.filePath("gone"), root.filePath("dangling")));

    // Seven entries go: four regular files and three links (to a folder, to a file, and dangling),
    // each removed as a link without touching its target.
    EXPECT_EQ(platform::emptyFilesRecursively(root.path()), 7);

    for (const char *folder : {"a", "a/b", "a/b/c", "empty"})
        EXPECT_TRUE(QFileInfo(root.filePath(folder)).isDir()) << folder;
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"a", "empty"}));
    EXPECT_TRUE(QFile::exists(outside.filePath("keep.txt")));
    EXPECT_TRUE(QFile::exists(outside.filePath("sub/keep2.txt")));
}

TEST(EmptyFilesRecursively, TopFolderThatIsALinkIsNotEntered) {
    QTemporaryDir base, victim;
    touch(victim.filePath("precious.txt"));
    ASSERT_TRUE(QFile::link(victim.path(), base.filePath("Marlowick")));
    // A top folder that is itself a symlink gives 0 and leaves its target intact; a missing path
    // and an empty string also give 0.
    EXPECT_EQ(platform::emptyFilesRecursively(base.filePath("Marlowick")), 0);
    EXPECT_TRUE(QFile::exists(victim.filePath("precious.txt")));
    EXPECT_EQ(platform::emptyFilesRecursively(base.filePath("missing")), 0);
    EXPECT_EQ(platform::emptyFilesRecursively(QString()), 0);
}
