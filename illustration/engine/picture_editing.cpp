/*
 * Keeps one 24-bit picture being edited, with ten-deep undo, and turns it into a square thumbnail
 * file. Each edit (rotate, mirror, crop) first pushes the current picture onto PictureUndo, then
 * writes the result from a separate source copy back into picture_. cropByFrame maps a frame drawn
 * on the display into picture pixels through cropAreaFromFrame before cutting. saveThumbnail
 * checks the names, builds the path, asks before replacing, makes the picture its own square
 * thumbnail, converts it with imageForSaving and writes it.
 */
#include "illustration/engine/picture_editing.h"

#include "illustration/engine/bitmap_ops.h"
#include "platform/paths.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace brindleton {

QString pictureTypeExtension(PictureType type) {
    switch (type) {
    case PictureType::Png: return QStringLiteral(".png");
    case PictureType::Gif: return QStringLiteral(".gif");
    case PictureType::Jpg: break;
    }
    // PictureType::Jpg and any value outside the enum both give ".jpg".
    return QStringLiteral(".jpg");
}

int pictureSizeFromText(const QString &text) {
    bool ok = false;
    int size = text.trimmed().toInt(&ok);
    // Text that is not a number becomes 100 before the clamp: "x" gives 100, "1000" gives 300.
    if (!ok) size = 100;
    return std::clamp(size, 20, 300);
}

CropArea cropAreaFromFrame(const QRect &frame, const QSize &area, const QSize &picture) {
    CropArea out;
    const int pw = picture.width(), ph = picture.height();
    const double iw = area.width(), ih = area.height();
    if (pw <= 0 || ph <= 0 || iw <= 0 || ih <= 0) return out;

    const int a = frame.x(), w = frame.width();
    const int b = frame.y(), h = frame.height();
    // Orders the edges so x1 <= x2 when the frame was dragged leftwards: a=300, w=-200 gives
    // 100..300. A zero width gives x1 == x2, which crops() refuses.
    const int x1 = w > 0 ? a : a + w, x2 = w > 0 ? a + w : a;
    const int y1 = h > 0 ? b : b + h, y2 = h > 0 ? b + h : b;

    // With a 200 × 100 picture in a 400 × 400 area, 1 > 2 fails, so s = 400/200 = 2. Frame x=100
    // gives trunc(100 + (100 - 200)/2) = 50, and y=150 gives trunc(50 + (150 - 200)/2) = 25.
    const double s = (iw / ih > double(pw) / ph) ? ih / ph : iw / pw;
    auto column = [&](int x) {
        // pw / 2 is integer division. The clamp keeps points outside the displayed picture on its
        // edge columns.
        const int v = int(std::trunc(pw / 2 + (x - 0.5 * iw) / s));
        return std::clamp(v, 0, pw - 1);
    };
    auto row = [&](int y) {
        const int v = int(std::trunc(ph / 2 + (y - 0.5 * ih) / s));
        return std::clamp(v, 0, ph - 1);
    };
    out.left = column(x1);
    out.right = column(x2);
    out.top = row(y1);
    out.bottom = row(y2);
    return out;
}

void PictureUndo::push(const QImage &picture) {
    // Drops the oldest entry first, so at most capacity pictures are ever kept.
    if (slots_.size() >= capacity) slots_.removeFirst();
    slots_.append(picture);
}

QImage PictureUndo::pop() {
    if (slots_.isEmpty()) return {};
    return slots_.takeLast();
}

QImage squareThumbnail(const QImage &picture, int size) {
    const int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0 || size <= 0) return {};
    const int side = std::min(w, h);
    QImage square;
    // Cuts the centred square: a 300 × 200 picture gives side 200 at offset (50, 0).
    cropBitmap(picture, square, (w - side) / 2, (h - side) / 2, side, side);
    return scaledNearest(square, size, size);
}

QImage imageForSaving(const QImage &thumbnail, PictureType type, bool roundCorners,
                      const QColor &background) {
    const int w = thumbnail.width(), h = thumbnail.height();
    // The circle is centred at (r, r). For a 100-wide thumbnail r = 50, and corner (0,0) gives
    // 5000 > 2500, so it is outside.
    const int r = w / 2;
    auto outside = [r](int x, int y) {
        return qint64(x - r) * (x - r) + qint64(y - r) * (y - r) > qint64(r) * r;
    };
    if (type == PictureType::Jpg) {
        // copy() gives a buffer of its own before pixels are written through scanLine.
        QImage out = to24Bit(thumbnail).copy();
        if (roundCorners) {
            for (int y = 0; y < h; ++y) {
                uchar *row = out.scanLine(y);
                for (int x = 0; x < w; ++x) {
                    if (!outside(x, y)) continue;
                    // Each 24-bit pixel takes three bytes, written blue, green, red.
                    row[x * 3] = uchar(background.blue());
                    row[x * 3 + 1] = uchar(background.green());
                    row[x * 3 + 2] = uchar(background.red());
                }
            }
        }
        return out;
    }
    const QImage src = to24Bit(thumbnail);
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const uchar *in = src.constScanLine(y);
        uchar *row = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            uchar *p = row + x * 4;
            if (roundCorners && outside(x, y)) {
                // Outside pixels get alpha 0 and inside pixels alpha 255.
                p[0] = 255;
                p[1] = 255;
                p[2] = 255;
                p[3] = 0;
            } else {
                p[0] = in[x * 3];
                p[1] = in[x * 3 + 1];
                p[2] = in[x * 3 + 2];
                p[3] = 255;
            }
        }
    }
    return out;
}

QString thumbnailPath(const ThumbnailRequest &request) {
    return request.libraryFolder + request.character + u'/' + request.name +
           pictureTypeExtension(request.type);
}

EditedPicture::EditedPicture() : picture_(100, 100, QImage::Format_BGR888) {
    picture_.fill(Qt::white);
}

bool EditedPicture::setPicture(const QImage &image) {
    if (image.isNull()) return false;
    picture_ = to24Bit(image);
    undo_.clear();
    return true;
}

bool EditedPicture::open(const QString &fileName) {
    QImage loaded;
    if (!readBitmap(loaded, fileName)) return false;
    return setPicture(loaded);
}

void EditedPicture::rotate(int angle) {
    if (angle != 90 && angle != 180 && angle != 270) return;
    // The push comes before the change, so undo() restores the picture as it was before this edit.
    undo_.push(picture_);
    // Source and destination are kept apart because the bitmap call writes into picture_.
    const QImage source = picture_;
    rotateBitmap(source, picture_, angle);
}

void EditedPicture::mirrorTopBottom() {
    undo_.push(picture_);
    const QImage source = picture_;
    brindleton::mirrorTopBottom(source, picture_);
}

void EditedPicture::mirrorLeftRight() {
    undo_.push(picture_);
    const QImage source = picture_;
    brindleton::mirrorLeftRight(source, picture_);
}

bool EditedPicture::cropByFrame(const QRect &frame, const QSize &area) {
    if (picture_.width() <= 0) return false;
    lastCrop_ = cropAreaFromFrame(frame, area, picture_.size());
    // lastCrop_ is recorded even when it crops nothing, but then no undo step is pushed.
    if (!lastCrop_.crops()) return false;
    undo_.push(picture_);
    const QImage source = picture_;
    cropBitmap(source, picture_, lastCrop_.left, lastCrop_.top, lastCrop_.width(),
               lastCrop_.height());
    return true;
}

bool EditedPicture::undo() {
    if (undo_.count() < 1) return false;
    picture_ = undo_.pop();
    return true;
}

SaveResult EditedPicture::saveThumbnail(const ThumbnailRequest &request,
                                       const OverwriteQuestion &askOverwrite) {
    SaveResult result;
    if (request.name.isEmpty()) {
        result.status = SaveResult::EmptyName;
        return result;
    }
    // An empty character is allowed, since the file then goes into the library folder itself.
    if (!platform::isSafeComponentName(request.name) ||
        (!request.character.isEmpty() && !platform::isSafeComponentName(request.character))) {
        result.status = SaveResult::UnsafeName;
        return result;
    }
    result.path = thumbnailPath(request);
    const QFileInfo target(result.path);
    // A symlink counts even when its target is gone. Without an askOverwrite callback the file is
    // replaced.
    if ((target.exists() || target.isSymLink()) && askOverwrite && !askOverwrite(result.path)) {
        result.status = SaveResult::NotReplaced;
        return result;
    }
    const int size = std::clamp(request.size, 20, 300);
    const QImage thumbnail = squareThumbnail(picture_, size);
    // The undo stack is left alone. A null thumbnail leaves the picture unchanged.
    if (!thumbnail.isNull()) picture_ = thumbnail;
    const QImage image = imageForSaving(picture_, request.type, request.roundCorners,
                                        request.background);
    const bool alpha = request.type != PictureType::Jpg;
    // The status stays Saved otherwise, and path is set either way.
    if (!saveBitmap(image, result.path, alpha, 90)) result.status = SaveResult::WriteFailed;
    return result;
}

}  // namespace brindleton
