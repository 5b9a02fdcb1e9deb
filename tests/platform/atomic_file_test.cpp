#include "platform/atomic_file.h"
#include "platform/error_texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

QStringList namesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writePlain(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs a save of data to path in a child process that is killed at the
// given step, as a user's kill or a crash would end it.
void saveKilledAt(platform::SaveStep killedAt, const QString &path, const QByteArray &data) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::setSaveStepHookForTesting([killedAt](platform::SaveStep step, const QString &) {
            if (step == killedAt) ::raise(SIGKILL);
            return true;
        });
        platform::writeFileAtomically(path, data);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace

TEST(AtomicFile, TheNextSaveRemovesTheTemporariesOfKilledSaves) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.filelist");
    ASSERT_TRUE(platform::writeFileAtomically(path, "old"));
    const QByteArray big(1 << 20, 'x');
    // A save killed just before its rename leaves its temporary, and the
    // next save removes it: they never pile up. Killed while writing, a save
    // leaves nothing where the file system has nameless files, else the same.
    const platform::SaveStep steps[] = {platform::SaveStep::Replace, platform::SaveStep::Write,
                                        platform::SaveStep::Replace};
    for (platform::SaveStep step : steps) {
        saveKilledAt(step, path, big);
        EXPECT_EQ(contents(path), QByteArray("old"));
        const QStringList left = namesIn(dir.path());
        if (step == platform::SaveStep::Replace) {
            ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
        } else {
            ASSERT_LE(left.size(), 2) << left.join(u' ').toStdString();
        }
        if (left.size() == 2) {
            EXPECT_TRUE(left[0].startsWith(".list.filelist.partial-")) << left[0].toStdString();
        }
    }

    ASSERT_TRUE(platform::writeFileAtomically(path, "new"));
    EXPECT_EQ(namesIn(dir.path()), QStringList{"list.filelist"});
    EXPECT_EQ(contents(path), QByteArray("new"));
}

TEST(AtomicFile, OnlyThisTargetsOwnDeadTemporariesAreRemoved) {
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString path = dir.filePath("x.txt");
    const QString victim = outside.filePath("victim.txt");
    writePlain(victim, "keep me");
    // Names that are not this target's temporaries, or not plain files.
    const QStringList kept = {
        "x.txt.backup",                  // the user's own file
        "x.txt.AbCdEf",                  // another program's temporary
        ".x.txt.partial-ABCDEFGH",       // not our letters
        ".x.txt.partial-abc",            // not our length
        ".x.txt.partial-abcdefghi",
        ".y.txt.partial-abcdefgh",       // another target's
        "x.txt.partial-abcdefgh",
    };
    for (const QString &name : kept) writePlain(dir.filePath(name), "someone's");
    ASSERT_TRUE(QFile::link(victim, dir.filePath(".x.txt.partial-link0000")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(".x.txt.partial-folder00"));
    writePlain(dir.filePath(".x.txt.partial-folder00/inside"), "inside");
    writePlain(dir.filePath(".x.txt.partial-dead0000"), "left by a killed save");

    // A save still running holds its temporary: another save to the same
    // target meanwhile leaves it alone, and removes only the dead one.
    bool nested = false;
    QStringList names;
    platform::setSaveStepHookForTesting([&](platform::SaveStep step, const QString &) {
        if (step != platform::SaveStep::Replace || nested) return true;
        nested = true;
        EXPECT_TRUE(platform::writeFileAtomically(path, "saved meanwhile"));
        names = namesIn(dir.path());
        return true;
    });
    ASSERT_TRUE(platform::writeFileAtomically(path, "living"));
    platform::setSaveStepHookForTesting({});
    ASSERT_TRUE(nested);
    for (const QString &name : kept) EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_TRUE(names.contains(".x.txt.partial-link0000"));
    EXPECT_TRUE(names.contains(".x.txt.partial-folder00"));
    EXPECT_EQ(contents(dir.filePath(".x.txt.partial-folder00/inside")), QByteArray("inside"));
    EXPECT_EQ(contents(victim), QByteArray("keep me"));
    EXPECT_FALSE(names.contains(".x.txt.partial-dead0000"));
    // The link, the folder, the target and the living save's temporary.
    EXPECT_EQ(names.size(), kept.size() + 4) << names.join(u' ').toStdString();

    EXPECT_EQ(contents(path), QByteArray("living"));
    EXPECT_EQ(namesIn(dir.path()).size(), kept.size() + 3);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_TRUE(platform::writeFileAtomically(path, "old"));
    for (platform::SaveStep failing : {platform::SaveStep::Write, platform::SaveStep::Replace}) {
        platform::setSaveStepHookForTesting([failing](platform::SaveStep step, const QString &) { return step != failing; });
        QString why;
        EXPECT_FALSE(platform::writeFileAtomically(path, "new", &why));
        platform::setSaveStepHookForTesting({});
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(contents(path), QByteArray("old"));
        EXPECT_EQ(namesIn(dir.path()), QStringList{"a.txt"});
    }
}

TEST(AtomicFile, KeepsTheModeOfTheFileItReplacesAndWritesThroughASymlink) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    writePlain(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(platform::writeFileAtomically(path, "new"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(platform::writeFileAtomically(link, "through"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(path), QByteArray("through"));
}

namespace {

enum class Kind { Missing, Regular, Folder, Fifo, Device, Symlink, Other };

Kind kindOf(const QString &path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return Kind::Missing;
    if (S_ISREG(st.st_mode)) return Kind::Regular;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    if (S_ISFIFO(st.st_mode)) return Kind::Fifo;
    if (S_ISCHR(st.st_mode)) return Kind::Device;
    if (S_ISLNK(st.st_mode)) return Kind::Symlink;
    return Kind::Other;
}

void makeFifo(const QString &path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

// A character device node in the test's own folder, with numbers no driver
// uses; only root may make one.
bool makeDeviceNode(const QString &path) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(240, 7)) == 0;
}

}  // namespace

// What a chain of links finally names decides: a regular file (or nothing)
// is written, anything else refuses the save and stays exactly as it was.
TEST(AtomicFile, ASaveNeverReplacesWhatIsNotARegularFile) {
    QTemporaryDir dir;
    const QString d = dir.path() + u'/';
    makeFifo(d + "pipe");
    ASSERT_TRUE(QFile::link(d + "pipe", d + "to-pipe.ini"));
    ASSERT_TRUE(QFile::link(d + "to-pipe.ini", d + "to-to-pipe.ini"));
    const bool device = makeDeviceNode(d + "device");
    ASSERT_TRUE(QFile::link(d + "device", d + "to-device.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(d + "folder", d + "to-folder.ini"));
    ASSERT_TRUE(QFile::link(d + "loop-b", d + "loop-a"));
    ASSERT_TRUE(QFile::link(d + "loop-a", d + "loop-b"));
    ASSERT_TRUE(QFile::link("loop-a", d + "to-loop.ini"));

    struct Case {
        const char *saved;    // the path given to the save
        const char *finally;  // what the chain ends at, which must stay as it is
        Kind kind;
        QString why;
    };
    const QString notRegular = platform::ownFailureText(platform::OwnFailure::NotRegularFile);
    const Case cases[] = {
        {"pipe", "pipe", Kind::Fifo, notRegular},
        {"to-pipe.ini", "pipe", Kind::Fifo, notRegular},
        {"to-to-pipe.ini", "pipe", Kind::Fifo, notRegular},
        {"device", "device", Kind::Device, notRegular},
        {"to-device.ini", "device", Kind::Device, notRegular},
        {"to-folder.ini", "folder", Kind::Folder, platform::systemErrorText(EISDIR)},
        {"loop-a", "loop-a", Kind::Symlink, platform::systemErrorText(ELOOP)},
        {"to-loop.ini", "loop-b", Kind::Symlink, platform::systemErrorText(ELOOP)},
    };
    const QStringList before = namesIn(dir.path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved);
        if (c.kind == Kind::Device && !device) continue;  // not root
        QString why;
        EXPECT_FALSE(platform::writeFileAtomically(d + c.saved, "settings", &why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(kindOf(d + c.finally), c.kind);
        EXPECT_EQ(kindOf(d + c.saved), QString(c.saved) == c.finally ? c.kind : Kind::Symlink);
        EXPECT_EQ(namesIn(dir.path()), before);
    }
}

TEST(AtomicFile, AChainOfLinksIsWrittenThroughToTheFileAtItsEnd) {
    QTemporaryDir dir;
    const QString d = dir.path() + u'/';
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    writePlain(d + "real/settings.ini", "old");
    ASSERT_TRUE(QFile::link(d + "real/settings.ini", d + "link3"));
    ASSERT_TRUE(QFile::link("link3", d + "link2"));
    ASSERT_TRUE(QFile::link("../link2", d + "real/link1"));
    ASSERT_TRUE(QFile::link(d + "real/new.ini", d + "dangling"));
    for (const char *saved : {"link2", "real/link1"}) {
        SCOPED_TRACE(saved);
        ASSERT_TRUE(platform::writeFileAtomically(d + saved, saved));
        EXPECT_EQ(contents(d + "real/settings.ini"), QByteArray(saved));
        EXPECT_EQ(kindOf(d + "link2"), Kind::Symlink);
        EXPECT_EQ(kindOf(d + "link3"), Kind::Symlink);
        EXPECT_EQ(kindOf(d + "real/link1"), Kind::Symlink);
    }
    // A link to nothing yet makes the file it names.
    ASSERT_TRUE(platform::writeFileAtomically(d + "dangling", "made"));
    EXPECT_EQ(kindOf(d + "dangling"), Kind::Symlink);
    EXPECT_EQ(contents(d + "real/new.ini"), QByteArray("made"));
    EXPECT_EQ(namesIn(d + "real"), QStringList({"link1", "new.ini", "settings.ini"}));
}

// The folder a save began in is where its file lands, even when that folder
// is moved away and a link to another folder is put in its place meanwhile.
TEST(AtomicFile, TheNewFileLandsInTheFolderTheSaveBeganIn) {
    for (platform::SaveStep swapAt : {platform::SaveStep::Write, platform::SaveStep::Replace}) {
        SCOPED_TRACE(int(swapAt));
        QTemporaryDir dir;
        const QString d = dir.path() + u'/';
        ASSERT_TRUE(QDir(dir.path()).mkpath("work"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("elsewhere"));
        writePlain(d + "work/a.txt", "old");
        writePlain(d + "elsewhere/a.txt", "someone else's");
        bool swapped = false;
        platform::setSaveStepHookForTesting([&](platform::SaveStep step, const QString &) {
            if (step == swapAt && !swapped) {
                swapped = true;
                EXPECT_TRUE(QDir(dir.path()).rename("work", "moved"));
                EXPECT_TRUE(QFile::link(d + "elsewhere", d + "work"));
            }
            return true;
        });
        const bool saved = platform::writeFileAtomically(d + "work/a.txt", "new");
        platform::setSaveStepHookForTesting({});
        ASSERT_TRUE(swapped);
        EXPECT_TRUE(saved);
        EXPECT_EQ(contents(d + "moved/a.txt"), QByteArray("new"));
        EXPECT_EQ(namesIn(d + "moved"), QStringList{"a.txt"});
        EXPECT_EQ(contents(d + "elsewhere/a.txt"), QByteArray("someone else's"));
        EXPECT_EQ(namesIn(d + "elsewhere"), QStringList{"a.txt"});
    }
}
