/*
 * Gathers several routines for 24-bit pictures and for packed three-byte pixel matrices: colour
 * correction, a watermark, cropping with a fill colour, row interlacing, a turned and zoomed
 * window, bilinear sampling, and searches that line one matrix up with another. Sampling and
 * geometry are shared through the helpers in the anonymous namespace: sampleChannels does every
 * bilinear read, transformPoint maps a point by scale, turn and shift about the centre, and
 * gridPoint spreads the probe points. shiftDifference and transformDifference turn those samples
 * into one mean difference. findShift and alignBitmaps call those differences repeatedly with
 * trial parameters. transformMatrix then applies the found parameters to a matrix.
 */
#include "illustration/engine/bitmap_extras.h"

#include "illustration/engine/bitmap_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brindleton {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Only a lower bound on size is checked, so a longer matrix passes and its extra bytes are
// ignored; w or h of 0 or less always fails.
bool matrixFits(const PixelMatrix &m, int w, int h, int bytes = 3) {
    return w > 0 && h > 0 && m.size() >= size_t(w) * size_t(h) * size_t(bytes);
}

// Byte 0 takes bits 16..23, so for 0x0000FF only byte 2 becomes 0xFF, which is red in matrix
// order.
void fillPixel(uchar *p, std::uint32_t colour) {
    p[0] = uchar((colour >> 16) & 0xFF);
    p[1] = uchar((colour >> 8) & 0xFF);
    p[2] = uchar(colour & 0xFF);
}

// Brightness scales v and moves it down by 0.5, and contrast scales the result about 0 and moves
// it back up by 0.5, so with both at 0 the two shifts cancel. Contrast 30 alone with c = 100 gives
// v = (100/255 − 0.5)·2 + 0.5 = 72.5/255, which truncates to 72; c = 200 gives about 1.07, so it
// becomes 255.
std::uint8_t correctChannel(std::uint8_t c, int brightness, int contrast, int gamma) {
    double v = c / 255.0;
    const double kb = brightness < 0 ? 100 : 30;
    v = v * (brightness + kb) / kb - 0.5;
    const double kc = contrast < 0 ? 100 : 30;
    v = v * (contrast + kc) / kc + 0.5;
    // Negative values are raised to 0 before pow, because pow of a negative base with a fractional
    // exponent gives NaN.
    if (v < 0) v = 0;
    const double kg = gamma < 0 ? 120 : 20;
    v = std::pow(v, kg / (gamma + kg));
    if (v > 1) return 255;
    return std::uint8_t(std::trunc(v * 255));
}

// Bilinear sample into three doubles (matrix byte order); false outside.
bool sampleChannels(const PixelMatrix &m, int w, int h, double x, double y, double out[3]) {
    // Written as a negated "inside" test so that a NaN coordinate also counts as outside.
    if (!(x >= 0 && y >= 0 && x <= w - 1 && y <= h - 1)) return false;
    // Truncation equals floor here because x and y are already known to be non-negative.
    const int x0 = int(x), y0 = int(y);
    // On the last column or row the far neighbour is the pixel itself and the weight is 0, so x =
    // w − 1 is still readable. For x = 2.25, pixel 2 weighs 0.75 and pixel 3 weighs 0.25.
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const double fx = x - x0, fy = y - y0;
    const uint8_t *p00 = &m[(size_t(y0) * w + x0) * 3];
    const uint8_t *p10 = &m[(size_t(y0) * w + x1) * 3];
    const uint8_t *p01 = &m[(size_t(y1) * w + x0) * 3];
    const uint8_t *p11 = &m[(size_t(y1) * w + x1) * 3];
    for (int c = 0; c < 3; ++c) {
        const double top = p00[c] + (p10[c] - p00[c]) * fx;
        const double bottom = p01[c] + (p11[c] - p01[c]) * fx;
        out[c] = top + (bottom - top) * fy;
    }
    return true;
}

// Where a point of the picture is looked up in the other one: scaled and
// turned about the centre, then shifted.
void transformPoint(int w, int h, double px, double py, double dx, double dy, double scale,
                    double angle, double &qx, double &qy) {
    // The centre is (w − 1)/2, the middle of the pixel positions, so for w = 5 it is 2. With scale
    // 2 and angle 0, px = 3 maps to qx = 2 + 2 + dx.
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    const double a = angle * kPi / 180.0;
    const double ox = (px - cx) * scale, oy = (py - cy) * scale;
    qx = cx + ox * std::cos(a) - oy * std::sin(a) + dx;
    qy = cy + ox * std::sin(a) + oy * std::cos(a) + dy;
}

// With n points the grid runs from origin to origin + span − 1 inclusive: origin 10, span 5, n 3
// gives 10, 12 and 14. A single point falls in the middle.
double gridPoint(int origin, int span, int k, int n) {
    if (n <= 1) return origin + (span - 1) / 2.0;
    return origin + double(k) * (span - 1) / (n - 1);
}

}  // namespace

void correctColor(std::uint8_t &c1, std::uint8_t &c2, std::uint8_t &c3, int brightness,
                  int contrast, int gamma) {
    // All three at 0 leaves the channels unchanged without going through the floating-point path.
    if (brightness == 0 && contrast == 0 && gamma == 0) return;
    c1 = correctChannel(c1, brightness, contrast, gamma);
    c2 = correctChannel(c2, brightness, contrast, gamma);
    c3 = correctChannel(c3, brightness, contrast, gamma);
}

void correctBitmapColors(QImage &picture, int brightness, int contrast, int gamma) {
    if (brightness == 0 && contrast == 0 && gamma == 0) return;
    // The picture is converted first, so each row holds exactly width × 3 channel bytes and the
    // table lookup below reads only those bytes.
    picture = to24Bit(picture);
    // One table per run: every channel value maps the same way.
    std::uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = correctChannel(std::uint8_t(v), brightness, contrast, gamma);
    for (int y = 0; y < picture.height(); ++y) {
        uchar *row = picture.scanLine(y);
        // Any padding after width × 3 bytes in a scan line is left untouched.
        for (int x = 0; x < picture.width() * 3; ++x) row[x] = table[row[x]];
    }
}

void watermarkBitmap(QImage &picture, const QImage &logo) {
    const QImage mark = to24Bit(logo);
    picture = to24Bit(picture);
    const int iw = picture.width(), ih = picture.height();
    const int lw = mark.width(), lh = mark.height();
    if (iw <= 0 || ih <= 0 || lw <= 0 || lh <= 0) return;
    // The factor fits the whole logo: a 200 × 100 picture with a 50 × 50 logo gives s = 2, a 100 ×
    // 100 footprint, left = 50 and top = 0.
    const double s = std::min(double(iw) / lw, double(ih) / lh);
    const int fw = std::max(1, int(lw * s)), fh = std::max(1, int(lh * s));
    const int left = (iw - fw) / 2, top = (ih - fh) / 2;
    for (int y = 0; y < fh; ++y) {
        const int py = top + y;
        if (py < 0 || py >= ih) continue;
        // Nearest-neighbour row choice; the qint64 product keeps y·lh from overflowing int on
        // large pictures.
        const uchar *lrow = mark.constScanLine(int(qint64(y) * lh / fh));
        uchar *row = picture.scanLine(py);
        for (int x = 0; x < fw; ++x) {
            const int px = left + x;
            // Only byte 0 of the logo pixel decides, so a logo pixel with blue 0 marks the picture
            // whatever its other two bytes are.
            if (px < 0 || px >= iw || lrow[int(qint64(x) * lw / fw) * 3] != 0) continue;
            for (int c = 0; c < 3; ++c) {
                uchar &v = row[px * 3 + c];
                // Adding 15 only when v ≤ 240 keeps the sum from wrapping past 255.
                v = v > 240 ? 255 : uchar(v + 15);
            }
        }
    }
}

void cropBitmapFilled(const QImage &source, QImage &target, int x, int y, int w, int h,
                      std::uint32_t colour) {
    if (w < 1 || h < 1) {
        target = QImage();
        return;
    }
    const QImage src = to24Bit(source);
    QImage out(w, h, QImage::Format_BGR888);
    for (int i = 0; i < h; ++i) {
        uchar *o = out.scanLine(i);
        const int sy = y + i;
        for (int j = 0; j < w; ++j) {
            const int sx = x + j;
            // Each pixel is checked on its own, so a window partly outside the source mixes copied
            // pixels and fill colour.
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) {
                fillPixel(o + j * 3, colour);
            } else {
                std::memcpy(o + j * 3, src.constScanLine(sy) + sx * 3, 3);
            }
        }
    }
    target = out;
}

void interlaceBitmaps(const QImage &first, const QImage &second, QImage &target) {
    if (first.isNull() || second.isNull()) return;
    // A null or empty target takes the size of first; otherwise the target keeps its own size.
    const QSize size = target.isNull() || target.size().isEmpty() ? first.size() : target.size();
    const QImage a = scaledNearest(first, size.width(), size.height());
    // second is first brought to first's size and then to the target size, so both sources pass
    // through the same final scaling.
    const QImage b = scaledNearest(scaledNearest(second, first.width(), first.height()),
                                   size.width(), size.height());
    QImage out(size, QImage::Format_BGR888);
    for (int i = 0; i < size.height(); ++i)
        std::memcpy(out.scanLine(i), (i % 2 ? a : b).constScanLine(i), size_t(size.width()) * 3);
    target = out;
}

void sampleTurnedWindow(const QImage &source, QImage &target, int x, int y, int w, int h,
                        std::uint32_t colour, double angle, int zoom) {
    if (w < 1 || h < 1) {
        target = QImage();
        return;
    }
    const QImage src = to24Bit(source);
    // zoom 500 gives l = 2, so the window covers twice the source span; zoom −500 gives l = 0.5.
    const double l = zoom > 0 ? 1000.0 / (1000.0 - zoom) : (zoom + 1000.0) / 1000.0;
    const double a = angle * kPi / 180.0;
    // The centre here is x + w/2 and the offsets use w/2, so with angle 0 and zoom 0 output column
    // j reads source column x + j, the same as cropBitmapFilled.
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    const double cs = std::cos(a), sn = std::sin(a);
    QImage out(w, h, QImage::Format_BGR888);
    for (int i = 0; i < h; ++i) {
        uchar *o = out.scanLine(i);
        for (int j = 0; j < w; ++j) {
            const double ox = (j - w / 2.0) * l, oy = (i - h / 2.0) * l;
            // The 1e-9 nudge keeps a position that rounding left just below a whole number from
            // dropping to the pixel before it.
            const int sx = int(std::floor(cx + ox * cs - oy * sn + 1e-9));
            const int sy = int(std::floor(cy + ox * sn + oy * cs + 1e-9));
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height())
                fillPixel(o + j * 3, colour);
            else
                std::memcpy(o + j * 3, src.constScanLine(sy) + sx * 3, 3);
        }
    }
    target = out;
}

bool samplePixelBilinear(const PixelMatrix &matrix, int w, int h, double x, double y, int &r,
                         int &g, int &b) {
    // The outputs are zeroed first, so they are 0 on every false return.
    r = g = b = 0;
    double v[3];
    if (!matrixFits(matrix, w, h) || !sampleChannels(matrix, w, h, x, y, v)) return false;
    auto channel = [](double c) { return std::clamp(int(c + 0.5), 0, 255); };
    // v[0] is the matrix's first byte, blue, so the channels fill in reverse order.
    b = channel(v[0]);
    g = channel(v[1]);
    r = channel(v[2]);
    return true;
}

double shiftDifference(const PixelMatrix &a, const PixelMatrix &b, int w, int h, double dx,
                       double dy, int ww, int wh, int nx, int ny) {
    if (!matrixFits(a, w, h) || !matrixFits(b, w, h) || nx < 1 || ny < 1) return 255;
    // The window is clamped into the picture and centred, so every unshifted grid point of a lies
    // inside a and only the shifted read from b can fail.
    ww = std::clamp(ww, 1, w);
    wh = std::clamp(wh, 1, h);
    const int left = (w - ww) / 2, top = (h - wh) / 2;
    double sum = 0;
    long points = 0;
    for (int ky = 0; ky < ny; ++ky)
        for (int kx = 0; kx < nx; ++kx) {
            const double px = gridPoint(left, ww, kx, nx), py = gridPoint(top, wh, ky, ny);
            double va[3], vb[3];
            if (!sampleChannels(a, w, h, px, py, va)) continue;
            if (!sampleChannels(b, w, h, px + dx, py + dy, vb)) continue;
            sum += std::abs(va[0] - vb[0]) + std::abs(va[1] - vb[1]) + std::abs(va[2] - vb[2]);
            ++points;
        }
    // Summing three channels and dividing by 3 gives a per-channel mean in 0..255. Returning 255,
    // the largest possible mean, when no point was compared lets callers treat that case as the
    // worst match.
    return points ? sum / points / 3 : 255;
}

double transformDifference(const PixelMatrix &a, const PixelMatrix &b, int w, int h, double dx,
                           double dy, double scale, double angle, int nx, int ny) {
    if (!matrixFits(a, w, h) || !matrixFits(b, w, h) || nx < 1 || ny < 1) return 255;
    double sum = 0;
    long points = 0;
    for (int ky = 0; ky < ny; ++ky)
        for (int kx = 0; kx < nx; ++kx) {
            // Unlike shiftDifference, the grid spans the whole picture, from 0 to w − 1 and from 0
            // to h − 1.
            const double px = gridPoint(0, w, kx, nx), py = gridPoint(0, h, ky, ny);
            double qx, qy;
            transformPoint(w, h, px, py, dx, dy, scale, angle, qx, qy);
            double va[3], vb[3];
            if (!sampleChannels(a, w, h, px, py, va)) continue;
            if (!sampleChannels(b, w, h, qx, qy, vb)) continue;
            sum += std::abs(va[0] - vb[0]) + std::abs(va[1] - vb[1]) + std::abs(va[2] - vb[2]);
            ++points;
        }
    return points ? sum / points / 3 : 255;
}

double findShift(const PixelMatrix &a, const PixelMatrix &b, int w, int h, double &dx, double &dy,
                 int ww, int wh, int nx, int ny, double epsilon, double step) {
    auto diff = [&](double x, double y) { return shiftDifference(a, b, w, h, x, y, ww, wh, nx, ny); };
    auto outside = [&](double x, double y) { return std::abs(x) > ww / 2.0 || std::abs(y) > wh / 2.0; };
    // A non-positive epsilon would let the halving loop run until the guard stops it, so it is
    // replaced by 1e-3. The step is taken as positive so that the comparison with epsilon is
    // meaningful.
    if (epsilon <= 0) epsilon = 1e-3;
    step = std::abs(step);
    double best = diff(dx, dy);
    // The step halves only on rounds without improvement: from 4 with epsilon 1e-3, twelve
    // halvings give 4/4096 ≈ 0.00098 and end the search. The guard caps the total number of rounds
    // at 100000.
    for (int guard = 0; step >= epsilon && guard < 100000; ++guard) {
        // Which way each coordinate should go, from one probe each.
        const double mx = diff(dx + step, dy) < best ? step : -step;
        const double my = diff(dx, dy + step) < best ? step : -step;
        // Three candidates are tried: the diagonal and each axis alone. The lowest one that beats
        // best is kept.
        const double moves[3][2] = {{mx, my}, {mx, 0}, {0, my}};
        double candidate = best, cx = dx, cy = dy;
        for (const auto &m : moves) {
            const double d = diff(dx + m[0], dy + m[1]);
            if (d < candidate) {
                candidate = d;
                cx = dx + m[0];
                cy = dy + m[1];
            }
        }
        if (candidate < best) {
            dx = cx;
            dy = cy;
            best = candidate;
            // The range check runs only after a move is accepted, so on −1000 dx and dy hold the
            // shift that went out of range.
            if (outside(dx, dy)) return -1000;
        } else {
            step /= 2;
        }
    }
    return best;
}

double alignBitmaps(const PixelMatrix &a, const PixelMatrix &b, int w, int h, double &dx,
                    double &dy, double &scale, double &angle, int nx, int ny,
                    const AlignmentSteps &steps) {
    // The pointers let one loop treat the four parameters alike. Because diff captures dx, dy,
    // scale and angle by reference, every write through value[p] is seen by the next difference.
    double *value[4] = {&dx, &dy, &scale, &angle};
    double step[4] = {steps.dx, steps.dy, steps.scale, steps.angle};
    const double least[4] = {steps.dxLeast, steps.dyLeast, steps.scaleLeast, steps.angleLeast};
    auto diff = [&] { return transformDifference(a, b, w, h, dx, dy, scale, angle, nx, ny); };
    double best = diff();
    for (int pass = 1;; ++pass) {
        // Pass 201 returns −201 without evaluating again, so the parameters hold their values
        // after 200 passes.
        if (pass > 200) return -201;
        bool moved = false, searching = false;
        for (int p = 0; p < 4; ++p) {
            if (step[p] < least[p]) continue;
            searching = true;
            const double start = *value[p];
            bool improved = false;
            // +step is tried before −step, and the first improvement wins without the other
            // direction being tested.
            for (double sign : {1.0, -1.0}) {
                *value[p] = start + sign * step[p];
                const double d = diff();
                if (d < best) {
                    best = d;
                    improved = true;
                    break;
                }
            }
            if (!improved) {
                *value[p] = start;
                // A parameter stops being searched after enough failures: scale from 0.05 with
                // least 0.0005 drops below after seven halvings, to about 0.00039.
                step[p] /= 2;
            }
            if (std::abs(*value[p] - start) >= least[p]) moved = true;
        }
        // Done once no parameter moved by its least step and every step has
        // shrunk below its least step.
        if (!moved && !searching) return best;
    }
}

void transformMatrix(const PixelMatrix &source, PixelMatrix &target, int w, int h, double dx,
                     double dy, double scale, double angle) {
    // On a short source the target is left as it was.
    if (!matrixFits(source, w, h)) return;
    target.assign(size_t(w) * size_t(h) * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *o = &target[(size_t(y) * w + x) * 3];
            double qx, qy, v[3];
            // Each target pixel reads the source at its transformed point, so the parameters map
            // target positions into the source.
            transformPoint(w, h, x, y, dx, dy, scale, angle, qx, qy);
            if (y == h - 1 || !sampleChannels(source, w, h, qx, qy, v)) {
                // In matrix byte order, bytes 0, 0, 255 are red.
                o[0] = 0, o[1] = 0, o[2] = 255;
                continue;
            }
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::clamp(int(v[c] + 0.5), 0, 255));
        }
}

void meanRectColor(const PixelMatrix &matrix, int w, int h, double x1, double y1, double x2,
                   double y2, std::uint8_t out[3]) {
    // The corners are put in order and clamped to the picture, so a rectangle partly outside
    // averages only its covered part.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    x1 = std::clamp(x1, 0.0, double(w));
    x2 = std::clamp(x2, 0.0, double(w));
    y1 = std::clamp(y1, 0.0, double(h));
    y2 = std::clamp(y2, 0.0, double(h));
    double sum[3] = {0, 0, 0}, area = 0;
    if (matrixFits(matrix, w, h)) {
        for (int y = int(y1); y < h && y < y2; ++y) {
            // fy and fx are the covered fraction of each pixel: x1 = 0.5, x2 = 2 weighs pixel 0 by
            // 0.5 and pixel 1 by 1.
            const double fy = std::min(y2, y + 1.0) - std::max(y1, double(y));
            if (fy <= 0) continue;
            for (int x = int(x1); x < w && x < x2; ++x) {
                const double fx = std::min(x2, x + 1.0) - std::max(x1, double(x));
                if (fx <= 0) continue;
                const uint8_t *p = &matrix[(size_t(y) * w + x) * 3];
                for (int c = 0; c < 3; ++c) sum[c] += p[c] * fx * fy;
                area += fx * fy;
            }
        }
    }
    // A zero area, or a matrix too short to read, gives white.
    if (area <= 0) {
        out[0] = out[1] = out[2] = 255;
        return;
    }
    // The 1e-9 keeps a mean that rounding left just below a whole number from truncating one
    // lower.
    for (int c = 0; c < 3; ++c) out[c] = uint8_t(std::min(255, int(sum[c] / area + 1e-9)));
}

void bitmapFromMatrix(QImage &picture, const PixelMatrix &matrix, int w, int h, int bits) {
    if (bits != 24 && bits != 32) return;
    const int bytes = bits / 8;
    if (!matrixFits(matrix, w, h, bytes)) return;
    QImage out(w, h, bits == 24 ? QImage::Format_BGR888 : QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.scanLine(y), &matrix[size_t(y) * w * bytes], size_t(w) * bytes);
    picture = out;
}

PixelMatrix matrixFromBitmap(const QImage &picture) {
    const QImage src = to24Bit(picture);
    // Rows are packed without the scan-line padding, so the matrix is exactly width × height × 3
    // bytes.
    PixelMatrix m(size_t(src.width()) * size_t(src.height()) * 3);
    for (int y = 0; y < src.height(); ++y)
        std::memcpy(&m[size_t(y) * src.width() * 3], src.constScanLine(y), size_t(src.width()) * 3);
    return m;
}

}  // namespace brindleton
