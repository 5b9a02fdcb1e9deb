// Builds the preview page of a generated story (2 MB of UTF-8, 400 picture tag
// lines) over a generated library of 200 characters with 5 JPEG pictures each,
// and exports it, printing:
//   - building the preview page (target < 200 ms) and writing it,
//   - exporting with the used pictures only and with all pictures, checking
//     that every copy has exactly the bytes of its source,
//   - the peak memory.
//
//   story_preview_bench [--keep] [WORK_FOLDER]
//
// The work folder (a new temporary one by default) is removed at the end
// unless --keep is given.

#include "bench/common/bench_support.h"
#include "illustration/engine/html_page.h"
#include "illustration/engine/picture_tags.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QBuffer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Fixture sizes: 200 character folders of 5 pictures each, and a story of about 2 MiB of UTF-8
// carrying 400 picture tag lines.
constexpr int kCharacters = 200;
constexpr int kPicturesEach = 5;
constexpr int kTags = 400;
constexpr qint64 kStoryBytes = 2 * 1024 * 1024;

// Each variant gets its own background and ellipse hue and ellipse position. For example, variant
// 1 gives background hue 67, ellipse hue 131 and an ellipse shifted 10 pixels right. The image is
// encoded in memory as JPEG at quality 90.
QByteArray jpegOf(int variant) {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(variant * 67 % 360, 120, 230));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(variant * 131 % 360, 200, 150));
    painter.drawEllipse(120 + variant * 10, 60, 400, 360);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // A short write counts as failure, so a full disk is reported rather than leaving a truncated
    // picture.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString characterName(int i) {
    // Zero-padded to three digits, so 7 becomes "Персонаж 007" and all 200 names have the same
    // width.
    return QString::fromUtf8("Персонаж %1").arg(i, 3, 10, QLatin1Char('0'));
}

// The library: 5 distinct JPEGs, each file made unique by a trailer after the
// end-of-image marker (readers ignore it).
bool makeLibrary(const QString &library) {
    std::vector<QByteArray> bases;
    for (int v = 0; v < kPicturesEach; ++v) bases.push_back(jpegOf(v));
    QDir().mkpath(library);
    // The library path must end in a separator, because names are appended to it directly.
    if (!writeFile(library + "unknown.jpg", bases[0])) return false;
    for (int c = 0; c < kCharacters; ++c) {
        const QString folder = library + characterName(c);
        QDir().mkpath(folder);
        for (int p = 0; p < kPicturesEach; ++p) {
            // The trailer is the decimal number c*10+p, which is distinct for every file since p <
            // 10. For example, character 12, picture 3 gets "123". A copy taken from the wrong
            // source therefore fails the byte comparison.
            const QByteArray bytes = bases[p] + QByteArray::number(c * 10 + p);
            if (!writeFile(QStringLiteral("%1/pic%2.jpg").arg(folder).arg(p), bytes)) return false;
        }
    }
    return true;
}

// Russian prose with dialogue lines and empty lines, and kTags tag lines
// spread evenly, the tags framed by empty lines as the insertion makes them.
QString makeStory(const QString &library) {
    const QStringList prose = {
        QString::fromUtf8("Утро выдалось тихим, и над рекой ещё держался туман, когда он вышел к пристани."),
        QString::fromUtf8("— Ты опять опоздал, — сказала она, не оборачиваясь."),
        QString::fromUtf8("- Лодка ждёт с рассвета, а ветер меняется к полудню."),
        QString(),
        QString::fromUtf8("Он долго смотрел на воду, вспоминая дорогу через лес и старый мост у мельницы."),
    };
    QString text;
    // The reservation counts UTF-16 units while kStoryBytes counts UTF-8 bytes. Cyrillic takes two
    // bytes each, so the finished text has fewer units than reserved.
    text.reserve(int(kStoryBytes));
    qint64 utf8 = 0;
    // 80 bytes per tag are set aside from the budget: 2097152 - 32000 = 2065152 bytes of prose, or
    // 5162 per tag after integer division.
    const qint64 proseBytes = kStoryBytes - kTags * 80;
    const qint64 perTag = proseBytes / kTags;
    int line = 0;
    for (int t = 0; t < kTags; ++t) {
        qint64 chunk = 0;
        // Whole lines are added until the chunk reaches perTag, so each chunk runs a little past
        // it. The +2 counts the CR LF.
        while (chunk < perTag) {
            const QString &l = prose[line++ % prose.size()];
            text += l + QStringLiteral("\r\n");
            chunk += l.toUtf8().size() + 2;
        }
        utf8 += chunk;
        // 7 and 200 share no factor, so tags 0 to 199 name each character once, and tags 200 to
        // 399 repeat the cycle.
        const int c = (t * 7) % kCharacters;
        const int p = t % 3;   // pictures 3 and 4 are never used
        const QString tag = brindleton::pictureTagLineFor(
            characterName(c), QStringLiteral("%1%2/pic%3.jpg").arg(library, characterName(c)).arg(p), library);
        // The leading CR LF plus the trailing pair leave an empty line on each side of the tag.
        text += QStringLiteral("\r\n") + tag + QStringLiteral("\r\n\r\n");
        utf8 += tag.toUtf8().size() + 6;
    }
    return text;
}

// Takes the vector by value, so the caller's order is kept. With 7 runs it returns index 3, the
// middle value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Compares every copied picture with its source; returns the number of
// copies checked, -1 on a difference.
int checkCopies(const QString &library, const QString &copies) {
    int checked = 0;
    for (int c = 0; c < kCharacters; ++c) {
        for (int p = 0; p < kPicturesEach; ++p) {
            const QString rel = QStringLiteral("%1/pic%2.jpg").arg(characterName(c)).arg(p);
            // Pictures absent from the export are skipped, so the count equals the number of
            // copies actually present.
            if (!QFileInfo::exists(copies + rel)) continue;
            if (readFile(copies + rel) != readFile(library + rel)) return -1;
            ++checked;
        }
    }
    return checked;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bool keep = false;
    QString work;
    // Any argument other than --keep becomes the work folder, and the last one wins.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--keep") keep = true;
        else work = arg;
    }
    QTemporaryDir temp;
    // Only the temporary folder is removed automatically, and --keep turns that removal off.
    if (work.isEmpty()) {
        temp.setAutoRemove(!keep);
        work = temp.path();
    }
    QDir().mkpath(work);
    const QString storyFolder = work + "/story";
    // The trailing slash is required by makeLibrary and checkCopies, which append names without a
    // separator.
    const QString library = storyFolder + "/actors/";

    QElapsedTimer timer;
    timer.start();
    if (!makeLibrary(library)) {
        std::fprintf(stderr, "cannot write the library under %s\n", qPrintable(work));
        return 1;
    }
    const QString story = makeStory(library);
    const QString storyPath = storyFolder + "/story.txt";
    writeFile(storyPath, story.toUtf8());
    std::printf("fixture: story %.2f MB UTF-8 (%lld characters), %d tags, %d characters x %d JPEGs, made in %lld ms\n",
                story.toUtf8().size() / 1048576.0, qint64(story.size()), kTags, kCharacters, kPicturesEach,
                timer.elapsed());

    const brindleton::PageStyle style;
    // The caret sits in the middle of the story. Both it and the tag length are passed unchanged
    // to every preview call.
    const int caret = int(story.size() / 2);
    const int tagLength = 70;

    std::vector<double> build, buildCpu, write;
    qsizetype pageSize = 0;
    // Seven runs, each reported by its median. The second timing covers writePreviewFile, which is
    // handed the story, caret, tag length and style rather than the page already built.
    for (int run = 0; run < 7; ++run) {
        timer.restart();
        const double cpu = bench::threadCpuSeconds();
        const QString page = brindleton::previewPage(story, caret, tagLength, style);
        build.push_back(timer.nsecsElapsed() / 1e6);
        buildCpu.push_back((bench::threadCpuSeconds() - cpu) * 1e3);
        pageSize = page.size();
        timer.restart();
        const QString file = brindleton::previewFilePath(storyPath, QString());
        if (!brindleton::writePreviewFile(file, story, caret, tagLength, style)) {
            std::fprintf(stderr, "cannot write the preview\n");
            return 1;
        }
        write.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("preview page: built in %.1f ms (CPU %.1f ms; median of 7, target < 200 ms), "
                "%lld characters; built and written in %.1f ms\n",
                median(build), median(buildCpu), qint64(pageSize), median(write));

    // The first pass exports the used pictures and the second all pictures. Tags only name
    // pictures 0 to 2, so the story references 600 of the 1000 character pictures.
    for (const bool all : {false, true}) {
        const QString out = work + (all ? "/export-all" : "/export-used");
        // Clearing the folder first keeps copies from an earlier run in a reused work folder out
        // of the count.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        timer.restart();
        const double cpu = bench::threadCpuSeconds();
        const auto r = brindleton::exportStory(out + "/story.html", story, style, library, all);
        const double ms = timer.nsecsElapsed() / 1e6;
        const double cpuMs = (bench::threadCpuSeconds() - cpu) * 1e3;
        const int checked = checkCopies(library, out + "/actors/");
        std::printf("export (%s): %.1f ms (CPU %.1f ms), %d pictures copied, %d failed; "
                    "byte-exact check: %s (%d files)\n",
                    all ? "all pictures" : "used pictures", ms, cpuMs, r.picturesCopied, r.picturesFailed,
                    checked == r.picturesCopied ? "ok" : "FAILED", checked);
        // A byte mismatch makes checked -1, which can never equal picturesCopied. A non-empty
        // message from the export fails the run as well.
        if (checked != r.picturesCopied || !r.message.isEmpty()) return 1;
    }
    std::printf("peak memory: %.1f MB\n", bench::peakMemoryMb());
    if (keep) std::printf("kept: %s\n", qPrintable(work));
    return 0;
}
