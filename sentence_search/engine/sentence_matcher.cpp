/*
 * Normalizes sentences and tests them against a search. Sentences and query strings go through the
 * same cleaning: cleanSentenceInto lowers the case and folds separator runs into single blanks.
 * checkSentence then compares a cleaned sentence with the cleaned conditions. findSentences runs
 * both over every sentence of a loaded SentenceList, spreading large lists over several threads.
 */
#include "sentence_search/engine/sentence_matcher.h"

#include "sentence_search/engine/sentence_list.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

namespace quenmoor {
namespace {

// The 17 separators, for the units below 128.
constexpr bool isSeparatorTable(char16_t c) {
    switch (c) {
    case u' ': case u'\t': case u',': case u';': case u':': case u'.': case u'!': case u'?':
    case u'"': case u'\'': case u'`': case u'(': case u')': case u'{': case u'}': case u'[': case u']':
        return true;
    default:
        return false;
    }
}

struct SeparatorTable {
    bool at[128] = {};
    constexpr SeparatorTable() {
        for (char16_t c = 0; c < 128; ++c) at[c] = isSeparatorTable(c);
    }
};
// The table is built at compile time, so the hot loop reads one flag instead of walking the
// switch.
constexpr SeparatorTable kSeparators;

// The lower case of one unit that is no surrogate: Latin and Russian letters
// straight away, everything else by Qt's mapping (the same result).
inline char16_t lowerUnit(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    // For Cyrillic, а..я and ѐ..џ (0x430-0x45F) are already lower case. А..Я move up 32, and Ѐ..Џ
    // (0x400-0x40F) move up 80, for example Ё 0x401 -> ё 0x451.
    if (c >= 0x430 && c <= 0x45F) return c;
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
    return QChar::toLower(c);
}

}  // namespace

void cleanSentenceInto(QStringView text, QString &out) {
    // Each unit gives at most one unit and each surrogate pair at most two, so sizing the output
    // once to the input length is enough. Writing then goes through the raw pointer.
    out.resize(text.size());
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const char16_t *src = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype size = text.size();
    qsizetype n = 0;
    bool lastWasBlank = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = src[i];
        if (c < 128) {
            if (kSeparators.at[c]) {
                // A run of separators, blank included, leaves one blank; any unit at 128 or above
                // ends the run.
                if (!lastWasBlank) dst[n++] = u' ';
                lastWasBlank = true;
            } else {
                dst[n++] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
                lastWasBlank = false;
            }
            continue;
        }
        lastWasBlank = false;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(src[i + 1])) {
            const char32_t lowered = QChar::toLower(QChar::surrogateToUcs4(c, src[i + 1]));
            // If the lower case falls back into the basic plane, the original pair is copied
            // instead, so the output never grows past the input.
            if (QChar::requiresSurrogates(lowered)) {
                dst[n++] = QChar::highSurrogate(lowered);
                dst[n++] = QChar::lowSurrogate(lowered);
            } else {
                dst[n++] = c;
                dst[n++] = src[i + 1];
            }
            ++i;
            continue;
        }
        dst[n++] = lowerUnit(c);
    }
    // Every unit up to U+0020 is trimmed from both ends, not only blanks. For example, " Да!"
    // becomes " да " in the loop and then "да".
    qsizetype b = 0;
    while (b < n && dst[b] <= 32) ++b;
    while (n > b && dst[n - 1] <= 32) --n;
    out.resize(n);
    // The front is cut last, after the length is shortened, so remove moves only the units that
    // are kept.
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
    // Each memo line becomes one word; empty or all-separator lines stay as empty strings.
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
            // A sentence used up before every word is placed fails, even when the remaining words
            // are empty. For example, with the words "он" and "шёл" in "он пришёл", "он" matches
            // at 0, pos becomes 2, and "шёл" is found at 6.
            if (pos >= s.size()) return false;
            if (word.isEmpty()) continue;
            const qsizetype at = s.indexOf(word, pos);
            if (at < 0) return false;
            pos = at + word.size();
        }
        return true;
    }
    for (const QString &word : FindWords) {
        // In free order, an empty word only asks for a non-empty sentence.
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

namespace {

void findInRange(const SentenceList &list, const SentenceQuery &query, int first, int last, std::vector<int> &found) {
    // The buffer is local to the call, so each thread cleans into its own string and reuses it
    // across its sentences.
    QString clean;
    for (int i = first; i < last; ++i) {
        cleanSentenceInto(list.sentence(i), clean);
        if (query.checkSentence(clean)) found.push_back(i);
    }
}

}  // namespace

std::vector<int> findSentences(const SentenceList &list, const SentenceQuery &query) {
    const int n = list.count();
    // Big lists are searched in slices on several threads; the slices' hits
    // are joined in list order.
    constexpr int kSlice = 1 << 15;
    // At most 8 threads are used. A list of fewer than 65 536 sentences (two slices of 32 768) is
    // searched on the calling thread alone.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 8);
    if (threads == 1 || n < 2 * kSlice) {
        std::vector<int> found;
        findInRange(list, query, 0, n, found);
        return found;
    }
    // Threads take slices from a shared counter, so faster threads take more. Each slice writes
    // only its own vector, so no lock is needed, and joining in slice order keeps list order. For
    // example, 100 000 sentences give 4 slices, the last one 1 696 long.
    const int slices = (n + kSlice - 1) / kSlice;
    std::vector<std::vector<int>> hits(static_cast<std::size_t>(slices));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int s = next++; s < slices; s = next++)
            findInRange(list, query, s * kSlice, std::min(n, (s + 1) * kSlice), hits[static_cast<std::size_t>(s)]);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    // The calling thread works too, which is why the pool starts one thread fewer than threads.
    work();
    for (std::thread &t : pool) t.join();
    std::vector<int> found;
    for (const std::vector<int> &h : hits) found.insert(found.end(), h.begin(), h.end());
    return found;
}

}  // namespace quenmoor
