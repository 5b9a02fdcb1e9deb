#pragma once
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <functional>

namespace brindleton {

// Grid thumbnails, decoded once and kept. A thumbnail is known by the
// picture's path, its modification time, its size in bytes and the side it
// was made for, so a picture changed on disk or a new thumbnail size makes it
// again. Pictures are decoded on worker threads; the grid paints what is
// ready and is told when more is.
//
//   ThumbnailCache cache;
//   connect(&cache, &ThumbnailCache::thumbnailsReady, grid, qOverload<>(&QWidget::update));
//   if (const QImage *thumb = cache.thumbnail(path, 100)) painter.drawImage(r, *thumb);
//
// A picture that cannot be read is remembered as unreadable (a null image),
// so it is tried once per change of the file, never on every repaint.
class ThumbnailCache : public QObject {
    Q_OBJECT
public:
    // Makes the side × side thumbnail of a picture file; a null image when it
    // cannot be read. Called on worker threads.
    using Maker = std::function<QImage(const QString &path, int side)>;

    explicit ThumbnailCache(QObject *parent = nullptr);
    explicit ThumbnailCache(Maker maker, QObject *parent = nullptr);
    ~ThumbnailCache() override;

    // The thumbnail when it is ready: a null image for an unreadable picture.
    // nullptr while it is being made (the request is started on the first
    // call) or when the file does not exist.
    const QImage *thumbnail(const QString &path, int side);

    // Number of thumbnails being made.
    int pendingCount() const { return int(pending_.size()); }
    // Waits until every requested thumbnail is made and delivered (tests and
    // measurements; it serves the event loop meanwhile).
    void waitForAll();
    void clear();

    // The grid thumbnail of Brindleton: the picture read by readBitmap and
    // scaled nearest-neighbour to side × side, aspect ratio not kept. A JPEG
    // at least 8 × side each way is decoded reduced (readBitmapForSide).
    static QImage makeThumbnail(const QString &path, int side);

signals:
    // Some thumbnails have been delivered since the last signal.
    void thumbnailsReady();

private:
    struct Key {
        QString path;
        QDateTime modified;
        qint64 size = 0;
        int side = 0;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed) noexcept {
        return qHashMulti(seed, key.path, key.modified, key.size, key.side);
    }
    void deliver(const Key &key, const QImage &image);

    Maker maker_;
    QThreadPool pool_;
    QHash<Key, QImage> ready_;
    QHash<QString, Key> latest_;   // path -> the key of its kept thumbnail
    QSet<Key> pending_;
    bool signalQueued_ = false;
};

}  // namespace brindleton
