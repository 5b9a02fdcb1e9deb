#include "illustration/engine/bitmap_ops.h"

#include "common/folders.h"
#include "illustration/engine/bitmap_gif.h"
#include "platform/atomic_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace brindleton {

namespace {

constexpr int kBytes24 = 3;

QString lowerExtension(const QString &name) {
    QString ext = common::extensionOf(name);
    for (QChar &c : ext) c = c.toLower();
    return ext;
}

}  // namespace

QImage to24Bit(const QImage &image) {
    if (image.isNull() || image.format() == QImage::Format_BGR888) return image;
    return image.convertToFormat(QImage::Format_BGR888);
}

QImage to32Bit(const QImage &image) {
    if (image.isNull() || image.format() == QImage::Format_ARGB32) return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

namespace {

// Qt refuses to decode a picture whose pixels would take more than its
// allocation limit, 128 MB unless raised: an 8000 x 6000 photo decodes into
// 192 MB (4 bytes a pixel), a 16-bit 6000 x 4000 PNG into 192 MB (8 bytes a
// pixel). The library takes pictures of up to 100 megapixels at 8 bytes a
// pixel and more at fewer. The limit is Qt's one for the process; Brindleton
// is the only reader in it.
constexpr int kDecodeLimitMegabytes = 1024;

void allowLargePictures() {
    static const bool raised = [] {
        if (QImageReader::allocationLimit() < kDecodeLimitMegabytes)
            QImageReader::setAllocationLimit(kDecodeLimitMegabytes);
        return true;
    }();
    (void)raised;
}

// Qt's JPEG reader decodes a file cut short (a copy or a download that
// stopped) as far as it goes, leaves the rest grey and still reports success;
// libjpeg's complaint reaches only Qt's log, as the warning "Corrupt JPEG data:
// premature end of data segment" of the category below. A handler installed
// once for the process notes the complaints that mean pixels are missing while
// a JpegDamageWatch lives on the same thread (the thumbnails are read on
// several threads at once), and passes every message on to the handler that
// was there before. Remarks about a whole picture ("3 extraneous bytes before
// marker", an unknown JFIF revision) are not damage.
constexpr char kJpegLogCategory[] = "qt.gui.imageio.jpeg";

bool meansMissingPixels(const QString &warning) {
    static const char *const kDamage[] = {"premature end", "bad Huffman code", "bad arithmetic code",
                                          "instead of RST"};
    return std::any_of(std::begin(kDamage), std::end(kDamage), [&](const char *text) {
        return warning.contains(QLatin1String(text), Qt::CaseInsensitive);
    });
}

thread_local bool *jpegDamageFlag = nullptr;

QMutex &handlerMutex() {
    static QMutex mutex;
    return mutex;
}

QtMessageHandler &handlerBefore() {
    static QtMessageHandler before = nullptr;
    return before;
}

void noteJpegDamage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (jpegDamageFlag && type != QtDebugMsg && type != QtInfoMsg && context.category &&
        std::strcmp(context.category, kJpegLogCategory) == 0 && meansMissingPixels(message))
        *jpegDamageFlag = true;
    QtMessageHandler before;
    {
        QMutexLocker lock(&handlerMutex());
        before = handlerBefore();
    }
    if (before) before(type, context, message);
}

// Notes on this thread, while it lives, whether the JPEG decoder said that
// pixels are missing.
class JpegDamageWatch {
public:
    JpegDamageWatch() : outer_(jpegDamageFlag) {
        static const bool installed = [] {
            QMutexLocker lock(&handlerMutex());
            handlerBefore() = qInstallMessageHandler(&noteJpegDamage);
            return true;
        }();
        (void)installed;
        jpegDamageFlag = &damaged_;
    }
    ~JpegDamageWatch() { jpegDamageFlag = outer_; }
    JpegDamageWatch(const JpegDamageWatch &) = delete;
    JpegDamageWatch &operator=(const JpegDamageWatch &) = delete;

    bool damaged() const { return damaged_; }

private:
    bool damaged_ = false;
    bool *outer_;
};

bool readByExtension(QImage &picture, const QString &name, int side) {
    allowLargePictures();
    const QFileInfo info(name);
    if (!info.exists() || !info.isFile()) return false;
    const QString ext = lowerExtension(name);
    QByteArray format;
    if (ext == u".png") format = "png";
    else if (ext == u".jpg" || ext == u".jpeg") format = "jpeg";
    else if (ext == u".gif") format = "gif";
    else if (ext == u".bmp") format = "bmp";
    else return false;
    const JpegDamageWatch damage;
    QImageReader reader(name, format);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(false);
    if (side > 0 && format == "jpeg") {
        // The decoder reduces by 1/2, 1/4 or 1/8 while decoding; asking for
        // exactly such a size leaves nothing else to scale.
        const QSize full = reader.size();
        int denom = 8;
        while (denom > 1 && (full.width() / denom < side || full.height() / denom < side)) denom /= 2;
        if (denom > 1 && full.isValid())
            reader.setScaledSize(QSize((full.width() + denom - 1) / denom,
                                       (full.height() + denom - 1) / denom));
    }
    QImage loaded;
    if (!reader.read(&loaded) || loaded.isNull() || damage.damaged()) return false;
    // Converted in place where Qt can, so a large picture is not held twice.
    if (loaded.format() != QImage::Format_BGR888) loaded.convertTo(QImage::Format_BGR888);
    if (loaded.format() != QImage::Format_BGR888 || loaded.isNull()) return false;
    picture = std::move(loaded);
    return true;
}

}  // namespace

bool readBitmap(QImage &picture, const QString &name) {
    return readByExtension(picture, name, 0);
}

bool readBitmapForSide(QImage &picture, const QString &name, int side) {
    return readByExtension(picture, name, std::max(side, 1));
}

bool encodeBitmap(const QImage &picture, const QString &extension, bool alpha, int quality,
                  QByteArray &bytes) {
    bytes.clear();
    if (picture.isNull()) return false;
    QString ext = extension;
    for (QChar &c : ext) c = c.toLower();
    if (ext == u".gif") return encodeGif(alpha ? to32Bit(picture) : to24Bit(picture), alpha, bytes);

    QImage image;
    QByteArray format;
    int writerQuality = -1;
    if (ext == u".png") {
        format = "png";
        image = alpha ? to32Bit(picture) : picture.convertToFormat(QImage::Format_RGB888);
    } else if (ext == u".jpg" || ext == u".jpeg") {
        format = "jpeg";
        image = picture.convertToFormat(QImage::Format_RGB888);
        writerQuality = std::clamp(quality, 0, 100);
    } else if (ext == u".bmp") {
        format = "bmp";
        image = picture.convertToFormat(QImage::Format_RGB888);
    } else {
        return false;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (writerQuality >= 0) writer.setQuality(writerQuality);
    if (!writer.write(image)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool saveBitmap(const QImage &picture, const QString &name, bool alpha, int quality) {
    QByteArray bytes;
    if (!encodeBitmap(picture, common::extensionOf(name), alpha, quality, bytes)) return false;
    return platform::writeFileAtomically(name, bytes);
}

void copyBitmap(const QImage &source, QImage &target) {
    target = to24Bit(source).copy();
}

void cropBitmap(const QImage &source, QImage &target, int x, int y, int w, int h) {
    const QImage src = to24Bit(source);
    const int sw = src.width(), sh = src.height();
    if (sw <= 0 || sh <= 0) {
        target = QImage();
        return;
    }
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (w <= 0) w = 1;
    if (h <= 0) h = 1;
    if (x > sw - 1) x = sw - 1;
    if (y > sh - 1) y = sh - 1;
    if (x + w > sw) w = sw - x;
    if (y + h > sh) h = sh - y;
    QImage out(w, h, QImage::Format_BGR888);
    for (int i = 0; i < h; ++i)
        std::memcpy(out.scanLine(i), src.constScanLine(y + i) + x * kBytes24, size_t(w) * kBytes24);
    target = out;
}

void scaleBitmapInto(const QImage &source, QImage &target) {
    const QImage src = to24Bit(source);
    const int sw = src.width(), sh = src.height();
    const int tw = target.width(), th = target.height();
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return;
    QImage out(tw, th, QImage::Format_BGR888);
    std::vector<int> columns(size_t(tw), 0);
    if (tw > 1)
        for (int j = 0; j < tw; ++j) columns[size_t(j)] = int(qint64(j) * (sw - 1) / (tw - 1));
    for (int i = 0; i < th; ++i) {
        const int row = th > 1 ? int(qint64(i) * (sh - 1) / (th - 1)) : 0;
        const uchar *in = src.constScanLine(row);
        uchar *o = out.scanLine(i);
        for (int j = 0; j < tw; ++j) {
            const uchar *p = in + columns[size_t(j)] * kBytes24;
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
            o += kBytes24;
        }
    }
    target = out;
}

QImage scaledNearest(const QImage &source, int w, int h) {
    if (w <= 0 || h <= 0) return {};
    QImage target(w, h, QImage::Format_BGR888);
    target.fill(Qt::white);
    scaleBitmapInto(source, target);
    return target;
}

void rotateBitmap(const QImage &source, QImage &target, int angle) {
    if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return;
    const QImage src = to24Bit(source);
    const int w = src.width(), h = src.height();
    if (angle == 0) {
        target = src.copy();
        return;
    }
    if (w <= 0 || h <= 0) {
        target = QImage();
        return;
    }
    const bool swap = angle != 180;
    QImage out(swap ? h : w, swap ? w : h, QImage::Format_BGR888);
    const int ow = out.width(), oh = out.height();
    const uchar *bits = src.constBits();
    const qsizetype bpl = src.bytesPerLine();
    // Target pixel (j, i) reads source (sx0 + j·stepX, sy0 + j·stepY), with
    // the start depending on the target row i. Tiles keep the column-wise
    // reads of a quarter turn within the cache.
    constexpr int kTile = 64;
    for (int i0 = 0; i0 < oh; i0 += kTile) {
        for (int j0 = 0; j0 < ow; j0 += kTile) {
            const int i1 = std::min(oh, i0 + kTile), j1 = std::min(ow, j0 + kTile);
            for (int i = i0; i < i1; ++i) {
                int sx, sy, stepX, stepY;
                if (angle == 90) {
                    sx = i, sy = h - 1, stepX = 0, stepY = -1;
                } else if (angle == 180) {
                    sx = w - 1, sy = h - 1 - i, stepX = -1, stepY = 0;
                } else {
                    sx = w - 1 - i, sy = 0, stepX = 0, stepY = 1;
                }
                const qsizetype step = qsizetype(stepY) * bpl + stepX * kBytes24;
                const uchar *p = bits + qsizetype(sy) * bpl + qsizetype(sx) * kBytes24 + j0 * step;
                uchar *o = out.scanLine(i) + j0 * kBytes24;
                for (int j = j0; j < j1; ++j, p += step, o += kBytes24) {
                    o[0] = p[0];
                    o[1] = p[1];
                    o[2] = p[2];
                }
            }
        }
    }
    target = out;
}

void mirrorLeftRight(const QImage &source, QImage &target) {
    const QImage src = to24Bit(source);
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_BGR888);
    for (int i = 0; i < h; ++i) {
        const uchar *in = src.constScanLine(i);
        uchar *o = out.scanLine(i);
        for (int j = 0; j < w; ++j) {
            const uchar *p = in + (w - 1 - j) * kBytes24;
            o[j * kBytes24] = p[0];
            o[j * kBytes24 + 1] = p[1];
            o[j * kBytes24 + 2] = p[2];
        }
    }
    target = out;
}

void mirrorTopBottom(const QImage &source, QImage &target) {
    const QImage src = to24Bit(source);
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_BGR888);
    for (int i = 0; i < h; ++i)
        std::memcpy(out.scanLine(i), src.constScanLine(h - 1 - i), size_t(w) * kBytes24);
    target = out;
}

}  // namespace brindleton
