// Figures for the picture routines of Brindleton on a generated 4000 x 3000
// JPEG: a grid thumbnail from a full decode and from a reduced decode, a
// quarter turn and a crop of the full picture, and writing a 300 x 300
// thumbnail as JPEG, PNG with alpha and GIF with transparency.
#include "illustration/engine/bitmap_ops.h"
#include "illustration/engine/picture_editing.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace brindleton;

namespace {

// Runs `work` the given number of times and returns the fastest run in milliseconds; best starts
// at 1e18, so the first run always replaces it.
double bestOf(int runs, const std::function<void()> &work) {
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is the peak of the whole process, so it includes the generated picture and all
    // earlier steps; the printout reads it as kilobytes.
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.jpg");
    {
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < 3000; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            // Red and green are gradients (x = 3999 gives 3999 * 255 / 4000 = 254) and blue is the
            // low byte of x XOR y, so the picture is not uniform.
            for (int x = 0; x < 4000; ++x) row[x] = qRgb(x * 255 / 4000, y * 255 / 3000, (x ^ y) & 255);
        }
        QPainter p(&image);
        p.setBrush(Qt::red);
        p.drawEllipse(QPoint(2000, 1500), 900, 900);
        p.end();
        if (!saveBitmap(image, photo, false, 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(photo));
            return 1;
        }
    }
    std::printf("picture: 4000 x 3000 JPEG, quality 90\n");

    QImage full;
    // Each run decodes all 4000 x 3000 pixels before scaling, which the reduced decode below is
    // timed against.
    const double fullMs = bestOf(3, [&] {
        QImage picture;
        readBitmap(picture, photo);
        full = scaledNearest(picture, 100, 100);
    });
    std::printf("thumbnail 100 x 100, full decode:    %8.1f ms\n", fullMs);
    const double reducedMs = bestOf(3, [&] {
        QImage picture;
        readBitmapForSide(picture, photo, 100);
        scaledNearest(picture, 100, 100);
    });
    std::printf("thumbnail 100 x 100, reduced decode: %8.1f ms\n", reducedMs);

    QImage picture;
    // Decoded once outside the timings, so the turn and the crop time only their own work.
    readBitmap(picture, photo);
    std::printf("quarter turn of the full picture:    %8.1f ms\n", bestOf(3, [&] {
                    QImage out;
                    rotateBitmap(picture, out, 90);
                }));
    std::printf("crop 2000 x 2000 of it:              %8.1f ms\n", bestOf(3, [&] {
                    QImage out;
                    // The crop runs from (1000, 500) to (3000, 2500), inside the 4000 x 3000
                    // picture.
                    cropBitmap(picture, out, 1000, 500, 2000, 2000);
                }));

    const QImage thumb = squareThumbnail(picture, 300);
    for (PictureType type : {PictureType::Jpg, PictureType::Png, PictureType::Gif}) {
        const QImage image = imageForSaving(thumb, type, true, Qt::white);
        const QString name = dir.filePath("t" + pictureTypeExtension(type));
        // The second argument is true for PNG and GIF and false for JPEG; each format is saved
        // five times and the best is kept.
        const double ms = bestOf(5, [&] { saveBitmap(image, name, type != PictureType::Jpg, 90); });
        std::printf("save 300 x 300 rounded %s:            %8.1f ms\n",
                    qPrintable(pictureTypeExtension(type)), ms);
    }
    std::printf("peak memory: %.1f MB\n", peakKb() / 1024.0);
    return 0;
}
