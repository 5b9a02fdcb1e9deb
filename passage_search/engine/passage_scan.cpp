#include "passage_search/engine/passage_scan.h"

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "common/search_results.h"
#include "common/string_filter.h"
#include "common/strings.h"
#include "common/word_forms.h"
#include "platform/memory_pages.h"
#include "platform/text_case.h"
#include "platform/thread_helpers.h"

#include <QFileInfo>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marlowick {
namespace {

// The word delimiters of the library, tabulated for every UTF-16 unit so the
// tokeniser asks one array per character and can never disagree with
// isDelimiter.
const std::vector<quint8> &delimiterTable() {
    static const std::vector<quint8> table = [] {
        std::vector<quint8> t(65536);
        for (int u = 0; u < 65536; ++u) t[u] = common::isDelimiter(QChar(char16_t(u))) ? 1 : 0;
        return t;
    }();
    return table;
}

// A word's hash, eight bytes at a time; the last bytes are read with loads
// that overlap the ones before, never byte by byte.
inline quint64 load64(const unsigned char *p) {
    quint64 v;
    std::memcpy(&v, p, 8);
    return v;
}

inline quint32 hashWord(const char16_t *word, quint32 length) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(word);
    const std::size_t size = std::size_t(length) * 2;
    quint64 h = 0x9E3779B97F4A7C15ull ^ size;
    const auto mix = [&h](quint64 chunk) {
        h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    };
    if (size >= 8) {
        std::size_t at = 0;
        for (; at + 8 < size; at += 8) mix(load64(bytes + at));
        mix(load64(bytes + size - 8));
    } else if (size >= 4) {
        quint32 first, last;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + size - 4, 4);
        mix(quint64(first) | quint64(last) << 32);
    } else if (size == 2) {
        quint16 only;
        std::memcpy(&only, bytes, 2);
        mix(only);
    }
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    return quint32(h >> 32);
}

inline bool sameWord(const char16_t *a, const char16_t *b, quint32 length) {
    for (quint32 i = 0; i < length; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

// ---- SearchCriteria --------------------------------------------------------

SearchCriteria::SearchCriteria(const std::array<const common::StringFilter *, 4> &filters) {
    singleMask_.push_back(0);  // number 0: no criteria form
    longerMask_.push_back(0);

    // Longer phrases are gathered first and then grouped by their first form.
    std::vector<std::pair<qint32, Phrase>> longer;
    for (int list = 0; list < 4; ++list) {
        const common::StringFilter *filter = filters[list];
        if (!filter) continue;
        hasPhrases_[list] = filter->phraseCount > 0;
        for (qint32 i = 0; i < filter->phraseCount; ++i) {
            const qint32 first = filter->firstWord[i];
            const qint32 length = filter->wordCountOf[i];
            if (length <= 0) continue;
            std::vector<qint32> ids;
            for (qint32 j = 0; j < length; ++j) ids.push_back(intern(filter->words[first + j]));
            const quint8 bit = quint8(1u << list);
            if (length == 1) {
                singleMask_[ids[0]] |= bit;
                continue;
            }
            longerMask_[ids[0]] |= bit;
            longer.emplace_back(ids[0], Phrase{quint8(list), quint32(phraseWords_.size()), quint32(length)});
            phraseWords_.insert(phraseWords_.end(), ids.begin(), ids.end());
        }
    }
    std::stable_sort(longer.begin(), longer.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    longerBegin_.assign(singleMask_.size() + 1, 0);
    for (const auto &[id, phrase] : longer) {
        ++longerBegin_[id + 1];
        longer_.push_back(phrase);
    }
    for (std::size_t i = 1; i < longerBegin_.size(); ++i) longerBegin_[i] += longerBegin_[i - 1];
}

qint32 SearchCriteria::intern(const QString &form) {
    if (const auto found = idOfForm_.constFind(form); found != idOfForm_.cend()) return *found;
    const qint32 id = qint32(singleMask_.size());
    singleMask_.push_back(0);
    longerMask_.push_back(0);
    idOfForm_.insert(form, id);
    if (form.isEmpty()) emptyFormId_ = id;
    return id;
}

quint8 SearchCriteria::flagsAt(const qint32 *ids, qint64 n, qint64 k) const {
    const qint32 id = ids[k];
    if (id == 0) return 0;
    quint8 mask = singleMask_[id];
    if ((longerMask_[id] & ~mask) == 0) return mask;
    for (quint32 j = longerBegin_[id]; j < longerBegin_[id + 1]; ++j) {
        const Phrase &phrase = longer_[j];
        const quint8 bit = quint8(1u << phrase.list);
        if (mask & bit) continue;
        if (k + phrase.length > n) continue;  // the text ends before the phrase
        const qint32 *words = phraseWords_.data() + phrase.firstWord;
        quint32 w = 1;
        while (w < phrase.length && ids[k + w] == words[w]) ++w;
        if (w == phrase.length) mask |= bit;
    }
    return mask;
}

// ---- PreparedDocument ---------------------------------------------------------

qint64 PreparedDocument::bytes() const {
    return qint64(wordStart.capacity() + ids.capacity()) * qint64(sizeof(qint32)) + qint64(flags.capacity()) +
           qint64(blocks.capacity() * sizeof(WindowBlock));
}

void PreparedDocument::clear() {
    wordStart.clear();
    ids.clear();
    flags.clear();
    blocks.clear();
}

void PreparedDocument::release() {
    std::vector<qint32>().swap(wordStart);
    std::vector<qint32>().swap(ids);
    std::vector<quint8>().swap(flags);
    std::vector<WindowBlock>().swap(blocks);
}

// ---- SharedWordCache ----------------------------------------------------------

namespace {

// A cache record: the word's length and its form number, two UTF-16 units
// each, then the word as written.
constexpr std::size_t kRecordHead = 4;

inline bool recordHolds(const char16_t *record, const char16_t *word, quint32 length) {
    return (quint32(record[0]) | quint32(record[1]) << 16) == length && sameWord(record + kRecordHead, word, length);
}

inline qint32 recordForm(const char16_t *record) {
    return qint32(quint32(record[2]) | quint32(record[3]) << 16);
}

// Appends the word's record; false (and nothing appended) when the records
// would pass the 32-bit offsets of the slots.
bool appendRecord(std::vector<char16_t> &records, const char16_t *word, quint32 length, qint32 id) {
    if (records.size() + kRecordHead + length >= std::numeric_limits<quint32>::max()) return false;
    const char16_t head[kRecordHead] = {char16_t(length & 0xFFFF), char16_t(length >> 16),
                                        char16_t(quint32(id) & 0xFFFF), char16_t(quint32(id) >> 16)};
    records.insert(records.end(), head, head + kRecordHead);
    records.insert(records.end(), word, word + length);
    return true;
}

constexpr quint32 kShardBits = 6;
constexpr quint32 kShards = quint32(1) << kShardBits;

}  // namespace

// A table like the word reducer's own, one per shard: slots of a hash (high
// half) and a record start + 1 (low half; 0 = free), and the records. The
// shard is chosen by the hash's low bits, the slot by the bits above them.
// Each shard lies on cache lines of its own, so that threads locking
// neighbouring shards do not slow each other down.
struct alignas(128) SharedWordCache::Shard {
    std::mutex mutex;
    std::vector<quint64> table = std::vector<quint64>(1024);
    std::vector<char16_t> records;
    std::size_t used = 0;

    // Under the mutex: the word's slot, or the free slot where it belongs.
    quint64 &slotOf(const char16_t *word, quint32 length, quint32 hash) {
        const std::size_t mask = table.size() - 1;
        std::size_t i = (hash >> kShardBits) & mask;
        for (;; i = (i + 1) & mask) {
            quint64 &slot = table[i];
            if (slot == 0) return slot;
            if (quint32(slot >> 32) == hash && recordHolds(records.data() + (quint32(slot) - 1), word, length))
                return slot;
        }
    }

    void grow() {
        std::vector<quint64> bigger(table.size() * 2);
        const std::size_t mask = bigger.size() - 1;
        for (const quint64 slot : table) {
            if (slot == 0) continue;
            std::size_t i = (quint32(slot >> 32) >> kShardBits) & mask;
            while (bigger[i] != 0) i = (i + 1) & mask;
            bigger[i] = slot;
        }
        table.swap(bigger);
    }
};

SharedWordCache::SharedWordCache() : shards_(new Shard[kShards]) {}

SharedWordCache::~SharedWordCache() = default;

qint32 SharedWordCache::find(QStringView word, quint32 hash) {
    Shard &shard = shards_[hash % kShards];
    const auto *units = reinterpret_cast<const char16_t *>(word.utf16());
    std::lock_guard lock(shard.mutex);
    const quint64 slot = shard.slotOf(units, quint32(word.size()), hash);
    return slot == 0 ? -1 : recordForm(shard.records.data() + (quint32(slot) - 1));
}

void SharedWordCache::add(QStringView word, quint32 hash, qint32 id) {
    Shard &shard = shards_[hash % kShards];
    const auto *units = reinterpret_cast<const char16_t *>(word.utf16());
    const auto length = quint32(word.size());
    std::lock_guard lock(shard.mutex);
    quint64 &slot = shard.slotOf(units, length, hash);
    if (slot != 0) return;  // another thread was first, with the same number
    const std::size_t at = shard.records.size();
    if (!appendRecord(shard.records, units, length, id)) return;
    slot = (quint64(hash) << 32) | quint64(at + 1);
    if (++shard.used * 2 > shard.table.size()) shard.grow();
}

// ---- WordReducer ----------------------------------------------------------------

void WordReducer::FreeTable::operator()(quint64 *table) const {
    std::free(table);
}

// A zeroed table of slots; a large one asks for huge pages, since its slots
// are read at random.
std::unique_ptr<quint64[], WordReducer::FreeTable> WordReducer::newTable(std::size_t size) {
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    const std::size_t bytes = size * sizeof(quint64);
    void *memory = bytes >= kHugePage ? std::aligned_alloc(kHugePage, bytes) : std::malloc(bytes);
    if (!memory) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    std::memset(memory, 0, bytes);
    return std::unique_ptr<quint64[], FreeTable>(static_cast<quint64 *>(memory));
}

WordReducer::WordReducer(const common::WordForms &forms, const SearchCriteria &criteria, SharedWordCache *shared)
    : forms_(forms), criteria_(criteria), shared_(shared), slots_(newTable(std::size_t(1) << 16)),
      slotMask_((quint32(1) << 16) - 1) {}

WordReducer::~WordReducer() = default;

void WordReducer::grow() {
    const std::size_t size = (std::size_t(slotMask_) + 1) * 2;
    auto table = newTable(size);
    const quint32 mask = quint32(size - 1);
    for (std::size_t i = 0; i <= slotMask_; ++i) {
        const quint64 slot = slots_[i];
        if (slot == 0) continue;
        quint32 j = quint32(slot >> 32) & mask;
        while (table[j] != 0) j = (j + 1) & mask;
        table[j] = slot;
    }
    slots_ = std::move(table);
    slotMask_ = mask;
}

inline qint32 WordReducer::lookup(const char16_t *word, quint32 length, quint32 hash) {
    quint32 i = hash & slotMask_;
    for (;;) {
        const quint64 slot = slots_[i];
        if (slot == 0) return reduce(word, length, hash, i);
        if (quint32(slot >> 32) == hash) {
            const char16_t *record = records_.data() + (quint32(slot) - 1);
            if (recordHolds(record, word, length)) return recordForm(record);
        }
        i = (i + 1) & slotMask_;
    }
}

qint32 WordReducer::reduce(const char16_t *word, quint32 length, quint32 hash, quint32 slot) {
    // First meeting of this word on this thread: another thread may have
    // reduced it already, else it is reduced here, once.
    const QStringView view(word, qsizetype(length));
    qint32 id = shared_ ? shared_->find(view, hash) : -1;
    if (id < 0) {
        id = criteria_.formNumber(forms_.initialForm(platform::lower(view)));
        if (shared_) shared_->add(view, hash, id);
    }
    const std::size_t at = records_.size();
    // The record first: should it fail, the slot is still free.
    if (!appendRecord(records_, word, length, id)) return id;  // cache full
    slots_[slot] = (quint64(hash) << 32) | quint64(at + 1);
    if (++used_ * 2 > std::size_t(slotMask_) + 1) grow();
    return id;
}

void WordReducer::resolvePending(std::vector<qint32> &ids) {
    while (pendingCount_ > 0) {
        const int oldest = (pendingHead_ - pendingCount_ + kPending) % kPending;
        const Pending &w = pending_[oldest];
        ids[w.index] = lookup(w.word, w.length, w.hash);
        --pendingCount_;
    }
}

// Cuts text p[begin, end) into words; a word at position i is recorded at
// i + shift. The cache slot of each word is fetched while the next words are
// cut, and looked at kPending words later.
void WordReducer::cutWords(const char16_t *p, qsizetype begin, qsizetype end, qint64 shift,
                           std::vector<qint32> &starts, std::vector<qint32> &ids) {
    const quint8 *delimiter = delimiterTable().data();
    // The ring is kept in locals: the stores into the arrays could otherwise
    // alias it, and every word would wait for its reload.
    int count = pendingCount_, head = pendingHead_;
    Pending *const ring = pending_;
    qsizetype i = begin;
    while (i < end) {
        while (i < end && delimiter[p[i]]) ++i;
        if (i == end) break;
        const qsizetype wordBegin = i;
        while (i < end && !delimiter[p[i]]) ++i;
        const quint32 length = quint32(i - wordBegin);
        const quint32 hash = hashWord(p + wordBegin, length);
        __builtin_prefetch(&slots_[hash & slotMask_]);
        // Half the ring back, the slot has arrived: fetch the word's record.
        if (count >= kPending / 2) {
            const Pending &w = ring[(head + kPending / 2) % kPending];
            const quint64 slot = slots_[w.hash & slotMask_];
            if (quint32(slot >> 32) == w.hash && slot != 0) __builtin_prefetch(records_.data() + (quint32(slot) - 1));
        }
        if (count == kPending) {
            const Pending &w = ring[head];  // the oldest
            ids[w.index] = lookup(w.word, w.length, w.hash);
            --count;
        }
        starts.push_back(qint32(qint64(wordBegin) + shift));
        ids.push_back(0);
        ring[head] = Pending{p + wordBegin, length, hash, ids.size() - 1};
        head = (head + 1) % kPending;
        ++count;
    }
    pendingCount_ = count;
    pendingHead_ = head;
}

qint64 WordReducer::addWords(QStringView text, qsizetype begin, qsizetype end, std::vector<qint32> &starts,
                             std::vector<qint32> &ids) {
    pendingCount_ = 0;
    cutWords(reinterpret_cast<const char16_t *>(text.utf16()), begin, end, -qint64(begin), starts, ids);
    resolvePending(ids);
    return end - begin;
}

namespace {

// The position of the first CR or LF in p[from, n), or n.
inline qsizetype findBreak(const char16_t *p, qsizetype from, qsizetype n) {
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
        if (mask != 0) return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    while (i < n && p[i] != u'\r' && p[i] != u'\n') ++i;
    return i;
}

// One line of a text as the line-break repair sees it.
struct Line {
    qsizetype start = 0;
    qsizetype trimmedEnd = 0;  // without trailing characters up to U+0020
    qsizetype next = 0;        // the next line's start (n after the last line)
    bool empty() const { return trimmedEnd == start; }
};

inline Line lineAt(const char16_t *p, qsizetype start, qsizetype n) {
    Line line;
    line.start = start;
    const qsizetype end = findBreak(p, start, n);
    line.next = end == n ? n : end + (p[end] == u'\r' && end + 1 < n && p[end + 1] == u'\n' ? 2 : 1);
    qsizetype t = end;
    while (t > start && p[t - 1] <= 32) --t;
    line.trimmedEnd = t;
    return line;
}

}  // namespace

qint64 WordReducer::addRepairedWords(QStringView text, qsizetype begin, qsizetype end,
                                     std::vector<qint32> &starts, std::vector<qint32> &ids) {
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    pendingCount_ = 0;
    qint64 out = 0;
    if (begin >= end) return 0;
    Line line = lineAt(p, begin, n);
    for (;;) {
        cutWords(p, line.start, line.trimmedEnd, out - qint64(line.start), starts, ids);
        out += line.trimmedEnd - line.start;
        if (line.next >= n) {  // the last line of the text
            out += 2;
            break;
        }
        const Line following = lineAt(p, line.next, n);
        // A line runs on into the next with one blank unless it ends a
        // paragraph or the next one starts a new paragraph.
        const bool endsParagraph = line.empty() || p[line.trimmedEnd - 1] == u'.' ||
                                   p[line.trimmedEnd - 1] == u'?' || p[line.trimmedEnd - 1] == u'!';
        const bool startsParagraph = following.empty() || p[following.start] == u' ' || p[following.start] == u'\t';
        out += endsParagraph || startsParagraph ? 2 : 1;
        if (following.start >= end) break;
        line = following;
    }
    resolvePending(ids);
    return out;
}

// ---- DocumentPreparer -----------------------------------------------------------

void InlinePieceRunner::run(WordReducer &own, qint64 count, const Piece &piece) {
    for (qint64 k = 0; k < count; ++k) piece(own, k);
}

DocumentPreparer::DocumentPreparer(const SearchCriteria &criteria, int blockSize, bool addRequire, bool repair,
                                   qint64 pieceChars)
    : criteria_(criteria), blockSize_(std::max(1, blockSize)), addRequire_(addRequire), repair_(repair),
      pieceChars_(std::max<qint64>(1, pieceChars)) {}

// Piece boundaries: 0, then every cut, then the text's end. With the repair a
// cut is a line start, else the position after a delimiter; either way no
// word and no CR LF is split.
std::vector<qsizetype> DocumentPreparer::cuts(QStringView text) const {
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    const quint8 *delimiter = delimiterTable().data();
    std::vector<qsizetype> bounds{0};
    qsizetype at = 0;
    while (n - at > pieceChars_) {
        qsizetype cut = at + pieceChars_;
        if (repair_) {
            cut = findBreak(p, cut, n);
            if (cut < n) cut += p[cut] == u'\r' && cut + 1 < n && p[cut + 1] == u'\n' ? 2 : 1;
        } else {
            while (cut < n && !delimiter[p[cut]]) ++cut;
            if (cut < n) ++cut;
        }
        if (cut >= n) break;
        bounds.push_back(cut);
        at = cut;
    }
    bounds.push_back(n);
    return bounds;
}

void DocumentPreparer::prepare(QString text, PreparedDocument &document, WordReducer &own,
                               PieceRunner &runner) const {
    document.clear();
    document.blockSize = blockSize_;
    document.addRequire = addRequire_;
    constexpr qint64 kLimit = std::numeric_limits<qint32>::max();
    if (text.size() >= kLimit) return;

    const QStringView view(text);
    const std::vector<qsizetype> bounds = cuts(view);
    const qint64 pieces = qint64(bounds.size()) - 1;
    const auto cutPiece = [&](WordReducer &reducer, qsizetype begin, qsizetype end, std::vector<qint32> &starts,
                              std::vector<qint32> &ids) {
        starts.reserve(std::size_t((end - begin) / 5 + 16));
        ids.reserve(std::size_t((end - begin) / 5 + 16));
        return repair_ ? reducer.addRepairedWords(view, begin, end, starts, ids)
                       : reducer.addWords(view, begin, end, starts, ids);
    };

    if (pieces == 1) {
        const qint64 length = cutPiece(own, 0, text.size(), document.wordStart, document.ids);
        if (length >= kLimit) {
            document.clear();
            return;
        }
    } else {
        struct Piece {
            std::vector<qint32> starts, ids;
            qint64 length = 0;
        };
        std::vector<Piece> parts(static_cast<std::size_t>(pieces));
        // The text is ours alone (taken over, not shared): the pages of each
        // piece go back once its words are cut and the piece before it, which
        // may look at its first line, is cut too, so the text shrinks while
        // the words grow.
        const bool mayRelease = text.isDetached();
        const char16_t *units = reinterpret_cast<const char16_t *>(view.utf16());
        std::unique_ptr<std::atomic<bool>[]> cut(new std::atomic<bool>[std::size_t(pieces)]);
        for (qint64 k = 0; k < pieces; ++k) cut[std::size_t(k)] = false;
        const auto releasePiece = [&](qint64 k) {
            platform::releasePages(units + bounds[k] + 1, units + bounds[k + 1]);
        };
        runner.run(own, pieces, [&](WordReducer &reducer, qint64 k) {
            Piece &part = parts[std::size_t(k)];
            part.length = cutPiece(reducer, bounds[k], bounds[k + 1], part.starts, part.ids);
            if (!mayRelease) return;
            cut[std::size_t(k)] = true;
            if (k == 0 || cut[std::size_t(k) - 1]) releasePiece(k);
            if (k + 1 < pieces && cut[std::size_t(k) + 1]) releasePiece(k + 1);
        });
        text = QString();  // the words are cut: the text is no longer needed

        // Joined in text order, each piece's positions moved by the length
        // of the (repaired) text before it.
        qint64 total = 0, words = 0;
        for (const Piece &part : parts) {
            total += part.length;
            words += qint64(part.ids.size());
        }
        if (total >= kLimit) return;
        std::vector<qint64> shift(parts.size());
        for (std::size_t k = 1; k < parts.size(); ++k) shift[k] = shift[k - 1] + parts[k - 1].length;
        // Joined one piece after another, each freed once copied, into
        // arrays whose memory is only touched as they fill: the words are
        // never held twice.
        document.wordStart.reserve(std::size_t(words));
        document.ids.reserve(std::size_t(words));
        for (std::size_t k = 0; k < parts.size(); ++k) {
            Piece &part = parts[k];
            const qint32 by = qint32(shift[k]);
            for (const qint32 start : part.starts) document.wordStart.push_back(start + by);
            document.ids.insert(document.ids.end(), part.ids.begin(), part.ids.end());
            part = Piece();
        }
    }
    text = QString();
    fillFlags(document, own, runner);
    fillBlocks(document, own, runner);
}

void DocumentPreparer::fillFlags(PreparedDocument &document, WordReducer &own, PieceRunner &runner) const {
    const qint64 words = document.words();
    document.flags.resize(std::size_t(words));
    const qint64 range = std::max<qint64>(1024, pieceChars_ / 4);
    const qint64 ranges = (words + range - 1) / range;
    const qint32 *ids = document.ids.data();
    quint8 *flags = document.flags.data();
    const auto fill = [&](WordReducer &, qint64 r) {
        const qint64 last = std::min(words, (r + 1) * range);
        for (qint64 k = r * range; k < last; ++k) flags[k] = criteria_.flagsAt(ids, words, k);
    };
    if (ranges <= 1) {
        if (ranges == 1) fill(own, 0);
    } else {
        runner.run(own, ranges, fill);
    }
}

void DocumentPreparer::fillBlocks(PreparedDocument &document, WordReducer &own, PieceRunner &runner) const {
    const qint64 n = document.words();
    const qint64 window = blockSize_;
    if (n < window) return;
    const qint64 windows = n - window + 1;
    constexpr qint64 perBlock = PreparedDocument::kWindowsPerBlock;
    const qint64 blockCount = (windows + perBlock - 1) / perBlock;
    document.blocks.resize(std::size_t(blockCount));
    const quint8 *flags = document.flags.data();
    const bool requiredListEmpty = !criteria_.hasPhrases(Required);
    const bool addRequire = addRequire_;
    // Each range of blocks sums its first window afresh and then slides.
    const qint64 blocksPerRange = std::max<qint64>(1, std::max<qint64>(1024, pieceChars_ / 4) / perBlock);
    const qint64 ranges = (blockCount + blocksPerRange - 1) / blocksPerRange;
    const auto sumRange = [&](WordReducer &, qint64 r) {
        const qint64 first = r * blocksPerRange * perBlock;
        const qint64 end = std::min(windows, first + blocksPerRange * perBlock);
        std::array<qint32, 4> sum{};
        for (qint64 k = first; k < first + window; ++k)
            for (int q = 0; q < 4; ++q) sum[q] += (flags[k] >> q) & 1;
        PreparedDocument::WindowBlock *block = nullptr;
        for (qint64 s = first; s < end; ++s) {
            if (s > first) {
                const quint8 in = flags[s + window - 1], out = flags[s - 1];
                if (in != out)
                    for (int q = 0; q < 4; ++q) sum[q] += ((in >> q) & 1) - ((out >> q) & 1);
            }
            if (s % perBlock == 0) {
                block = &document.blocks[std::size_t(s / perBlock)];
                block->sums = sum;
                block->best = 0;
            }
            if ((!requiredListEmpty && sum[Required] == 0) || sum[Excluding] != 0) continue;
            const qint32 rating = sum[Desired] - sum[Undesired] + (addRequire ? sum[Required] : 0);
            block->best = std::max(block->best, rating);
        }
    };
    if (ranges <= 1) {
        sumRange(own, 0);
    } else {
        runner.run(own, ranges, sumRange);
    }
}

// ---- DocumentRater --------------------------------------------------------------

DocumentRater::DocumentRater(const SearchCriteria &criteria, common::SearchResults &results, int blockSize)
    : criteria_(criteria), results_(results), blockSize_(std::max(1, blockSize)),
      seen_(std::size_t(criteria.formCount()), 0) {}

void DocumentRater::rate(qint32 document, const PreparedDocument &prepared) {
    const qint64 n = prepared.words();
    const qint64 window = blockSize_;
    const quint8 *flags = prepared.flags.data();
    if (n >= window) {
        const bool requiredListEmpty = !criteria_.hasPhrases(Required);
        const bool addRequire = results_.addRequire;
        // The blocks' best ratings hold only for the window and the rating
        // they were summed with.
        const bool blocksFit = prepared.blockSize == blockSize_ && prepared.addRequire == addRequire &&
                               !prepared.blocks.empty();
        const qint64 windows = n - window + 1;
        const auto offer = [&](qint64 s, const std::array<qint32, 4> &sum) {
            if ((!requiredListEmpty && sum[Required] == 0) || sum[Excluding] != 0) return;
            const qint32 rating = sum[Desired] - sum[Undesired] + (addRequire ? sum[Required] : 0);
            if (rating <= 0) return;
            results_.add(document, prepared.wordStart[s], qint32(s), sum[Required], sum[Desired], sum[Undesired]);
        };
        const auto slide = [&](qint64 s, std::array<qint32, 4> &sum) {
            const quint8 in = flags[s + window - 1], out = flags[s - 1];
            if (in != out)
                for (int q = 0; q < 4; ++q) sum[q] += ((in >> q) & 1) - ((out >> q) & 1);
        };
        if (!blocksFit) {
            std::array<qint32, 4> sum{};
            for (qint64 k = 0; k < window; ++k)
                for (int q = 0; q < 4; ++q) sum[q] += (flags[k] >> q) & 1;
            for (qint64 s = 0; s < windows; ++s) {
                if (s > 0) slide(s, sum);
                offer(s, sum);
            }
        } else {
            constexpr qint64 perBlock = PreparedDocument::kWindowsPerBlock;
            for (std::size_t b = 0; b < prepared.blocks.size(); ++b) {
                const PreparedDocument::WindowBlock &block = prepared.blocks[b];
                // An offer rated 0 or less, or below the last row of a full
                // table, leaves the table as it is.
                if (block.best <= 0) continue;
                if (results_.count == results_.capacity &&
                    block.best < results_.table[common::SearchResults::Rating][results_.count - 1])
                    continue;
                std::array<qint32, 4> sum = block.sums;
                const qint64 first = qint64(b) * perBlock;
                const qint64 end = std::min(windows, first + perBlock);
                for (qint64 s = first; s < end; ++s) {
                    if (s > first) slide(s, sum);
                    offer(s, sum);
                }
            }
        }
    }

    // Distinct counts of the rows this document brought into the table.
    const qint32 emptyForm = criteria_.emptyForm();
    for (qint32 row = 0; row < results_.count; ++row) {
        if (results_.table[common::SearchResults::Document][row] != document) continue;
        const qint64 first = results_.table[common::SearchResults::WordIndex][row];
        const qint64 last = std::min<qint64>(first + window, n);
        for (int q = 0; q < 3; ++q) {
            ++stamp_;
            qint32 distinct = 0;
            for (qint64 k = first; k < last; ++k) {
                if (!((flags[k] >> q) & 1)) continue;
                const qint32 id = prepared.ids[k];
                if (seen_[id] == stamp_ || id == emptyForm) continue;
                seen_[id] = stamp_;
                ++distinct;
            }
            results_.table[common::SearchResults::DistinctRequired + q][row] = distinct;
        }
    }
}

// ---- PassageScanner ---------------------------------------------------------

QString documentText(common::ConvertX &converter, const QString &path, bool repair) {
    QString text = converter.read(path);
    if (repair && !text.isEmpty()) text = common::joinWrappedLines(text);
    return text;
}

PassageScanner::PassageScanner(const common::WordForms &forms,
                               const std::array<const common::StringFilter *, 4> &filters,
                               common::SearchResults &results, int blockSize)
    : criteria_(filters), results_(results), blockSize_(blockSize), reducer_(forms, criteria_),
      rater_(criteria_, results, blockSize) {}

qint64 PassageScanner::search(qint32 document, QString text, bool repair) {
    InlinePieceRunner runner;
    DocumentPreparer(criteria_, blockSize_, results_.addRequire, repair).prepare(std::move(text), prepared_,
                                                                                 reducer_, runner);
    rater_.rate(document, prepared_);
    const qint64 words = prepared_.words();
    // The arrays keep their capacity for the next document unless it was huge.
    if (prepared_.wordStart.capacity() > (std::size_t(1) << 24)) prepared_.release();
    return words;
}

qint64 PassageScanner::searchText(qint32 document, QStringView text) {
    return search(document, text.toString(), false);
}

qint64 PassageScanner::searchFile(common::ConvertX &converter, const QString &path, qint32 document,
                                  bool repair) {
    return search(document, converter.read(path), repair);
}

// ---- PassageSearch ------------------------------------------------------------

namespace {

// What a document of this type and size may take in memory once read: its
// text is UTF-16, and the zipped office formats inflate to some twenty times
// their size.
qint64 expectedBytes(const QString &path) {
    const qint64 size = std::max<qint64>(0, QFileInfo(path).size());
    const QString type = common::ConvertX::fileType(path);
    const bool zipped = type == u".DOCX" || type == u".XLSX" || type == u".PPTX" || type == u".ODT" ||
                        type == u".ODS" || type == u".ODP";
    return size * (zipped ? 40 : 2);
}

constexpr qint64 kNotMeasured = -1;
// A helper is looking at the file; the others wait for its answer instead of
// each asking the system again.
constexpr qint64 kMeasuring = -2;

// How long the rating thread looks for the next document before it sleeps:
// a few microseconds.
constexpr int kTakeSpins = 128;

inline void pause() {
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

// Helper threads take documents in list order from a counter and prepare
// them into a ring of slots, at most four times as many documents ahead as
// there are helpers and within the byte budget (the document rated next is
// always let in). A helper that cuts a long document into pieces offers them
// to the others and runs them itself too; a helper with nothing else to do
// takes such pieces first.
class PassageSearch::Pipeline : public PieceRunner {
public:
    Pipeline(PassageSearch &search, const QStringList &paths, const Hooks &hooks, int threads, bool addRequire)
        : search_(search), paths_(paths), hooks_(hooks), slots_(std::size_t(threads) * 4),
          expected_(std::size_t(paths.size()), kNotMeasured),
          preparer_(search.criteria_, search.blockSize_, addRequire, search.repair_, search.pieceChars_) {
        for (int t = 0; t < threads; ++t) {
            auto helper = std::make_unique<Helper>(search);
            helper->converter.setAbortCheck([this] { return cancelled_.load(); });
            helpers_.push_back(std::move(helper));
        }
        try {
            for (auto &helper : helpers_) threads_.emplace_back([this, h = helper.get()] { help(*h); });
        } catch (...) {
            stop();
            throw;
        }
    }

    ~Pipeline() override { stop(); }

    // Waits for document `index`; nullptr when a stop was requested first.
    PreparedDocument *take(int index) {
        Slot &slot = slots_[std::size_t(index) % slots_.size()];
        // A document that is ready, or is about to be, is taken without the
        // lock and without sleeping: a sleep and a wake-up cost more than the
        // rating of a small document.
        for (int spin = 0; spin < kTakeSpins; ++spin) {
            if (slot.readyIndex.load(std::memory_order_acquire) == index) return &slot.document;
            pause();
        }
        std::unique_lock lock(mutex_);
        while (!(slot.ready && slot.index == index)) {
            waitingFor_ = index;
            ready_.wait_for(lock, std::chrono::milliseconds(50));
            waitingFor_ = -1;
            if (slot.ready && slot.index == index) break;
            if (hooks_.stopRequested) {
                lock.unlock();
                if (hooks_.stopRequested()) return nullptr;
                lock.lock();
            }
        }
        return &slot.document;
    }

    // Document `index` has been rated: its slot is free again.
    void done(int index) {
        Slot &slot = slots_[std::size_t(index) % slots_.size()];
        // The slot keeps its arrays for the next document unless they are
        // large; they are emptied before the lock is taken.
        if (slot.document.bytes() > (qint64(1) << 24)) slot.document.release();
        slot.document.clear();
        {
            std::lock_guard lock(mutex_);
            slot.ready = false;
            slot.readyIndex.store(-1, std::memory_order_relaxed);
            held_ -= slot.bytes;
            slot.bytes = 0;
            rated_ = index + 1;
            // One more document may start now; the helper that starts it
            // wakes another if more may.
            if (idleHelpers_ == 0 || !(mayStartNext() || mustMeasureNext())) return;
        }
        work_.notify_one();
    }

    void run(WordReducer &own, qint64 count, const Piece &piece) override {
        if (count <= 1 || helpers_.size() == 1) {
            for (qint64 k = 0; k < count; ++k) {
                if (cancelled_) throw std::bad_alloc();
                piece(own, k);
            }
            return;
        }
        Group group{&piece, count};
        {
            std::lock_guard lock(mutex_);
            groups_.push_back(&group);
        }
        work_.notify_all();
        for (;;) {
            qint64 k;
            {
                std::lock_guard lock(mutex_);
                if (group.next >= count) break;
                k = group.next++;
            }
            runPiece(own, group, k);
        }
        std::unique_lock lock(mutex_);
        groups_.erase(std::find(groups_.begin(), groups_.end(), &group));
        pieceDone_.wait(lock, [&] { return group.done == group.count; });
        if (group.failed) throw std::bad_alloc();
    }

private:
    void stop() {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        work_.notify_all();
        for (std::thread &t : threads_) t.join();
    }

    struct Helper {
        explicit Helper(PassageSearch &search)
            : converter(search.converter_), reducer(search.forms_, search.criteria_, &search.wordCache_) {}
        common::ConvertX converter;
        WordReducer reducer;
    };
    struct Slot {
        int index = -1;
        bool ready = false;
        std::atomic<int> readyIndex{-1};  // index once ready, read without the lock
        qint64 bytes = 0;  // counted in held_
        PreparedDocument document;
    };
    struct Group {
        const Piece *piece;
        qint64 count;
        qint64 next = 0;
        qint64 done = 0;
        bool failed = false;
    };

    void runPiece(WordReducer &reducer, Group &group, qint64 k) {
        bool failed = false;
        try {
            if (cancelled_) throw std::bad_alloc();
            (*group.piece)(reducer, k);
        } catch (...) {
            failed = true;
        }
        {
            std::lock_guard lock(mutex_);
            group.failed = group.failed || failed;
            if (++group.done < group.count) return;
        }
        pieceDone_.notify_all();
    }

    // Under the lock: a group with a piece nobody has taken.
    Group *openGroup() const {
        for (Group *group : groups_)
            if (group->next < group->count) return group;
        return nullptr;
    }

    // Under the lock: whether the next document may be read now, once its
    // expected size is known.
    bool mayStartNext() const {
        if (next_ >= paths_.size() || next_ >= rated_ + int(slots_.size())) return false;
        const qint64 expected = expected_[std::size_t(next_)];
        return next_ == rated_ || (expected >= 0 && held_ + expected <= search_.aheadBytes_);
    }

    // Under the lock: the first document of the ring's reach that nobody
    // has started, measured or begun to measure.
    int nextToMeasure() const { return std::max(measureFrom_, next_); }

    // Under the lock: a document the ring may take waits for its expected
    // size; helpers measure different documents, each one once.
    bool mustMeasureNext() const {
        const int index = nextToMeasure();
        return index < paths_.size() && index != rated_ && index < rated_ + int(slots_.size()) &&
               expected_[std::size_t(index)] == kNotMeasured;
    }

    void help(Helper &helper) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!(cancelled_ || openGroup() || mayStartNext() || mustMeasureNext())) {
                ++idleHelpers_;
                work_.wait(lock, [&] { return cancelled_ || openGroup() || mayStartNext() || mustMeasureNext(); });
                --idleHelpers_;
            }
            if (cancelled_) return;
            if (Group *group = openGroup()) {
                if (group->next + 1 < group->count && idleHelpers_ > 0) work_.notify_one();
                const qint64 k = group->next++;
                lock.unlock();
                runPiece(helper.reducer, *group, k);
                lock.lock();
            } else if (mayStartNext()) {
                const int index = next_++;
                qint64 &expected = expected_[std::size_t(index)];
                if (expected < 0) expected = 0;  // the next to rate: counted once read
                held_ += expected;
                // Woken one at a time: the next helper only when there is
                // more to do.
                if (idleHelpers_ > 0 && (mayStartNext() || mustMeasureNext() || openGroup())) work_.notify_one();
                lock.unlock();
                prepareDocument(helper, index);
                lock.lock();
            } else {
                // The file is looked at outside the lock, by this helper
                // alone; another may measure the one after it meanwhile.
                const int index = nextToMeasure();
                measureFrom_ = index + 1;
                expected_[std::size_t(index)] = kMeasuring;
                if (idleHelpers_ > 0 && mustMeasureNext()) work_.notify_one();
                lock.unlock();
                const qint64 expected = expectedBytes(paths_[index]);
                lock.lock();
                // Unless the document was started meanwhile (as the next to
                // rate, counted once read).
                if (expected_[std::size_t(index)] == kMeasuring) expected_[std::size_t(index)] = expected;
            }
        }
    }

    // Moves what document `index` is counted for in the budget to `bytes`.
    void recount(qint64 &counted, qint64 bytes) {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            held_ += bytes - counted;
            wake = bytes < counted && idleHelpers_ > 0;
        }
        if (wake) work_.notify_one();
        counted = bytes;
    }

    void prepareDocument(Helper &helper, int index) {
        // The slot's previous document has been rated, and the slot is not
        // looked at again until it is marked ready.
        Slot &slot = slots_[std::size_t(index) % slots_.size()];
        qint64 counted = expected_[std::size_t(index)];
        try {
            const QString &path = paths_[index];
            QString text = hooks_.readText ? hooks_.readText(helper.converter, path) : helper.converter.read(path);
            recount(counted, qint64(text.size()) * 2);
            if (cancelled_) throw std::bad_alloc();
            preparer_.prepare(std::move(text), slot.document, helper.reducer, *this);
        } catch (...) {
            // A document that cannot be prepared is one that cannot be read.
            slot.document.release();
        }
        // Counted by its arrays now, and handed over, under one lock.
        const qint64 bytes = slot.document.bytes();
        bool wakeRater, wakeHelpers;
        {
            std::lock_guard lock(mutex_);
            held_ += bytes - counted;
            wakeHelpers = bytes < counted && idleHelpers_ > 0;
            slot.index = index;
            slot.bytes = bytes;
            slot.ready = true;
            slot.readyIndex.store(index, std::memory_order_release);
            wakeRater = waitingFor_ == index;
        }
        if (wakeHelpers) work_.notify_one();
        if (wakeRater) ready_.notify_one();
    }

    PassageSearch &search_;
    const QStringList &paths_;
    const Hooks &hooks_;
    std::vector<Slot> slots_;
    std::vector<qint64> expected_;  // per document, under the lock
    const DocumentPreparer preparer_;
    std::vector<std::unique_ptr<Helper>> helpers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable work_;       // helpers: a piece, a document to start, or the end
    std::condition_variable ready_;      // the calling thread: a document is prepared
    std::condition_variable pieceDone_;  // a helper: the last piece of its group has run
    std::vector<Group *> groups_;
    std::atomic<bool> cancelled_{false};
    int idleHelpers_ = 0;  // helpers waiting on work_
    int waitingFor_ = -1;  // the document the calling thread waits for
    int next_ = 0;         // the next document to start
    int measureFrom_ = 0;  // documents before it are measured, being measured or started
    int rated_ = 0;  // documents rated so far
    qint64 held_ = 0;
};

PassageSearch::PassageSearch(const common::WordForms &forms,
                             const std::array<const common::StringFilter *, 4> &filters,
                             common::SearchResults &results, int blockSize, const common::ConvertX &converter,
                             bool repair, int threads, qint64 aheadBytes)
    : forms_(forms), results_(results), criteria_(filters), blockSize_(std::max(1, blockSize)),
      rater_(criteria_, results, blockSize), converter_(converter), repair_(repair),
      threads_(std::clamp(threads, 1, 256)), aheadBytes_(aheadBytes) {}

PassageSearch::~PassageSearch() = default;

int PassageSearch::run(const QStringList &paths, const Hooks &hooks) {
    words_ = 0;
    const int count = int(paths.size());
    if (count == 0) return 0;
    // The helpers and this thread, which rates, take no more cores than are
    // free; a text read in pieces on a helper gets the cores left over (all
    // but two when the list holds a single document).
    const int wanted = std::min(threads_, count);
    const platform::CoreClaim cores(wanted + 1);
    const int helpers = std::clamp(cores.count() - 1, 1, wanted);
    Pipeline pipeline(*this, paths, hooks, helpers, results_.addRequire);
    int index = 0;
    for (; index < count; ++index) {
        if (hooks.stopRequested && hooks.stopRequested()) break;
        if (hooks.beforeDocument) hooks.beforeDocument(index);
        PreparedDocument *document = pipeline.take(index);
        if (!document) break;
        rater_.rate(index, *document);
        words_ += document->words();
        pipeline.done(index);
        if (hooks.afterDocument) hooks.afterDocument(index);
    }
    return index;
}

}  // namespace marlowick
