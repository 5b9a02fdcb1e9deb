// Opening a 48-megapixel photo (8000 x 6000 JPEG, as phones take them) in
// Brindleton's picture editor: from the file dialog's answer to the picture
// painted in the editor, and the process's peak memory. The photo is made by
// a child process, so the peak is that of opening it alone.
#include "bench/common/bench_support.h"
#include "illustration/ui/picture_editor.h"

#include "illustration/engine/bitmap_ops.h"
#include "platform/ui/fake_desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool makePhoto(const QString &path, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = qRgb(x * 255 / w, y * 255 / h, (x ^ y) & 255);
    }
    QPainter p(&image);
    p.setBrush(Qt::red);
    p.drawEllipse(QPoint(w / 2, h / 2), h / 3, h / 3);
    p.end();
    return image.save(path, "JPEG", 90);
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.jpg");
    const pid_t child = fork();
    if (child == 0) _exit(makePhoto(photo, 8000, 6000) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(photo));
        return 1;
    }

    QApplication app(argc, argv);
    platform::FakeDesktop desktop;
    brindleton::PictureEditor editor(nullptr, 100);
    editor.show();
    QApplication::processEvents();
    std::printf("picture: 8000 x 6000 JPEG, quality 90\n");
    std::printf("peak memory before opening: %.1f MB\n", bench::peakMemoryMb());

    desktop.fileAnswers.append(platform::FakeDesktop::accept(photo));
    QElapsedTimer t;
    t.start();
    editor.openPictureFile();
    editor.pictureArea()->repaint();
    const double ms = t.nsecsElapsed() / 1e6;
    const QSize opened = editor.editedPicture().picture().size();
    std::printf("opened %d x %d in the editor and painted: %8.1f ms\n", opened.width(), opened.height(), ms);
    std::printf("messages: %d\n", int(desktop.messages.size()));
    t.restart();
    editor.pictureArea()->repaint();
    std::printf("one more repaint:                          %8.1f ms\n", t.nsecsElapsed() / 1e6);
    std::printf("peak memory: %.1f MB\n", bench::peakMemoryMb());

    // The parts of it: reading the file, and scaling for the first paint.
    QImage picture;
    t.restart();
    brindleton::readBitmap(picture, photo);
    std::printf("of which reading the picture:              %8.1f ms\n", t.nsecsElapsed() / 1e6);
    t.restart();
    editor.pictureArea()->setPicture(picture);
    editor.pictureArea()->repaint();
    std::printf("of which scaling it for the first paint:   %8.1f ms\n", t.nsecsElapsed() / 1e6);
    return opened == QSize(8000, 6000) ? 0 : 1;
}
