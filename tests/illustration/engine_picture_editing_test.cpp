/*
 * Exercises the picture editor: the size field, mapping a crop frame drawn over the fitted
 * picture, EditedPicture's ten-step undo history, and saving square thumbnails into the character
 * library. The tests build pictures with numberedPicture and read pixels back through origin,
 * whose first two bytes the tests treat as the source column and row. That lets a test trace where
 * each output pixel came from. saveThumbnail checks the name and character first, asks a callback
 * before replacing anything at the target, and only then writes. After a save, the editor shows
 * the thumbnail.
 */
#include "illustration/engine/picture_editing.h"

#include "illustration/engine/bitmap_ops.h"
#include "tests/illustration/numbered_picture.h"
#include "tests/support/qt_core_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace brindleton;

namespace {

// The picture is converted to 24-bit first, so each pixel is three bytes and x * 3 reaches column
// x.
QPoint origin(const QImage &img, int x, int y) {
    const QImage i = to24Bit(img);
    const uchar *p = i.constScanLine(y) + x * 3;
    return QPoint(p[0], p[1]);
}

class PictureEditing : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::testCoreApp();
        ASSERT_TRUE(dir.isValid());
        library = dir.path() + "/actors/";
        ASSERT_TRUE(QDir().mkpath(library + "Ann"));
    }
    // A 100-pixel thumbnail named "t" for Ann in the fixture's library; each test changes only the
    // fields it needs.
    ThumbnailRequest request(PictureType type, bool round) const {
        ThumbnailRequest r;
        r.libraryFolder = library;
        r.character = "Ann";
        r.name = "t";
        r.type = type;
        r.size = 100;
        r.roundCorners = round;
        return r;
    }
    QTemporaryDir dir;
    QString library;
};

}  // namespace

// Numbers are clamped to 20..300, so 5 becomes 20 and -4 becomes 20. Text that is not a number, or
// is empty, gives 100.
TEST(PictureSizeField, TakesTheNumberWithinLimits) {
    struct Case { const char *text; int size; };
    const Case cases[] = {{"5", 20}, {"1000", 300}, {"x", 100}, {"", 100},
                          {"20", 20}, {"300", 300}, {"150", 150}, {"-4", 20}};
    for (const Case &c : cases) EXPECT_EQ(pictureSizeFromText(c.text), c.size) << c.text;
}

// Scale = min(400/200, 400/100) = 2, so the picture is shown 400 × 200 with a vertical offset of
// 100. Frame x 100..300 becomes picture columns 50..150, and y 150..250 becomes rows (150−100)/2 =
// 25 to 75. In the tall case the scale is 1 and the offset is x 150, so x 150..250 becomes 0..100,
// clamped to 99. A zero-size frame crops nothing.
TEST(CropFrame, MapsTheFrameThroughTheFittedPicture) {
    struct Case { QRect frame; QSize area, picture; CropArea expected; };
    const Case cases[] = {
        // 200 × 100 in 400 × 400: scale 2, picture shown from row 100 to 300.
        {QRect(100, 150, 200, 100), {400, 400}, {200, 100}, {50, 150, 25, 75}},
        // The same span dragged from right to left and bottom to top.
        {QRect(300, 250, -200, -100), {400, 400}, {200, 100}, {50, 150, 25, 75}},
        // A frame beyond the picture is clamped to it.
        {QRect(0, 0, 400, 400), {400, 400}, {200, 100}, {0, 199, 0, 99}},
        // A tall picture in a wide area: scale = area height / picture height.
        {QRect(150, 0, 100, 100), {400, 200}, {100, 200}, {0, 99, 0, 100}},
    };
    for (const Case &c : cases) {
        const CropArea a = cropAreaFromFrame(c.frame, c.area, c.picture);
        EXPECT_EQ(a.left, c.expected.left);
        EXPECT_EQ(a.right, c.expected.right);
        EXPECT_EQ(a.top, c.expected.top);
        EXPECT_EQ(a.bottom, c.expected.bottom);
    }
    EXPECT_FALSE(cropAreaFromFrame(QRect(100, 150, 0, 0), {400, 400}, {200, 100}).crops());
}

// Columns 50..150 and rows 25..75 are inclusive, which gives 101 × 51 with source pixel (50, 25)
// at the top-left.
TEST_F(PictureEditing, CropByFrameCutsTheAreaAndRecordsOneStep) {
    EditedPicture pic;
    pic.setPicture(test_support::numberedPicture(200, 100));
    EXPECT_TRUE(pic.cropByFrame(QRect(100, 150, 200, 100), QSize(400, 400)));
    EXPECT_EQ(pic.picture().size(), QSize(101, 51));
    EXPECT_EQ(origin(pic.picture(), 0, 0), QPoint(50, 25));
    EXPECT_EQ(pic.undoCount(), 1);

    // A click without moving crops nothing and records nothing.
    EXPECT_FALSE(pic.cropByFrame(QRect(10, 10, 0, 0), QSize(400, 400)));
    EXPECT_EQ(pic.picture().size(), QSize(101, 51));
    EXPECT_EQ(pic.undoCount(), 1);

    ASSERT_TRUE(pic.undo());
    EXPECT_EQ(pic.picture().size(), QSize(200, 100));
}

// Eleven rotations leave ten steps, and undoing all ten returns to the picture after the first
// rotation. The 3 × 2 picture is now 2 × 3, with source pixel (0, 1) at the top-left. Once the
// history is empty, undo fails and changes nothing.
TEST_F(PictureEditing, UndoKeepsTheLastTenSteps) {
    EditedPicture pic;
    pic.setPicture(test_support::numberedPicture(3, 2));
    for (int i = 0; i < 11; ++i) pic.rotate(90);
    EXPECT_EQ(pic.undoCount(), 10);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(pic.undo());
    // Back at the picture after the first rotation.
    EXPECT_EQ(pic.picture().size(), QSize(2, 3));
    EXPECT_EQ(origin(pic.picture(), 0, 0), QPoint(0, 1));
    const QImage before = pic.picture();
    EXPECT_FALSE(pic.undo());
    EXPECT_EQ(pic.picture(), before);
}

// A new editor starts with a 100 × 100 picture. A null image is refused and the steps are kept. A
// real image is stored as BGR888 and clears the history.
TEST_F(PictureEditing, NewPictureClearsTheSteps) {
    EditedPicture pic;
    EXPECT_EQ(pic.picture().size(), QSize(100, 100));
    pic.mirrorLeftRight();
    pic.mirrorTopBottom();
    EXPECT_EQ(pic.undoCount(), 2);
    EXPECT_FALSE(pic.setPicture(QImage()));
    EXPECT_EQ(pic.undoCount(), 2);
    QImage argb(5, 4, QImage::Format_ARGB32);
    argb.fill(Qt::red);
    EXPECT_TRUE(pic.setPicture(argb));
    EXPECT_EQ(pic.undoCount(), 0);
    EXPECT_EQ(pic.picture().format(), QImage::Format_BGR888);

    // open: a file of another type changes nothing.
    ASSERT_TRUE(test_support::numberedPicture(6, 6).save(dir.filePath("p.tif"), "png"));
    EXPECT_FALSE(pic.open(dir.filePath("p.tif")));
    EXPECT_EQ(pic.picture().size(), QSize(5, 4));
}

// 300 × 200 gives the middle 200 × 200 square, starting at column 50. Thumbnail column 0 maps to
// 50, and column 99 maps to 50 + 199 = 249.
TEST_F(PictureEditing, SquareThumbnailTakesTheMiddleSquare) {
    const QImage thumb = squareThumbnail(test_support::numberedPicture(300, 200), 100);
    ASSERT_EQ(thumb.size(), QSize(100, 100));
    // Column 50 takes square column 50·199 div 99 = 100, i.e. picture column 150.
    EXPECT_EQ(origin(thumb, 50, 50), QPoint(150, 100));
    EXPECT_EQ(origin(thumb, 0, 0), QPoint(50, 0));
    EXPECT_EQ(origin(thumb, 99, 99), QPoint(249, 199));
}

// Outside the circle the pixels are transparent white, so (14, 14) has alpha 0 while (15, 15) is
// opaque. Saving replaces the editor's picture with the thumbnail but adds no undo step.
TEST_F(PictureEditing, PngWithRoundedCornersIsTransparentOutsideTheCircle) {
    EditedPicture pic;
    pic.setPicture(test_support::numberedPicture(300, 200));
    const SaveResult r = pic.saveThumbnail(request(PictureType::Png, true));
    ASSERT_EQ(r.status, SaveResult::Saved);
    EXPECT_EQ(r.path, library + "Ann/t.png");
    QImage saved(library + "Ann/t.png");
    ASSERT_EQ(saved.size(), QSize(100, 100));
    ASSERT_TRUE(saved.hasAlphaChannel());
    saved = saved.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(saved.pixel(0, 0), qRgba(255, 255, 255, 0));
    EXPECT_EQ(qAlpha(saved.pixel(15, 15)), 255);
    EXPECT_EQ(qAlpha(saved.pixel(14, 14)), 0);
    // Pixel (50, 50) is the picture's pixel (150, 100), opaque.
    EXPECT_EQ(saved.pixel(50, 50), qRgba(7, 100, 150, 255));
    // The editor now shows the thumbnail; the undo steps stay as they were.
    EXPECT_EQ(pic.picture().size(), QSize(100, 100));
    EXPECT_EQ(pic.undoCount(), 0);
}

TEST_F(PictureEditing, PngWithoutRoundingIsOpaque) {
    EditedPicture pic;
    pic.setPicture(test_support::numberedPicture(100, 100));
    ASSERT_EQ(pic.saveThumbnail(request(PictureType::Png, false)).status, SaveResult::Saved);
    const QImage saved = QImage(library + "Ann/t.png").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(saved.pixel(0, 0)), 255);
}

// JPEG has no alpha, so the corners take the background colour. The bounds are loose because JPEG
// compression shifts colours.
TEST_F(PictureEditing, JpegCornersTakeTheBackgroundColour) {
    QImage green(200, 200, QImage::Format_BGR888);
    green.fill(QColor(0, 255, 0));
    EditedPicture pic;
    pic.setPicture(green);
    ThumbnailRequest req = request(PictureType::Jpg, true);
    req.background = QColor(255, 0, 0);
    ASSERT_EQ(pic.saveThumbnail(req).status, SaveResult::Saved);
    const QImage saved(library + "Ann/t.jpg");
    ASSERT_EQ(saved.size(), QSize(100, 100));
    for (QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 99), QPoint(99, 99)}) {
        const QColor c = saved.pixelColor(p);
        EXPECT_GT(c.red(), 220);
        EXPECT_LT(c.green(), 40);
    }
    const QColor centre = saved.pixelColor(50, 50);
    EXPECT_GT(centre.green(), 220);
    EXPECT_LT(centre.red(), 40);
}

TEST_F(PictureEditing, GifWithRoundedCornersHasTransparentCorners) {
    QImage white(120, 120, QImage::Format_BGR888);
    white.fill(Qt::white);
    EditedPicture pic;
    pic.setPicture(white);
    ASSERT_EQ(pic.saveThumbnail(request(PictureType::Gif, true)).status, SaveResult::Saved);
    const QImage saved = QImage(library + "Ann/t.gif").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(saved.size(), QSize(100, 100));
    EXPECT_EQ(qAlpha(saved.pixel(0, 0)), 0);
    // White inside the circle stays opaque.
    EXPECT_EQ(saved.pixel(50, 50), qRgba(255, 255, 255, 255));
}

// An empty name gives EmptyName. Separators, "." and "..", in either the name or the character,
// give UnsafeName. Nothing is written and the picture is unchanged.
TEST_F(PictureEditing, RefusedNamesWriteNothing) {
    EditedPicture pic;
    pic.setPicture(test_support::numberedPicture(50, 40));
    ThumbnailRequest req = request(PictureType::Png, false);
    req.name = "";
    EXPECT_EQ(pic.saveThumbnail(req).status, SaveResult::EmptyName);
    for (const char *name : {"../x", "a/b", ".", ".."}) {
        req.name = name;
        EXPECT_EQ(pic.saveThumbnail(req).status, SaveResult::UnsafeName) << name;
    }
    req.name = "ok";
    req.character = "..";
    EXPECT_EQ(pic.saveThumbnail(req).status, SaveResult::UnsafeName);
    EXPECT_EQ(pic.picture().size(), QSize(50, 40));
    EXPECT_TRUE(QDir(library + "Ann").entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.png"));
}

TEST_F(PictureEditing, WithoutCharacterTheThumbnailGoesIntoTheLibrary) {
    EditedPicture pic;
    ThumbnailRequest req = request(PictureType::Jpg, false);
    req.character = "";
    const SaveResult r = pic.saveThumbnail(req);
    ASSERT_EQ(r.status, SaveResult::Saved);
    EXPECT_TRUE(QFile::exists(library + "t.jpg"));
}

// Without a callback an existing thumbnail is overwritten, so the file ends up 30 × 30. A missing
// character folder makes the write fail.
TEST_F(PictureEditing, SavingOverwritesAndReportsAFailedWrite) {
    EditedPicture pic;
    pic.setPicture(test_support::numberedPicture(40, 40));
    ThumbnailRequest req = request(PictureType::Png, false);
    req.size = 20;
    ASSERT_EQ(pic.saveThumbnail(req).status, SaveResult::Saved);
    req.size = 30;
    ASSERT_EQ(pic.saveThumbnail(req).status, SaveResult::Saved);
    EXPECT_EQ(QImage(library + "Ann/t.png").size(), QSize(30, 30));

    req.character = "Nobody";  // no such folder
    EXPECT_EQ(pic.saveThumbnail(req).status, SaveResult::WriteFailed);
}

// A file, a folder and a dangling link at the target each make the callback ask once with the
// target path. Refusing returns NotReplaced with that path. The rotated 30 × 40 picture and its
// one step stay, the old file keeps its bytes and the link's target is not created. An empty
// target is never asked about.
TEST_F(PictureEditing, WhateverIsAtTheTargetIsPutToTheQuestion) {
    ASSERT_TRUE(QDir().mkpath(library + "Ann/folder.png"));
    ASSERT_TRUE(QFile::link(library + "Ann/nowhere", library + "Ann/dangling.png"));
    QFile file(library + "Ann/file.png");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    for (const char *name : {"file", "folder", "dangling"}) {
        SCOPED_TRACE(name);
        EditedPicture pic;
        pic.setPicture(test_support::numberedPicture(40, 30));
        pic.rotate(90);
        ThumbnailRequest req = request(PictureType::Png, false);
        req.name = name;
        QStringList asked;
        const SaveResult r = pic.saveThumbnail(req, [&](const QString &target) {
            asked << target;
            return false;
        });
        EXPECT_EQ(r.status, SaveResult::NotReplaced);
        EXPECT_EQ(asked, QStringList{library + "Ann/" + name + ".png"});
        EXPECT_EQ(r.path, asked.value(0));
        EXPECT_EQ(pic.picture().size(), QSize(30, 40));
        EXPECT_EQ(pic.undoCount(), 1);
    }
    QFile old(library + "Ann/file.png");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_FALSE(QFile::exists(library + "Ann/nowhere"));

    // Nothing there: not asked.
    EditedPicture pic;
    ThumbnailRequest req = request(PictureType::Png, false);
    req.name = "new";
    int questions = 0;
    EXPECT_EQ(pic.saveThumbnail(req, [&](const QString &) { return ++questions, false; }).status,
              SaveResult::Saved);
    EXPECT_EQ(questions, 0);
}
