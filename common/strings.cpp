/*
 * Shared string helpers built around a 256-entry delimiter table computed at compile time: both
 * delimiter tests look up code units below 256 there and check a few characters above it by value.
 * Sorting uses QString's ordinal operator<. The run counters do not sort, so callers sort first to
 * get one run per value. The splitting, field and replacement helpers scan with indexOf and keep
 * empty fields.
 */
#include "common/strings.h"

#include "platform/text_case.h"
#include "platform/text_lines.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <vector>
#include <unordered_set>

namespace common {
namespace {

constexpr std::array<bool, 256> makeDelimiterTable() {
    std::array<bool, 256> table{};
    // Every listed character is below 256, so it indexes the table directly.
    for (char16_t c : u"\t\n\r !\"'()+,./:;<=>?[\\]{|}\u00AB\u00BB\u00A0") table[c] = true;
    table[0] = false;  // the terminator of the literal above
    return table;
}

constexpr std::array<bool, 256> kDelimiters = makeDelimiterTable();

}  // namespace

bool isWordCountDelimiter(QChar c) {
    const char16_t u = c.unicode();
    if (u < 256) return kDelimiters[u];
    // Above 255 only U+202F ends a counted word, so countWordsInText does not split at curly
    // quotes, the ellipsis or the dash.
    return u == 0x202F;
}

bool isDelimiter(QChar c) {
    const char16_t u = c.unicode();
    if (u < 256) return kDelimiters[u];
    return u == 0x201C || u == 0x201D || u == 0x2026 || u == 0x2014 || u == 0x202F;
}

bool isDelimiter(const QString &s) {
    if (s.isEmpty()) return false;
    // A first unit below 256 decides alone, so ". x" counts as a delimiter; above 255 the string
    // must be that single character.
    if (s[0].unicode() < 256) return kDelimiters[s[0].unicode()];
    return s.size() == 1 && isDelimiter(s[0]);
}

void sortOrdinal(QStringList &list) {
    if (list.size() < 2) return;
    std::sort(list.begin(), list.end());
}

void sortOrdinal(QString *items, qint64 n) {
    if (n < 2) return;
    std::sort(items, items + n);
}

void removeAdjacentDuplicates(QStringList &list) {
    QStringList kept;
    kept.reserve(list.size());
    // last starts empty, so entries equal to "" are never kept.
    QString last;
    for (const QString &entry : std::as_const(list)) {
        if (entry != last) {
            kept.append(entry);
            last = entry;
        }
    }
    list = std::move(kept);
}

namespace {

// Runs of equal adjacent entries as (count, value) pairs.
template <typename Emit>
void forEachRun(const QStringList &list, Emit onRun) {
    qsizetype start = 0;
    // i runs one past the end so the final run is emitted when i reaches size.
    for (qsizetype i = 1; i <= list.size(); ++i) {
        if (i == list.size() || list[i] != list[start]) {
            onRun(i - start, list[start]);
            start = i;
        }
    }
}

}  // namespace

// Runs of the list as given: "a", "a", "b" becomes "2\ta", "1\tb"; an empty list gives false and
// stays as it is.
bool countRuns(QStringList &list) {
    if (list.isEmpty()) return false;
    QStringList out;
    forEachRun(list, [&](qsizetype count, const QString &value) {
        out.append(QString::number(count) + u'\t' + value);
    });
    list = std::move(out);
    return true;
}

bool countRunsByCount(QStringList &list) {
    if (list.isEmpty()) return false;
    struct Run {
        qsizetype count;
        QString value;
    };
    std::vector<Run> runs;
    forEachRun(list, [&](qsizetype count, const QString &value) { runs.push_back({count, value}); });
    // Ascending by count as a number, whatever its width (ten million after
    // nine million), equal counts ascending by value.
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) {
        if (a.count != b.count) return a.count < b.count;
        return a.value < b.value;
    });
    QStringList out;
    out.reserve(qsizetype(runs.size()));
    for (const Run &run : runs) out.append(QString::number(run.count) + u'\t' + run.value);
    list = std::move(out);
    return true;
}

QString padLeft(const QString &text, const QString &pad, int width) {
    // Pads with width - size copies of pad, so a pad of several characters makes the result longer
    // than width.
    if (width < text.size()) return text;
    return pad.repeated(width - text.size()) + text;
}

QString fieldAt(int n, const QString &text, const QString &delim) {
    // A negative n gives ""; with an empty delim only field 0 exists, and it is the whole text.
    if (n < 0 || delim.isEmpty()) return n == 0 ? text : QString();
    qsizetype start = 0;
    if (n > 0) {
        // Occurrences are counted at every position, so overlapping ones count.
        int found = 0;
        qsizetype pos = -1;
        while (found < n) {
            // Searching again from pos + 1 counts overlapping matches: "aaa" with delim "aa" has a
            // field 2, which is empty.
            pos = text.indexOf(delim, pos + 1);
            if (pos < 0) return QString();
            ++found;
        }
        start = pos + delim.size();
    }
    const qsizetype end = text.indexOf(delim, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

int splitAtAnyOf(const QString &text, const QStringList &delims, QStringList &fields) {
    fields.clear();
    QString current;
    qsizetype i = 0;
    while (i < text.size()) {
        bool matched = false;
        for (const QString &d : delims) {
            // Delimiters are tried in list order at each position, and the first match wins: ["a",
            // "ab"] splits "xaby" into "x" and "by"; empty delimiters are skipped.
            if (!d.isEmpty() && QStringView(text).mid(i).startsWith(d)) {
                fields.append(current);
                current.clear();
                i += d.size();
                matched = true;
                break;
            }
        }
        if (!matched) current += text[i++];
    }
    // The last field is appended even when empty, so n matches give n + 1 fields.
    fields.append(current);
    return fields.size();
}

QString replaceAll(const QString &search, const QString &repl, const QString &subject) {
    // An empty search would match at every position.
    if (search.isEmpty()) return subject;
    QString out;
    qsizetype from = 0;
    for (qsizetype p = subject.indexOf(search); p >= 0; p = subject.indexOf(search, from)) {
        out += QStringView(subject).mid(from, p - from);
        out += repl;
        // The search resumes after the match, so matches never overlap and the inserted
        // replacement is not searched.
        from = p + search.size();
    }
    out += QStringView(subject).mid(from);
    return out;
}

int splitKeepingEmpty(const QString &delim, const QString &text, QStringList &list) {
    list.clear();
    // An empty delimiter gives the whole text as the only field.
    if (delim.isEmpty()) {
        list.append(text);
        return 1;
    }
    qsizetype from = 0;
    for (qsizetype p = text.indexOf(delim); p >= 0; p = text.indexOf(delim, from)) {
        list.append(text.mid(from, p - from));
        from = p + delim.size();
    }
    list.append(text.mid(from));
    return list.size();
}

QString joinWith(const QString &glue, const QStringList &list) {
    return list.join(glue);
}

QString capitalizeFirst(const QString &text) {
    if (text.isEmpty()) return text;
    // The first UTF-16 unit is upper-cased and the rest lower-cased: "мОСКВА" gives "Москва".
    return platform::upper(QStringView(text).left(1)) + platform::lower(QStringView(text).mid(1));
}

QString groupDigits(qint64 n) {
    const QString digits = QString::number(n);
    QString out;
    int taken = 0;
    // Digits are taken from the right and a blank is prepended before every fourth, seventh, and
    // so on, so the result never starts or ends with a blank.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (taken > 0 && taken % 3 == 0) out.prepend(u' ');
        out.prepend(digits[i]);
        ++taken;
    }
    return trimControls(out);
}

QString formatDuration(int secs) {
    // Hours do not wrap: 90061 seconds gives "25:01:01 (90 061 sec)".
    return QString::asprintf("%d:%02d:%02d (", secs / 3600, secs / 60 % 60, secs % 60) +
           groupDigits(secs) + QStringLiteral(" sec)");
}

QString removeListedLines(const QString &text, const QString &words) {
    const QStringList wordLines = platform::splitLines(words);
    // The lines to drop go into a hash set, so each text line is checked in constant time, and
    // repeated drop lines collapse.
    const std::unordered_set<QString> drop(wordLines.begin(), wordLines.end());
    QStringList kept;
    for (const QString &line : platform::splitLines(text))
        if (!drop.contains(line)) kept.append(line);
    return platform::listText(kept);
}

int countWordsInText(const QString &text) {
    int count = 0;
    bool inWord = false;
    for (QChar c : text) {
        const bool word = !isWordCountDelimiter(c);
        // A word starts at each non-delimiter that follows a delimiter or the start of the text:
        // "a, b" counts 2.
        if (word && !inWord) ++count;
        inWord = word;
    }
    return count;
}

void removeEmptyLines(QStringList &list) {
    list.removeIf([](const QString &s) { return s.isEmpty(); });
}

void debugLog(const QString &text) {
    qDebug().noquote() << text;
}

QString trimControls(const QString &text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32) ++b;
    while (e > b && text[e - 1].unicode() <= 32) --e;
    return text.mid(b, e - b);
}

QString trimLeftControls(const QString &text) {
    qsizetype b = 0;
    while (b < text.size() && text[b].unicode() <= 32) ++b;
    return text.mid(b);
}

}  // namespace common
