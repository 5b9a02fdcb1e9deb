#include "sentence_search/engine/sentence_splitter.h"

#include "common/strings.h"

#include <QtEndian>

#include <vector>

namespace quenmoor {

int SplitToSequences(const QString &text, QStringList &list) {
    list.clear();
    QString cur;
    // The previous character as processed; 0 stands for "none" (the start, or
    // just after a terminator ended a sentence).
    char16_t prev = 0;
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        if (c == u'\t') c = u' ';
        else if (c == u'\r') c = u'\n';
        if (c == u'?' || c == u'!' || c == u'.') {
            if (!cur.isEmpty()) {
                cur += QChar(c);
                list.append(common::trimControls(cur));
                cur.clear();
                c = 0;
            }
        } else {
            if (c == u'\n') c = u' ';
            if (!(c == u' ' && prev == u' ')) cur += QChar(c);
        }
        prev = c;
    }
    if (!cur.isEmpty()) list.append(common::trimControls(cur));
    return static_cast<int>(list.size());
}

bool writeSentences(QIODevice &out, const QStringList &sentences) {
    std::vector<char16_t> units;
    for (const QString &s : sentences) {
        units.clear();
        for (QChar c : s) {
            if (c.unicode() == 0) break;
            units.push_back(qToLittleEndian(c.unicode()));
        }
        units.push_back(qToLittleEndian(char16_t(u'\r')));
        units.push_back(qToLittleEndian(char16_t(u'\n')));
        const qint64 bytes = static_cast<qint64>(units.size() * sizeof(char16_t));
        if (out.write(reinterpret_cast<const char *>(units.data()), bytes) != bytes) return false;
    }
    return true;
}

}  // namespace quenmoor
