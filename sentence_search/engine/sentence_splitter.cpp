#include "sentence_search/engine/sentence_splitter.h"

#include <QtEndian>

#include <string>

namespace quenmoor {

namespace {

// The sentence trimmed of characters up to U+0020 at both ends.
QString trimmedSentence(const std::u16string &cur) {
    std::size_t b = 0, e = cur.size();
    while (b < e && cur[b] <= 32) ++b;
    while (e > b && cur[e - 1] <= 32) --e;
    return QString(reinterpret_cast<const QChar *>(cur.data() + b), qsizetype(e - b));
}

}  // namespace

int SplitToSequences(const QString &text, QStringList &list) {
    list.clear();
    std::u16string cur;
    cur.reserve(256);
    // The previous character as processed; 0 stands for "none" (the start, or
    // just after a terminator ended a sentence). It is only ever compared with
    // a blank, so a U+0000 in the text cannot be mistaken for it.
    char16_t prev = 0;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = p + text.size();
    for (; p < end; ++p) {
        char16_t c = *p;
        if (c == u'\t') c = u' ';
        else if (c == u'\r') c = u'\n';
        if (c == u'?' || c == u'!' || c == u'.') {
            if (!cur.empty()) {
                cur.push_back(c);
                list.append(trimmedSentence(cur));
                cur.clear();
                c = 0;
            }
        } else {
            if (c == u'\n') c = u' ';
            if (!(c == u' ' && prev == u' ')) cur.push_back(c);
        }
        prev = c;
    }
    if (!cur.empty()) list.append(trimmedSentence(cur));
    return static_cast<int>(list.size());
}

void appendSentenceBytes(const QStringList &sentences, QByteArray &out) {
    static const char crlf[4] = {'\r', '\0', '\n', '\0'};
    for (const QString &s : sentences) {
        qsizetype n = s.indexOf(QChar(u'\0'));
        if (n < 0) n = s.size();
        const qsizetype at = out.size();
        out.resize(at + n * 2);
        qToLittleEndian<quint16>(s.constData(), n, out.data() + at);
        out.append(crlf, 4);
    }
}

bool writeSentences(QIODevice &out, const QStringList &sentences) {
    QByteArray bytes;
    appendSentenceBytes(sentences, bytes);
    return out.write(bytes) == bytes.size();
}

}  // namespace quenmoor
