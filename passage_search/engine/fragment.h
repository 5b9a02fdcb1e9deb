#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace common {
class SourceText;
class StringFilter;
class WordForms;
}  // namespace common

// The passage a result row points at, as the fragment window shows it: the
// window of `blockSize` words that starts at the row's character offset,
// widened to whole lines, the matches of the required, desired and undesired
// lists inside it, and the coloured spans of the whole widened fragment.
//
// Everything is computed on our own strings (CR LF = two characters); a text
// control that counts a line break as one position gets its positions from
// ControlPositions.
//
// Worked example, block size 2, text "аа аа\r\nбб бб вв\r\nгг\r\n" and offset
// 7 (the first "бб"): the window is "бб бб"; the fragment runs from the line
// break before its line (start 5) to just before the break after the line of
// its last word (end 15): "\r\nбб бб вв".
namespace marlowick {

// The kinds of match that are shown, in the order they take precedence.
enum MatchKind { RequiredMatch = 0, DesiredMatch = 1, UndesiredMatch = 2 };
constexpr int kMatchKinds = 3;

// The required, desired and undesired filters; a missing one matches nothing.
using MatchFilters = std::array<common::StringFilter *, kMatchKinds>;

// A coloured stretch of the fragment: from the first character of a matched
// phrase's first word to the last character of its last word (0-based
// offsets into the fragment string).
struct MatchSpan {
    int kind = RequiredMatch;
    qint32 start = 0;
    qint32 length = 0;
};

struct FragmentBounds {
    qint32 start = 0;  // 0-based offset of the fragment's first character
    qint32 end = 0;    // one past its last character
};

// Where the words of a document lie, without copying them: enough to find a
// window and widen it to whole lines. Built once per document; the words are
// those of SourceText (maximal runs of non-delimiters).
class WordOffsets {
public:
    WordOffsets() = default;
    explicit WordOffsets(QStringView text);

    qint32 count() const { return qint32(starts_.size()); }
    qint32 textLength() const { return length_; }
    qint32 start(qint32 k) const { return starts_[k]; }
    qint32 end(qint32 k) const { return ends_[k]; }  // one past its last character
    // The separator run before word k holds a line feed.
    bool lineBreakBefore(qint32 k) const { return breaks_[k]; }
    // The run after the last word (up to the text's end) holds a line feed.
    bool trailingLineBreak() const { return trailingBreak_; }
    // The first word whose offset is at least `offset`; count() when none is.
    qint32 firstFrom(qint32 offset) const;

private:
    std::vector<qint32> starts_;
    std::vector<qint32> ends_;
    std::vector<bool> breaks_;
    qint32 length_ = 0;
    bool trailingBreak_ = false;
};

// The window of `blockSize` words from word k widened to whole lines: the
// end is two characters before the first word from k + blockSize on whose
// separator run holds a line feed (the text's end when there is none); the
// start is two characters before the word of the first such run from k
// backwards (0 when the walk reaches the first word). A block size below 1
// counts as 1.
FragmentBounds fragmentBounds(const WordOffsets &words, qint32 k, qint32 blockSize);

// The number of words of the longest phrase of the filters (0 when they have
// none), so a caller knows how far past a window find() may read.
qint32 longestPhrase(const MatchFilters &filters);

// Fills normWords of `text` with the initial forms of the lower-cased words
// from..to-1 (clamped to the text); every other entry is left empty. Without a
// dictionary the lower-cased words themselves are used.
void reduceWords(common::SourceText &text, const common::WordForms *forms, qint32 from, qint32 to);

// The matches of words k .. k + blockSize - 1, per kind: for every word
// position and every filter in kind order whose phrase starts there, the
// phrase's words as written, joined by single blanks. The words the phrases
// read must be reduced.
std::array<QStringList, kMatchKinds> windowMatches(common::SourceText &text, const MatchFilters &filters,
                                                   qint32 k, qint32 blockSize);

// The coloured spans of a text whose words are all reduced: for every word,
// the first filter in kind order with a phrase starting there decides the
// colour. Spans come in word order; a later one may overlap an earlier one
// (a phrase that starts inside another), and then it wins where they overlap.
std::vector<MatchSpan> matchSpans(common::SourceText &text, const MatchFilters &filters);

// Maps offsets of one string to the positions of a text control that holds
// it with every CR LF as a single break (a lone CR or LF is one break already).
// An offset between the CR and the LF of a pair maps to the break itself.
class ControlPositions {
public:
    explicit ControlPositions(QStringView text);
    qint32 operator()(qint32 offset) const;

private:
    std::vector<qint32> pairs_;  // offsets of the CR of every CR LF pair
};

// Everything a display of one result row needs.
struct Passage {
    FragmentBounds bounds;
    QString fragment;
    std::array<QStringList, kMatchKinds> matches;  // of the window, for the found-forms window
    std::vector<MatchSpan> spans;                  // of the whole fragment
};

// The passage of the document text for the row's character offset. `words`
// is a scratch object: on return it holds the fragment, tokenised and reduced
// (as the colouring needs it). Only the words the window's matches can read
// and the fragment's own words are copied and reduced, so a large document
// costs one pass over its offsets (`offsets`, kept by the caller for the
// next passage of the same document), not a dictionary lookup per word.
Passage buildPassage(const QString &text, const WordOffsets &offsets, qint32 offset, qint32 blockSize,
                     const common::WordForms *forms, const MatchFilters &filters, common::SourceText &words);
// The same, finding the offsets first.
Passage buildPassage(const QString &text, qint32 offset, qint32 blockSize, const common::WordForms *forms,
                     const MatchFilters &filters, common::SourceText &words);

// The row's offset cell as a number: a decimal integer (blanks around it
// allowed), 0 for anything else.
qint32 offsetFromCell(const QString &cell);

// Saving a fragment: with the text-file filter (index 0) a name whose last
// four characters, lower-cased, are not ".txt" gets ".txt" appended ("frag"
// -> "frag.txt", "FRAG.TXT" stays); with any other filter the name stays.
QString fragmentFileName(const QString &chosen, int filterIndex);

// The bytes of a saved fragment: its lines, each followed by CR LF (the last
// one too), in the encoding of the save dialog's choice (0 ANSI, 1 ASCII,
// 2 UTF-16LE, 3 UTF-16BE, 4 UTF-8, 5 UTF-7), with the byte-order mark of
// UTF-16 and UTF-8. "\r\nбб бб" in ANSI gives 0D 0A E1 E1 20 E1 E1 0D 0A.
QByteArray fragmentFileBytes(const QString &text, int encodingIndex);

// The last converted document, so that showing another passage of the same
// document does not convert it again. A document counts as the same while its
// path, its size, its modification time and the line-break repair option are
// unchanged; a failed conversion is not kept.
class DocumentCache {
public:
    struct Conversion {
        QString text;
        QString error;  // not empty: the conversion failed
    };
    using Converter = std::function<Conversion(const QString &path)>;
    using Repair = std::function<QString(const QString &text)>;

    // The text of path (repaired when `repair` is set), converted only when
    // it is not the document kept. `converted`, when given, tells whether the
    // converter ran.
    Conversion text(const QString &path, bool repair, const Converter &convert, const Repair &repairText,
                    bool *converted = nullptr);
    void clear();

private:
    QString path_;
    bool repair_ = false;
    qint64 size_ = -1;
    QDateTime modified_;
    QString text_;
    bool valid_ = false;
};

}  // namespace marlowick
