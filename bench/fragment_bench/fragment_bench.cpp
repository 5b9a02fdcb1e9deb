// Times the passage display's engine on a large document: the passage of a
// result row built with only the window's words reduced, against the same
// passage after reducing every word of the document, and a repeated display
// of the same document (its converted text kept).
//
//   fragment_bench [words.zip] [megabytes]
#include "common/source_text.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/fragment.h"
#include "passage_search/engine/search_query.h"
#include "platform/text_case.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace marlowick;

namespace {

QString makeDocument(qint64 bytes) {
    const QStringList words = {"ветер", "дождь", "снега", "солнце", "любовь", "жизни", "человек", "дом",
                               "и",     "в",     "на",    "улице", "окно",   "было", "сказала", "она",
                               "медленно", "вечер", "осенний", "тихо", "говорил", "город", "река", "лес"};
    // The fixed seed makes every run build the same document, so timings from separate runs
    // compare like for like.
    std::mt19937 random(11);
    QString text;
    // QString counts UTF-16 characters of two bytes each, so half of `bytes` characters is about
    // the final length; for 10 MB that is 5,242,880 characters.
    text.reserve(bytes / 2);
    int inLine = 0;
    // The check runs before each word, so the text ends past the target by at most one word and
    // its separator.
    while (text.size() * 2 < bytes) {
        text += words[random() % words.size()];
        // Every twelfth word closes a line with a full stop and CR LF; the other words are
        // followed by a space.
        if (++inLine == 12) {
            text += QStringLiteral(".\r\n");
            inLine = 0;
        } else {
            text += u' ';
        }
    }
    return text;
}

double ms(QElapsedTimer &t) {
    // Reads the elapsed time without restarting the timer and turns nanoseconds into fractional
    // milliseconds.
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QString archive = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QDir(QStringLiteral(SUITE_OUTPUT_DIR)).filePath(QStringLiteral("words.zip"));
    // atoi gives 0 for text that is not a number, so std::max keeps the size at one megabyte or
    // more; without an argument it is 10.
    const int megabytes = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    common::WordForms forms;
    forms.init(archive);
    QElapsedTimer t;
    t.start();
    if (!forms.read()) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(archive));
        return 1;
    }
    std::printf("dictionary: %.0f ms\n", ms(t));

    common::StringFilter filters[3];
    prepareFilter(filters[0], QStringLiteral("ветер\r\nснег\r\nдождь"), QString(), forms);
    prepareFilter(filters[1], QStringLiteral("любовь\r\nжизнь\r\nосенний вечер"), QString(), forms);
    prepareFilter(filters[2], QStringLiteral("человек"), QString(), forms);
    // matchFilters holds pointers into `filters`, so that array must outlive every call that uses
    // them.
    const MatchFilters matchFilters = {&filters[0], &filters[1], &filters[2]};

    // The shift is done in qint64 so that large megabyte counts do not overflow int.
    const QString text = makeDocument(qint64(megabytes) << 20);
    std::printf("document: %.1f MB of text, %lld characters\n", double(text.size()) * 2 / (1 << 20),
                qlonglong(text.size()));

    // The display as built: tokenise, reduce the window's reach, colour the fragment.
    common::SourceText words;
    // Windows at the start, the middle and 5000 characters before the end, so the figure covers
    // different parts of the document.
    const qint32 offsets[] = {0, qint32(text.size() / 2), qint32(text.size()) - 5000};
    t.restart();
    // The offsets are built once, outside the per-display timing, and all three displays share
    // them.
    const WordOffsets index(text);
    std::printf("word offsets of the document (once per document): %.1f ms\n", ms(t));
    // Sums the milliseconds of the three displays; the sum is divided by 3 when printed.
    double window = 0;
    int spans = 0;
    for (qint32 offset : offsets) {
        t.restart();
        // The same `words` object is passed to each of the three calls.
        const Passage p = buildPassage(text, index, offset, 1000, &forms, matchFilters, words);
        window += ms(t);
        spans += int(p.spans.size());
    }
    std::printf("passage, window words reduced: %.1f ms per display (%d coloured spans in 3 displays)\n",
                window / 3, spans);

    // The same with every word of the document reduced first.
    t.restart();
    common::SourceText full;
    full.setText(text);
    reduceWords(full, &forms, 0, full.wordCount);
    // Rebuilds the word offsets inside the timed span, so this figure includes that work, unlike
    // the per-display figure above; the middle offset gives the window of the second display.
    const qint32 k = WordOffsets(text).firstFrom(offsets[1]);
    const auto matches = windowMatches(full, matchFilters, k, 1000);
    std::printf("passage, every word reduced: %.1f ms per display (%lld words)\n", ms(t),
                qlonglong(full.wordCount));
    (void)matches;

    // A second display of the same document keeps its converted text.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QFile f(path);
    // If the file cannot be opened nothing is written, and the converter then returns an empty
    // text.
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    f.close();
    DocumentCache cache;
    // Reads the whole file as UTF-8; on a failed open it returns a Conversion whose text is left
    // at its default.
    const DocumentCache::Converter convert = [](const QString &file) {
        QFile in(file);
        DocumentCache::Conversion c;
        if (in.open(QIODevice::ReadOnly)) c.text = QString::fromUtf8(in.readAll());
        return c;
    };
    t.restart();
    cache.text(path, false, convert, {});
    const double first = ms(t);
    t.restart();
    // Identical arguments to the first call; this time is printed to three decimals because it is
    // the repeat display.
    cache.text(path, false, convert, {});
    std::printf("document text: first %.1f ms (read), again %.3f ms (kept)\n", first, ms(t));
    return 0;
}
