#include "sentence_search/engine/sentence_matcher.h"

#include "sentence_search/engine/sentence_list.h"

namespace quenmoor {
namespace {

bool isSeparator(char16_t c) {
    switch (c) {
    case u' ': case u'\t': case u',': case u';': case u':': case u'.': case u'!': case u'?':
    case u'"': case u'\'': case u'`': case u'(': case u')': case u'{': case u'}': case u'[': case u']':
        return true;
    default:
        return false;
    }
}

}  // namespace

void cleanSentenceInto(QStringView text, QString &out) {
    out.resize(text.size());
    QChar *dst = out.data();
    qsizetype n = 0;
    bool lastWasBlank = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t lowered = QChar::toLower(QChar::surrogateToUcs4(c, text[i + 1]));
            if (QChar::requiresSurrogates(lowered)) {
                dst[n++] = QChar(QChar::highSurrogate(lowered));
                dst[n++] = QChar(QChar::lowSurrogate(lowered));
            } else {
                dst[n++] = c;
                dst[n++] = text[i + 1];
            }
            ++i;
            lastWasBlank = false;
            continue;
        }
        c = c.toLower();
        if (isSeparator(c.unicode())) {
            if (!lastWasBlank) dst[n++] = QChar(u' ');
            lastWasBlank = true;
        } else {
            dst[n++] = c;
            lastWasBlank = false;
        }
    }
    qsizetype b = 0;
    while (b < n && dst[b].unicode() <= 32) ++b;
    while (n > b && dst[n - 1].unicode() <= 32) --n;
    out.resize(n);
    if (b > 0) out.remove(0, b);
}

QString cleanSentence(QStringView text) {
    QString out;
    cleanSentenceInto(text, out);
    return out;
}

SentenceQuery SentenceQuery::fromInput(const QString &begin, const QString &end,
                                       const QStringList &wordLines, bool inOrder) {
    SentenceQuery q;
    q.BeginStr = cleanSentence(begin);
    q.EndStr = cleanSentence(end);
    for (const QString &line : wordLines) q.FindWords.append(cleanSentence(line));
    q.FindFixedPos = inOrder;
    return q;
}

bool SentenceQuery::checkSentence(QStringView s) const {
    if (!BeginStr.isEmpty() && !s.startsWith(BeginStr)) return false;
    if (!EndStr.isEmpty() && !s.endsWith(EndStr)) return false;
    if (FindWords.isEmpty()) return true;
    if (FindFixedPos) {
        // Each word from just behind the previous word's match.
        qsizetype pos = 0;
        for (const QString &word : FindWords) {
            if (pos >= s.size()) return false;
            if (word.isEmpty()) continue;
            const qsizetype at = s.indexOf(word, pos);
            if (at < 0) return false;
            pos = at + word.size();
        }
        return true;
    }
    for (const QString &word : FindWords) {
        if (word.isEmpty()) {
            if (s.isEmpty()) return false;
        } else if (!s.contains(word)) {
            return false;
        }
    }
    return true;
}

}  // namespace quenmoor

namespace quenmoor {

std::vector<int> findSentences(const SentenceList &list, const SentenceQuery &query) {
    std::vector<int> found;
    QString clean;
    const int n = list.count();
    for (int i = 0; i < n; ++i) {
        cleanSentenceInto(list.sentence(i), clean);
        if (query.checkSentence(clean)) found.push_back(i);
    }
    return found;
}

}  // namespace quenmoor
