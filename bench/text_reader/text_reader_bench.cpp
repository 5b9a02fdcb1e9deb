// Reads large generated Russian texts with common::ReadTextFile and prints,
// for each, the best wall time of a few runs, the throughput in MB/s of file
// bytes, the processor seconds of that run and the peak resident memory.
//
//   text_reader_bench [--dir DIR] [--source PATH]... [--sizes 200,1024]
//                     [--repeat N] [--crlf] [--keep]
//
// The texts are real Russian prose (by default Debian's fortunes-ru, the
// UTF-8 copies under /usr/share/games/fortunes/ru) repeated up to each size
// in megabytes, once as UTF-8 without a mark and once as Windows-1251, with
// the line ends of the source (LF) or, with --crlf, CR LF. They are written
// to DIR (a new temporary folder by default, removed at the end unless
// --keep; files already in DIR of the right size are reused).
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

#include "common/text_file.h"
#include "platform/cp1251.h"

namespace {

double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int usage(const char *message) {
    std::fprintf(stderr,
                 "%s\nusage: text_reader_bench [--dir DIR] [--source PATH]... [--sizes 200,1024]\n"
                 "                         [--repeat N] [--crlf] [--keep]\n",
                 message);
    return 2;
}

// The source texts, UTF-8, one after another.
QString sourceText(const QStringList &paths) {
    QString text;
    for (const QString &root : paths) {
        QStringList files;
        if (QFileInfo(root).isDir()) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) files << it.next();
            files.sort();
        } else {
            files << root;
        }
        for (const QString &path : files) {
            if (path.endsWith(QLatin1String(".dat"))) continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
        }
    }
    return text;
}

// Writes `unit` repeated until the file holds at least megabytes MB.
bool writeRepeated(const QString &path, const QByteArray &unit, qint64 megabytes) {
    const qint64 target = megabytes << 20;
    if (QFileInfo(path).size() >= target && QFileInfo(path).size() < target + unit.size()) return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (qint64 written = 0; written < target; written += unit.size())
        if (file.write(unit) != unit.size()) return false;
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString dir;
    QStringList sources;
    QList<qint64> sizes = {200, 1024};
    int repeat = 3;
    bool crlf = false, keep = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--dir") && hasValue) dir = args[++i];
        else if (a == QLatin1String("--source") && hasValue) sources << args[++i];
        else if (a == QLatin1String("--repeat") && hasValue) repeat = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--crlf")) crlf = true;
        else if (a == QLatin1String("--keep")) keep = true;
        else if (a == QLatin1String("--sizes") && hasValue) {
            sizes.clear();
            for (const QString &s : args[++i].split(QLatin1Char(','))) sizes << s.toLongLong();
        } else return usage("unknown argument");
    }
    if (sources.isEmpty()) sources << QStringLiteral("/usr/share/games/fortunes/ru");

    QString text = sourceText(sources);
    if (text.isEmpty()) return usage("no source text (install fortunes-ru or give --source)");
    text.remove(QLatin1Char('\r'));
    if (crlf) text.replace(QLatin1String("\n"), QLatin1String("\r\n"));

    QTemporaryDir temporary;
    if (dir.isEmpty()) {
        if (!temporary.isValid()) return usage("no temporary folder");
        temporary.setAutoRemove(!keep);
        dir = temporary.path();
    }
    QDir().mkpath(dir);

    const struct {
        const char *name;
        QByteArray unit;
    } encodings[] = {{"utf8", text.toUtf8()}, {"cp1251", platform::toCp1251(text)}};

    std::printf("%-8s %6s %9s %9s %9s %9s %10s  %s\n", "text", "MB", "best s", "MB/s", "cpu s", "peak MB",
                "units", "encoding");
    for (qint64 megabytes : sizes) {
        for (const auto &e : encodings) {
            const QString path = QStringLiteral("%1/%2-%3%4.txt")
                                     .arg(dir, QLatin1String(e.name))
                                     .arg(megabytes)
                                     .arg(crlf ? QStringLiteral("-crlf") : QString());
            if (!writeRepeated(path, e.unit, megabytes)) return usage("cannot write the text");
            const double fileMb = double(QFileInfo(path).size()) / double(1 << 20);
            double best = 1e30, bestCpu = 0, peak = 0;
            qsizetype units = 0;
            QString encoding;
            for (int r = 0; r < repeat; ++r) {
                resetPeak();
                const double cpu0 = cpuSeconds();
                QElapsedTimer clock;
                clock.start();
                common::ReadTextFile reader;
                {
                    const QString read = reader.read(path);
                    units = read.size();
                }
                const double seconds = double(clock.nsecsElapsed()) / 1e9;
                const double cpu = cpuSeconds() - cpu0;
                peak = std::max(peak, peakMegabytes());
                encoding = reader.encodingName();
                if (seconds < best) best = seconds, bestCpu = cpu;
            }
            std::printf("%-8s %6.0f %9.3f %9.0f %9.2f %9.0f %10lld  %s\n", e.name, fileMb, best, fileMb / best,
                        bestCpu, peak, static_cast<long long>(units), qPrintable(encoding));
            std::fflush(stdout);
        }
    }
    return 0;
}
