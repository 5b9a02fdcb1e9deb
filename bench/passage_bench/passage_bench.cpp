// passage_bench --dict PATH/words.zip --query QUERY.find [--ignored FILE]
//               [--block N] [--add-required] [--no-repair] [--threads N]
//               [--list FILE] DOCUMENT...
//
// Searches the documents in the given order as the search button does, with
// the engine the program uses, and prints the best passages to standard output
// as the lines of a ".result" file (UTF-8 without a byte-order mark, CR LF).
// Its figures go to standard error: dictionary load time, then for each run
// the threads, documents, words, seconds and words per second of the search,
// the processor time all threads spent on it (which, unlike the seconds, a
// busy machine does not inflate much) and the part of it in the kernel, the
// page faults of the run and its peak memory.
// --threads N searches once with N helper threads; without it the search
// runs once for every thread count from 1 to the machine's cores (the last is
// what the program uses), prints a table of all runs and says whether every
// run gave the same table. --list FILE adds the documents named in FILE, one
// path a line, after those on the command line.

#include "bench/common/bench_support.h"
#include "common/convert_x.h"
#include "common/search_results.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "common/documents/document_rows.h"
#include "passage_search/engine/passage_scan.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/engine/query_file.h"
#include "passage_search/engine/result_file.h"
#include "passage_search/engine/results_table.h"
#include "passage_search/engine/search_query.h"
#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>
#include <sys/resource.h>

namespace {

int usage(const char *message) {
    std::fprintf(stderr,
                 "%s\nusage: passage_bench --dict PATH/words.zip --query QUERY.find [--ignored FILE]\n"
                 "                     [--block N] [--add-required] [--no-repair] [--threads N]\n"
                 "                     [--list FILE] DOCUMENT...\n",
                 message);
    return 2;
}

// The peak resident set since the last bench::resetPeakMemory() (VmHWM), in
// megabytes; without /proc, the peak of the whole run.
double peakMegabytes() {
    const double peak = bench::peakMemoryMb();
    if (peak >= 0) return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool readText(const QString &path, QString *text) {
    QByteArray bytes;
    if (!platform::readWholeFile(path, &bytes)) return false;
    *text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString dictPath, queryPath, ignoredPath, blockText = QStringLiteral("1000");
    bool addRequired = false, repair = true;
    int threads = 0;  // both runs
    QStringList documents, listPaths;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--dict" && hasValue) dictPath = args[++i];
        else if (a == u"--query" && hasValue) queryPath = args[++i];
        else if (a == u"--ignored" && hasValue) ignoredPath = args[++i];
        else if (a == u"--block" && hasValue) blockText = args[++i];
        else if (a == u"--add-required") addRequired = true;
        else if (a == u"--no-repair") repair = false;
        else if (a == u"--threads" && hasValue) threads = args[++i].toInt();
        else if (a == u"--list" && hasValue) listPaths.append(args[++i]);
        else if (a.startsWith(u"--")) return usage("unknown option");
        else documents.append(a);
    }
    if (dictPath.isEmpty() || queryPath.isEmpty()) return usage("--dict and --query are required");
    for (const QString &listPath : listPaths) {
        QByteArray listBytes;
        if (!platform::readWholeFile(listPath, &listBytes)) return usage("cannot read the document list");
        for (const QByteArray &line : listBytes.split('\n'))
            if (!line.trimmed().isEmpty()) documents.append(QString::fromUtf8(line.trimmed()));
    }

    QByteArray queryBytes;
    if (!platform::readWholeFile(queryPath, &queryBytes)) return usage("cannot read the query file");
    const marlowick::QueryLists query = marlowick::parseQueryFile(queryBytes);
    const QString lists[4] = {query.require.join(QStringLiteral("\r\n")), query.desire.join(QStringLiteral("\r\n")),
                              query.undesire.join(QStringLiteral("\r\n")), query.exclude.join(QStringLiteral("\r\n"))};
    QString ignored;
    if (!ignoredPath.isEmpty() && !readText(ignoredPath, &ignored)) return usage("cannot read the ignored list");
    if (lists[0].isEmpty() && lists[1].isEmpty()) return usage("Введите ключевые слова!");
    // Required words alone tick the rating box, as the search button does.
    if (!lists[0].isEmpty() && lists[1].isEmpty()) addRequired = true;

    QElapsedTimer clock;
    clock.start();
    common::WordForms forms;
    forms.init(dictPath);
    if (!forms.read()) return usage("cannot load the dictionary");
    const double loadSeconds = clock.nsecsElapsed() / 1e9;

    const int blockSize = marlowick::clampBlockSize(marlowick::blockSizeFromText(blockText));
    common::StringFilter filters[4];
    for (int list = 0; list < 4; ++list) marlowick::prepareFilter(filters[list], lists[list], ignored, forms);

    QTemporaryDir temp;
    common::ConvertX converter;
    converter.setExeDir(QCoreApplication::applicationDirPath());
    converter.setTempDir(temp.path());

    common::DocumentRows rows;
    for (const QString &path : documents) rows.append({path, common::documentType(path), QString()});
    if (threads < 0 || (threads == 0 && args.contains(QStringLiteral("--threads"))))
        return usage("--threads needs a positive number");
    std::fprintf(stderr, "dictionary load: %.3f s\n", loadSeconds);

    std::vector<int> runs;
    if (threads > 0) runs = {threads};
    else
        for (int t = 1; t <= std::max(1, QThread::idealThreadCount()); ++t) runs.push_back(t);
    struct Row {
        int threads;
        double seconds, wordsPerSecond;
        bench::Usage spent;
        double peak;
    };
    std::vector<Row> table;

    QByteArray firstOut;
    bool same = true;
    for (int runThreads : runs) {
        common::SearchResults results;
        results.init(blockSize);
        results.addRequire = addRequired;

        bench::resetPeakMemory();
        const bench::Usage before = bench::usage();
        clock.restart();
        qint64 words = 0;
        {
            marlowick::PassageSearch search(forms, {&filters[0], &filters[1], &filters[2], &filters[3]}, results,
                                            blockSize, converter, repair, runThreads);
            search.run(documents, {});
            words = search.words();
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        const bench::Usage spent = bench::usage() - before;

        const QByteArray out = marlowick::encodeResultFile(marlowick::rowsFromSearch(results, rows)).mid(3);
        if (firstOut.isNull()) {
            firstOut = out;
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            std::fflush(stdout);
        } else {
            same = same && out == firstOut;
        }
        std::fprintf(stderr,
                     "threads: %d\n"
                     "  documents: %lld\n"
                     "  words: %lld\n"
                     "  seconds: %.3f\n"
                     "  words per second: %.0f\n"
                     "  processor seconds (all threads): %.3f, in the kernel %.3f\n"
                     "  page faults: %ld minor, %ld major\n"
                     "  peak memory: %.1f MB\n",
                     runThreads, qint64(rows.size()), words, seconds, seconds > 0 ? words / seconds : 0.0,
                     spent.cpuSeconds(), spent.kernelSeconds, spent.minorFaults, spent.majorFaults, peakMegabytes());
        table.push_back({runThreads, seconds, seconds > 0 ? words / seconds : 0.0, spent, peakMegabytes()});
    }
    if (runs.size() > 1) {
        std::fprintf(stderr, "\n| helper threads | seconds | M words/s | processor seconds | in the kernel | "
                             "page faults | peak MB |\n"
                             "|---|---|---|---|---|---|---|\n");
        for (const Row &row : table)
            std::fprintf(stderr, "| %d | %.3f | %.1f | %.3f | %.3f | %ld | %.0f |\n", row.threads, row.seconds,
                         row.wordsPerSecond / 1e6, row.spent.cpuSeconds(), row.spent.kernelSeconds,
                         row.spent.minorFaults + row.spent.majorFaults, row.peak);
        std::fprintf(stderr, "speed, all cores / one thread: %.2f\n",
                     table.back().wordsPerSecond / std::max(1e-9, table.front().wordsPerSecond));
        std::fprintf(stderr, "processor seconds, all cores / one thread: %.2f\n",
                     table.back().spent.cpuSeconds() / std::max(1e-9, table.front().spent.cpuSeconds()));
        std::fprintf(stderr, "same table on every run: %s\n", same ? "yes" : "NO");
    }
    return same ? 0 : 1;
}
