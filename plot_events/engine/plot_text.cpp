/*
 * Line operations on plot text whose lines end at CR, LF or CR LF, where a trailing break adds no
 * line. The reading functions either walk the characters directly or split the text with
 * platform::splitLines. The editing functions split the text, change the list, then rebuild it
 * with joinLines using CR LF and keep the original's final break or its lack. That way the offsets
 * offsetOf computes match the rebuilt text.
 */
#include "plot_events/engine/plot_text.h"

#include "platform/text_lines.h"

namespace orbelline {

namespace {

bool endsWithBreak(QStringView text) {
    return !text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r');
}

// The lines joined by CR LF. An empty last line needs the final break even
// when the text had none, or it would not be a line: ["a", ""] is "a\r\n\r\n",
// not "a\r\n" (one line).
QString joinLines(const QStringList &lines, bool finalBreak) {
    QString out = lines.join(QLatin1String("\r\n"));
    if (!lines.isEmpty() && (finalBreak || lines.last().isEmpty())) out += QLatin1String("\r\n");
    return out;
}

// Offset of line index in the text that joinLines() makes.
int offsetOf(const QStringList &lines, int index) {
    int offset = 0;
    // Each earlier line adds its length plus 2 for its CR LF; for lines [ab, c], index 1 gives 4
    // and index 2 gives 7.
    for (int i = 0; i < index && i < lines.size(); ++i) offset += int(lines[i].size()) + 2;
    return offset;
}

}  // namespace

int lineCount(QStringView text) {
    return platform::countLines(text);
}

int lineIndexAt(QStringView text, int pos) {
    int index = 0;
    // pos is clamped to 0..size. For "a\r\nb", pos 2 (between CR and LF) stops at the break below
    // and gives 0, while pos 3 gives 1.
    const qsizetype end = qMin<qsizetype>(qMax(pos, 0), text.size());
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                if (i + 1 == end) break;   // between CR and LF: still this line
                ++i;
            }
            ++index;
        } else if (c == u'\n') {
            ++index;
        }
    }
    return index;
}

int lineStart(QStringView text, int index) {
    if (index <= 0) return 0;
    int line = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n') continue;
        // A CR LF pair is consumed as one break, so it counts once; for "a\r\nb", index 1 returns
        // 3, just past the LF.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        if (++line == index) return int(i + 1);
    }
    // An index beyond the number of breaks gives the end of the text.
    return int(n);
}

QString lineAt(QStringView text, int index) {
    // value() returns an empty string for any out-of-range index, negative ones included.
    return platform::splitLines(text).value(index);
}

QString appendLine(const QString &text, const QString &line) {
    // An empty text counts as being at a line start, so the first line gets no break in front of
    // it.
    return text + appendedLines(text.isEmpty() || endsWithBreak(text), {line});
}

QString appendedLines(bool atLineStart, const QStringList &lines) {
    qsizetype size = 0;
    // Reserves the upper bound: each line adds its length plus one CR LF.
    for (const QString &line : lines) size += line.size() + 2;
    QString piece;
    piece.reserve(size);
    for (const QString &line : lines) {
        if (atLineStart) {
            piece += line;
            piece += QLatin1String("\r\n");
        } else {
            piece += QLatin1String("\r\n");
            piece += line;
            // An empty line appended mid-line is only a break, so the next line starts at a line
            // start and brings its own trailing break; after a non-empty line the text stays
            // unterminated.
            atLineStart = line.isEmpty();
        }
    }
    return piece;
}

QString normaliseLineBreaks(QStringView text) {
    QString out;
    // Reserves a sixteenth extra for lone CR or LF breaks that grow to two characters.
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
            out += QLatin1String("\r\n");
        } else if (c == u'\n') {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

LineEdit applyLineCommand(const QString &text, int current, LineCommand command) {
    LineEdit edit;
    edit.text = text;
    QStringList lines = platform::splitLines(text);
    const int count = int(lines.size());
    // Fewer than 2 lines, or current past the end (the caret after a final break, where
    // lineIndexAt returns lineCount), returns the text unchanged with changed false.
    if (count < 2 || current < 0 || current >= count) return edit;
    const bool finalBreak = endsWithBreak(text);

    int target = current;
    switch (command) {
    case LineCommand::Delete:
        lines.removeAt(current);
        edit.changed = true;
        edit.text = joinLines(lines, finalBreak);
        edit.caret = offsetOf(lines, qMin(current, int(lines.size()) - 1));
        return edit;
    case LineCommand::Duplicate:
        // The copy is inserted before the current line, so the caret at the same index lands on
        // the first of the two equal lines.
        lines.insert(current, lines[current]);
        edit.changed = true;
        edit.text = joinLines(lines, finalBreak);
        edit.caret = offsetOf(lines, current);
        return edit;
    case LineCommand::Up:
        if (current == 0) return edit;
        target = current - 1;
        break;
    case LineCommand::Down:
        if (current == count - 1) return edit;
        target = current + 1;
        break;
    case LineCommand::ToStart:
        target = 0;
        break;
    case LineCommand::ToEnd:
        target = count - 1;
        break;
    }
    if (target != current) {
        lines.move(current, target);
        edit.changed = true;
        edit.text = joinLines(lines, finalBreak);
    }
    edit.select = true;
    edit.selectionStart = offsetOf(lines, target);
    edit.selectionLength = int(lines[target].size());
    edit.caret = edit.selectionStart + edit.selectionLength;
    return edit;
}

QString replaceLine(const QString &text, int index, const QString &replacement) {
    QStringList lines = platform::splitLines(text);
    // An out-of-range index returns the text as given, breaks untouched; any valid index rewrites
    // every break to CR LF.
    if (index < 0 || index >= lines.size()) return text;
    lines[index] = replacement;
    return joinLines(lines, endsWithBreak(text));
}

}  // namespace orbelline
