/*
 * Holds phrases as lines while they are being set up, then prepare() turns them into one flat word
 * list, with each phrase's first word index and word count and a hash of phrases by first word.
 * find() looks up the text's word at the position in that hash and confirms each candidate with
 * check(); checkNext() walks the phrases in sorted order instead. Every change to the phrases
 * clears prepared, so the next find() rebuilds.
 */
#include "common/string_filter.h"

#include "common/source_text.h"
#include "common/strings.h"
#include "common/word_forms.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

#include <algorithm>

namespace common {

void StringFilter::setText(const QString &text) {
    phrases = platform::splitLines(platform::lower(text));
    prepared = false;
}

void StringFilter::reduceToInitialForms(const WordForms &wordForms) {
    const QString blank = QStringLiteral(" ");
    QStringList fields;
    for (QString &phrase : phrases) {
        // Splitting keeps empty fields, so joining at single blanks gives back the same blank
        // layout with each word replaced.
        splitKeepingEmpty(blank, phrase, fields);
        for (QString &field : fields) field = wordForms.initialForm(field);
        phrase = joinWith(blank, fields);
    }
}

void StringFilter::prepare() {
    words.clear();
    firstWord.clear();
    wordCountOf.clear();
    byFirstWord_.clear();
    if (!phrases.isEmpty()) {
        // Sorting puts repeats side by side and empty lines first; removeAdjacentDuplicates starts
        // from an empty last entry, so it drops both.
        sortOrdinal(phrases);
        removeAdjacentDuplicates(phrases);
    }
    phraseCount = static_cast<qint32>(phrases.size());

    QStringList fields;
    for (qint32 i = 0; i < phraseCount; ++i) {
        // Recorded before the words are appended, so it indexes the phrase's first word in words.
        firstWord.push_back(static_cast<qint32>(words.size()));
        wordCountOf.push_back(splitKeepingEmpty(QStringLiteral(" "), phrases[i], fields));
        words += fields;
        // splitKeepingEmpty always yields at least one field, so fields[0] exists.
        byFirstWord_[fields[0]].push_back(i);
    }
    for (std::vector<qint32> &group : byFirstWord_) {
        // Longest phrases come first, so find() returns the longest match; phrases of equal length
        // keep their sorted order.
        std::stable_sort(group.begin(), group.end(),
                         [this](qint32 a, qint32 b) { return wordCountOf[a] > wordCountOf[b]; });
    }
    phrases.clear();
    prepared = true;
}

int StringFilter::check(const SourceText &text, qint32 position, qint32 phrase) const {
    // A caller that filled normWords only in part sees the text end there.
    const qint64 textEnd = std::min<qint64>(text.wordCount, text.normWords.size());
    const qint32 count = wordCountOf[phrase];
    const qint32 first = firstWord[phrase];
    if (position < 0) return -1;
    for (qint32 i = 0;; ++i) {
        if (i == count) return 0;
        if (qint64(position) + i >= textEnd) return -1;
        // Ordinal comparison; -1 means the text's word sorts before the phrase's word.
        const int order = text.normWords[position + i].compare(words[first + i]);
        if (order < 0) return -1;
        if (order > 0) return 1;
    }
}

qint32 StringFilter::find(const SourceText &text, qint32 position) {
    if (!prepared) prepare();
    // Checked against wordCount first, so a position inside the text but past the filled normWords
    // gives -1 rather than -2.
    if (position < 0 || position >= text.wordCount) return -2;
    if (phraseCount == 0) return -3;
    if (position >= text.normWords.size()) return -1;
    const auto group = byFirstWord_.constFind(text.normWords[position]);
    if (group == byFirstWord_.constEnd()) return -1;
    for (qint32 phrase : *group)
        if (check(text, position, phrase) == 0) return phrase;
    return -1;
}

qint32 StringFilter::checkNext(const SourceText &text, qint32 position, qint32 phrase) const {
    if (position < 0 || position >= text.wordCount) return -1;
    // A negative start counts as 0; without the hash this costs one check per phrase.
    for (qint32 i = std::max(phrase, 0); i < phraseCount; ++i)
        if (check(text, position, i) == 0) return i;
    return -1;
}

void StringFilter::add(const QString &text) {
    phrases += platform::splitLines(platform::lower(text));
    prepared = false;
}

void StringFilter::clear() {
    phrases.clear();
    words.clear();
    prepared = false;
}

}  // namespace common
