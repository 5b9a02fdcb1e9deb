/*
 * Reads, repairs, saves and measures the story text. Reading decodes the file and can then run
 * repairStoryLines; saving splits the text into lines, encodes them and writes the bytes
 * atomically. The line helpers count only LF characters, so CR LF text gets the expected line
 * numbers, and statusTexts combines them with the caret position into the status bar strings.
 */
#include "illustration/engine/story_text.h"

#include "common/find_replace.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "platform/atomic_file.h"
#include "platform/text_lines.h"

#include <algorithm>

namespace brindleton {

QString readStoryFile(const QString &path, bool repairBreaks) {
    common::ReadTextFile reader;
    const QString text = reader.read(path);
    return repairBreaks ? repairStoryLines(text) : text;
}

QString repairStoryLines(const QString &text) {
    // The runs of lines between tag lines are repaired on their own, so no
    // run is joined across a tag.
    QString out;
    out.reserve(text.size() + 2);
    QString run;
    const auto flushRun = [&] {
        if (!run.isEmpty()) out += common::joinWrappedLines(run);
        run.clear();
    };
    for (const QString &line : platform::splitLines(text)) {
        // Text lines are gathered with a CR LF each, so the run handed to joinWrappedLines is CR
        // LF text.
        if (!line.contains(QLatin1String("<actor"), Qt::CaseInsensitive)) {
            run += line;
            run += QLatin1String("\r\n");
            continue;
        }
        // A tag line ends the current run, so the lines before it are joined only among
        // themselves.
        flushRun();
        // Trailing characters up to code 32 (blanks, tabs, control characters) are chopped from
        // the tag line; leading ones stay.
        QStringView tagLine(line);
        while (!tagLine.isEmpty() && tagLine.back().unicode() <= 32) tagLine.chop(1);
        out += tagLine;
        out += QLatin1String("\r\n");
    }
    flushRun();
    return out;
}

QByteArray storyFileBytes(const QString &text) {
    return platform::encodeUtf8ListFile(platform::splitLines(text));
}

bool writeStoryFile(const QString &path, const QString &text, QString *error) {
    return platform::writeFileAtomically(path, storyFileBytes(text), error);
}

int lineOfPosition(const QString &text, int position) {
    const int end = std::clamp(position, 0, int(text.size()));
    int line = 0;
    for (int i = 0; i < end; ++i)
        if (text[i] == u'\n') ++line;
    return line;
}

int lineStartPosition(const QString &text, int line) {
    int pos = 0;
    // Each step skips past one LF; asking for a line beyond the last gives text.size().
    for (int l = 0; l < line; ++l) {
        const int lf = int(text.indexOf(u'\n', pos));
        if (lf < 0) return int(text.size());
        pos = lf + 1;
    }
    return pos;
}

int lineLength(const QString &text, int line) {
    const int start = lineStartPosition(text, line);
    int end = int(text.indexOf(u'\n', start));
    if (end < 0) end = int(text.size());
    if (end > start && text[end - 1] == u'\r') --end;
    return std::max(0, end - start);
}

int storyLineCount(const QString &text) {
    return platform::countLines(text);
}

int pictureTagCount(const QString &text) {
    return int(QStringView(text).count(u"<actor", Qt::CaseInsensitive));
}

StatusTexts statusTexts(const QString &text, int selectionStart) {
    StatusTexts s;
    s.format = text.contains(QLatin1String("<html"), Qt::CaseInsensitive) ? QStringLiteral("Формат: HTML")
                                                                     : QStringLiteral("Формат: Text");
    s.pictures = QStringLiteral("Изображений: ") + QString::number(pictureTagCount(text));
    s.caretLine = lineOfPosition(text, selectionStart);
    // The column is the caret's distance from the start of its line, so it is 0 at the start of a
    // line.
    const int column = selectionStart - lineStartPosition(text, s.caretLine);
    s.line = QStringLiteral("Строка: ") + common::groupDigits(s.caretLine) + QStringLiteral(" из ")
             + common::groupDigits(storyLineCount(text));
    s.column = QStringLiteral("Колонка: ") + common::groupDigits(column) + QStringLiteral(" из ")
               + common::groupDigits(lineLength(text, s.caretLine));
    s.position = QStringLiteral("Позиция: ") + common::groupDigits(selectionStart) + QStringLiteral(" из ")
                 + common::groupDigits(text.size());
    return s;
}

StatusTexts initialStatusTexts() {
    StatusTexts s;
    s.format = QStringLiteral("Формат:");
    s.pictures = QStringLiteral("Изображений:");
    s.line = QStringLiteral("Строка: 0 из 0");
    s.column = QStringLiteral("Колонка 0 из 0");
    s.position = QStringLiteral("Позиция 0 из 0");
    return s;
}

}  // namespace brindleton
