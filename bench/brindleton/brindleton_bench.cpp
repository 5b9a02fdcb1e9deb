// Brindleton on a large story: a generated 2 MB story with 400 picture tag
// lines and a library of 200 characters with 5 JPEG pictures of 4000 x 3000
// each. Prints, for a fresh process:
//   - opening the story until both thumbnail grids are filled (the visible
//     thumbnails decoded and painted),
//   - one repaint of each grid afterwards,
//   - building the preview page, and an export copying every picture (checked
//     byte for byte),
//   - peak memory.
//
//   brindleton_bench [--dir FOLDER]
//
// The story and the library are generated once into FOLDER (default
// /tmp/brindleton_bench, about 0.4 GB) and reused by later runs.

#include "bench/common/bench_support.h"
#include "illustration/engine/html_page.h"
#include "illustration/engine/program_state.h"
#include "illustration/engine/story_text.h"
#include "platform/ui/memo_adapter.h"
#include "illustration/engine/thumbnail_cache.h"
#include "illustration/ui/story_window.h"
#include "illustration/ui/thumbnail_grid.h"
#include "platform/ui/fake_desktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// kCharacters times kPicturesEach gives the 1,000 JPEG files that generateLibrary writes.
// kTagLines and kStoryBytes are the two limits of generateStory's loop, which runs until both are
// reached.
constexpr int kCharacters = 200;
constexpr int kPicturesEach = 5;
constexpr int kTagLines = 400;
constexpr qint64 kStoryBytes = 2 * 1024 * 1024;

QString characterName(int i) {
    static const char *const names[] = {"Анна", "Борис", "Вера", "Глеб", "Дарья", "Егор", "Жанна", "Захар",
                                        "Ирина", "Кирилл", "Лидия", "Максим", "Нина", "Олег", "Полина",
                                        "Роман", "Софья", "Тимур", "Ульяна", "Фёдор"};
    // The 20 first names repeat, each with a round number from 1. For example, i = 0 gives "Анна
    // 1", i = 20 gives "Анна 2" and i = 199 gives "Фёдор 10", so the 200 characters get 200
    // distinct names. The same name is used for the library folders, the tag lines' src paths and
    // the copies checked after the export, so all of these match.
    return QString::fromUtf8(names[i % 20]) + QStringLiteral(" %1").arg(i / 20 + 1);
}

// A 4000 x 3000 photo-sized picture: a gradient and a disc in the
// character's colour, so every file differs.
QImage bigPicture(int character, int picture) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    // For example, character 3 with picture 2 gives hue 3 * 37 + 2 * 11 = 133.
    const int hue = (character * 37 + picture * 11) % 360;
    const QColor base = QColor::fromHsv(hue, 120, 220);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Squared distances are compared, so no square root is needed. The largest value,
            // 2000² + 1500² = 6,250,000, fits an int. Inside the disc of radius 900, the blue
            // channel steps with x / 16, so the disc is not one flat colour.
            const bool disc = (x - 2000) * (x - 2000) + (y - 1500) * (y - 1500) < 900 * 900;
            row[x] = disc ? qRgb(base.red() / 2, base.green() / 2, (x / 16) % 256)
                          : qRgb((x * 255 / 4000 + base.red()) / 2, (y * 255 / 3000 + base.green()) / 2, base.blue());
        }
    }
    return image;
}

bool generateLibrary(const QString &actors) {
    // next is shared by the workers. Each k from 0 to total - 1 is handed to exactly one thread.
    // ok turns false when any write fails and never turns back.
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    const int total = kCharacters * kPicturesEach;
    std::vector<std::thread> workers;
    const int threads = std::max(1, QThread::idealThreadCount());
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // Each thread takes the next index through the atomic increment and stops at its first
            // index past the end. For example, k = 7 is character 1 (7 / 5) and picture 2 (7 % 5),
            // written as "снимок 3.jpg".
            for (int k = next++; k < total; k = next++) {
                const int c = k / kPicturesEach, p = k % kPicturesEach;
                const QString folder = actors + characterName(c);
                QDir().mkpath(folder);
                QImageWriter writer(folder + QStringLiteral("/снимок %1.jpg").arg(p + 1), "jpeg");
                writer.setQuality(85);
                if (!writer.write(bigPicture(c, p))) ok = false;
            }
        });
    }
    // Every worker is joined before ok is read, so the result counts every write.
    for (std::thread &w : workers) w.join();
    return ok;
}

QString generateStory() {
    static const char *const words[] = {"утро", "выдалось", "ясное", "и", "она", "долго", "смотрела", "в", "окно",
                                        "над", "садом", "поднимался", "туман", "а", "он", "молчал", "дорога",
                                        "шла", "через", "лес", "письмо", "лежало", "на", "столе"};
    // The fixed seed makes every run generate the same text.
    QRandomGenerator rng(42);
    QString text;
    // The count starts at 3 for the three bytes that prepare writes before the text. Since the
    // loop continues while either limit is unmet, the story ends with at least 2 MB and all 400
    // tag lines.
    qint64 bytes = 3;
    int tags = 0;
    for (int paragraphNo = 0; bytes < kStoryBytes || tags < kTagLines; ++paragraphNo) {
        QString paragraph = paragraphNo % 5 == 0 ? QStringLiteral("— ") : QString();
        for (int s = 0; s < 8; ++s) {
            QString sentence;
            // bounded(8) gives 0 to 7, so a sentence has 6 to 13 words and is never empty, which
            // the capitalisation below relies on.
            const int n = 6 + int(rng.bounded(8));
            for (int w = 0; w < n; ++w) {
                if (w) sentence += QLatin1Char(' ');
                sentence += QString::fromUtf8(words[rng.bounded(int(std::size(words)))]);
            }
            sentence[0] = sentence[0].toUpper();
            paragraph += sentence + (s == 7 ? QStringLiteral(".") : QStringLiteral(". "));
        }
        // Lines end in CR LF, with a blank line between paragraphs.
        paragraph += QStringLiteral("\r\n\r\n");
        // A tag line after every fifth paragraph until there are enough.
        if (tags < kTagLines && paragraphNo % 5 == 4) {
            // Tag t names character t % 200 and picture t % 5 + 1. Tag 0 gives character 0 with
            // picture 1, and tag 201 gives character 1 with picture 2. The relative "actors/" path
            // matches the folder that prepare makes beside story.txt.
            const QString name = characterName(tags % kCharacters);
            paragraph += QStringLiteral("<ACTOR src='actors/%1/снимок %2.jpg' title='%1' alt='%1'>\r\n\r\n")
                             .arg(name)
                             .arg(tags % kPicturesEach + 1);
            ++tags;
        }
        // The size is counted in UTF-8 bytes, where each Cyrillic letter takes two, rather than in
        // QString characters.
        bytes += paragraph.toUtf8().size();
        text += paragraph;
    }
    return text;
}

bool prepare(const QString &folder, QString &storyPath) {
    storyPath = folder + QStringLiteral("/story.txt");
    const QString stamp = folder + QStringLiteral("/.complete");
    // The stamp is written only after the story and every picture succeed. A run stopped part-way
    // leaves no stamp, so the next run wipes the folder and starts over.
    if (QFileInfo::exists(stamp) && QFileInfo::exists(storyPath)) return true;
    std::printf("generating the story and %d pictures of 4000 x 3000 in %s ...\n", kCharacters * kPicturesEach,
                qPrintable(folder));
    std::fflush(stdout);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/actors"));
    QFile story(storyPath);
    if (!story.open(QIODevice::WriteOnly)) return false;
    story.write("\xEF\xBB\xBF");
    story.write(generateStory().toUtf8());
    story.close();
    if (!generateLibrary(folder + QStringLiteral("/actors/"))) return false;
    // Only the existence of the stamp is tested later, so an empty file is enough.
    QFile(stamp).open(QIODevice::WriteOnly);
    return true;
}

// Paints the grid now and waits until every visible thumbnail is made.
void fillGrid(brindleton::StoryWindow &window, brindleton::ThumbnailGrid *grid) {
    // repaint() paints at once instead of scheduling an update, so the thumbnails the grid wants
    // are asked for before the wait begins.
    grid->viewport()->repaint();
    while (window.thumbnails()->pendingCount() > 0) {
        // Events are handled for up to 2 ms per turn, and the 0.2 ms sleep keeps the loop from
        // spinning while thumbnails are still being made.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(200);
    }
    QCoreApplication::processEvents();
    // The final paint shows the finished thumbnails, and it falls inside the caller's timing.
    grid->viewport()->repaint();
}

double repaintMs(brindleton::ThumbnailGrid *grid, int times) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < times; ++i) grid->viewport()->repaint();
    // The result is the average per repaint. For example, 50 repaints taking 100 ms in total give
    // 2.00 ms.
    return t.nsecsElapsed() / 1e6 / times;
}

bool sameBytes(const QString &a, const QString &b) {
    QFile fa(a), fb(b);
    // Both files are read whole. The result is false when either one cannot be opened.
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

}  // namespace

int main(int argc, char **argv) {
    // The offscreen platform is used unless the caller has set one, so the benchmark needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString folder = QStringLiteral("/tmp/brindleton_bench");
    // A "--dir" given as the last argument has no value and is ignored. When "--dir" is given more
    // than once, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--dir") folder = QString::fromLocal8Bit(argv[i + 1]);
    QString storyPath;
    if (!prepare(folder, storyPath)) {
        std::fprintf(stderr, "cannot generate the fixtures in %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("story: %.2f MB, %d tag lines; library: %d characters x %d JPEG 4000 x 3000\n",
                QFileInfo(storyPath).size() / 1048576.0, kTagLines, kCharacters, kPicturesEach);
    std::printf("threads: %d\n", QThread::idealThreadCount());

    platform::FakeDesktop desktop;   // nothing modal, nothing opened
    brindleton::BrindletonState state;
    state.programFolder = folder;
    brindleton::StoryWindow window(state);
    // The preview callback does nothing, so building a preview shows no window.
    window.setPreviewShower([](const QString &) {});
    window.show();
    QCoreApplication::processEvents();

    {
        QElapsedTimer one;
        one.start();
        // Times one thumbnail of the library's last file apart from the window.
        brindleton::ThumbnailCache::makeThumbnail(folder + QStringLiteral("/actors/") + characterName(199) +
                                                        QStringLiteral("/снимок 5.jpg"), 100);
        std::printf("one thumbnail of a 4000 x 3000 JPEG: %.0f ms; grid viewports %d and %d px high\n",
                    one.nsecsElapsed() / 1e6, window.characterGrid()->viewport()->height(),
                    window.pictureGrid()->viewport()->height());
    }
    {
        // Where the opening time goes, measured apart.
        QElapsedTimer part;
        part.start();
        // These pieces use their own editor and library, so they do not touch the window or its
        // state that the opening measured below uses.
        const QString text = brindleton::readStoryFile(storyPath);
        const double readMs = part.nsecsElapsed() / 1e6;
        QPlainTextEdit edit;
        platform::MemoAdapter memo(&edit);
        part.restart();
        memo.setText(text);
        const double setMs = part.nsecsElapsed() / 1e6;
        part.restart();
        const QString back = memo.text();
        const double getMs = part.nsecsElapsed() / 1e6;
        part.restart();
        brindleton::CharacterLibrary lib;
        lib.setPicturePath(folder + QStringLiteral("/actors/"));
        lib.reload();
        lib.selectCharacter(0);
        std::printf("parts: read and repair %.0f ms, editor filled %.0f ms, editor text read %.0f ms, library "
                    "listed %.0f ms\n",
                    readMs, setMs, getMs, part.nsecsElapsed() / 1e6);
    }
    QElapsedTimer open;
    open.start();
    if (!window.openStoryFile(storyPath)) return 1;
    // textMs is read as soon as openStoryFile returns. openMs, taken after both grids are filled,
    // covers the whole opening.
    const double textMs = open.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    fillGrid(window, window.characterGrid());
    fillGrid(window, window.pictureGrid());
    const double openMs = open.nsecsElapsed() / 1e6;
    std::printf("open until both grids are filled: %.0f ms (text and library lists %.0f ms; %lld characters, "
                "%d x %d character cells, %lld pictures shown)   target < 1000 ms\n",
                openMs, textMs, qlonglong(state.library.actors().size()), window.characterGrid()->shape().columns,
                window.characterGrid()->shape().rows, qlonglong(state.library.currentPictures().size()));

    // Each figure is the average of 50 repaints.
    std::printf("repaint of the character grid: %.2f ms   target < 20 ms\n", repaintMs(window.characterGrid(), 50));
    std::printf("repaint of the picture grid:   %.2f ms   target < 20 ms\n", repaintMs(window.pictureGrid(), 50));

    const QString text = window.memo().text();
    const brindleton::PageStyle style = brindleton::pageStyleFrom(state.settings, state.pageFont);
    QElapsedTimer page;
    page.start();
    const QString built = brindleton::previewPage(text, int(text.size() / 2), 0, style);
    // The size printed is that of the bytes produced for the page file.
    const QByteArray bytes = brindleton::pageFileBytes(built);
    std::printf("building the preview page: %.1f ms (%.2f MB)   target < 200 ms\n", page.nsecsElapsed() / 1e6,
                bytes.size() / 1048576.0);

    // The export folder and everything copied into it are removed when main ends.
    QTemporaryDir out;
    QElapsedTimer exportTimer;
    exportTimer.start();
    const brindleton::ExportResult r =
        brindleton::exportStory(out.filePath("story.html"), text, style, state.library.picturePath(), true);
    const double exportMs = exportTimer.nsecsElapsed() / 1e6;
    int checked = 0, equal = 0;
    // The check covers every 20th character (c = 0, 20, …, 180), so 10 characters are checked,
    // using picture 1 of each. Each is compared between the library and its copy under the
    // export's actors folder.
    for (int c = 0; c < kCharacters; c += 20) {
        const QString rel = characterName(c) + QStringLiteral("/снимок 1.jpg");
        ++checked;
        equal += sameBytes(state.library.picturePath() + rel, out.filePath("actors/") + rel);
    }
    std::printf("export of every picture: %.0f ms, %d copied, %d failed, %d of %d checked copies byte-exact\n",
                exportMs, r.picturesCopied, r.picturesFailed, equal, checked);
    // On a run that generated the fixtures, this peak also includes the generation, where each
    // worker holds a 4000 × 3000 RGB32 image of 48,000,000 bytes.
    std::printf("peak memory: %.0f MB\n", bench::peakMemoryMb());
    window.hide();
    return 0;
}
