// Loads the generated words.zip through WordForms::read and reduces every
// word of a real Russian text through initialForm, printing the load time,
// the peak memory, the share of the text's words the dictionary knows and
// the lookups per second.
//
//   dictionary_bench [--dict PATH/words.zip] [TEXT_FILE...]
//
// Without text files it reads the Russian aphorisms of Debian's fortunes-ru
// (the UTF-8 copies, *.u8, in /usr/share/games/fortunes/ru) and the Russian
// manual pages of manpages-ru (/usr/share/man/ru, troff requests dropped).

#include "bench/common/bench_support.h"
#include "common/source_text.h"
#include "common/word_forms.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <QHash>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <ctime>

namespace {

QStringList defaultTexts() {
    QStringList files;
    const QDir fortunes(QStringLiteral("/usr/share/games/fortunes/ru"));
    for (const QFileInfo &info : fortunes.entryInfoList({QStringLiteral("*.u8")}, QDir::Files, QDir::Name))
        files.append(info.filePath());
    const QDir man(QStringLiteral("/usr/share/man/ru"));
    for (const QFileInfo &section : man.entryInfoList({QStringLiteral("man*")}, QDir::Dirs, QDir::Name)) {
        for (const QFileInfo &page : QDir(section.filePath()).entryInfoList({QStringLiteral("*.gz")}, QDir::Files, QDir::Name))
            files.append(page.filePath());
    }
    return files;
}

// The text of a file: UTF-8, or a gzip-compressed manual page with its troff
// comments, requests and font changes dropped.
QString readText(const QString &path) {
    QByteArray bytes;
    if (path.endsWith(QLatin1String(".gz"))) {
        QProcess zcat;
        zcat.start(QStringLiteral("zcat"), {path});
        if (!zcat.waitForFinished(60000)) return {};
        bytes = zcat.readAllStandardOutput();
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        bytes = file.readAll();
    }
    QString text = platform::decodeUtf8(bytes);
    if (!path.endsWith(QLatin1String(".gz"))) return text;
    static const QRegularExpression comment(QStringLiteral("^\\.\\\\\".*$"), QRegularExpression::MultilineOption);
    static const QRegularExpression request(QStringLiteral("^\\.[A-Za-z]+ *"), QRegularExpression::MultilineOption);
    static const QRegularExpression font(QStringLiteral("\\\\f[BIRP]"));
    text.remove(comment).remove(request).remove(font).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    return text;
}

// A word of Russian text: Cyrillic letters, with hyphens inside.
bool isRussianWord(const QString &w) {
    bool letter = false;
    for (QChar c : w) {
        const char16_t u = c.unicode();
        if ((u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451) letter = true;
        else if (u != u'-') return false;
    }
    return letter;
}

// How many known words, counted as often as they occur, reduce to the
// dictionary form of their likeliest word, or to a form that that
// dictionary form itself reduces to (so that a query of the word finds
// them); and the most frequent forms that do not.
void likeliestFigures(const common::WordForms &dict, const QStringList &words, const QString &likeliestPath) {
    QFile file(likeliestPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("likeliest words: %s cannot be read\n", qPrintable(likeliestPath));
        return;
    }
    QHash<QString, QString> likeliest;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype blank = line.indexOf(u' ');
        if (blank > 0) likeliest.insert(line.left(blank), line.mid(blank + 1));
    }
    qint64 known = 0, sameWord = 0, itsForm = 0;
    QHash<QString, qint64> missed;
    for (const QString &w : words) {
        if (dict.lineOfWord(w) < 0) continue;
        ++known;
        const QString got = dict.initialForm(w);
        const auto listed = likeliest.constFind(w);
        const QString want = listed == likeliest.cend() ? got : *listed;
        if (got == want) ++itsForm;
        if (got == dict.initialForm(want)) ++sameWord;
        else ++missed[w];
    }
    if (known == 0) return;
    std::printf("known words reducing as their likeliest word's dictionary form does: %.2f %% of %lld\n",
                100.0 * sameWord / known, static_cast<long long>(known));
    std::printf("known words reducing to their likeliest word's dictionary form itself: %.2f %%\n",
                100.0 * itsForm / known);
    std::vector<std::pair<qint64, QString>> worst;
    for (auto it = missed.cbegin(); it != missed.cend(); ++it) worst.emplace_back(it.value(), it.key());
    std::sort(worst.begin(), worst.end(), [](const auto &a, const auto &b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
    std::printf("most frequent words reducing otherwise than their likeliest word's dictionary form:\n");
    for (std::size_t k = 0; k < worst.size() && k < 10; ++k)
        std::printf("  %s: %lld times, to \"%s\", likeliest \"%s\"\n", qPrintable(worst[k].second),
                    static_cast<long long>(worst[k].first), qPrintable(dict.initialForm(worst[k].second)),
                    qPrintable(likeliest.value(worst[k].second, dict.initialForm(worst[k].second))));
}

}  // namespace

int main(int argc, char **argv) {
    QString dictPath = QStringLiteral(SUITE_OUTPUT_DIR "/words.zip");
    QString likeliestPath = QStringLiteral(WORDS_DATA_DIR "/likeliest_readings.txt");
    QStringList texts;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--dict") && i + 1 < argc) dictPath = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--likeliest") && i + 1 < argc) likeliestPath = QString::fromLocal8Bit(argv[++i]);
        else texts.append(arg);
    }
    if (texts.isEmpty()) texts = defaultTexts();

    std::printf("peak memory before loading: %.1f MB\n", bench::peakMemoryMb());
    common::WordForms dict;
    dict.init(dictPath);
    QElapsedTimer timer;
    timer.start();
    double cpu = bench::threadCpuSeconds();
    if (!dict.read()) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(dictPath));
        return 1;
    }
    const double loadSeconds = timer.nsecsElapsed() / 1e9;
    const double loadCpu = bench::threadCpuSeconds() - cpu;
    std::printf("dictionary: %s, %d lines, %d forms\n", qPrintable(dictPath), dict.lineCount(), dict.formCount());
    std::printf("load time: %.3f s (CPU %.3f s)\n", loadSeconds, loadCpu);
    std::printf("peak memory after loading: %.1f MB\n", bench::peakMemoryMb());

    // The words of the texts, lower-cased as the callers pass them.
    QStringList words;
    qint64 characters = 0;
    common::SourceText source;
    QStringList asWritten;
    for (const QString &path : texts) {
        source.setText(readText(path));
        characters += source.text.size();
        asWritten += source.words;
        for (const QString &w : std::as_const(source.words)) words.append(platform::lower(w));
    }
    if (words.isEmpty()) {
        std::fprintf(stderr, "no text to reduce\n");
        return 1;
    }
    std::printf("text: %lld files, %lld characters, %lld words\n", static_cast<long long>(texts.size()),
                static_cast<long long>(characters), static_cast<long long>(words.size()));

    qint64 found = 0, russian = 0, russianFound = 0;
    for (const QString &w : std::as_const(words)) {
        const bool known = dict.lineOfWord(w) >= 0;
        found += known;
        if (isRussianWord(w)) {
            ++russian;
            russianFound += known;
        }
    }
    std::printf("words found in the dictionary: %.1f %% of all %lld words\n", 100.0 * found / words.size(),
                static_cast<long long>(words.size()));
    std::printf("Russian words (Cyrillic letters and hyphens) known: %.2f %% of %lld\n",
                russian ? 100.0 * russianFound / russian : 0.0, static_cast<long long>(russian));

    likeliestFigures(dict, words, likeliestPath);

    // initialForm over the whole text, repeated for at least two seconds.
    // The fastest pass is printed too: on a shared machine it shows the rate
    // with the least interference from other work.
    qint64 calls = 0, checksum = 0;
    qint64 fastestPass = std::numeric_limits<qint64>::max();
    timer.restart();
    cpu = bench::threadCpuSeconds();
    do {
        QElapsedTimer pass;
        pass.start();
        for (const QString &w : std::as_const(words)) checksum += dict.initialForm(w).size();
        fastestPass = std::min(fastestPass, pass.nsecsElapsed());
        calls += words.size();
    } while (timer.nsecsElapsed() < 3'000'000'000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double lookupCpu = bench::threadCpuSeconds() - cpu;
    std::printf("GetInitForm: %lld calls in %.2f s = %.2f million per second (%.2f million per CPU second)\n",
                static_cast<long long>(calls), seconds, calls / seconds / 1e6, calls / lookupCpu / 1e6);
    std::printf("GetInitForm, fastest pass over the text: %.2f million per second\n",
                words.size() / (fastestPass / 1e9) / 1e6);

    // The same with the callers' lower-casing of every word included.
    calls = 0;
    timer.restart();
    cpu = bench::threadCpuSeconds();
    do {
        for (const QString &w : std::as_const(asWritten)) checksum += dict.initialForm(platform::lower(w)).size();
        calls += asWritten.size();
    } while (timer.nsecsElapsed() < 2'000'000'000);
    const double lowerSeconds = timer.nsecsElapsed() / 1e9;
    const double lowerCpu = bench::threadCpuSeconds() - cpu;
    std::printf("lower case + GetInitForm: %.2f million per second (%.2f million per CPU second)\n",
                calls / lowerSeconds / 1e6, calls / lowerCpu / 1e6);
    std::printf("peak memory at the end, with the text and its word lists: %.1f MB\n", bench::peakMemoryMb());
    return checksum == 0;
}
