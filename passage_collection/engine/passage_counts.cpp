/*
 * Computes the three counts stored with each passage: its UTF-16 length, its runs of non-delimiter
 * characters, and its lines split at CR LF, lone CR or lone LF.
 */
#include "passage_collection/engine/passage_counts.h"

#include "common/strings.h"

namespace dalvenne {

qint64 countSymbols(QStringView text) {
    return text.size();
}

qint64 countWords(QStringView text) {
    qint64 count = 0;
    bool inWord = false;
    for (QChar c : text) {
        const bool word = !common::isDelimiter(c);
        if (word && !inWord) ++count;
        inWord = word;
    }
    return count;
}

qint64 countLines(QStringView text) {
    if (text.isEmpty()) return 0;
    qint64 breaks = 0;
    bool endsWithBreak = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        endsWithBreak = false;
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            ++breaks;
            endsWithBreak = true;
        } else if (c == u'\n') {
            ++breaks;
            endsWithBreak = true;
        }
    }
    // A final break opens no line, so "a" LF gives 1 break and 1 line, while "a" LF "b" gives 1
    // break plus 1, which is 2.
    return endsWithBreak ? breaks : breaks + 1;
}

}  // namespace dalvenne
