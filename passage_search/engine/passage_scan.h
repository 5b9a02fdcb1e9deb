#pragma once
#include "common/convert_x.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace common {
class SearchResults;
class StringFilter;
class WordForms;
}  // namespace common

// The passage search over a list of documents: each text is cut into words,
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
// written); the criteria phrases become runs of small numbers, so the work per
// word is one hash probe and a few array reads, whatever the window size. Only
// the criteria forms get numbers; every other word is 0.
namespace marlowick {

// Indexes of the four criteria lists, in the order the table counts them.
enum Criterion { Required = 0, Desired = 1, Undesired = 2, Excluding = 3 };

// The four prepared filters compiled for the scan. Read-only once built, so
// any number of threads may share it.
class SearchCriteria {
public:
    // The filters must be prepared (Set, InitForms, Prepare); a null filter
    // counts as an empty list.
    explicit SearchCriteria(const std::array<const common::StringFilter *, 4> &filters);

    // The number of an initial form that some phrase uses, 0 for any other.
    qint32 formNumber(const QString &initialForm) const { return idOfForm_.value(initialForm, 0); }
    qint32 formCount() const { return qint32(singleMask_.size()); }
    // The number of the empty form, which never counts as a distinct word (0
    // when no phrase has an empty word).
    qint32 emptyForm() const { return emptyFormId_; }
    bool hasPhrases(Criterion list) const { return hasPhrases_[list]; }

    // The four flags (bit q for list q) of word k of a text whose words have
    // the form numbers ids[0..n).
    quint8 flagsAt(const qint32 *ids, qint64 n, qint64 k) const;

private:
    struct Phrase {
        quint8 list;
        quint32 firstWord;  // into phraseWords_
        quint32 length;
    };

    qint32 intern(const QString &form);

    QHash<QString, qint32> idOfForm_;
    std::vector<quint8> singleMask_;    // per form: lists holding it as a one-word phrase
    std::vector<quint8> longerMask_;    // per form: lists with a longer phrase starting with it
    std::vector<quint32> longerBegin_;  // per form: its longer phrases in longer_
    std::vector<Phrase> longer_;
    std::vector<qint32> phraseWords_;
    std::array<bool, 4> hasPhrases_{};
    qint32 emptyFormId_ = 0;
};

// One document cut into words, reduced and flagged, ready to be rated.
struct PreparedDocument {
    std::vector<qint32> wordStart;  // UTF-16 offset of every word
    std::vector<qint32> ids;        // form number of every word
    std::vector<quint8> flags;      // hit flags of every word
    qint64 words() const { return qint64(ids.size()); }
    void release();                 // gives the memory back
};

// Form numbers of words already reduced, shared by the threads of one search
// so that each distinct word goes through the dictionary once in all.
class SharedWordCache {
public:
    SharedWordCache();
    ~SharedWordCache();
    // The word's form number, reduced by `reduce` when no thread has met the
    // word yet.
    qint32 find(QStringView word, quint32 hash, const std::function<qint32()> &reduce);

private:
    struct Shard;
    std::unique_ptr<Shard[]> shards_;
};

// Cuts texts into words and numbers them; one per thread. Every distinct word
// (as written) is reduced through the dictionary once and then remembered
// (in `shared` too, when given).
class WordReducer {
public:
    WordReducer(const common::WordForms &forms, const SearchCriteria &criteria,
                SharedWordCache *shared = nullptr);
    ~WordReducer();
    WordReducer(const WordReducer &) = delete;
    WordReducer &operator=(const WordReducer &) = delete;

    // Fills the document from the text. A text of 2^31 UTF-16 units or more
    // lies outside the table's 32-bit offsets and counts as an empty text.
    void prepare(QStringView text, PreparedDocument &document);

private:
    // One cached word: its first eight units are kept in the slot itself, so
    // most words are recognised with one memory access.
    struct Slot {
        quint32 hash;
        quint32 length;  // 0 = free
        qint32 id;
        quint32 offset;  // of the whole word in cacheText_
        char16_t head[8];
    };
    qint32 lookup(const char16_t *word, quint32 length, quint32 hash);
    qint32 reduce(const char16_t *word, quint32 length, quint32 hash, quint32 slot);
    void grow();

    const common::WordForms &forms_;
    const SearchCriteria &criteria_;
    SharedWordCache *shared_;
    std::vector<Slot> slots_;
    quint32 slotMask_ = 0;
    quint32 used_ = 0;
    std::vector<char16_t> cacheText_;
};

// Offers the prepared document's windows to the table as document number
// `document` and then fills the distinct counts of the table's rows of that
// document. The table is used as it is (Init and addRequire are the caller's).
class DocumentRater {
public:
    DocumentRater(const SearchCriteria &criteria, common::SearchResults &results, int blockSize);
    void rate(qint32 document, const PreparedDocument &prepared);

private:
    const SearchCriteria &criteria_;
    common::SearchResults &results_;
    const int blockSize_;
    std::vector<quint32> seen_;  // per form: stamp of the last distinct count
    quint32 stamp_ = 0;
};

// The text the search reads from a document: converted (an unreadable
// document gives ""), and with its hard line breaks repaired when `repair` is
// set.
QString documentText(common::ConvertX &converter, const QString &path, bool repair);

// One search over documents one at a time, on the calling thread.
class PassageScanner {
public:
    PassageScanner(const common::WordForms &forms, const std::array<const common::StringFilter *, 4> &filters,
                   common::SearchResults &results, int blockSize);

    // Searches one text as document number `document`; returns its words.
    qint64 searchText(qint32 document, QStringView text);
    // Reads the document (documentText) and searches it.
    qint64 searchFile(common::ConvertX &converter, const QString &path, qint32 document, bool repair);

private:
    SearchCriteria criteria_;
    WordReducer reducer_;
    DocumentRater rater_;
    PreparedDocument prepared_;
};

// One search over a list of documents with reading, conversion, repair,
// tokenising and reduction spread over several threads, a few documents
// ahead, while the windows are rated strictly in list order on the calling
// thread: the table comes out exactly as from PassageScanner. Documents
// being prepared ahead hold at most about `aheadBytes` of files besides the
// one rated next.
class PassageSearch {
public:
    struct Hooks {
        std::function<bool()> stopRequested;          // asked before each document
        std::function<void(int index)> beforeDocument;  // on the calling thread
        std::function<void(int index)> afterDocument;
    };

    // `converter` is copied for every thread (its program and temporary
    // folders); the copies' runs are cut short when the search stops.
    PassageSearch(const common::WordForms &forms, const std::array<const common::StringFilter *, 4> &filters,
                  common::SearchResults &results, int blockSize, const common::ConvertX &converter, bool repair,
                  int threads, qint64 aheadBytes = qint64(512) << 20);
    ~PassageSearch();

    // Searches the documents in order until all are done or stopRequested
    // answers true (the document being rated is finished first). Returns the
    // number of documents searched; words() the words they held.
    int run(const QStringList &paths, const Hooks &hooks);
    qint64 words() const { return words_; }

private:
    class Pipeline;

    const common::WordForms &forms_;
    SearchCriteria criteria_;
    DocumentRater rater_;
    SharedWordCache wordCache_;
    const common::ConvertX converter_;  // the pattern each thread copies
    const bool repair_;
    const int threads_;
    const qint64 aheadBytes_;
    qint64 words_ = 0;
};

}  // namespace marlowick
