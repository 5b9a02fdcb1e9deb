#pragma once
#include <QImage>

#include <cstdint>
#include <vector>

// Further picture routines kept beside the bitmap operations: colour
// correction, a watermark, interlacing, a turned and zoomed window, bilinear
// sampling, and a search that aligns one picture on another. No window of
// the program uses them yet.
//
// A matrix is a packed byte array of w × h pixels, rows one after another
// (row 0 first), 3 bytes per pixel blue, green, red (4 with alpha where
// said). A colour value is 0x00BBGGRR (red in the low byte); filled pixels
// get blue in byte 0, green in byte 1, red in byte 2. Pictures are 24-bit
// (Format_BGR888) as in bitmap_ops.h.
namespace brindleton {

using PixelMatrix = std::vector<std::uint8_t>;

// Colour correction of one pixel's three channels in place; nothing when all
// three parameters are 0. Each channel v = c / 255, then
//   brightness b (k = 100 when b < 0, else 30): v = v·(b + k)/k − 0.5;
//   contrast c (k = 100 when c < 0, else 30):   v = v·(c + k)/k + 0.5, at least 0;
//   gamma g (k = 120 when g < 0, else 20):      v = v^(k / (g + k));
// and the channel becomes 255 when v > 1, else trunc(v·255).
// (64, 64, 64) with (0, 0, 20) gives (127, 127, 127).
void correctColor(std::uint8_t &c1, std::uint8_t &c2, std::uint8_t &c3, int brightness,
                  int contrast, int gamma);
// correctColor() on every pixel of a 24-bit picture.
void correctBitmapColors(QImage &picture, int brightness, int contrast, int gamma);

// Watermark: the logo is fitted into the picture keeping its aspect ratio and
// centred; wherever the fitted logo's pixel has a blue byte of 0, every byte
// of the picture's pixel is raised by 15 (values above 240 become 255).
void watermarkBitmap(QImage &picture, const QImage &logo);

// The w × h part of source from column x, row y; pixels whose source position
// lies outside the source are filled with colour. w or h below 1 gives an
// empty target.
void cropBitmapFilled(const QImage &source, QImage &target, int x, int y, int w, int h,
                      std::uint32_t colour);

// Rows taken alternately from two pictures: target row i comes from first
// when i is odd and from second when i is even, both scaled nearest-neighbour
// to the target's size (the size of first when the target is empty).
void interlaceBitmaps(const QImage &first, const QImage &second, QImage &target);

// target = w × h window of source centred at (x + w/2, y + h/2), turned by
// angle degrees and zoomed: the source offsets are multiplied by
// l = 1000/(1000 − zoom) for zoom > 0, else (zoom + 1000)/1000. Nearest
// neighbour; outside the source the colour.
void sampleTurnedWindow(const QImage &source, QImage &target, int x, int y, int w, int h,
                        std::uint32_t colour, double angle, int zoom);

// Bilinear sample of a 3-byte matrix at column x, row y: each channel from
// the four neighbours (clamped at the last row and column), + 0.5, truncated,
// limited to 0..255. Outside 0..w−1 × 0..h−1: all three 0 and false.
bool samplePixelBilinear(const PixelMatrix &matrix, int w, int h, double x, double y, int &r,
                         int &g, int &b);

// Mean absolute channel difference (0..255) between matrix a at an nx × ny
// grid of points over the centred ww × wh window and matrix b sampled at the
// same points shifted by (dx, dy). Points whose shifted position leaves b are
// skipped; with no point left the result is 255.
double shiftDifference(const PixelMatrix &a, const PixelMatrix &b, int w, int h, double dx,
                       double dy, int ww, int wh, int nx, int ny);
// The same over an nx × ny grid covering the whole picture, b sampled at the
// point scaled by scale and turned by angle degrees about the centre, then
// shifted by (dx, dy).
double transformDifference(const PixelMatrix &a, const PixelMatrix &b, int w, int h, double dx,
                           double dy, double scale, double angle, int nx, int ny);

// Searches the shift (dx, dy) of b that best matches a (shiftDifference),
// starting from the given shift with the given step: it probes dx + step and
// dy + step, moves where the difference falls and halves the step where it
// does not, until the step is below epsilon. Returns the last difference and
// updates dx, dy; −1000 when the shift leaves ±ww/2 or ±wh/2.
double findShift(const PixelMatrix &a, const PixelMatrix &b, int w, int h, double &dx, double &dy,
                 int ww, int wh, int nx, int ny, double epsilon, double step);

struct AlignmentSteps {
    double dx = 4, dxLeast = 0.05;
    double dy = 4, dyLeast = 0.05;
    double scale = 0.05, scaleLeast = 0.0005;
    double angle = 2, angleLeast = 0.02;
};
// Coordinate search over dx, dy, scale and angle (transformDifference): for
// each parameter in turn it tries + step and − step, keeps an improvement,
// halves the step when neither improves, and leaves a parameter alone once
// its step is below its least step. Passes repeat until every parameter
// changed by less than its least step. At most 200 passes: the 201st gives
// −201. Returns the final difference and updates the four parameters.
double alignBitmaps(const PixelMatrix &a, const PixelMatrix &b, int w, int h, double &dx,
                    double &dy, double &scale, double &angle, int nx, int ny,
                    const AlignmentSteps &steps);

// target = source matrix shifted, scaled and turned about the centre as in
// transformDifference (bilinear); target pixels whose source falls outside,
// and the last row, are red (B 0, G 0, R 255).
void transformMatrix(const PixelMatrix &source, PixelMatrix &target, int w, int h, double dx,
                     double dy, double scale, double angle);

// Area-weighted mean colour of the rectangle x1..x2 × y1..y2 (pixel (i, j)
// covers i..i+1 × j..j+1; border pixels weigh their covered part), in matrix
// byte order. A rectangle of zero area gives 255, 255, 255.
void meanRectColor(const PixelMatrix &matrix, int w, int h, double x1, double y1, double x2,
                   double y2, std::uint8_t out[3]);

// bits 24: picture = 24-bit w × h from a 3-byte matrix; bits 32: 32-bit from a
// 4-byte one (B, G, R, A); anything else (or a matrix too short) leaves the
// picture as it is.
void bitmapFromMatrix(QImage &picture, const PixelMatrix &matrix, int w, int h, int bits);
// The picture's rows (24-bit, width × 3 bytes each) one after another.
PixelMatrix matrixFromBitmap(const QImage &picture);

}  // namespace brindleton
