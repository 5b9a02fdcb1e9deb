/*
 * Builds what a result row displays: the fragment of a document around a character offset, the
 * window's matches per kind, and coloured spans over the fragment. WordOffsets records each word's
 * start, end and whether a line feed precedes it, and fragmentBounds uses those breaks to widen a
 * word window to whole lines. buildPassage ties the steps together: it finds the first word at the
 * offset, reduces only the words the window's phrases can reach to list the matches, then
 * tokenises and reduces the widened fragment to colour it. DocumentCache runs its converter again
 * only when the path, size, modification time or repair option changes.
 */
#include "passage_search/engine/fragment.h"

#include "common/source_text.h"
#include "common/string_filter.h"
#include "common/strings.h"
#include "common/word_forms.h"
#include "platform/text_case.h"
#include "platform/text_encodings.h"
#include "platform/text_lines.h"

#include <QFileInfo>

#include <algorithm>

namespace marlowick {

// Each delimiter run is skipped, and a '\n' inside it is attached to the following word, or to
// trailingBreak_ after the last word. For "a\nb" this gives starts {0,2}, ends {1,3} and breaks
// {false,true}.
WordOffsets::WordOffsets(QStringView text) : length_(qint32(text.size())) {
    const qsizetype n = text.size();
    const QChar *chars = text.data();
    bool lineBreak = false;
    qsizetype i = 0;
    while (i < n) {
        if (common::isDelimiter(chars[i])) {
            if (chars[i] == u'\n') lineBreak = true;
            ++i;
            continue;
        }
        starts_.push_back(qint32(i));
        breaks_.push_back(lineBreak);
        lineBreak = false;
        while (i < n && !common::isDelimiter(chars[i])) ++i;
        ends_.push_back(qint32(i));
    }
    trailingBreak_ = lineBreak;
}

qint32 WordOffsets::firstFrom(qint32 offset) const {
    // starts_ is ascending, so a binary search finds the word. In the header's example the words
    // start at 0,3,7,10,13,17, so offset 7 gives word 2 and offset 8 gives word 3.
    return qint32(std::lower_bound(starts_.begin(), starts_.end(), offset) - starts_.begin());
}

FragmentBounds fragmentBounds(const WordOffsets &words, qint32 k, qint32 blockSize) {
    const qint32 n = words.count();
    const qint32 length = words.textLength();
    // The window is 64-bit so that k + window cannot overflow.
    const qint64 window = std::max(blockSize, 1);
    k = std::clamp(k, 0, n);

    FragmentBounds bounds;
    bounds.end = length;
    // The walk assumes a CR LF just before a breaking word, hence the -2. In the header's example
    // k=2 and window 2: word 4 (13) has no break and word 5 (17) does, so end = 15.
    for (qint64 e = k + window; e < n; ++e) {
        if (words.lineBreakBefore(qint32(e))) {
            bounds.end = words.start(qint32(e)) - 2;
            break;
        }
    }
    bounds.start = 0;
    // The walk stops before word 0, so the fragment starts at 0 when no earlier break is found. In
    // the example word 2 breaks, so start = 7-2 = 5.
    for (qint32 b = k; b > 0; --b) {
        // Past the last word, the run up to the text's end counts as well.
        const bool lineBreak = b < n ? words.lineBreakBefore(b) : words.trailingLineBreak();
        if (lineBreak) {
            bounds.start = (b < n ? words.start(b) : length) - 2;
            break;
        }
    }
    // A -2 can fall below 0. For "\nx", start is 1-2 = -1, which is clamped to 0; start also never
    // passes end.
    bounds.end = std::clamp(bounds.end, 0, length);
    bounds.start = std::clamp(bounds.start, 0, bounds.end);
    return bounds;
}

qint32 longestPhrase(const MatchFilters &filters) {
    qint32 longest = 0;
    for (const common::StringFilter *filter : filters) {
        if (!filter) continue;
        for (qint32 count : filter->wordCountOf) longest = std::max(longest, count);
    }
    return longest;
}

void reduceWords(common::SourceText &text, const common::WordForms *forms, qint32 from, qint32 to) {
    const qint32 n = text.wordCount;
    from = std::clamp(from, 0, n);
    to = std::clamp(to, from, n);
    text.normWords.clear();
    // Clearing first leaves every entry below `from` as an empty string; entries at `to` and
    // beyond are not created.
    text.normWords.resize(to);
    for (qint32 k = from; k < to; ++k) {
        const QString lowered = platform::lower(text.words[k]);
        text.normWords[k] = forms ? forms->initialForm(lowered) : lowered;
    }
}

namespace {

// Makes sure find() will not prepare a filter behind our back while we read
// its phrase lengths.
void prepareFilters(const MatchFilters &filters) {
    for (common::StringFilter *filter : filters)
        if (filter && !filter->prepared) filter->prepare();
}

}  // namespace

std::array<QStringList, kMatchKinds> windowMatches(common::SourceText &text, const MatchFilters &filters,
                                                   qint32 k, qint32 blockSize) {
    std::array<QStringList, kMatchKinds> lists;
    // For a negative k the scan starts at word 0.
    const qint64 end = qint64(k) + std::max(blockSize, 1);
    for (qint64 j = std::max(k, 0); j < end && j < text.wordCount; ++j) {
        for (int kind = 0; kind < kMatchKinds; ++kind) {
            common::StringFilter *filter = filters[kind];
            if (!filter) continue;
            const qint32 phrase = filter->find(text, qint32(j));
            if (phrase < 0) continue;
            const qint32 count = filter->wordCountOf[phrase];
            // mid() stops at the last copied word when a phrase would run past it.
            lists[kind].append(text.words.mid(j, count).join(u' ').trimmed());
        }
    }
    return lists;
}

std::vector<MatchSpan> matchSpans(common::SourceText &text, const MatchFilters &filters) {
    std::vector<MatchSpan> spans;
    for (qint32 i = 0; i < text.wordCount; ++i) {
        for (int kind = 0; kind < kMatchKinds; ++kind) {
            common::StringFilter *filter = filters[kind];
            if (!filter) continue;
            const qint32 phrase = filter->find(text, i);
            if (phrase < 0) continue;
            // The span runs from the first word's start to the last word's end, covering the
            // delimiters between them.
            const qint32 last = std::min(i + filter->wordCountOf[phrase], text.wordCount) - 1;
            const qint32 end = text.wordStart[last] + qint32(text.words[last].size());
            spans.push_back({kind, text.wordStart[i], end - text.wordStart[i]});
            // The first kind in order claims this word; later words may still start their own
            // spans.
            break;
        }
    }
    return spans;
}

ControlPositions::ControlPositions(QStringView text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'\r' && text[i + 1] == u'\n') {
            pairs_.push_back(qint32(i));
            // Skipping the LF means "\r\r\n" yields a single pair, at 1.
            ++i;
        }
    }
}

qint32 ControlPositions::operator()(qint32 offset) const {
    // One position is dropped for each pair whose CR lies before the offset. For "a\r\nb": offset
    // 3 maps to 2, and offset 2 (the LF) maps to 1, the break.
    const auto before = std::lower_bound(pairs_.begin(), pairs_.end(), offset) - pairs_.begin();
    return offset - qint32(before);
}

Passage buildPassage(const QString &text, const WordOffsets &offsets, qint32 offset, qint32 blockSize,
                     const common::WordForms *forms, const MatchFilters &filters, common::SourceText &words) {
    // find() could otherwise prepare a filter after longestPhrase has read its counts.
    prepareFilters(filters);
    const qint32 window = std::max(blockSize, 1);
    Passage passage;

    // The window's matches, read from a copy of the words they can reach: a
    // phrase found at the window's last word reads up to its own length on.
    const qint32 k = offsets.firstFrom(offset);
    // With a window of 2 and a longest phrase of 3, words k..k+3 are copied, capped at the word
    // count.
    const qint64 reach = std::min<qint64>(qint64(k) + window + std::max(longestPhrase(filters) - 1, 0),
                                          offsets.count());
    // When the offset lies past the last word, k equals count() and the matches stay empty.
    if (k < reach) {
        const qint32 from = offsets.start(k), to = offsets.end(qint32(reach - 1));
        words.setText(text.mid(from, to - from));
        reduceWords(words, forms, 0, words.wordCount);
        passage.matches = windowMatches(words, filters, 0, window);
    }
    passage.bounds = fragmentBounds(offsets, k, window);
    passage.fragment = text.mid(passage.bounds.start, passage.bounds.end - passage.bounds.start);

    // `words` is reused for the fragment, so the window's tokens are gone on return.
    words.setText(passage.fragment);
    reduceWords(words, forms, 0, words.wordCount);
    passage.spans = matchSpans(words, filters);
    return passage;
}

Passage buildPassage(const QString &text, qint32 offset, qint32 blockSize, const common::WordForms *forms,
                     const MatchFilters &filters, common::SourceText &words) {
    return buildPassage(text, WordOffsets(text), offset, blockSize, forms, filters, words);
}

qint32 offsetFromCell(const QString &cell) {
    bool ok = false;
    // Text that is not a number or does not fit in 32 bits leaves ok false, giving 0.
    const qint32 value = cell.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString fragmentFileName(const QString &chosen, int filterIndex) {
    // For names shorter than four characters, right(4) returns the whole name.
    if (filterIndex == 0 && platform::lower(QStringView(chosen).right(4)) != u".txt")
        return chosen + QStringLiteral(".txt");
    return chosen;
}

QByteArray fragmentFileBytes(const QString &text, int encodingIndex) {
    return platform::encodeText(platform::listText(platform::splitLines(text)), encodingIndex);
}

DocumentCache::Conversion DocumentCache::text(const QString &path, bool repair, const Converter &convert,
                                              const Repair &repairText, bool *converted) {
    const QFileInfo info(path);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    if (converted) *converted = false;
    // On a cache hit the error is empty and *converted stays false.
    if (valid_ && path == path_ && repair == repair_ && size == size_ && modified == modified_)
        return {text_, QString()};

    // Invalidating first means a failed conversion leaves nothing cached.
    valid_ = false;
    Conversion result = convert ? convert(path) : Conversion();
    if (converted) *converted = true;
    if (!result.error.isEmpty()) return result;
    // The repaired text is the one cached, under the repair flag in use.
    if (repair && repairText) result.text = repairText(result.text);
    path_ = path;
    repair_ = repair;
    size_ = size;
    modified_ = modified;
    text_ = result.text;
    valid_ = true;
    return result;
}

void DocumentCache::clear() {
    valid_ = false;
    text_.clear();
}

}  // namespace marlowick
