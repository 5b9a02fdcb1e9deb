/*
 * Runs the folder helpers from common/folders.h against real files in temporary folders. Covered
 * are listings by mask, with and without recursion and folder entries, in a string form of
 * CRLF-ended lines and a list form; path-string helpers; file size; and copying, moving and
 * trashing whole trees. The FolderWalk fixture builds one fixed tree that the listing tests share,
 * while the other tests build their own. POSIX symlink and mkfifo make the special entries, and
 * the trash tests point HOME and XDG_DATA_HOME at a temporary folder and restore them afterwards.
 */
#include "common/folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace common;

namespace {

// Creates any missing parent folders first, so a test can name a deep path in one call. A failing
// ASSERT_TRUE here only leaves this helper, and the calling test keeps running.
void makeFile(const QString &path, const QByteArray &bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Answers "<missing>" for a file that cannot be opened, so a comparison with the expected content
// fails instead of matching an empty read.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// top/{a.txt, b.doc, sub1/{c.txt, deep/d.txt}, sub2/e.txt, .hidden/f.txt, noext}
class FolderWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        top = tmp.path() + "/top";
        // Beyond the layout above, .dotfile.txt is a hidden file that matches *.txt, so the
        // listings show that hidden files are skipped as well as hidden folders.
        for (const char *p : {"a.txt", "b.doc", "sub1/c.txt", "sub1/deep/d.txt", "sub2/e.txt",
                              ".hidden/f.txt", "noext", ".dotfile.txt"})
            makeFile(top + "/" + p);
    }
    QTemporaryDir tmp;
    QString top;
};

}  // namespace

TEST_F(FolderWalk, RecursiveWithFoldersIsDepthFirstAndSkipsHidden) {
    // The list starts non-empty to show that filesInFolder appends. Each folder is listed, whether
    // or not it matches the mask, just before its own contents; the walk is depth first, and
    // .hidden and .dotfile.txt are left out.
    QStringList list{"kept"};
    filesInFolder(top, "*.txt", true, true, list);
    const QStringList expected{"kept",
                               top + "/a.txt",
                               top + "/sub1",
                               top + "/sub1/c.txt",
                               top + "/sub1/deep",
                               top + "/sub1/deep/d.txt",
                               top + "/sub2",
                               top + "/sub2/e.txt"};
    EXPECT_EQ(list, expected);
}

TEST_F(FolderWalk, StringFormEndsEveryLineWithCrLf) {
    EXPECT_EQ(filesInFolder(top, "*.txt", true, false),
              top + "/a.txt\r\n" + top + "/sub1/c.txt\r\n" + top + "/sub1/deep/d.txt\r\n" + top +
                  "/sub2/e.txt\r\n");
    // A missing folder gives an empty string.
    EXPECT_EQ(filesInFolder(top + "/missing", "*.*", true, true), "");
}

TEST_F(FolderWalk, MasksMatchNamesCaseInsensitively) {
    makeFile(top + "/C.TXT");
    makeFile(top + "/ab.txt");
    struct Case {
        const char *mask;
        QStringList names;
    };
    // Masks are matched against bare names without regard to case, and *.* also matches noext,
    // which has no dot. A mask with a path separator or .. in it matches nothing here.
    const Case cases[] = {
        {"*.*", {"a.txt", "ab.txt", "b.doc", "C.TXT", "noext"}},
        {"*", {"a.txt", "ab.txt", "b.doc", "C.TXT", "noext"}},
        {"*.TXT", {"a.txt", "ab.txt", "C.TXT"}},
        {"?.txt", {"a.txt", "C.TXT"}},
        {"a*", {"a.txt", "ab.txt"}},
        {"*ext", {"noext"}},
        {"nothing*", {}},
        {"../*", {}},
        {"sub1/*", {}},
        {"..\\*", {}},
    };
    for (const Case &c : cases) {
        QStringList expected;
        for (const QString &n : c.names) expected << top + "/" + n;
        QStringList list;
        filesInFolder(top, c.mask, false, false, list);
        EXPECT_EQ(list, expected) << c.mask;
    }
}

TEST_F(FolderWalk, NamesAreSortedByUpperCasedName) {
    const QString dir = tmp.path() + "/order";
    // Latin, Cyrillic, ё and an underscore are mixed, so the order shows a plain code-unit
    // comparison after upper-casing rather than an alphabetic collation.
    for (const char *n : {"б.txt", "Б2.txt", "a.txt", "B.txt", "_x.txt", "Я.txt", "ё.txt"})
        makeFile(dir + "/" + QString::fromUtf8(n));
    QStringList list;
    filesInFolder(dir, "*.*", false, false, list);
    QStringList names;
    for (const QString &p : list) names << fileNameOf(p);
    // Upper-cased code units: A < B < _ < Ё (U+0401) < Б (U+0411) < Б2 < Я.
    const QStringList expected{"a.txt", "B.txt", "_x.txt", "ё.txt", "б.txt", "Б2.txt", "Я.txt"};
    EXPECT_EQ(names, expected);
}

TEST_F(FolderWalk, SymlinkedFoldersAreListedButNeverEntered) {
    // The link back to top inside sub1 would loop if it were followed. The test checks that it is
    // listed like a folder but nothing beneath it is, that a link to a file is listed, and that a
    // link to a missing target is not.
    ASSERT_EQ(::symlink(top.toLocal8Bit().constData(), (top + "/sub1/loop").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink((top + "/a.txt").toLocal8Bit().constData(), (top + "/link.txt").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("/nonexistent/target", (top + "/dangling.txt").toLocal8Bit().constData()), 0);
    QStringList list;
    filesInFolder(top, "*.txt", true, true, list);
    EXPECT_TRUE(list.contains(top + "/sub1/loop"));
    EXPECT_TRUE(list.contains(top + "/link.txt"));
    EXPECT_FALSE(list.contains(top + "/dangling.txt"));
    for (const QString &p : list) EXPECT_FALSE(p.startsWith(top + "/sub1/loop/")) << p.toStdString();

    QStringList dirs;
    // The looping link is one of the four folders counted, but it is not descended into.
    EXPECT_EQ(foldersInFolder(top, true, dirs), 4);
    EXPECT_EQ(dirs, (QStringList{top + "/sub1", top + "/sub1/deep", top + "/sub1/loop", top + "/sub2"}));
}

TEST_F(FolderWalk, SocketsAndPipesAreNotListed) {
    ASSERT_EQ(::mkfifo((top + "/pipe.txt").toLocal8Bit().constData(), 0600), 0);
    QStringList list;
    // The FIFO matches the mask by name and is still left out, leaving only a.txt.
    filesInFolder(top, "*.txt", false, false, list);
    EXPECT_EQ(list, QStringList{top + "/a.txt"});
}

// A symlink is listed as what it points to: one to a FIFO, a socket or a
// device is left out like the thing itself, so no reader is ever given one.
TEST_F(FolderWalk, LinksToPipesSocketsAndDevicesAreNotListed) {
    const QString outside = top + "/.special";  // hidden, so never listed itself
    QDir().mkpath(outside);
    ASSERT_EQ(::mkfifo((outside + "/pipe").toLocal8Bit().constData(), 0600), 0);
    // The .txt links point at a FIFO, /dev/zero and /dev/null. None of them may appear, nor may
    // they in the recursive string form that also lists folders.
    ASSERT_TRUE(QFile::link(outside + "/pipe", top + "/to-pipe.txt"));
    ASSERT_TRUE(QFile::link("/dev/zero", top + "/to-zero.txt"));
    ASSERT_TRUE(QFile::link("/dev/null", top + "/to-null.txt"));
    QStringList list;
    filesInFolder(top, "*.txt", false, false, list);
    EXPECT_EQ(list, QStringList{top + "/a.txt"});
    EXPECT_FALSE(filesInFolder(top, "*.*", true, true).contains("to-"));
}

TEST_F(FolderWalk, DirsStringAndListForms) {
    // Without recursion only the direct subfolders are given; the hidden .hidden is not among
    // them.
    EXPECT_EQ(foldersInFolder(top, false), top + "/sub1\r\n" + top + "/sub2\r\n");
    EXPECT_EQ(foldersInFolder(top, true),
              top + "/sub1\r\n" + top + "/sub1/deep\r\n" + top + "/sub2\r\n");
    // The string form keeps the folder as given; the list form drops one "/".
    EXPECT_EQ(foldersInFolder(top + "/", false), top + "//sub1\r\n" + top + "//sub2\r\n");
    // withSlash starts with "old" to show that the list form replaces the list's contents, unlike
    // filesInFolder, which appends.
    QStringList withSlash{"old"}, without;
    EXPECT_EQ(foldersInFolder(top + "/", true, withSlash), 3);
    EXPECT_EQ(foldersInFolder(top, true, without), 3);
    EXPECT_EQ(withSlash, without);
    EXPECT_EQ(withSlash.first(), top + "/sub1");

    QStringList list{"old"};
    // A missing folder gives a count of 0 and still empties the list.
    EXPECT_EQ(foldersInFolder(top + "/missing", true, list), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(Folders, SoundsAndPictures) {
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    // Sounds are .mp3, .ogg and .wav, and pictures are .gif, .jpg, .jpeg and .png, matched without
    // regard to case. The bare name jpg, mp3.txt, the hidden .h.png, photo.bmp and the folder
    // folder.png are all left out, and the rest come in upper-cased name order.
    for (const char *n : {"x.mp3", "Y.MP3", "z.Ogg", "w.wav", "photo.jpeg", "PIC.PNG", "a.gif",
                          "b.jpg", "photo.bmp", "jpg", "mp3.txt", ".h.png"})
        makeFile(dir + "/" + n);
    makeFile(dir + "/folder.png/inner.png");
    EXPECT_EQ(soundsInFolder(dir),
              dir + "/w.wav\r\n" + dir + "/x.mp3\r\n" + dir + "/Y.MP3\r\n" + dir + "/z.Ogg\r\n");
    EXPECT_EQ(picturesInFolder(dir), dir + "/a.gif\r\n" + dir + "/b.jpg\r\n" + dir +
                                                 "/photo.jpeg\r\n" + dir + "/PIC.PNG\r\n");
    QStringList list{"old"};
    // The list form drops the old entry and returns the number of pictures found.
    EXPECT_EQ(picturesInFolder(dir, list), 4);
    EXPECT_EQ(list.first(), dir + "/a.gif");
    EXPECT_EQ(picturesInFolder(dir + "/none", list), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(Folders, PathPieces) {
    struct Case {
        QString (*fn)(const QString &);
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {fileNameOf, "C:/a/b.txt", "b.txt"},
        {fileNameOf, "C:\\a\\b.txt", "b.txt"},
        {fileNameOf, "/a\\b/c.txt", "c.txt"},
        {fileNameOf, "plain", "plain"},
        {fileNameOf, "/dir/", ""},
        {folderOf, "b.txt", "b.txt"},
        {folderOf, "/books/ann/a.txt", "/books/ann"},
        {folderOf, "/x", ""},
        {extensionOf, "/my.dir/file", ".dir/file"},
        {extensionOf, "story.Docx", ".Docx"},
        {extensionOf, "a.tar.gz", ".gz"},
        {extensionOf, "README", ""},
        {withoutExtension, "README", ""},
        {withoutExtension, "/my.dir/file", "/my"},
        {withoutExtension, "story.txt", "story"},
        {lastFolderName, "/books/ann/", "ann"},
        {lastFolderName, "ann/", "ann"},
        {lastFolderName, "/books/ann", "booksann"},
        {lastFolderName, "", ""},
        {withTrailingSlash, "", "/"},
        {withTrailingSlash, "/books", "/books/"},
        {withTrailingSlash, "/books/", "/books/"},
    };
    for (const Case &c : cases) EXPECT_EQ(c.fn(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // Every separator counts, including the doubled leading pair and the trailing one.
    EXPECT_EQ(countSlashes("//server/share/"), 4);
    EXPECT_EQ(countSlashes("none"), 0);
}

TEST(Folders, RelativeAndFullPaths) {
    // The base is stripped only when it matches case for case and ends at a separator, so
    // /Bookshelf is not inside /Books. Otherwise the path comes back whole.
    EXPECT_EQ(relativePath("/Books/Ann/a.txt", "/Books"), "Ann/a.txt");
    EXPECT_EQ(relativePath("/Books/Ann/a.txt", "/Books/"), "Ann/a.txt");
    EXPECT_EQ(relativePath("/Books/Ann/a.txt", "/books"), "/Books/Ann/a.txt");
    EXPECT_EQ(relativePath("/Bookshelf/a.txt", "/Books"), "/Bookshelf/a.txt");
    // Relative names are joined with exactly one slash, absolute ones are kept, and a colon is an
    // ordinary character rather than a drive mark.
    EXPECT_EQ(fullPath("x.txt", "/Books"), "/Books/x.txt");
    EXPECT_EQ(fullPath("x.txt", "/Books/"), "/Books/x.txt");
    EXPECT_EQ(fullPath("/d/x.txt", "/Books"), "/d/x.txt");
    EXPECT_EQ(fullPath("a:b.txt", "/Books"), "/Books/a:b.txt");
}

TEST(Folders, FileSize) {
    QTemporaryDir tmp;
    makeFile(tmp.path() + "/five", "12345");
    makeFile(tmp.path() + "/empty", "");
    // An empty file gives 0 and a missing one gives -1, so callers can tell the two apart.
    EXPECT_EQ(fileSize(tmp.path() + "/five"), 5);
    EXPECT_EQ(fileSize(tmp.path() + "/empty"), 0);
    EXPECT_EQ(fileSize(tmp.path() + "/missing"), -1);
}

TEST(Folders, CopyTreeKeepsSymlinksAsLinks) {
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/a", outside = tmp.path() + "/outside";
    makeFile(a + "/one.txt", "1");
    makeFile(a + "/sub/two.txt", "2");
    makeFile(a + "/.hidden", "h");
    makeFile(outside + "/secret.txt", "s");
    ASSERT_EQ(::symlink(outside.toLocal8Bit().constData(), (a + "/out").toLocal8Bit().constData()), 0);

    const QString b = tmp.path() + "/new/place/b";
    // The parents new/place do not exist yet and must be created. Hidden files are copied, the
    // link out must arrive as a link to the same outside folder, and the source stays as it was.
    EXPECT_TRUE(copyFolderTree(a, b));
    EXPECT_EQ(readAll(b + "/one.txt"), "1");
    EXPECT_EQ(readAll(b + "/sub/two.txt"), "2");
    EXPECT_EQ(readAll(b + "/.hidden"), "h");
    EXPECT_TRUE(QFileInfo(b + "/out").isSymLink());
    EXPECT_EQ(QFileInfo(b + "/out").symLinkTarget(), outside);
    EXPECT_EQ(readAll(a + "/one.txt"), "1");
}

TEST(Folders, CopyAndMoveRefuseToMergeOrNest) {
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/a", b = tmp.path() + "/b";
    makeFile(a + "/one.txt", "1");
    makeFile(b + "/keep.txt", "k");
    // Copy and move refuse an existing destination and leave both trees untouched.
    EXPECT_FALSE(copyFolderTree(a, b));
    EXPECT_FALSE(QFileInfo::exists(b + "/one.txt"));
    EXPECT_FALSE(moveFolderTree(a, b));
    EXPECT_TRUE(QFileInfo::exists(a + "/one.txt"));
    EXPECT_EQ(readAll(b + "/keep.txt"), "k");

    QDir().mkpath(tmp.path() + "/emptytarget");
    // Move refuses even an empty existing folder as its destination.
    EXPECT_FALSE(moveFolderTree(a, tmp.path() + "/emptytarget"));
    EXPECT_TRUE(QFileInfo::exists(a + "/one.txt"));

    // A destination inside the source, or the same folder, is refused, and nothing is created.
    EXPECT_FALSE(copyFolderTree(a, a + "/inner"));
    EXPECT_FALSE(QFileInfo::exists(a + "/inner"));
    EXPECT_FALSE(copyFolderTree(a, a));
    EXPECT_FALSE(moveFolderTree(a, a + "/inner"));
    EXPECT_TRUE(QFileInfo::exists(a + "/one.txt"));

    // A missing source, or a source that is a file, fails without creating the destination.
    EXPECT_FALSE(copyFolderTree(tmp.path() + "/missing", tmp.path() + "/c"));
    EXPECT_FALSE(moveFolderTree(tmp.path() + "/missing", tmp.path() + "/c"));
    EXPECT_FALSE(copyFolderTree(a + "/one.txt", tmp.path() + "/c"));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/c"));
}

TEST(Folders, CopyFailsHonestlyOnAnUncopyableEntry) {
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/a";
    makeFile(a + "/one.txt", "1");
    ASSERT_EQ(::mkfifo((a + "/pipe").toLocal8Bit().constData(), 0600), 0);
    // A FIFO in the tree cannot be copied, so the whole copy must report failure rather than pass
    // over it.
    EXPECT_FALSE(copyFolderTree(a, tmp.path() + "/b"));
}

TEST(Folders, MoveTree) {
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/a", b = tmp.path() + "/x/y/b";
    makeFile(a + "/sub/two.txt", "2");
    // The missing x/y parents are created, and no source is left behind.
    EXPECT_TRUE(moveFolderTree(a, b));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(readAll(b + "/sub/two.txt"), "2");
}

TEST(Folders, DeleteGoesToTheTrash) {
    QTemporaryDir tmp;
    // The trash of a private home, so the user's own trash is never touched.
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", tmp.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (tmp.path() + "/share").toLocal8Bit());

    const QString dir = tmp.path() + "/doomed";
    makeFile(dir + "/inner/file.txt", "d");
    const bool deleted = deleteFolderTree(dir);
    // Deleting the now-missing folder a second time must fail. The results are kept so the
    // environment can be restored before any check runs.
    const bool goneAgain = deleteFolderTree(dir);
    // With XDG_DATA_HOME set, the trash is at its Trash/files, and the folder keeps its inner
    // layout there.
    const QString trashed = tmp.path() + "/share/Trash/files/doomed/inner/file.txt";

    // A link to a folder: the link goes to the trash, the folder stays.
    const QString kept = tmp.path() + "/kept", link = tmp.path() + "/link";
    makeFile(kept + "/k.txt", "k");
    ASSERT_EQ(::symlink(kept.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    const bool linkDeleted = deleteFolderTree(link);

    qputenv("HOME", oldHome);
    // XDG_DATA_HOME is unset again if it was not set before, so later tests see the usual
    // environment.
    if (oldData.isNull()) qunsetenv("XDG_DATA_HOME"); else qputenv("XDG_DATA_HOME", oldData);

    EXPECT_TRUE(deleted);
    EXPECT_FALSE(QFileInfo::exists(dir));
    EXPECT_EQ(readAll(trashed), "d");
    EXPECT_FALSE(goneAgain);
    EXPECT_TRUE(linkDeleted);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(kept + "/k.txt"), "k");
    // A plain file is refused.
    EXPECT_FALSE(deleteFolderTree(kept + "/k.txt"));
}

TEST(Folders, DeleteWithoutAUsableTrashKeepsTheFolder) {
    QTemporaryDir tmp;
    makeFile(tmp.path() + "/blocker", "not a folder");
    const QString dir = tmp.path() + "/work/doomed";
    makeFile(dir + "/file.txt", "d");
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    const QString oldCurrent = QDir::currentPath();
    qputenv("HOME", tmp.path().toLocal8Bit());
    // The data folder cannot be created under a plain file, so no trash exists.
    qputenv("XDG_DATA_HOME", (tmp.path() + "/blocker/share").toLocal8Bit());
    // The current folder is work, so the final listing would show anything the delete left there;
    // only doomed may remain.
    QDir::setCurrent(tmp.path() + "/work");
    const bool deleted = deleteFolderTree(dir);
    QDir::setCurrent(oldCurrent);
    qputenv("HOME", oldHome);
    if (oldData.isNull()) qunsetenv("XDG_DATA_HOME"); else qputenv("XDG_DATA_HOME", oldData);

    EXPECT_FALSE(deleted);
    EXPECT_EQ(readAll(dir + "/file.txt"), "d");
    EXPECT_EQ(QDir(tmp.path() + "/work").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"doomed"});
}

TEST(Folders, MoveAcrossFileSystemsCopiesThenDeletes) {
    QTemporaryDir here;
    QTemporaryDir there(QStringLiteral("/dev/shm/folders-test-XXXXXX"));
    struct stat a {}, b {};
    // /dev/shm is usually a separate in-memory file system. If it is unavailable or shares a
    // device number with the temporary folder, there is nothing to cross and the test is skipped.
    if (!there.isValid() || ::stat(here.path().toLocal8Bit().constData(), &a) != 0 ||
        ::stat(there.path().toLocal8Bit().constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    const QString from = there.path() + "/tree", to = here.path() + "/tree";
    makeFile(from + "/sub/one.txt", "1");
    // A relative link must arrive as a link after the move across file systems, and the source
    // tree must be gone.
    ASSERT_EQ(::symlink("sub/one.txt", (from + "/link").toLocal8Bit().constData()), 0);
    EXPECT_TRUE(moveFolderTree(from, to));
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(readAll(to + "/sub/one.txt"), "1");
    EXPECT_TRUE(QFileInfo(to + "/link").isSymLink());
}
