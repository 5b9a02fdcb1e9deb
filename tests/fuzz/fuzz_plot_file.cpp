// Orbelline's plot files in the six encodings of the open and save dialogs,
// and the line operations on the text they give.
#include "plot_events/engine/plot_file.h"
#include "plot_events/engine/plot_text.h"

#include <cstdlib>

#include "fuzz_support.h"

namespace {

// Every line break of a decoded plot is CR LF.
bool onlyCrLfBreaks(const QString &text) {
    // A CR must be followed by LF, and the pair is skipped together. So "a\r\nb" passes, while a
    // bare LF, "a\rb" or a trailing CR fails.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') return false;
        if (text[i] == u'\r') {
            if (i + 1 >= text.size() || text[i + 1] != u'\n') return false;
            ++i;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the encoding and the line the commands act on.
    const int encoding = data[0] % 6;
    const int current = data[0] / 6;
    const QByteArray bytes(fuzz::view(data + 1, size - 1).toByteArray());

    const QString text = orbelline::decodePlot(bytes, encoding);
    if (!onlyCrLfBreaks(text)) std::abort();
    const QByteArray encoded = orbelline::encodePlot(text, encoding);
    // An exact round trip is required only of encodings 2 and 3.
    if ((encoding == 2 || encoding == 3) && orbelline::decodePlot(encoded, encoding) != text) std::abort();

    const int lines = orbelline::lineCount(text);
    // The step is 1 plus a sixteenth of the size, so about 17 positions are sampled from 0 on. A
    // 40-unit text gives 0, 3, …, 39.
    for (int pos = 0; pos <= int(text.size()); pos += 1 + int(text.size()) / 16) {
        const int index = orbelline::lineIndexAt(text, pos);
        // An index equal to the line count is allowed as well as the indices below it.
        if (index < 0 || index > lines) std::abort();
        if (orbelline::lineStart(text, index) > pos) std::abort();
    }
    for (auto command : {orbelline::LineCommand::Delete, orbelline::LineCommand::Duplicate,
                         orbelline::LineCommand::Up, orbelline::LineCommand::Down,
                         orbelline::LineCommand::ToStart, orbelline::LineCommand::ToEnd}) {
        const orbelline::LineEdit edit = orbelline::applyLineCommand(text, current, command);
        if (!edit.changed) continue;
        // Delete must drop one line and Duplicate add one. Moves keep the count. Commands that
        // report no change are skipped.
        const int expected = lines + (command == orbelline::LineCommand::Delete      ? -1
                                      : command == orbelline::LineCommand::Duplicate ? 1
                                                                                     : 0);
        if (orbelline::lineCount(edit.text) != expected) std::abort();
        if (edit.selectionStart < 0 || edit.selectionStart + edit.selectionLength > edit.text.size())
            std::abort();
    }
    // The results are discarded; these only have to survive an index that may lie past the end.
    orbelline::replaceLine(text, current, QStringLiteral("x"));
    orbelline::lineAt(text, current);

    // The empty middle entry makes appendLine and appendedLines handle an empty line between two
    // real ones.
    const QStringList some = {orbelline::lineAt(text, 0), QString(), orbelline::lineAt(text, 1)};
    QString oneByOne = text;
    for (const QString &line : some) oneByOne = orbelline::appendLine(oneByOne, line);
    // The batch append takes only whether the text already ends at a line start. An empty text or
    // one ending in CR LF counts as that, and the batch must then equal three single appends.
    const bool atLineStart = text.isEmpty() || text.endsWith(QLatin1String("\r\n"));
    if (text + orbelline::appendedLines(atLineStart, some) != oneByOne) std::abort();

    const QString path = fuzz::writeInput(QStringLiteral("plot.txt"), bytes);
    QString read;
    QString error;
    // The file holds the bytes after the selector, so reading it must give exactly what decodePlot
    // gave.
    if (!orbelline::readPlotFile(path, encoding, &read, &error) || read != text) std::abort();
    return 0;
}
