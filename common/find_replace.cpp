/*
 * Matcher holds the original text plus the compared forms of text and needle, and it tells whether
 * an occurrence may begin at an index. findPos walks circular positions and tests each one with
 * holdsAt. replaceOccurrences jumps from match to match with next. Separately,
 * countCarriageReturns clamps and counts, and joinWrappedLines rebuilds text line by line.
 */
#include "common/find_replace.h"

#include <algorithm>

#include "common/strings.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

namespace common {
namespace {

// The text and the search text in the form they are compared in.
class Matcher {
public:
    // text_ is a reference, so a Matcher must not outlive its text. Whole-word checks index the
    // original text with haystack indices, which relies on upper-casing keeping the length.
    Matcher(const QString &text, const QString &what, bool matchCase, bool wholeWord)
        : text_(text),
          haystack_(matchCase ? text : platform::upper(text)),
          needle_(matchCase ? what : platform::upper(what)),
          wholeWord_(wholeWord) {}

    // Whether the occurrence may begin at the 0-based index i.
    bool holdsAt(qsizetype i) const {
        const qsizetype m = needle_.size();
        // A candidate that would run past the end is rejected, so a match never wraps across the
        // end of the text.
        if (i < 0 || i + m > haystack_.size()) return false;
        if (QStringView(haystack_).sliced(i, m) != QStringView(needle_)) return false;
        return !wholeWord_ || boundedAt(i);
    }

    // The first index from `from` on where the occurrence begins, or -1.
    qsizetype next(qsizetype from) const {
        // A rejected candidate is retried from i + 1, so overlapping candidates still get their
        // turn.
        for (qsizetype i = haystack_.indexOf(needle_, from); i >= 0; i = haystack_.indexOf(needle_, i + 1))
            if (!wholeWord_ || boundedAt(i)) return i;
        return -1;
    }

private:
    bool boundedAt(qsizetype i) const {
        const qsizetype end = i + needle_.size();
        // A match at index 0 has no left neighbour to test; one ending at the text's end has no
        // right neighbour.
        if (i > 0 && !isDelimiter(text_[i - 1])) return false;
        return end >= text_.size() || isDelimiter(text_[end]);
    }

    const QString &text_;
    const QString haystack_;
    const QString needle_;
    const bool wholeWord_;
};

}  // namespace

int findPos(const QString &text, const QString &what, int start, bool down, bool matchCase,
            bool wholeWord, int selectionLength) {
    const qsizetype n = text.size();
    const qsizetype m = what.size();
    // This leaves early before wrap, which takes the remainder modulo n.
    if (n == 0 || m == 0 || m > n) return -1;
    const Matcher matcher(text, what, matchCase, wholeWord);
    // 0-based index of the 1-based circular position p.
    const auto wrap = [n](qsizetype p) { return ((p - 1) % n + n) % n; };

    if (down) {
        // wrap(start + 1) is index start, the caret itself. When the selection there is an
        // occurrence, k begins at 2 and index start is never tested.
        const bool skipSelection = selectionLength == m && matcher.holdsAt(wrap(qsizetype(start) + 1));
        for (qsizetype k = skipSelection ? 2 : 1; k <= n; ++k) {
            const qsizetype i = wrap(qsizetype(start) + k);
            if (matcher.holdsAt(i)) return int(i + 1);
        }
    } else {
        // k = 0 tests index start - 1, which is 1-based position start. The last k tests index
        // start, the beginning of the selection.
        for (qsizetype k = 0; k < n; ++k) {
            const qsizetype i = wrap(qsizetype(start) - k);
            if (matcher.holdsAt(i)) return int(i + 1);
        }
    }
    return -1;
}

QString replaceOccurrences(const QString &text, const QString &what, const QString &replacement,
                   bool matchCase, bool wholeWord, int &count) {
    count = 0;
    if (what.isEmpty()) return text;
    const Matcher matcher(text, what, matchCase, wholeWord);
    QString out;
    qsizetype mark = 0;
    // The scan resumes at mark, after the previous match, so matches never overlap: "aaa" with
    // "aa" is replaced once.
    for (qsizetype i = matcher.next(0); i >= 0; i = matcher.next(mark)) {
        out.append(QStringView(text).sliced(mark, i - mark)).append(replacement);
        ++count;
        mark = i + what.size();
    }
    // With no match, the input is returned as it was, not a rebuilt copy.
    if (count == 0) return text;
    out.append(QStringView(text).sliced(mark));
    return out;
}

int countCarriageReturns(const QString &text, int k) {
    // A negative k counts nothing.
    const qsizetype limit = std::min<qsizetype>(std::max(k, 0), text.size());
    return int(QStringView(text).first(limit).count(u'\r'));
}

QString joinWrappedLines(const QString &text) {
    QString out;
    out.reserve(text.size() + 2);
    // paragraphEnded starts true, so the first line opens a line. haveLine keeps a CR LF from
    // being written before the first line.
    bool paragraphEnded = true;
    bool haveLine = false;
    for (const QString &raw : platform::splitLines(text)) {
        QStringView line(raw);
        while (!line.isEmpty() && line.back().unicode() <= 32) line.chop(1);
        if (line.isEmpty()) {
            // An empty line ends the previous line, and the next text line adds another CR LF. So
            // "a.", "", "b" gives "a.\r\n\r\nb\r\n" and the blank line is kept.
            if (haveLine) out += QLatin1String("\r\n");
            haveLine = true;
            paragraphEnded = true;
            continue;
        }
        const QChar first = line.front();
        if (paragraphEnded || first == u' ' || first == u'\t') {
            if (haveLine) out += QLatin1String("\r\n");
            haveLine = true;
        } else {
            out += u' ';
        }
        out += line;
        const QChar last = line.back();
        paragraphEnded = last == u'.' || last == u'?' || last == u'!';
    }
    // Empty text, with no lines at all, gives an empty result.
    if (haveLine) out += QLatin1String("\r\n");
    return out;
}

}  // namespace common
