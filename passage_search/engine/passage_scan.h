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
//
// Everything up to the table works in pieces that may run on several threads:
// a long text is cut at line starts (at word boundaries when the line breaks
// are not repaired), the pieces are repaired, cut into words and reduced on
// their own, and their words are joined in text order; the flags and the
// window sums are filled range by range. Only the table's add() runs on one
// thread, in document order, so the table never depends on the threads.
namespace marlowick {

// Indexes of the four criteria lists, in the order the table counts them.
enum Criterion { Required = 0, Desired = 1, Undesired = 2, Excluding = 3 };

// The four prepared filters compiled for the scan. Read-only once built, so
// any number of threads may share it.
class SearchCriteria {
public:
    // The filters must be prepared (setText, reduceToInitialForms, prepare); a null filter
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

// One document cut into words, reduced and flagged, with its window sums,
// ready to be rated.
struct PreparedDocument {
    // Windows are summed in blocks of this many consecutive first words.
    static constexpr qint64 kWindowsPerBlock = 256;
    // The four hit counts of the block's first window, and the best rating
    // among the block's windows that may be offered (0 when none may).
    struct WindowBlock {
        std::array<qint32, 4> sums;
        qint32 best;
    };

    std::vector<qint32> wordStart;  // UTF-16 offset of every word
    std::vector<qint32> ids;        // form number of every word
    std::vector<quint8> flags;      // hit flags of every word
    std::vector<WindowBlock> blocks;
    qint32 blockSize = 0;           // the window the blocks were summed for
    bool addRequire = false;        // and the rating they were summed with

    qint64 words() const { return qint64(ids.size()); }
    qint64 bytes() const;           // memory held
    void clear();                   // empties, keeping the memory
    void release();                 // gives the memory back
};

// Form numbers of words already reduced, shared by the threads of one search
// so that each distinct word goes through the dictionary once in all (two
// threads meeting a new word at the same moment may both reduce it, with the
// same answer). A thread asks it only for words its own WordReducer meets for
// the first time, so the frequent words never wait for its locks.
class SharedWordCache {
public:
    SharedWordCache();
    ~SharedWordCache();
    // The form number of the word as written, or -1 when no thread has added
    // it yet. `hash` is the word's hash as the reducers compute it.
    qint32 find(QStringView word, quint32 hash);
    // Remembers the word's form number; a word already there keeps its own.
    void add(QStringView word, quint32 hash, qint32 id);

private:
    struct Shard;
    std::unique_ptr<Shard[]> shards_;
};

// Cuts pieces of text into words and numbers them; one per thread. Every
// distinct word (as written) is reduced through the dictionary once and then
// remembered (in `shared` too, when given).
class WordReducer {
public:
    WordReducer(const common::WordForms &forms, const SearchCriteria &criteria,
                SharedWordCache *shared = nullptr);
    ~WordReducer();
    WordReducer(const WordReducer &) = delete;
    WordReducer &operator=(const WordReducer &) = delete;

    // Appends the words of text[begin, end) to `starts` (their positions
    // there, 0 at `begin`) and their form numbers to `ids`; returns the
    // piece's length. `begin` and `end` must lie at word boundaries.
    qint64 addWords(QStringView text, qsizetype begin, qsizetype end, std::vector<qint32> &starts,
                    std::vector<qint32> &ids);

    // The same for the lines that start in text[begin, end), read as the
    // line-break repair (common::joinWrappedLines) gives them:
    // positions are in the repaired piece, 0 at `begin`, and the length
    // returned is the repaired piece's. Every line keeps its text without
    // trailing blanks and control characters and ends in a blank when it
    // runs on into the next line (neither ends a paragraph: the line does not
    // end in . ? ! and the next is not empty and does not begin with a blank
    // or a tab), else in CR LF. `begin` and `end` must be line starts.
    qint64 addRepairedWords(QStringView text, qsizetype begin, qsizetype end, std::vector<qint32> &starts,
                            std::vector<qint32> &ids);

private:
    // The cache: a table of slots, each a word's hash (high half) and where
    // its record starts + 1 (low half; 0 = free), small enough to stay in the
    // processor's cache; the records, in the order the words were first met
    // (so the frequent words' records lie together), hold each word's length,
    // its form number and its text, two units each for the first two.
    struct FreeTable {
        void operator()(quint64 *table) const;
    };
    static std::unique_ptr<quint64[], FreeTable> newTable(std::size_t size);
    // A word whose slot is being fetched while the next words are cut.
    struct Pending {
        const char16_t *word;
        quint32 length;
        quint32 hash;
        std::size_t index;  // into the ids being filled
    };
    static constexpr int kPending = 16;

    void cutWords(const char16_t *p, qsizetype begin, qsizetype end, qint64 shift, std::vector<qint32> &starts,
                  std::vector<qint32> &ids);
    void resolvePending(std::vector<qint32> &ids);
    qint32 lookup(const char16_t *word, quint32 length, quint32 hash);
    qint32 reduce(const char16_t *word, quint32 length, quint32 hash, quint32 slot);
    void grow();

    const common::WordForms &forms_;
    const SearchCriteria &criteria_;
    SharedWordCache *shared_;
    std::unique_ptr<quint64[], FreeTable> slots_;
    quint32 slotMask_ = 0;
    std::vector<char16_t> records_;
    std::size_t used_ = 0;
    Pending pending_[kPending];
    int pendingCount_ = 0;
    int pendingHead_ = 0;
};

// Runs numbered pieces of one job, perhaps on several threads; each piece
// gets the word reducer of the thread that runs it. Returns when all pieces
// have run; an exception in any piece is thrown again (as std::bad_alloc).
class PieceRunner {
public:
    using Piece = std::function<void(WordReducer &reducer, qint64 piece)>;
    virtual ~PieceRunner() = default;
    virtual void run(WordReducer &own, qint64 count, const Piece &piece) = 0;
};

// Runs every piece on the calling thread, in order.
class InlinePieceRunner : public PieceRunner {
public:
    void run(WordReducer &own, qint64 count, const Piece &piece) override;
};

// Turns a document's converted text into a PreparedDocument: line-break
// repair (when set), words, form numbers, flags and window sums. A text of
// 2^31 UTF-16 units or more, before or after the repair, lies outside the
// table's 32-bit offsets and counts as an empty text.
class DocumentPreparer {
public:
    // Texts longer than `pieceChars` are cut into pieces of about that size.
    static constexpr qint64 kPieceChars = qint64(1) << 22;

    DocumentPreparer(const SearchCriteria &criteria, int blockSize, bool addRequire, bool repair,
                     qint64 pieceChars = kPieceChars);
    // The text is taken over and freed as soon as its words are cut; a text
    // cut in pieces that nobody else shares gives its memory back piece by
    // piece as they are cut, so a long document never holds its whole text
    // and all its words at once.
    void prepare(QString text, PreparedDocument &document, WordReducer &own, PieceRunner &runner) const;

private:
    std::vector<qsizetype> cuts(QStringView text) const;
    void fillFlags(PreparedDocument &document, WordReducer &own, PieceRunner &runner) const;
    void fillBlocks(PreparedDocument &document, WordReducer &own, PieceRunner &runner) const;

    const SearchCriteria &criteria_;
    const int blockSize_;
    const bool addRequire_;
    const bool repair_;
    const qint64 pieceChars_;
};

// Offers the prepared document's windows to the table as document number
// `document` and then fills the distinct counts of the table's rows of that
// document. The table is used as it is (init() and addRequire are the caller's).
// Blocks of windows whose best rating cannot enter the table are passed over
// without an offer: such offers would leave the table as it is.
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
    // Reads the document as documentText does and searches it.
    qint64 searchFile(common::ConvertX &converter, const QString &path, qint32 document, bool repair);

private:
    qint64 search(qint32 document, QString text, bool repair);

    SearchCriteria criteria_;
    common::SearchResults &results_;
    const int blockSize_;
    WordReducer reducer_;
    DocumentRater rater_;
    PreparedDocument prepared_;
};

// One search over a list of documents with reading, conversion, repair,
// tokenising, reduction, flags and window sums spread over several threads,
// a few documents ahead (and a long document in pieces), while the windows
// are offered strictly in list order on the calling thread: the table comes
// out exactly as from PassageScanner.
//
// Documents prepared ahead hold at most about `aheadBytes` besides the one
// rated next, counted by what they expand to: before a document is read, its
// file size times what its type usually expands to in memory; once read, its
// text; once prepared, its arrays.
//
// A failure in a helper thread (an exception, an allocation that fails) ends
// that document as a failed conversion: it has no words, and the search goes
// on with the next one.
class PassageSearch {
public:
    struct Hooks {
        // Asked before each document and while waiting for one; true stops
        // the search (a document being rated is finished first).
        std::function<bool()> stopRequested;
        std::function<void(int index)> beforeDocument;  // on the calling thread
        std::function<void(int index)> afterDocument;
        // Reads a document's text on a helper thread; converter.read() when
        // empty.
        std::function<QString(common::ConvertX &converter, const QString &path)> readText;
    };

    // `converter` is copied for every thread (its program and temporary
    // folders); the copies' runs are cut short when the search stops.
    // `threads` is the most helper threads a run starts; the helpers and the
    // thread that calls run(), which rates, claim their cores
    // (platform::CoreClaim) and keep to what they got, so on a machine of N
    // cores at most N - 1 helpers run, and a text a helper reads in pieces
    // gets only the cores the search left free.
    PassageSearch(const common::WordForms &forms, const std::array<const common::StringFilter *, 4> &filters,
                  common::SearchResults &results, int blockSize, const common::ConvertX &converter, bool repair,
                  int threads, qint64 aheadBytes = qint64(512) << 20);
    ~PassageSearch();

    // Texts longer than this are cut into pieces (DocumentPreparer).
    void setPieceChars(qint64 chars) { pieceChars_ = chars; }

    // Searches the documents in order until all are done or stopRequested
    // answers true. Returns the number of documents searched; words() the
    // words they held.
    int run(const QStringList &paths, const Hooks &hooks);
    qint64 words() const { return words_; }

private:
    class Pipeline;

    const common::WordForms &forms_;
    common::SearchResults &results_;
    SearchCriteria criteria_;
    const int blockSize_;
    DocumentRater rater_;
    SharedWordCache wordCache_;
    const common::ConvertX converter_;  // the pattern each thread copies
    const bool repair_;
    const int threads_;
    const qint64 aheadBytes_;
    qint64 pieceChars_ = DocumentPreparer::kPieceChars;
    qint64 words_ = 0;
};

}  // namespace marlowick
