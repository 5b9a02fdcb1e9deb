#include "illustration/engine/thumbnail_cache.h"

#include "illustration/engine/bitmap_ops.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace brindleton {

ThumbnailCache::ThumbnailCache(QObject *parent) : ThumbnailCache(&ThumbnailCache::makeThumbnail, parent) {}

ThumbnailCache::ThumbnailCache(Maker maker, QObject *parent) : QObject(parent), maker_(std::move(maker)) {
    // A full-size photo takes tens of megabytes while it is decoded; a few
    // at a time keep memory in bounds and still fill a grid quickly.
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 6));
}

ThumbnailCache::~ThumbnailCache() {
    pool_.clear();
    pool_.waitForDone();
}

QImage ThumbnailCache::makeThumbnail(const QString &path, int side) {
    if (side <= 0) return {};
    // A photo at least eight times the thumbnail's side each way is decoded
    // at an eighth of its size by the JPEG decoder itself: a 4000 x 3000
    // photo then takes a tenth of the time and memory, and the thumbnail
    // sampled from it is the same picture. Smaller pictures are read whole,
    // so their thumbnails are exactly the nearest-neighbour samples.
    const QSize full = QImageReader(path).size();
    const bool photo = full.width() >= 8 * side && full.height() >= 8 * side;
    QImage picture;
    if (!(photo ? readBitmapForSide(picture, path, side) : readBitmap(picture, path))) return {};
    return scaledNearest(picture, side, side);
}

const QImage *ThumbnailCache::thumbnail(const QString &path, int side) {
    const QFileInfo info(path);
    if (!info.isFile()) return nullptr;
    const Key key{path, info.lastModified(), info.size(), side};
    const auto found = ready_.constFind(key);
    if (found != ready_.constEnd()) return &found.value();
    if (pending_.contains(key)) return nullptr;
    pending_.insert(key);
    QPointer<ThumbnailCache> self(this);
    const Maker maker = maker_;
    pool_.start([self, maker, key] {
        const QImage image = maker(key.path, key.side);
        QMetaObject::invokeMethod(
            self.data(), [self, key, image] { if (self) self->deliver(key, image); },
            Qt::QueuedConnection);
    });
    return nullptr;
}

void ThumbnailCache::deliver(const Key &key, const QImage &image) {
    if (!pending_.remove(key)) return;   // cleared meanwhile
    const auto old = latest_.constFind(key.path);
    if (old != latest_.constEnd() && !(old.value() == key)) {
        // A picture made from an older state of the file, finishing after
        // the newer one, must not push the newer one out.
        if (old.value().modified > key.modified) return;
        ready_.remove(old.value());
    }
    latest_.insert(key.path, key);
    ready_.insert(key, image.isNull() ? QImage() : image);
    if (!signalQueued_) {
        signalQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
            signalQueued_ = false;
            emit thumbnailsReady();
        }, Qt::QueuedConnection);
    }
}

void ThumbnailCache::waitForAll() {
    while (!pending_.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
}

void ThumbnailCache::clear() {
    ready_.clear();
    latest_.clear();
    pending_.clear();
}

}  // namespace brindleton
