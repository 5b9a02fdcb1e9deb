/*
 * Checks the illustration engine's bitmap extras against small hand-worked images: colour
 * correction, watermarking, filled crops, interlacing, turned and zoomed windows, bilinear
 * sampling, alignment search, rectangle means and matrix conversion. solid supplies one-colour
 * BGR888 images. pattern supplies matrices whose three channels vary smoothly and can be offset by
 * a fractional amount, so a second pattern with a known offset gives the alignment tests a true
 * answer to recover.
 */
#include "illustration/engine/bitmap_extras.h"

#include "illustration/engine/bitmap_ops.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brindleton;

namespace {

QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_BGR888);
    img.fill(c);
    return img;
}

// A smooth pattern with features in both directions, 3 bytes a pixel.
PixelMatrix pattern(int w, int h, double shiftX = 0, double shiftY = 0) {
    // The matrix is row-major with three bytes a pixel. Every channel stays within 7..247, so the
    // conversion to a byte never wraps. pattern(w, h, -3, 2) at (x, y) equals pattern(w, h) at (x
    // − 3, y + 2).
    PixelMatrix m(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = x + shiftX, v = y + shiftY;
            uint8_t *p = &m[(size_t(y) * w + x) * 3];
            p[0] = uint8_t(127 + 120 * std::sin(u / 7.0));
            p[1] = uint8_t(127 + 120 * std::cos(v / 9.0));
            p[2] = uint8_t(127 + 120 * std::sin((u + v) / 11.0));
        }
    return m;
}

}  // namespace

TEST(ColorCorrection, FollowsTheFormula) {
    uint8_t r = 64, g = 64, b = 64;
    correctColor(r, g, b, 0, 0, 20);
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 127);

    uint8_t x = 10, y = 200, z = 255;
    // With all three adjustments at zero, every channel comes back unchanged, even at 255.
    correctColor(x, y, z, 0, 0, 0);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(z, 255);

    // Brightness 30 doubles v before the shift: 0.5 → 0.5·2 − 0.5 + 0.5 = 1.
    uint8_t m = 128, n = 0, o = 200;
    // By the same formula, 200 gives about 1.57, which comes out as 255, while 0 stays 0.
    correctColor(m, n, o, 30, 0, 0);
    EXPECT_EQ(m, 255);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(o, 255);
    // Darkening with b = −50: v·0.5; never below 0.
    uint8_t d = 100, e = 0, f = 255;
    correctColor(d, e, f, -50, 0, 0);
    // The expected value is worked the same way: 100 scaled to 0..1, halved, scaled back and
    // truncated, which gives about 50.
    EXPECT_EQ(d, uint8_t(std::trunc(100 / 255.0 * 0.5 * 255)));
    EXPECT_EQ(e, 0);

    QImage img = solid(2, 2, QColor(64, 64, 64));
    // The whole-bitmap version must give every pixel the single-pixel result from the first case.
    correctBitmapColors(img, 0, 0, 20);
    EXPECT_EQ(img.pixelColor(1, 1), QColor(127, 127, 127));
}

TEST(Watermark, RaisesWhereTheLogoHasNoBlue) {
    QImage img = solid(10, 4, QColor(100, 245, 0));
    QImage logo = solid(2, 2, QColor(255, 255, 255));
    logo.setPixelColor(0, 0, QColor(255, 255, 0));  // blue 0 in its top-left quarter
    watermarkBitmap(img, logo);
    // The logo fits as 4 × 4 centred at column 3: its top-left quarter is
    // columns 3..4, rows 0..1.
    EXPECT_EQ(img.pixelColor(3, 0), QColor(115, 255, 15));
    EXPECT_EQ(img.pixelColor(4, 1), QColor(115, 255, 15));
    // Column 5 lies in the logo's top-right quarter, whose blue is 255, so it is untouched. Where
    // the logo has no blue, each channel rises by 15 and stops at 255, so 245 becomes 255.
    EXPECT_EQ(img.pixelColor(5, 0), QColor(100, 245, 0));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(100, 245, 0));
    EXPECT_EQ(img.pixelColor(3, 2), QColor(100, 245, 0));
}

TEST(FilledCrop, FillsWhatLiesOutside) {
    const QImage src = solid(3, 3, QColor(1, 2, 3));
    QImage out;
    // Source rows 2..3 and columns −1..1 are asked for, but only row 2 and columns 0..1 exist.
    // Output (1, 0) therefore shows source (0, 2), and everything else is filled.
    cropBitmapFilled(src, out, -1, 2, 3, 2, 0x00CCBBAA);  // 0x00BBGGRR
    ASSERT_EQ(out.size(), QSize(3, 2));
    EXPECT_EQ(out.pixelColor(0, 0), QColor(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(out.constScanLine(0)[0], 0xCC);  // blue first
    EXPECT_EQ(out.pixelColor(1, 0), QColor(1, 2, 3));
    EXPECT_EQ(out.pixelColor(1, 1), QColor(0xAA, 0xBB, 0xCC));
}

TEST(Interlace, OddRowsFromTheFirst) {
    const QImage a = solid(4, 4, Qt::red), b = solid(2, 2, Qt::blue);
    QImage out;
    // The output takes the first image's size. Rows 1 and 3 come from the first (red), rows 0 and
    // 2 from the second (blue).
    interlaceBitmaps(a, b, out);
    ASSERT_EQ(out.size(), QSize(4, 4));
    EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(3, 1), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(1, 3), QColor(Qt::red));
}

TEST(TurnedWindow, CopiesTurnsAndFills) {
    QImage src(4, 4, QImage::Format_BGR888);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.setPixelColor(x, y, QColor(x * 10, y * 10, 0));
    QImage out;
    // Angle 0 and zoom 0 copy the window unchanged. The fill 0x000000FF is pure red in 0x00BBGGRR
    // order.
    sampleTurnedWindow(src, out, 0, 0, 4, 4, 0x000000FF, 0, 0);
    EXPECT_EQ(out, src);
    // Half a turn about the window's centre (2, 2): pixel (j, i) shows
    // (4 − j, 4 − i), so row and column 0 fall outside and are filled.
    sampleTurnedWindow(src, out, 0, 0, 4, 4, 0x000000FF, 180, 0);
    EXPECT_EQ(out.pixelColor(1, 1), src.pixelColor(3, 3));
    EXPECT_EQ(out.pixelColor(2, 3), src.pixelColor(2, 1));
    EXPECT_EQ(out.pixelColor(0, 0), QColor(255, 0, 0));
    // Zoom 500 doubles the offsets; zoom −500 halves them.
    sampleTurnedWindow(src, out, 0, 0, 4, 4, 0x000000FF, 0, 500);
    // Pixel (3, 3) is offset (1, 1) from the centre. Doubled, that is (2, 2), which lands on (4,
    // 4), outside the image, so it shows the fill.
    EXPECT_EQ(out.pixelColor(3, 3), QColor(255, 0, 0));
    sampleTurnedWindow(src, out, 0, 0, 4, 4, 0x000000FF, 0, -500);
    // Pixel (0, 0) has offset (−2, −2), halved to (−1, −1), so it shows source (1, 1).
    EXPECT_EQ(out.pixelColor(0, 0), src.pixelColor(1, 1));
}

TEST(Bilinear, InterpolatesAndRefusesOutside) {
    PixelMatrix m = {0, 0, 0, 100, 50, 255, 0, 0, 0, 100, 50, 255};  // 2 × 2, B G R
    int r, g, b;
    // At (0.5, 0.5) each row averages its black and coloured pixel: blue 100 gives 50 and green 50
    // gives 25.
    ASSERT_TRUE(samplePixelBilinear(m, 2, 2, 0.5, 0.5, r, g, b));
    EXPECT_EQ(b, 50);
    EXPECT_EQ(g, 25);
    EXPECT_EQ(r, 128);  // 127.5 + 0.5
    ASSERT_TRUE(samplePixelBilinear(m, 2, 2, 1, 1, r, g, b));
    EXPECT_EQ(r, 255);
    // x = 1.5 lies past the last column. The sample is refused and all three outputs are set to
    // zero.
    EXPECT_FALSE(samplePixelBilinear(m, 2, 2, 1.5, 0, r, g, b));
    EXPECT_EQ(r + g + b, 0);
    EXPECT_FALSE(samplePixelBilinear(m, 2, 2, -0.1, 0, r, g, b));
}

TEST(Alignment, DifferenceIsZeroAtTheTrueShift) {
    const int w = 80, h = 60;
    const PixelMatrix a = pattern(w, h), b = pattern(w, h, -3, 2);
    // Since b is a moved by (−3, 2), a shift of (3, −2) lines the windows up exactly. Unshifted,
    // they differ by more than 5.
    EXPECT_NEAR(shiftDifference(a, b, w, h, 3, -2, 40, 30, 10, 10), 0.0, 1e-9);
    EXPECT_GT(shiftDifference(a, b, w, h, 0, 0, 40, 30, 10, 10), 5.0);
    EXPECT_NEAR(transformDifference(a, a, w, h, 0, 0, 1, 0, 8, 8), 0.0, 1e-9);
    // A shift of 1000 leaves the image, and the difference is reported as 255, the largest a
    // channel can differ.
    EXPECT_EQ(shiftDifference(a, b, w, h, 1000, 0, 40, 30, 10, 10), 255);
}

TEST(Alignment, FindShiftRecoversAKnownShift) {
    const int w = 120, h = 100;
    const PixelMatrix a = pattern(w, h), b = pattern(w, h, -4.0, 3.0);
    double dx = 0, dy = 0;
    const double d = findShift(a, b, w, h, dx, dy, 60, 50, 16, 16, 0.01, 2);
    // The shift found undoes the pattern's offset: (−4, 3) is recovered as (4, −3), the same sign
    // rule as in shiftDifference.
    EXPECT_NEAR(dx, 4.0, 0.1);
    EXPECT_NEAR(dy, -3.0, 0.1);
    EXPECT_LT(d, 1.0);
    // A shift that must leave the window reports −1000.
    const PixelMatrix far = pattern(w, h, -25, 0);
    double fx = 0, fy = 0;
    EXPECT_EQ(findShift(a, far, w, h, fx, fy, 20, 20, 8, 8, 0.01, 4), -1000);
}

TEST(Alignment, AlignBitmapsRecoversShiftAndStopsWithinItsPasses) {
    const int w = 120, h = 100;
    const PixelMatrix a = pattern(w, h), b = pattern(w, h, -2.0, 1.5);
    double dx = 0, dy = 0, scale = 1, angle = 0;
    const double d = alignBitmaps(a, b, w, h, dx, dy, scale, angle, 16, 16, AlignmentSteps{});
    ASSERT_GE(d, 0);
    // With the full search, the offset (−2, 1.5) comes back as (2, −1.5), and scale and angle stay
    // at identity.
    EXPECT_NEAR(dx, 2.0, 0.2);
    EXPECT_NEAR(dy, -1.5, 0.2);
    EXPECT_NEAR(scale, 1.0, 0.01);
    EXPECT_NEAR(angle, 0.0, 0.5);

    // Least steps of 0 never let a parameter settle: the pass limit ends it.
    AlignmentSteps endless;
    endless.dxLeast = endless.dyLeast = endless.scaleLeast = endless.angleLeast = 0;
    double x = 0, y = 0, s = 1, t = 0;
    EXPECT_EQ(alignBitmaps(a, b, w, h, x, y, s, t, 4, 4, endless), -201);
}

TEST(Alignment, TransformMatrixPaintsOutsideAndTheLastRowRed) {
    const int w = 6, h = 5;
    const PixelMatrix src = pattern(w, h);
    PixelMatrix out;
    transformMatrix(src, out, w, h, 0, 0, 1, 0);
    ASSERT_EQ(out.size(), src.size());
    // The identity transform copies every row except the last, which is painted blue 0, green 0,
    // red 255.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + (h - 1) * w * 3, src.begin()));
    for (int x = 0; x < w; ++x) {
        const uint8_t *p = &out[((h - 1) * w + x) * 3];
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 255);
    }
    // dx = 2 makes column 0 show source column 2. Column 5 would need column 7, which lies
    // outside, so it is painted red.
    transformMatrix(src, out, w, h, 2, 0, 1, 0);
    EXPECT_EQ(out[(0 * w + 5) * 3 + 2], 255);  // shifted off the right edge
    EXPECT_EQ(out[(0 * w + 5) * 3 + 0], 0);
    EXPECT_EQ(out[0], src[2 * 3]);              // column 0 shows column 2
}

TEST(RectColor, WeighsBorderPixelsByTheirPart) {
    // 2 × 1: black and white.
    const PixelMatrix m = {0, 0, 0, 255, 255, 255};
    uint8_t out[3];
    meanRectColor(m, 2, 1, 0, 0, 2, 1, out);
    // Black and white weigh equally, and 127.5 comes out as 127.
    EXPECT_EQ(out[0], 127);
    meanRectColor(m, 2, 1, 0.5, 0, 2, 1, out);  // half the black pixel, all the white one
    // Weights 0.5 for black and 1 for white give 255 · 1 / 1.5 = 170.
    EXPECT_EQ(out[0], 170);
    meanRectColor(m, 2, 1, 1, 0, 1, 1, out);    // no area
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[2], 255);
}

TEST(MatrixConversion, RoundTrips) {
    QImage img(3, 2, QImage::Format_BGR888);
    img.fill(QColor(1, 2, 3));
    img.setPixelColor(2, 1, QColor(9, 8, 7));
    const PixelMatrix m = matrixFromBitmap(img);
    ASSERT_EQ(m.size(), 18u);
    // Pixel (2, 1) starts at byte (1·3 + 2)·3 = 15, and its first byte is blue, so the matrix is B
    // G R.
    EXPECT_EQ(m[15], 7);  // blue of the last pixel
    QImage back;
    bitmapFromMatrix(back, m, 3, 2, 24);
    EXPECT_EQ(back, img);

    PixelMatrix rgba = {10, 20, 30, 0, 40, 50, 60, 255};
    QImage argb;
    // At 32 bits each pixel takes four bytes, B G R A, so {10, 20, 30, 0} becomes qRgba(30, 20,
    // 10, 0).
    bitmapFromMatrix(argb, rgba, 2, 1, 32);
    ASSERT_EQ(argb.format(), QImage::Format_ARGB32);
    EXPECT_EQ(argb.pixel(0, 0), qRgba(30, 20, 10, 0));
    EXPECT_EQ(argb.pixel(1, 0), qRgba(60, 50, 40, 255));

    QImage untouched = img;
    // A depth of 16 leaves the target as it was. So does a 5 × 5 request, which needs 75 bytes
    // from an 18-byte matrix.
    bitmapFromMatrix(untouched, m, 3, 2, 16);
    EXPECT_EQ(untouched, img);
    bitmapFromMatrix(untouched, m, 5, 5, 24);  // matrix too short
    EXPECT_EQ(untouched, img);
}
