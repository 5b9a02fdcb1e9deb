#include "common/source_text.h"

#include "common/strings.h"
#include "platform/text_lines.h"

#include <QFile>

namespace common {

void SourceText::setText(const QString &newText) {
    text = newText;
    prepare();
}

void SourceText::prepare() {
    words.clear();
    separators.clear();
    normWords.clear();
    wordStart.clear();

    // Runs alternate: a separator run (possibly empty) before every word and
    // one after the last. Slices of text are taken whole, never char by char.
    const qsizetype n = text.size();
    const QChar *chars = text.constData();
    qsizetype runStart = 0;  // start of the current separator run
    qsizetype i = 0;
    while (i < n) {
        if (isDelimiter(chars[i])) {
            ++i;
            continue;
        }
        const qsizetype wordBegin = i;
        while (i < n && !isDelimiter(chars[i])) ++i;
        separators.append(text.mid(runStart, wordBegin - runStart));
        words.append(text.mid(wordBegin, i - wordBegin));
        wordStart.push_back(static_cast<qint32>(wordBegin));
        runStart = i;
    }
    separators.append(text.mid(runStart));
    wordStart.push_back(static_cast<qint32>(n));

    wordCount = static_cast<qint32>(words.size());
    prepared = true;
}

bool SourceText::read(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    text = platform::listText(platform::splitLines(platform::decodeUtf8(bytes)));
    prepare();
    return true;
}

}  // namespace common
