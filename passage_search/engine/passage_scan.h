#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace common {
class ConvertX;
class SearchResults;
class StringFilter;
class WordForms;
}  // namespace common

// The passage search over one document at a time: the text is cut into words,
// every word is reduced to its initial form, each word position gets four hit
// flags (a phrase of the required, desired, undesired or excluding list starts
// there), every window of `blockSize` consecutive words is rated with running
// sums of those flags, and the windows that pass go to the best-passage table.
//
// A window is offered when the required list is empty or the window holds a
// required hit, and it holds no excluding hit. A hit counts at the word where
// its phrase starts, even when the phrase runs past the window's end; one word
// counts at most once per list. After the scan of a document the table's rows
// of that document get their distinct counts: how many different initial
// forms begin the required, desired and undesired hits of the window.
//
// Worked example, window of 3 words, desired list "кот", required list empty:
// the text "кот и кот и пёс" (5 words) has the windows starting at words 0, 1
// and 2 with 2, 1 and 1 desired hits; all three are offered in that order.
//
// Speed: the text is kept once and the words are offsets into it; every
// distinct word is reduced once per search (a cache keyed by the word as
// written), and the criteria phrases become runs of small numbers, so the
// work per word is one hash probe and a few array reads, whatever the window
// size. Only the criteria forms get numbers; every other word is 0.
namespace marlowick {

// Indexes of the four criteria lists, in the order the table counts them.
enum Criterion { Required = 0, Desired = 1, Undesired = 2, Excluding = 3 };

class PassageScanner {
public:
    // The filters must be prepared (Set, InitForms, Prepare) and stay
    // unchanged while the scanner lives. `blockSize` is the window length in
    // words (at least 1). The table is used as it is: the caller runs Init
    // and sets addRequire before the first document.
    PassageScanner(const common::WordForms &forms,
                   const std::array<const common::StringFilter *, 4> &filters,
                   common::SearchResults &results, int blockSize);
    ~PassageScanner();
    PassageScanner(const PassageScanner &) = delete;
    PassageScanner &operator=(const PassageScanner &) = delete;

    // Searches one document's text as document number `document`; returns
    // its number of words. A text of 2^31 UTF-16 units or more lies outside
    // the 32-bit offsets of the table and is searched as an empty text.
    qint64 searchText(qint32 document, QStringView text);

    // Reads and converts the document (an unreadable one gives an empty
    // text), repairs its hard line breaks when `repair` is set, and searches
    // it. Returns its number of words.
    qint64 searchFile(common::ConvertX &converter, const QString &path, qint32 document, bool repair);

private:
    struct Phrase {
        quint8 list;
        quint32 firstWord;  // into phraseWords_
        quint32 length;
    };
    struct Slot {
        quint32 hash;
        quint32 offset;  // of the word in cacheText_
        quint32 length;  // 0 = free
        qint32 id;
    };

    qint32 internForm(const QString &form);
    void compile(int list, const common::StringFilter &filter);
    qint32 lookupWord(const char16_t *word, quint32 length, quint32 hash);
    void growCache();
    quint8 flagsAt(qint64 k) const;
    void tokenise(QStringView text);
    void scan(qint32 document);
    void countDistinct(qint32 document);

    const common::WordForms &forms_;
    common::SearchResults &results_;
    const int blockSize_;

    // Criteria forms: number 1.. per distinct initial form (0 = none).
    QStringList formOfId_;
    QHash<QString, qint32> idOfForm_;
    std::vector<quint8> singleMask_;  // per form: lists holding it as a one-word phrase
    std::vector<quint8> longerMask_;  // per form: lists with a longer phrase starting with it
    std::vector<quint32> longerBegin_;  // per form: its longer phrases in longer_
    std::vector<Phrase> longer_;
    std::vector<qint32> phraseWords_;
    std::array<bool, 4> hasPhrases_{};
    qint32 emptyFormId_ = 0;  // the empty form never counts as a distinct word

    // Word cache: the word as written -> its criteria form number.
    std::vector<Slot> slots_;
    quint32 slotMask_ = 0;
    quint32 slotsUsed_ = 0;
    std::vector<char16_t> cacheText_;

    // The document being searched.
    std::vector<qint32> wordStart_;
    std::vector<qint32> ids_;
    std::vector<quint8> flags_;
    std::vector<quint32> seen_;  // per form: stamp of the last distinct count
    quint32 stamp_ = 0;
};

}  // namespace marlowick
