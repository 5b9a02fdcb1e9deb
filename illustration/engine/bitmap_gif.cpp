/*
 * Encodes a picture as one-frame GIF bytes in memory with giflib. Colours are first gathered
 * exactly into a palette of at most 255 entries; when more are met, the whole picture is quantized
 * with GifQuantizeBuffer instead. Pixels with alpha 0 get an extra palette entry marked
 * transparent through a graphics control block when transparency is asked for. The palette is
 * padded to a power of two, and then the screen, optional extension, image descriptor and rows are
 * written in that order. The Closer frees the encoder on every early return, and the output
 * callback appends to the caller's byte array.
 */
#include "illustration/engine/bitmap_gif.h"

#include <gif_lib.h>

#include <QHash>

#include <vector>

namespace brindleton {

namespace {

constexpr int kMaxColours = 255;  // one of 256 entries stays free for transparency

// Output callback for EGifOpen: the byte array passed there comes back as UserData, and returning
// the full length reports every byte written.
int appendBytes(GifFileType *gif, const GifByteType *data, int length) {
    auto *bytes = static_cast<QByteArray *>(gif->UserData);
    bytes->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Smallest bit count whose power of two holds the entries, starting at 1: 3 entries give 2 bits
// and 256 give 8.
int bitsFor(int entries) {
    int bits = 1;
    while ((1 << bits) < entries) ++bits;
    return bits;
}

struct Closer {
    GifFileType *gif;
    ~Closer() {
        if (gif) EGifCloseFile(gif, nullptr);
    }
};

}  // namespace

bool encodeGif(const QImage &picture, bool transparency, QByteArray &bytes) {
    bytes.clear();
    // GIF stores width and height in 16-bit fields.
    if (picture.isNull() || picture.width() > 0xFFFF || picture.height() > 0xFFFF) return false;
    // ARGB32 lets each pixel be read as one QRgb with its alpha.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const size_t n = size_t(w) * size_t(h);

    // Indices per pixel; -1 marks a transparent one until the entry is known.
    std::vector<int> index(n, -1);
    std::vector<GifColorType> palette;
    bool anyTransparent = false;

    QHash<QRgb, int> exact;
    bool fits = true;
    for (int y = 0; y < h && fits; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x];
            if (transparency && qAlpha(c) == 0) {
                anyTransparent = true;
                continue;
            }
            // Alpha is dropped from the key, so pixels that differ only in non-zero alpha share
            // one entry.
            const QRgb key = c & 0xFFFFFFu;
            auto it = exact.constFind(key);
            if (it == exact.constEnd()) {
                // Meeting the 256th distinct colour ends the exact pass; the outer loop stops
                // through its fits condition.
                if (exact.size() >= kMaxColours) {
                    fits = false;
                    break;
                }
                it = exact.insert(key, int(palette.size()));
                palette.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)),
                                               GifByteType(qBlue(c))});
            }
            index[size_t(y) * w + x] = it.value();
        }
    }
    if (!fits) {
        std::vector<GifByteType> r(n), g(n), b(n), out(n);
        for (int y = 0; y < h; ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t at = size_t(y) * w + x;
                r[at] = GifByteType(qRed(row[x]));
                g[at] = GifByteType(qGreen(row[x]));
                b[at] = GifByteType(qBlue(row[x]));
            }
        }
        int size = kMaxColours;
        std::vector<GifColorType> map(256);
        // size goes in as the most colours wanted and comes back as the number used; every pixel
        // is quantized, transparent ones included.
        if (GifQuantizeBuffer(unsigned(w), unsigned(h), &size, r.data(), g.data(), b.data(),
                              out.data(), map.data()) != GIF_OK ||
            size < 1 || size > kMaxColours)
            return false;
        palette.assign(map.begin(), map.begin() + size);
        // Indices are rebuilt from scratch here, overwriting the partial indices left by the exact
        // pass.
        anyTransparent = false;
        for (int y = 0; y < h; ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t at = size_t(y) * w + x;
                if (transparency && qAlpha(row[x]) == 0) {
                    index[at] = -1;
                    anyTransparent = true;
                } else {
                    if (out[at] >= size) return false;
                    index[at] = out[at];
                }
            }
        }
    }

    // The transparent entry goes after all colours, so at most 255 + 1 entries still fit in 8
    // bits.
    const int transparentIndex = anyTransparent ? int(palette.size()) : -1;
    if (anyTransparent) palette.push_back(GifColorType{255, 255, 255});
    // This keeps the map handed to giflib from ever being empty.
    if (palette.empty()) palette.push_back(GifColorType{255, 255, 255});
    const int bits = bitsFor(int(palette.size()));
    // GIF colour tables hold a power of two entries, so the rest is filled with black.
    palette.resize(size_t(1) << bits, GifColorType{0, 0, 0});

    int error = 0;
    Closer file{EGifOpen(&bytes, appendBytes, &error)};
    if (!file.gif) return false;
    // Asks giflib to write the GIF89 format, the one that carries the graphics control extension.
    EGifSetGifVersion(file.gif, true);
    ColorMapObject *map = GifMakeMapObject(int(palette.size()), palette.data());
    if (!map) return false;
    const int screen = EGifPutScreenDesc(file.gif, w, h, bits, 0, map);
    // The map is freed right after the screen descriptor is written, before its result is checked.
    GifFreeMapObject(map);
    if (screen != GIF_OK) return false;

    if (anyTransparent) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        if (EGifPutExtension(file.gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK)
            return false;
    }
    // One full-size frame at the origin, not interlaced, with no local colour map.
    if (EGifPutImageDesc(file.gif, 0, 0, w, h, false, nullptr) != GIF_OK) return false;
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = index[size_t(y) * w + x];
            // −1 appears only when anyTransparent is set, so transparentIndex is a real entry
            // here.
            line[size_t(x)] = GifPixelType(i < 0 ? transparentIndex : i);
        }
        if (EGifPutLine(file.gif, line.data(), w) != GIF_OK) return false;
    }
    // Ownership is taken from the Closer so that the result of closing can be checked; a failed
    // close empties the bytes.
    GifFileType *gif = file.gif;
    file.gif = nullptr;
    if (EGifCloseFile(gif, &error) != GIF_OK) {
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace brindleton
