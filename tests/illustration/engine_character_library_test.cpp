/*
 * Exercises the character library, which lists character folders under a picture path, picks each
 * character's standing picture and lists its pictures; it also covers checkActorsPath, the grid
 * and caption layout helpers and the thumbnail cache. Library tests build folders on disk, point
 * the library at them with setPicturePath, call reload, and then read actors(), standingPictures()
 * and currentPictures() around selectCharacter. The layout tests are pure arithmetic, measuring
 * six units per character. The cache tests give ThumbnailCache a counting or blocking maker and
 * poll thumbnail(), which returns null until a result is ready.
 */
#include "illustration/engine/character_library.h"
#include "illustration/engine/thumbnail_cache.h"

#include "tests/support/file_fixture.h"
#include "tests/support/qt_core_app.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

using brindleton::CaptionLine;
using brindleton::CharacterLibrary;
using brindleton::GridShape;

namespace {

// Missing parent folders are created first. With no format given, QImage::save picks the type from
// the extension, so c.bmp is written as BMP and a.jpg as JPEG.
void writePicture(const QString &path, QColor color, int w = 40, int h = 30, const char *format = nullptr) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

// actors/Ann/{a.jpg, b.PNG, d.jpeg, c.bmp, notes.txt, sub/, .hidden.jpg} and an empty actors/Bob/.
QString makeLibrary(const QTemporaryDir &dir) {
    // unknown.jpg is never written here, yet the tests expect its path as Bob's placeholder; only
    // the path is compared.
    const QString actors = dir.filePath("actors") + "/";
    writePicture(actors + "Ann/a.jpg", Qt::red);
    writePicture(actors + "Ann/b.PNG", Qt::green, 40, 30, "PNG");
    writePicture(actors + "Ann/d.jpeg", Qt::blue, 40, 30, "JPEG");
    writePicture(actors + "Ann/c.bmp", Qt::gray);
    writePicture(actors + "Ann/.hidden.jpg", Qt::gray);
    test_support::writeBytes(actors + "Ann/notes.txt", "x");
    QDir().mkpath(actors + "Ann/sub");
    QDir().mkpath(actors + "Bob");
    return actors;
}

}  // namespace

TEST(CharacterLibrary, ListsCharactersPicturesAndPlaceholders) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString actors = makeLibrary(dir);
    CharacterLibrary lib;
    lib.setPicturePath(actors);
    lib.reload();
    EXPECT_EQ(lib.actors(), QStringList({"Ann", "Bob"}));
    // Bob has no pictures, so his standing picture is unknown.jpg at the library root. Ann's is
    // her first listed picture.
    EXPECT_EQ(lib.standingPictures(), QStringList({actors + "Ann/a.jpg", actors + "unknown.jpg"}));

    // Ann's list holds only the .jpg, .PNG and .jpeg files, in name order. c.bmp, notes.txt, the
    // sub folder and the dot-named .hidden.jpg are all left out.
    ASSERT_TRUE(lib.selectCharacter(0));
    EXPECT_EQ(lib.currentPictures(),
              QStringList({actors + "Ann/a.jpg", actors + "Ann/b.PNG", actors + "Ann/d.jpeg"}));
    ASSERT_TRUE(lib.selectCharacter(1));
    EXPECT_EQ(lib.currentPictures(), QStringList({actors + "unknown.jpg"}));
    // An index past the last character fails and clears the current list.
    EXPECT_FALSE(lib.selectCharacter(2));
    EXPECT_TRUE(lib.currentPictures().isEmpty());
}

TEST(CharacterLibrary, NamesAreSortedWhateverTheirCase) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString actors = dir.filePath("actors") + "/";
    // The expected order ignores case and puts Latin names before Cyrillic ones. In Борис's folder
    // a.jpg must come before Z.jpg even though 'Z' has the smaller character code, so file names
    // are compared without case as well.
    for (const char *name : {"вера", "Борис", "anna", "Zoe", "Анна"}) QDir().mkpath(actors + QString::fromUtf8(name));
    writePicture(actors + "Борис/Z.jpg", Qt::red);
    writePicture(actors + "Борис/a.jpg", Qt::red);
    CharacterLibrary lib;
    lib.setPicturePath(actors);
    lib.reload();
    EXPECT_EQ(lib.actors(), QStringList({"anna", "Zoe", "Анна", "Борис", "вера"}));
    EXPECT_EQ(lib.standingPictures().at(3), actors + "Борис/a.jpg");
}

TEST(CharacterLibrary, AStandingPictureGoneFromDiskIsReplaced) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString actors = makeLibrary(dir);
    CharacterLibrary lib;
    lib.setPicturePath(actors);
    lib.reload();
    // The chosen standing picture holds while its file exists. Once the file is deleted, the next
    // selectCharacter falls back to the first picture, a.jpg.
    lib.setStandingPicture(0, actors + "Ann/d.jpeg");
    ASSERT_TRUE(lib.selectCharacter(0));
    EXPECT_EQ(lib.standingPictures().at(0), actors + "Ann/d.jpeg");
    ASSERT_TRUE(QFile::remove(actors + "Ann/d.jpeg"));
    ASSERT_TRUE(lib.selectCharacter(0));
    EXPECT_EQ(lib.standingPictures().at(0), actors + "Ann/a.jpg");
}

TEST(CharacterLibrary, NoTextOpenGivesEmptyLists) {
    // Without setPicturePath the library is not open: every list is empty and selecting fails.
    // This test does not call testCoreApp().
    CharacterLibrary lib;
    lib.reload();
    EXPECT_TRUE(lib.actors().isEmpty());
    EXPECT_FALSE(lib.selectCharacter(0));
    EXPECT_FALSE(lib.isOpen());
}

TEST(CheckActorsPath, CreatesTheFolderAndCopiesThePlaceholderOnce) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString program = dir.filePath("bin");
    // The program folder holds the placeholder that is to be copied.
    test_support::writeBytes(program + "/unknown.jpg", "placeholder");
    const QString actors = dir.filePath("story/actors/");
    ASSERT_TRUE(brindleton::checkActorsPath(actors, program));
    EXPECT_EQ(test_support::readBytes(actors + "unknown.jpg"), "placeholder");

    // A second call must not overwrite a placeholder the library already has.
    test_support::writeBytes(actors + "unknown.jpg", "the library's own");
    ASSERT_TRUE(brindleton::checkActorsPath(actors, program));
    EXPECT_EQ(test_support::readBytes(actors + "unknown.jpg"), "the library's own");

    const QString other = dir.filePath("other/actors/");
    // A program folder with no placeholder still counts as success, and nothing is copied.
    ASSERT_TRUE(brindleton::checkActorsPath(other, dir.filePath("nowhere")));
    EXPECT_FALSE(QFile::exists(other + "unknown.jpg"));
}

TEST(GridShape, ColumnsFitTheWidthLessTwenty) {
    // With 100 passed as the third argument: columns = (width − 20) / 100, at least 1 and at most
    // n; rows = n / columns rounded up, at least 1. For example, 5 items in 250 give 230/100 = 2
    // columns and 3 rows; 12 in 1020 give 10 columns and 2 rows; 0 items still give 1 x 1.
    const struct { int n, width; GridShape shape; } cases[] = {
        {5, 250, {2, 3}}, {5, 100, {1, 5}}, {1, 1000, {1, 1}}, {3, 1000, {3, 1}},
        {0, 1000, {1, 1}}, {4, 20, {1, 4}}, {12, 1020, {10, 2}}, {10, 1020, {10, 1}},
    };
    for (const auto &c : cases) EXPECT_EQ(brindleton::gridShape(c.n, c.width, 100), c.shape) << c.n << " " << c.width;
}

TEST(CaptionLayout, WordsWrapOntoCentredLines) {
    // Each character measures six units, so widths are exact; "Ann" measures 18.
    const auto six = [](const QString &s) { return int(s.size()) * 6; };
    using Lines = QList<CaptionLine>;
    // The rectangle runs from 0 to 100 across and starts at 100 down, with 15 between lines. Each
    // line is centred at (100 − width)/2 but never placed left of 0: a 13-character line of 78
    // gives 11. A word too long for a line stands alone at 0. The seven-word case keeps only two
    // lines, so its last word is absent, and its 102-wide second line is clamped to 0. Double
    // spaces are kept.
    const struct { const char *text; Lines lines; } cases[] = {
        {"Анна Каренина Вронская", {{"Анна Каренина", 11, 100}, {"Вронская", 26, 115}}},
        {"Ann", {{"Ann", 41, 100}}},
        {"Абвгдежзийклмнопрсту", {{"Абвгдежзийклмнопрсту", 0, 100}}},
        {"Абвгдежзийклмнопрсту кот", {{"Абвгдежзийклмнопрсту", 0, 100}, {"кот", 41, 115}}},
        {"один два три четыре пять шесть семь", {{"один два три", 14, 100}, {"четыре пять шесть", 0, 115}}},
        {"a  b", {{"a  b", 38, 100}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(brindleton::layoutCaption(QString::fromUtf8(c.text), 0, 100, 100, 15, 2, six), c.lines) << c.text;
}

TEST(CaptionLayout, CentringCountsFromTheRectangleLeft) {
    const auto six = [](const QString &s) { return int(s.size()) * 6; };
    // Left 200 and right 300 leave a width of 100, so x = 200 + (100 − 18)/2 = 241.
    const QList<CaptionLine> lines = brindleton::layoutCaption("Ann", 200, 10, 300, 15, 2, six);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].x, 241);
}

TEST(ThumbnailCache, MakesEachThumbnailOnceAndRemembersUnreadablePictures) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    const QString good = dir.filePath("good.png");
    writePicture(good, QColor(10, 200, 30), 300, 200, "PNG");
    const QString garbage = dir.filePath("x.jpg");
    test_support::writeBytes(garbage, "not a picture at all");
    int made = 0;
    // The maker counts its calls so the test can tell a cached result from one made again.
    brindleton::ThumbnailCache cache([&made](const QString &path, int side) {
        ++made;
        return brindleton::ThumbnailCache::makeThumbnail(path, side);
    });
    // The first requests return null and queue the work. The missing file is expected never to
    // reach the maker, which is why made ends at 2.
    EXPECT_EQ(cache.thumbnail(good, 100), nullptr);
    EXPECT_EQ(cache.thumbnail(garbage, 100), nullptr);
    EXPECT_EQ(cache.thumbnail(dir.filePath("missing.jpg"), 100), nullptr);
    cache.waitForAll();
    const QImage *thumb = cache.thumbnail(good, 100);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->size(), QSize(100, 100));
    EXPECT_EQ(thumb->pixelColor(50, 50), QColor(10, 200, 30));
    // An unreadable picture is cached as a null image behind a non-null pointer, so asking again
    // does not call the maker.
    const QImage *bad = cache.thumbnail(garbage, 100);
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->isNull());
    for (int i = 0; i < 5; ++i) cache.thumbnail(garbage, 100);
    EXPECT_EQ(made, 2);

    // Another size, or the file changed on disk, makes it again.
    EXPECT_EQ(cache.thumbnail(good, 60), nullptr);
    // The pause and the modification time set five seconds ahead let the cache see that the file
    // has changed.
    QThread::msleep(20);
    writePicture(good, QColor(200, 10, 30), 120, 80, "PNG");
    QFile(good).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_EQ(cache.thumbnail(good, 60), nullptr);
    cache.waitForAll();
    const QImage *changed = cache.thumbnail(good, 60);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->pixelColor(30, 30), QColor(200, 10, 30));
    // Two more calls were made: one for side 60 of the old file and one for the changed file.
    EXPECT_EQ(made, 4);
}

// A thumbnail of the file's older state that finishes after the newer one
// leaves the newer one in place.
TEST(ThumbnailCache, ALateThumbnailOfAnOlderStateKeepsTheNewerOne) {
    test_support::testCoreApp();
    // The first job blocks its worker until released, so with a single thread the newer job could
    // never run.
    if (QThread::idealThreadCount() < 2) GTEST_SKIP() << "needs two picture threads";
    QTemporaryDir dir;
    const QString good = dir.filePath("good.png");
    writePicture(good, QColor(10, 200, 30), 120, 80, "PNG");
    QSemaphore oldMayFinish;
    std::atomic<int> calls{0};
    brindleton::ThumbnailCache cache([&](const QString &path, int side) {
        // Only the first call, for the older state, waits on the semaphore.
        if (calls.fetch_add(1) == 0) oldMayFinish.acquire();  // the older state, held back
        return brindleton::ThumbnailCache::makeThumbnail(path, side);
    });
    EXPECT_EQ(cache.thumbnail(good, 60), nullptr);
    while (calls.load() == 0) QThread::msleep(1);  // the older state is being made

    // The file is rewritten in another colour with a later time, then requested again, so a second
    // job for the newer state starts while the first is still held.
    writePicture(good, QColor(200, 10, 30), 120, 80, "PNG");
    QFile(good).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_EQ(cache.thumbnail(good, 60), nullptr);
    const QImage *newer = nullptr;
    // Polls for up to about five seconds, running events between tries, until the newer thumbnail
    // appears.
    for (int i = 0; i < 5000 && !newer; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
        newer = cache.thumbnail(good, 60);
    }
    // Released before the assertion so the held job can finish even if the newer thumbnail never
    // came; otherwise the worker would stay blocked on a semaphore that goes out of scope.
    oldMayFinish.release();
    ASSERT_NE(newer, nullptr);
    cache.waitForAll();
    const QImage *kept = cache.thumbnail(good, 60);
    ASSERT_NE(kept, nullptr);
    // After the older job finishes, the cache must still show the newer red, not the older green.
    EXPECT_EQ(kept->pixelColor(30, 30), QColor(200, 10, 30));
}

TEST(ThumbnailCache, ThumbnailsAreNearestNeighbourWithoutAspect) {
    test_support::testCoreApp();
    QTemporaryDir dir;
    // 3 x 3 with distinct pixels: a 2 x 2 thumbnail takes the four corners.
    QImage image(3, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) image.setPixelColor(x, y, QColor(x * 100, y * 100, 50));
    const QString path = dir.filePath("p.png");
    ASSERT_TRUE(image.save(path));
    // A 2 x 2 square taken from 3 x 3 uses the corners, so each colour component is 0 or 200,
    // never a blend.
    const QImage thumb = brindleton::ThumbnailCache::makeThumbnail(path, 2);
    ASSERT_EQ(thumb.size(), QSize(2, 2));
    EXPECT_EQ(thumb.pixelColor(0, 0), QColor(0, 0, 50));
    EXPECT_EQ(thumb.pixelColor(1, 0), QColor(200, 0, 50));
    EXPECT_EQ(thumb.pixelColor(0, 1), QColor(0, 200, 50));
    EXPECT_EQ(thumb.pixelColor(1, 1), QColor(200, 200, 50));
}
