// sentence_bench [--stages] FOLDER [OUTPUT.sentences]
//
// Builds a sentence list from every file under FOLDER (in the order the
// document list's "add folder" gives them) with the list worker the program
// uses, then loads the list and runs searches over it, as the search button
// does. Prints the build speed in megabytes of document bytes per second, the
// processor time all threads spent on the build (and the part of it in the
// kernel) with its page faults, the load time, and for each search its conditions, the matches and the time.
// --stages first times each step of the per-document work on its own
// (reading and converting, line-break repair, splitting, writing).

#include "bench/common/bench_support.h"
#include "common/convert_x.h"
#include "common/find_replace.h"
#include "sentence_search/engine/sentence_splitter.h"
#include "common/folders.h"
#include "platform/thread_helpers.h"
#include "sentence_search/engine/list_builder.h"
#include "sentence_search/engine/sentence_list.h"
#include "sentence_search/engine/sentence_matcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct Search {
    const char *begin;
    const char *end;
    QStringList words;
    bool inOrder;
};

void timeStages(const QStringList &documents, common::ConvertX &converter) {
    QElapsedTimer t;
    qint64 read = 0, repair = 0, split = 0, write = 0;
    QStringList sentences;
    QBuffer sink;
    for (const QString &d : documents) {
        t.start();
        QString text = converter.read(d);
        read += t.nsecsElapsed();
        t.restart();
        text = common::joinWrappedLines(text);
        repair += t.nsecsElapsed();
        t.restart();
        quenmoor::SplitToSequences(text, sentences);
        split += t.nsecsElapsed();
        sink.setData(QByteArray());
        sink.open(QIODevice::WriteOnly);
        t.restart();
        quenmoor::writeSentences(sink, sentences);
        write += t.nsecsElapsed();
        sink.close();
    }
    std::printf("stages: read %.2f s, repair %.2f s, split %.2f s, write %.2f s\n", read / 1e9, repair / 1e9,
                split / 1e9, write / 1e9);
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool stages = args.removeAll(QStringLiteral("--stages")) > 0;
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: sentence_bench [--stages] FOLDER [OUTPUT.sentences]\n");
        return 2;
    }
    QTemporaryDir temp;
    const QString output = args.size() > 2 ? args.at(2) : temp.filePath(QStringLiteral("bench.sentences"));

    QStringList documents;
    common::filesInFolder(args.at(1), QStringLiteral("*.*"), true, false, documents);
    qint64 bytes = 0;
    for (const QString &d : documents) bytes += QFileInfo(d).size();
    std::printf("documents: %lld files, %.1f MB\n", qlonglong(documents.size()), double(bytes) / 1e6);

    common::ConvertX converter;
    converter.setExeDir(QCoreApplication::applicationDirPath());
    converter.setTempDir(temp.path());

    if (stages) timeStages(documents, converter);

    QElapsedTimer timer;
    const bench::Usage before = bench::usage();
    timer.start();
    quenmoor::SentenceListBuilder worker(output, documents, &converter, {});
    worker.start();
    platform::waitServingCalls(&worker);
    const double buildSeconds = double(timer.nsecsElapsed()) / 1e9;
    const bench::Usage spent = bench::usage() - before;
    if (worker.outcome() != quenmoor::BuildOutcome::Finished) {
        std::fprintf(stderr, "build failed: %s\n", qPrintable(quenmoor::buildOutcomeText(worker.outcome())));
        return 1;
    }
    const qint64 listBytes = QFileInfo(output).size();
    std::printf("build: %.2f s, %.1f MB/s of documents, list file %.1f MB\n", buildSeconds,
                double(bytes) / 1e6 / buildSeconds, double(listBytes) / 1e6);
    std::printf("build processor seconds (all threads): %.2f, in the kernel %.2f; page faults: %ld minor, %ld major\n",
                spent.cpuSeconds(), spent.kernelSeconds, spent.minorFaults, spent.majorFaults);

    quenmoor::SentenceList list;
    timer.restart();
    const quenmoor::SentenceList::Status status = list.load(output);
    const double loadSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (status != quenmoor::SentenceList::Status::Loaded) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(list.message()));
        return 1;
    }
    std::printf("load: %.3f s, %d sentences\n", loadSeconds, list.count());

    const Search searches[] = {
        {"в", "файл", {QStringLiteral("если"), QStringLiteral("не"), QStringLiteral("то")}, false},
        {"в", "файл", {QStringLiteral("если"), QStringLiteral("не"), QStringLiteral("то")}, true},
        {"", "", {QStringLiteral("программа"), QStringLiteral("файл"), QStringLiteral("параметр")}, false},
        {"эта", ".", {}, false},
    };
    double worst = 0;
    for (const Search &s : searches) {
        const quenmoor::SentenceQuery query = quenmoor::SentenceQuery::fromInput(
            QString::fromUtf8(s.begin), QString::fromUtf8(s.end), s.words, s.inOrder);
        timer.restart();
        const std::vector<int> found = quenmoor::findSentences(list, query);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        std::printf("search begin \"%s\" end \"%s\" words [%s]%s: %zu found, %.3f s\n", s.begin, s.end,
                    qPrintable(s.words.join(QStringLiteral(", "))), s.inOrder ? " in order" : "", found.size(),
                    seconds);
    }
    std::printf("slowest search: %.3f s; peak memory %.0f MB\n", worst, peakMegabytes());
    return 0;
}
