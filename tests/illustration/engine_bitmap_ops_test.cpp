/*
 * Checks the engine's bitmap routines by their results: quarter-turn rotation, nearest-neighbour
 * scaling, clamped cropping, mirroring, reading with its refusals, writing chosen by extension,
 * and thumbnails of very large files. Most tests build a picture with numbered(), whose every
 * pixel records its own source column and row, so origin() can tell exactly where any output pixel
 * came from. Each test gets a fresh temporary folder from the fixture, and path() names files
 * inside it. A refused read is shown by the target picture keeping its earlier contents.
 */
#include "illustration/engine/bitmap_ops.h"
#include "illustration/engine/thumbnail_cache.h"

#include "tests/support/file_fixture.h"
#include "tests/support/qt_core_app.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <utility>

using namespace brindleton;

namespace {

// A 24-bit picture whose every pixel is distinct: blue = column, green = row,
// red = 100 + column + 10 × row.
QImage numbered(int w, int h) {
    // Column and row are stored as single bytes, so they stay distinct only up to 256 columns and
    // rows. The red check byte wraps modulo 256: column 199, row 19 gives 489, stored as 233, and
    // origin() wraps its check the same way.
    QImage img(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y) {
        uchar *row = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Format_BGR888 keeps each pixel as three bytes in blue, green, red order, which is
            // why blue sits at offset 0.
            row[x * 3] = uchar(x);
            row[x * 3 + 1] = uchar(y);
            row[x * 3 + 2] = uchar(100 + x + 10 * y);
        }
    }
    return img;
}

// The source pixel (column, row) a target pixel came from, read back from
// the numbering.
QPoint origin(const QImage &img, int x, int y) {
    // Reads raw bytes at x*3, so the image must still be Format_BGR888. The red check catches a
    // pixel that was blended or converted, because its three bytes no longer agree.
    const uchar *p = img.constScanLine(y) + x * 3;
    EXPECT_EQ(p[2], uchar(100 + p[0] + 10 * p[1]));
    return QPoint(p[0], p[1]);
}

// SetUp runs testCoreApp() and requires a usable temporary folder before any test writes a file;
// QTemporaryDir removes the folder when the fixture is destroyed.
class BitmapOps : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::testCoreApp();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(BitmapOps, RotateByQuarterTurnsMovesEveryPixel) {
    const QImage src = numbered(3, 2);
    QImage r90, r180, r270;
    rotateBitmap(src, r90, 90);
    rotateBitmap(src, r180, 180);
    rotateBitmap(src, r270, 270);
    // A quarter turn swaps width and height, so 3 x 2 becomes 2 x 3; half a turn keeps 3 x 2.
    ASSERT_EQ(r90.size(), QSize(2, 3));
    ASSERT_EQ(r180.size(), QSize(3, 2));
    ASSERT_EQ(r270.size(), QSize(2, 3));
    // 90°: the top row is the left column read from bottom to top.
    EXPECT_EQ(origin(r90, 0, 0), QPoint(0, 1));
    EXPECT_EQ(origin(r90, 1, 0), QPoint(0, 0));
    // 270°: the top row is the right column read from top to bottom.
    EXPECT_EQ(origin(r270, 0, 0), QPoint(2, 0));
    EXPECT_EQ(origin(r270, 1, 0), QPoint(2, 1));
    // General rule for a w x h source, here 3 x 2: the 90° output (x, y) comes from (y, h−1−x) and
    // the 270° output from (w−1−y, x). For example, r90 (1, 2) comes from (2, 0).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(origin(r90, x, y), QPoint(y, 1 - x));
            EXPECT_EQ(origin(r270, x, y), QPoint(2 - y, x));
        }
    // Half a turn mirrors both axes: (x, y) comes from (w−1−x, h−1−y).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(origin(r180, x, y), QPoint(2 - x, 1 - y));
    // The turned picture keeps the 24-bit format of its source.
    EXPECT_EQ(r90.format(), QImage::Format_BGR888);
}

TEST_F(BitmapOps, RotateByZeroCopiesAndOtherAnglesLeaveTheTarget) {
    const QImage src = numbered(3, 2);
    QImage copy;
    rotateBitmap(src, copy, 0);
    EXPECT_EQ(copy, src);

    // Any angle other than 0, 90, 180 and 270 is expected to do nothing, even 360 and −90, so the
    // 5 x 4 target must stay exactly as it was.
    QImage target = numbered(5, 4);
    const QImage before = target.copy();
    for (int angle : {45, -90, 360, 1}) {
        rotateBitmap(src, target, angle);
        EXPECT_EQ(target, before) << angle;
    }
}

TEST_F(BitmapOps, RotatingAPictureIntoItselfWorks) {
    QImage img = numbered(3, 2);
    // Source and target are the same object, so the turned pixels must not overwrite ones still to
    // be read; output (0, 0) must still come from (0, 1).
    rotateBitmap(img, img, 90);
    ASSERT_EQ(img.size(), QSize(2, 3));
    EXPECT_EQ(origin(img, 0, 0), QPoint(0, 1));
}

TEST_F(BitmapOps, NearestNeighbourScalingPicksExactPixels) {
    QImage target(2, 2, QImage::Format_BGR888);
    // Target column j takes source column j·(srcW−1)/(dstW−1) in integer division, and rows
    // likewise. From 3 to 2 that gives columns 0 and 2, so the four outputs are the four corners.
    scaleBitmapInto(numbered(3, 3), target);
    EXPECT_EQ(origin(target, 0, 0), QPoint(0, 0));
    EXPECT_EQ(origin(target, 1, 0), QPoint(2, 0));
    EXPECT_EQ(origin(target, 0, 1), QPoint(0, 2));
    EXPECT_EQ(origin(target, 1, 1), QPoint(2, 2));

    // Up-scaling 200 columns to 100 and back: column j takes j·199 div 99.
    const QImage big = scaledNearest(numbered(200, 20), 100, 100);
    ASSERT_EQ(big.size(), QSize(100, 100));
    // 50·199/99 = 9950/99, which truncates to 100.
    EXPECT_EQ(origin(big, 50, 0).x(), 50 * 199 / 99);
    // Rows grow from 20 to 100, and row 99 maps to 99·19/99 = 19, so the last pixel is the
    // source's bottom-right corner.
    EXPECT_EQ(origin(big, 99, 99), QPoint(199, 19));
}

TEST_F(BitmapOps, ScalingGuardsDegenerateSizes) {
    QImage one(1, 1, QImage::Format_BGR888);
    // For a one-wide target the corner-to-corner rule has a zero divisor (dstW−1 = 0); the
    // expected result is source pixel (0, 0).
    scaleBitmapInto(numbered(3, 3), one);
    EXPECT_EQ(origin(one, 0, 0), QPoint(0, 0));

    QImage column(1, 3, QImage::Format_BGR888);
    scaleBitmapInto(numbered(4, 3), column);
    // In a one-column target every column takes source column 0, while rows still map corner to
    // corner: 2·2/2 = 2.
    EXPECT_EQ(origin(column, 0, 2), QPoint(0, 2));

    QImage target = numbered(2, 2);
    const QImage before = target.copy();
    // A null source leaves the target untouched, and a null target stays null rather than being
    // given a size.
    scaleBitmapInto(QImage(), target);
    EXPECT_EQ(target, before);
    QImage empty;
    scaleBitmapInto(numbered(3, 3), empty);
    EXPECT_TRUE(empty.isNull());
}

TEST_F(BitmapOps, CropClampsTheRectangle) {
    struct Case { int x, y, w, h; QRect expected; };
    // Each case pairs a requested rectangle on a 4 x 3 source with the rectangle the crop should
    // take after clamping. For example, x = −5 with w = 10 becomes x 0 with the full width of 4.
    const Case cases[] = {
        {-5, 0, 10, 2, QRect(0, 0, 4, 2)},   // starts left of the picture
        {1, 1, 2, 0, QRect(1, 1, 2, 1)},     // height 0 becomes one row
        {9, 0, 3, 1, QRect(3, 0, 1, 1)},     // past the last column
        {0, 7, 1, 5, QRect(0, 2, 1, 1)},     // past the last row
        {2, 1, 5, 5, QRect(2, 1, 2, 2)},     // cut at the right and bottom
        {1, 0, -3, 3, QRect(1, 0, 1, 3)},    // negative width becomes 1
    };
    const QImage src = numbered(4, 3);
    for (const Case &c : cases) {
        QImage out;
        cropBitmap(src, out, c.x, c.y, c.w, c.h);
        // The streamed x and y identify which case failed.
        ASSERT_EQ(out.size(), c.expected.size()) << c.x << "," << c.y;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                EXPECT_EQ(origin(out, x, y), c.expected.topLeft() + QPoint(x, y));
    }
    QImage out = numbered(2, 2);
    // Cropping a null source empties the target, whereas scaling from a null source leaves the
    // target as it was.
    cropBitmap(QImage(), out, 0, 0, 1, 1);
    EXPECT_TRUE(out.isNull());
}

TEST_F(BitmapOps, MirrorsExchangeSides) {
    const QImage src = numbered(3, 2);
    QImage lr, tb;
    mirrorLeftRight(src, lr);
    mirrorTopBottom(src, tb);
    // Left-right maps column x to w−1−x, here 2−x, and keeps the row. Top-bottom maps row y to
    // h−1−y, here 1−y, and keeps the column.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(origin(lr, x, y), QPoint(2 - x, y));
            EXPECT_EQ(origin(tb, x, y), QPoint(x, 1 - y));
        }
}

TEST_F(BitmapOps, ReadRefusesMissingUnknownAndBrokenFiles) {
    QImage picture = numbered(2, 2);
    const QImage before = picture.copy();
    // A real TIFF-named PNG: refused by its extension.
    ASSERT_TRUE(numbered(4, 4).save(path("picture.TIF"), "png"));
    EXPECT_FALSE(readBitmap(picture, path("picture.TIF")));
    // x.jpg was never written, so this is the missing-file case. x.png holds plain text, and the
    // empty path names no file at all.
    EXPECT_FALSE(readBitmap(picture, path("x.jpg")));
    test_support::writeBytes(path("x.png"), "this is not a picture");
    EXPECT_FALSE(readBitmap(picture, path("x.png")));
    EXPECT_FALSE(readBitmap(picture, path("")));
    // None of the four failures may change the target picture.
    EXPECT_EQ(picture, before);
}

// A photo cut short (a copy or download that stopped) decodes only partly,
// grey below the cut; its decoder says so, and the picture is refused as an
// unreadable one. A whole picture with a quirk the decoder only remarks on
// still reads.
TEST_F(BitmapOps, ReadRefusesAPictureItsDecoderFindsDamaged) {
    // A patterned 400 x 300 photo encodes to more than 5000 bytes in both formats, as asserted
    // below, so cutting at 5000 bytes always drops real picture data.
    QImage photo(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, x * y % 256));
    QByteArray jpeg, png;
    for (auto [bytes, format] : {std::pair{&jpeg, "jpeg"}, std::pair{&png, "png"}}) {
        QBuffer buffer(bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, format));
        ASSERT_GT(bytes->size(), 5000) << format;
    }
    // Three bytes that belong to no marker segment, before the scan starts.
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    QByteArray strayBytes = jpeg;
    // The inserted bytes go just before the marker the encoder wrote at the start of the scan. The
    // decoder only remarks on them, so the picture must still read.
    strayBytes.insert(scan, "\x12\x34\x56");
    struct Case {
        const char *name;
        QByteArray bytes;
        bool read;
    };
    // The read field says whether the file must be accepted: cut files fail, while stray bytes and
    // trailing bytes do not.
    const Case cases[] = {
        {"cut.jpg", jpeg.left(5000), false},
        {"cut.png", png.left(5000), false},
        {"whole.jpg", jpeg, true},
        {"stray bytes.jpg", strayBytes, true},
        {"bytes after the end.jpg", jpeg + "tail", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test_support::writeBytes(path(c.name), c.bytes);
        QImage picture = numbered(2, 2);
        EXPECT_EQ(readBitmap(picture, path(c.name)), c.read);
        // On refusal the 2 x 2 target keeps its size; on success it takes the photo's 400 x 300.
        EXPECT_EQ(picture.size(), c.read ? photo.size() : QSize(2, 2));
        QImage thumbnail = numbered(2, 2);
        // readBitmapForSide must reach the same verdict on the same damage.
        EXPECT_EQ(readBitmapForSide(thumbnail, path(c.name), 40), c.read);
    }
}

TEST_F(BitmapOps, ReadLoadsEveryTypeAs24Bit) {
    const QImage src = numbered(6, 5);
    ASSERT_TRUE(src.save(path("a.PNG"), "png"));
    ASSERT_TRUE(src.save(path("a.bmp"), "bmp"));
    ASSERT_TRUE(src.save(path("a.Jpeg"), "jpeg"));
    // The GIF is written through saveBitmap. A 6 x 5 numbered picture has only 30 colours, which
    // fit a palette, so it can come back exactly.
    ASSERT_TRUE(saveBitmap(src, path("a.gif"), false, 0));
    // Lossless types must come back pixel for pixel, in 24-bit format. Mixed-case extensions such
    // as .PNG must be recognised.
    for (const char *name : {"a.PNG", "a.bmp", "a.gif"}) {
        QImage picture;
        ASSERT_TRUE(readBitmap(picture, path(name))) << name;
        EXPECT_EQ(picture.format(), QImage::Format_BGR888);
        EXPECT_EQ(picture, src) << name;
    }
    // JPEG is lossy, so only the size is compared.
    QImage jpeg;
    ASSERT_TRUE(readBitmap(jpeg, path("a.Jpeg")));
    EXPECT_EQ(jpeg.size(), src.size());
}

TEST_F(BitmapOps, SaveChoosesTheTypeByLowerCasedExtension) {
    const QImage src = numbered(8, 8);
    ASSERT_TRUE(saveBitmap(src, path("x.JPEG"), false, 90));
    // Each check reads the format's signature bytes at the start of the file. This shows the type
    // was chosen from the extension whatever its case, as in .JPEG and .Png.
    EXPECT_TRUE(test_support::readBytes(path("x.JPEG")).startsWith("\xFF\xD8\xFF"));
    ASSERT_TRUE(saveBitmap(src, path("x.Png"), false, 0));
    EXPECT_TRUE(test_support::readBytes(path("x.Png")).startsWith("\x89PNG"));
    ASSERT_TRUE(saveBitmap(src, path("x.bmp"), false, 0));
    EXPECT_TRUE(test_support::readBytes(path("x.bmp")).startsWith("BM"));
    ASSERT_TRUE(saveBitmap(src, path("x.gif"), false, 0));
    EXPECT_TRUE(test_support::readBytes(path("x.gif")).startsWith("GIF89a"));

    // An extension with no known type is refused before anything is written, so no x.tga is left
    // behind.
    EXPECT_FALSE(saveBitmap(src, path("x.tga"), false, 90));
    EXPECT_FALSE(QFile::exists(path("x.tga")));
}

TEST_F(BitmapOps, SavingRemovesWhatAKilledSaveOfThePictureLeftBehind) {
    const QImage src = numbered(4, 4);
    // A leftover named like an interrupted save of p.png (a leading dot and a .partial- suffix)
    // must be removed by the next save of that file. p.png.backup does not match that pattern, so
    // it stays.
    test_support::writeBytes(path(".p.png.partial-0a1b2c3d"), QByteArray(4096, 'x'));
    test_support::writeBytes(path("p.png.backup"), "kept");
    ASSERT_TRUE(saveBitmap(src, path("p.png"), false, 0));
    EXPECT_FALSE(QFile::exists(path(".p.png.partial-0a1b2c3d")));
    EXPECT_TRUE(QFile::exists(path("p.png.backup")));
    EXPECT_TRUE(test_support::readBytes(path("p.png")).startsWith("\x89PNG"));
}

TEST_F(BitmapOps, JpegQualityChangesTheBytes) {
    // A varied pattern gives the encoder detail to drop, so quality 10 must encode smaller than
    // quality 95.
    QImage src(64, 64, QImage::Format_BGR888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) src.setPixel(x, y, qRgb((x * 37) % 256, (y * 11) % 256, (x * y) % 256));
    QByteArray low, high;
    ASSERT_TRUE(encodeBitmap(src, ".jpg", false, 10, low));
    ASSERT_TRUE(encodeBitmap(src, ".jpg", false, 95, high));
    EXPECT_LT(low.size(), high.size());
}

TEST_F(BitmapOps, PngWithAlphaKeepsTransparentWhite) {
    QImage src(4, 4, QImage::Format_ARGB32);
    src.fill(qRgba(10, 20, 30, 255));
    uchar *corner = src.scanLine(0);
    corner[0] = 255, corner[1] = 255, corner[2] = 255, corner[3] = 0;  // B, G, R, A
    // With the alpha flag set, the transparent white corner must survive as alpha 0 while the rest
    // stays opaque.
    ASSERT_TRUE(saveBitmap(src, path("a.png"), true, 0));
    QImage back(path("a.png"));
    ASSERT_TRUE(back.hasAlphaChannel());
    back = back.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(back.pixel(0, 0), qRgba(255, 255, 255, 0));
    EXPECT_EQ(back.pixel(1, 1), qRgba(10, 20, 30, 255));

    // With the flag cleared, the PNG is written without an alpha channel at all.
    ASSERT_TRUE(saveBitmap(src, path("b.png"), false, 0));
    EXPECT_FALSE(QImage(path("b.png")).hasAlphaChannel());
}

TEST_F(BitmapOps, GifMakesOnlyFullyTransparentPixelsTransparent) {
    QImage src(100, 100, QImage::Format_ARGB32);
    src.fill(qRgba(255, 255, 255, 255));  // opaque white inside
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x) src.setPixel(x, y, qRgba(200, 30, 40, 255));
    for (QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 99), QPoint(99, 99)})
        src.setPixel(p, qRgba(255, 255, 255, 0));
    // The corners are white with alpha 0 and the inside is opaque white, so colour alone cannot
    // decide transparency; only pixels with alpha 0 may come back transparent.
    ASSERT_TRUE(saveBitmap(src, path("x.gif"), true, 0));
    QImage back(path("x.gif"));
    ASSERT_EQ(back.size(), QSize(100, 100));
    back = back.convertToFormat(QImage::Format_ARGB32);
    for (QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 99), QPoint(99, 99)})
        EXPECT_EQ(qAlpha(back.pixel(p)), 0);
    // The red square checks that opaque colours are kept exactly.
    EXPECT_EQ(back.pixel(50, 50), qRgba(200, 30, 40, 255));
    // Opaque white of the same colour as the transparent corners stays opaque.
    EXPECT_EQ(back.pixel(10, 10), qRgba(255, 255, 255, 255));
    // Without alpha nothing is transparent.
    ASSERT_TRUE(saveBitmap(src, path("y.gif"), false, 0));
    EXPECT_EQ(qAlpha(QImage(path("y.gif")).convertToFormat(QImage::Format_ARGB32).pixel(0, 0)), 255);
}

TEST_F(BitmapOps, GifWithManyColoursIsReducedCloseToTheOriginal) {
    QImage src(64, 64, QImage::Format_ARGB32);
    // The gradient has 4096 distinct red-green pairs, far more than 256, so the GIF must be
    // reduced to a palette.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) src.setPixel(x, y, qRgba(x * 4, y * 4, (x + y) * 2, 255));
    // A single fully transparent pixel must stay transparent after the reduction, and its
    // neighbour must stay opaque.
    src.setPixel(0, 0, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(saveBitmap(src, path("many.gif"), true, 0));
    const QImage back = QImage(path("many.gif")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(back.pixel(1, 0)), 255);
    long error = 0;
    // The whole of column 0 is skipped, which keeps the transparent pixel out. The mean runs over
    // 64·63 pixels × 3 channels = 12096 samples and must stay below 12 levels.
    for (int y = 0; y < 64; ++y)
        for (int x = 1; x < 64; ++x) {
            const QRgb a = src.pixel(x, y), b = back.pixel(x, y);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(double(error) / (64 * 63 * 3), 12.0);
}

TEST_F(BitmapOps, ReadingForASideDecodesLargeJpegsReduced) {
    QImage big(1000, 800, QImage::Format_BGR888);
    big.fill(QColor(30, 120, 200));
    // For a 1000 x 800 JPEG, side 100 decodes at one eighth (125 x 100), 300 at one half (500 x
    // 400) and 600 at full size. Each time the result is the smallest of these sizes that is still
    // at least the requested side.
    ASSERT_TRUE(saveBitmap(big, path("big.jpg"), false, 90));
    QImage picture;
    ASSERT_TRUE(readBitmapForSide(picture, path("big.jpg"), 100));
    EXPECT_EQ(picture.size(), QSize(125, 100));  // 1/8
    EXPECT_EQ(picture.format(), QImage::Format_BGR888);
    // The flat colour must survive the reduced decode within the loss JPEG allows.
    const QColor c = picture.pixelColor(60, 50);
    EXPECT_NEAR(c.red(), 30, 4);
    EXPECT_NEAR(c.blue(), 200, 4);
    ASSERT_TRUE(readBitmapForSide(picture, path("big.jpg"), 300));
    EXPECT_EQ(picture.size(), QSize(500, 400));  // 1/2
    ASSERT_TRUE(readBitmapForSide(picture, path("big.jpg"), 600));
    EXPECT_EQ(picture.size(), QSize(1000, 800));

    // Other types, and the refusals, as readBitmap.
    ASSERT_TRUE(big.save(path("big.png")));
    ASSERT_TRUE(readBitmapForSide(picture, path("big.png"), 100));
    // The PNG comes back at full size whatever side is asked. Missing and garbage files are
    // refused just as readBitmap refuses them.
    EXPECT_EQ(picture.size(), QSize(1000, 800));
    EXPECT_FALSE(readBitmapForSide(picture, path("missing.jpg"), 100));
    test_support::writeBytes(path("bad.jpg"), "garbage");
    EXPECT_FALSE(readBitmapForSide(picture, path("bad.jpg"), 100));
}

TEST_F(BitmapOps, RotationHoldsAcrossLargePictures) {
    // Wider than one block of work in both directions.
    const QImage src = numbered(150, 70);
    QImage r90, r180, r270;
    rotateBitmap(src, r90, 90);
    rotateBitmap(src, r180, 180);
    rotateBitmap(src, r270, 270);
    // Every 7th row and 3rd column of the 70 x 150 result is sampled rather than every pixel. 150
    // columns still fit in a byte, so the numbering stays unique.
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 70; x += 3) {
            EXPECT_EQ(origin(r90, x, y), QPoint(y, 69 - x));
            EXPECT_EQ(origin(r270, x, y), QPoint(149 - y, x));
        }
    for (int y = 0; y < 70; y += 3)
        for (int x = 0; x < 150; x += 7) EXPECT_EQ(origin(r180, x, y), QPoint(149 - x, 69 - y));
}

TEST_F(BitmapOps, PicturesOfTodaysCamerasAreRead) {
    // An 8000 x 6000 photo decodes into 192 MB of pixels, and so does a 16-bit
    // 6000 x 4000 PNG: both more than Qt decodes by default.
    {
        // Both pictures are one flat colour, so the middle pixel can be compared with it after
        // lossy or reduced decoding.
        QImage photo(8000, 6000, QImage::Format_RGB32);
        photo.fill(QColor(30, 120, 200));
        ASSERT_TRUE(photo.save(path("photo.jpg"), "JPEG", 50));
    }
    {
        // RGBX64 holds 16 bits per channel, and 6000·4000·8 bytes gives the same 192 MB.
        QImage deep(6000, 4000, QImage::Format_RGBX64);
        deep.fill(QColor(200, 60, 10));
        ASSERT_TRUE(deep.save(path("deep.png"), "PNG"));
    }
    const struct { const char *name; QSize size; QColor color; } cases[] = {
        {"photo.jpg", QSize(8000, 6000), QColor(30, 120, 200)},
        {"deep.png", QSize(6000, 4000), QColor(200, 60, 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture;
        ASSERT_TRUE(readBitmap(picture, path(c.name)));
        EXPECT_EQ(picture.size(), c.size);
        EXPECT_EQ(picture.format(), QImage::Format_BGR888);
        const QColor middle = picture.pixelColor(c.size.width() / 2, c.size.height() / 2);
        EXPECT_NEAR(middle.red(), c.color.red(), 4);
        EXPECT_NEAR(middle.blue(), c.color.blue(), 4);
        // The full picture is released before the thumbnail is made, so the test never holds both
        // large decodes at once.
        picture = QImage();

        // makeThumbnail fills a square of the given side whatever the picture's shape, 4:3 or 3:2
        // here, and its middle must keep the colour.
        const QImage thumb = ThumbnailCache::makeThumbnail(path(c.name), 150);
        ASSERT_EQ(thumb.size(), QSize(150, 150));
        const QColor shown = thumb.pixelColor(75, 75);
        EXPECT_NEAR(shown.red(), c.color.red(), 4);
        EXPECT_NEAR(shown.green(), c.color.green(), 4);
    }
}
