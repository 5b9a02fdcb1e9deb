// passage_bench --dict PATH/words.zip --query QUERY.find [--ignored FILE]
//               [--block N] [--add-required] [--no-repair] [--threads N] DOCUMENT...
//
// Searches the documents in the given order as the search button does, with
// the engine the program uses, and prints the best passages to standard output
// as the lines of a ".result" file (UTF-8 without a byte-order mark, CR LF).
// Its figures go to standard error: dictionary load time, documents, words,
// seconds and words per second of the search, and the peak memory.
// --threads sets how many threads prepare documents ahead (default: the
// machine's cores, as the program uses).

#include "common/convert_x.h"
#include "common/search_results.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/document_rows.h"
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
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>

namespace {

int usage(const char *message) {
    std::fprintf(stderr,
                 "%s\nusage: passage_bench --dict PATH/words.zip --query QUERY.find [--ignored FILE]\n"
                 "                     [--block N] [--add-required] [--no-repair] [--threads N] DOCUMENT...\n",
                 message);
    return 2;
}

double peakMegabytes() {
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
    int threads = QThread::idealThreadCount();
    QStringList documents;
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
        else if (a.startsWith(u"--")) return usage("unknown option");
        else documents.append(a);
    }
    if (dictPath.isEmpty() || queryPath.isEmpty()) return usage("--dict and --query are required");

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
    forms.Init(dictPath);
    if (!forms.Read()) return usage("cannot load the dictionary");
    const double loadSeconds = clock.nsecsElapsed() / 1e9;

    const int blockSize = marlowick::clampBlockSize(marlowick::blockSizeFromText(blockText));
    common::StringFilter filters[4];
    for (int list = 0; list < 4; ++list) marlowick::prepareFilter(filters[list], lists[list], ignored, forms);

    QTemporaryDir temp;
    common::ConvertX converter;
    converter.SetExeDir(QCoreApplication::applicationDirPath());
    converter.SetTempDir(temp.path());

    marlowick::DocumentRows rows;
    for (const QString &path : documents) rows.append({path, marlowick::documentType(path), QString()});
    if (threads < 1) return usage("--threads needs a positive number");

    common::SearchResults results;
    results.Init(blockSize);
    results.addRequire = addRequired;

    clock.restart();
    qint64 words = 0;
    {
        marlowick::PassageSearch search(forms, {&filters[0], &filters[1], &filters[2], &filters[3]}, results,
                                        blockSize, converter, repair, threads);
        search.run(documents, {});
        words = search.words();
    }
    const double seconds = clock.nsecsElapsed() / 1e9;

    const QByteArray out = marlowick::encodeResultFile(marlowick::rowsFromSearch(results, rows)).mid(3);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);

    std::fprintf(stderr,
                 "threads: %d\n"
                 "dictionary load: %.3f s\n"
                 "documents: %lld\n"
                 "words: %lld\n"
                 "seconds: %.3f\n"
                 "words per second: %.0f\n"
                 "peak memory: %.1f MB\n",
                 threads, loadSeconds, qint64(rows.size()), words, seconds, seconds > 0 ? words / seconds : 0.0,
                 peakMegabytes());
    return 0;
}
