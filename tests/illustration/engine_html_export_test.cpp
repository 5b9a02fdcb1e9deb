// Export: the page written where the user chose, and the library's pictures
// copied byte for byte into "actors" beside it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "illustration/engine/html_page.h"
#include "tests/support/file_fixture.h"

using namespace brindleton;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

// Converts to std::string so a failed comparison prints the paths readably.
std::string s(const QString &text) { return text.toStdString(); }

// The generator is seeded, so every run writes the same bytes, spread over the whole 0–255 range.
QByteArray randomBytes(int size, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes) c = char(gen.bounded(256));
    return bytes;
}

// A story folder with a library: Ann has a.jpg and b.jpg, Bob has c.jpg, and
// the placeholder lies at the library's root.
class ExportTest : public ::testing::Test {
protected:
    // a.jpg is larger than one copy chunk, so a copy that stopped after the first chunk would not
    // match. c.jpg is empty, and notes.txt is not a picture.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        library = dir.filePath("story/actors/");
        writeBytes(library + "unknown.jpg", randomBytes(100, 1));
        writeBytes(library + "Ann/a.jpg", randomBytes(3 * 1024 * 1024 + 17, 2));   // over a copy chunk
        writeBytes(library + "Ann/b.jpg", randomBytes(50, 3));
        writeBytes(library + "Ann/notes.txt", "not a picture");
        writeBytes(library + "Bob/c.jpg", QByteArray());
        QDir().mkpath(dir.filePath("out"));
    }

    QString out(const QString &name) const { return dir.filePath("out/" + name); }

    QTemporaryDir dir;
    QString library;
};

}  // namespace

TEST_F(ExportTest, UsedOnlyCopiesThePicturesThePageNames) {
    // The page names the picture in different case, as actors/ann/A.JPG. Only Ann/a.jpg must be
    // copied, under the library's own spelling.
    const QString text = "Hi\r\n<ACTOR src='actors/ann/A.JPG' title='Ann' alt='Ann'>\r\n";
    const ExportResult r = exportStory(out("page.html"), text, PageStyle{}, library, false);
    EXPECT_TRUE(r.pageWritten);
    EXPECT_TRUE(r.libraryReady);
    EXPECT_TRUE(r.message.isEmpty());
    // On success the message is empty, and the library folder reported is actors beside the page.
    EXPECT_EQ(s(r.libraryFolder), s(out("actors")));
    EXPECT_EQ(r.picturesCopied, 1);
    EXPECT_EQ(readBytes(out("actors/Ann/a.jpg")), readBytes(library + "Ann/a.jpg"));
    EXPECT_FALSE(QFileInfo::exists(out("actors/Ann/b.jpg")));
    EXPECT_FALSE(QFileInfo::exists(out("actors/Bob")));
    EXPECT_FALSE(QFileInfo::exists(out("actors/unknown.jpg")));
}

TEST_F(ExportTest, ACharacterNamedWithoutItsPicturesGetsAnEmptyFolder) {
    // A trailing slash after a character's name is expected to create that character's folder,
    // empty. "actors/Ann" without the slash creates nothing.
    const ExportResult r = exportStory(out("page.html"), "see actors/Bob/ and actors/Ann",
                                       PageStyle{}, library, false);
    EXPECT_EQ(r.picturesCopied, 0);
    EXPECT_TRUE(QFileInfo(out("actors/Bob")).isDir());
    EXPECT_FALSE(QFileInfo::exists(out("actors/Bob/c.jpg")));
    EXPECT_FALSE(QFileInfo::exists(out("actors/Ann")));
}

TEST_F(ExportTest, AllCopiesEveryPictureButNotThePlaceholder) {
    // With all set, every picture is copied, the empty c.jpg included, but notes.txt and the
    // placeholder at the root are not.
    const ExportResult r = exportStory(out("page.html"), "no tags", PageStyle{}, library, true);
    EXPECT_EQ(r.picturesCopied, 3);
    for (const char *name : {"Ann/a.jpg", "Ann/b.jpg", "Bob/c.jpg"})
        EXPECT_EQ(readBytes(out("actors/") + name), readBytes(library + name)) << name;
    EXPECT_TRUE(QFileInfo::exists(out("actors/Bob/c.jpg")));
    EXPECT_FALSE(QFileInfo::exists(out("actors/Ann/notes.txt")));
    EXPECT_FALSE(QFileInfo::exists(out("actors/unknown.jpg")));
}

TEST_F(ExportTest, AnExistingTargetIsReplaced) {
    // The old target differs from the source in length and content; after export its bytes must
    // equal the source exactly.
    writeBytes(out("actors/Ann/a.jpg"), "old bytes, longer than nothing");
    exportStory(out("page.html"), "actors/Ann/a.jpg", PageStyle{}, library, false);
    EXPECT_EQ(readBytes(out("actors/Ann/a.jpg")), readBytes(library + "Ann/a.jpg"));
}

TEST_F(ExportTest, IntoTheTextsOwnFolderTheLibraryIsLeftAlone) {
    // The inode and the modification time to the nanosecond are recorded before export. If both
    // stay the same, the library file was neither replaced nor rewritten.
    struct stat before {};
    const QString a = library + "Ann/a.jpg";
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &before), 0);
    const QByteArray bytes = readBytes(a);
    // Exporting beside the story makes the target library the source itself, in both selection
    // modes, so nothing counts as copied or failed.
    for (const bool all : {false, true}) {
        const ExportResult r = exportStory(dir.filePath("story/page.html"), "actors/Ann/a.jpg",
                                           PageStyle{}, library, all);
        EXPECT_TRUE(r.libraryReady);
        EXPECT_EQ(r.picturesCopied, 0);
        EXPECT_EQ(r.picturesFailed, 0);
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(readBytes(a), bytes);
}

TEST_F(ExportTest, TheLibraryReachedThroughASymlinkIsLeftAloneToo) {
    // out/actors is a link to the library: every target is the library file.
    ASSERT_TRUE(QFile::link(dir.filePath("story/actors"), out("actors")));
    const QByteArray bytes = readBytes(library + "Ann/b.jpg");
    const ExportResult r = exportStory(out("page.html"), "", PageStyle{}, library, true);
    EXPECT_EQ(r.picturesCopied, 0);
    EXPECT_EQ(readBytes(library + "Ann/b.jpg"), bytes);
    EXPECT_EQ(readBytes(library + "Ann/a.jpg").size(), 3 * 1024 * 1024 + 17);
}

TEST_F(ExportTest, NoTextOpenCopiesNothing) {
    // An empty library path still writes the page and creates an empty actors folder.
    const ExportResult r = exportStory(out("page.html"), "actors/Ann/a.jpg", PageStyle{}, QString(), true);
    EXPECT_TRUE(r.pageWritten);
    EXPECT_TRUE(QFileInfo(out("actors")).isDir());
    EXPECT_EQ(r.picturesCopied, 0);
    EXPECT_TRUE(QDir(out("actors")).isEmpty());
}

TEST_F(ExportTest, ALibraryFolderThatCannotBeMadeIsReportedAfterThePage) {
    // A plain file occupies out/actors, so the folder cannot be made. The page is still written,
    // and the message is the fixed prefix followed by that path.
    writeBytes(out("actors"), "a file where the folder should be");
    const ExportResult r = exportStory(out("page.html"), "actors/Ann/a.jpg", PageStyle{}, library, true);
    EXPECT_TRUE(r.pageWritten);
    EXPECT_FALSE(r.libraryReady);
    EXPECT_EQ(s(r.message), s(QString::fromUtf8("Ошибка создания каталога: ") + out("actors")));
    EXPECT_TRUE(QFileInfo(out("page.html")).isFile());
}

TEST_F(ExportTest, APageThatCannotBeWrittenIsReported) {
    // The parent folder is missing, so writing fails, and no actors folder may appear where the
    // page would have gone.
    const QString page = dir.filePath("missing/page.html");
    const ExportResult r = exportStory(page, "x", PageStyle{}, library, true);
    EXPECT_FALSE(r.pageWritten);
    EXPECT_EQ(s(r.message), s(QString::fromUtf8("Не удалось записать файл: ") + page));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing/actors")));
}

TEST_F(ExportTest, AStoryThatIsAPageIsWrittenWithoutAHead) {
    // Text that is already a whole page gets no head added. The output starts with the UTF-8 byte
    // order mark, has <br> after the line break and ends with CRLF.
    exportStory(out("page.html"), "<html><body>Hi\r\n</body></html>", PageStyle{}, library, false);
    EXPECT_EQ(readBytes(out("page.html")),
              QByteArray("\xEF\xBB\xBF<html><body>Hi\r\n<br></body></html>\r\n"));
}
