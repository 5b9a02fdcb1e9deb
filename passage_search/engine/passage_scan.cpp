#include "passage_search/engine/passage_scan.h"

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "common/search_results.h"
#include "common/string_filter.h"
#include "common/strings.h"
#include "common/word_forms.h"
#include "platform/text_case.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

namespace marlowick {
namespace {

// The word delimiters of the library, tabulated for every UTF-16 unit so the
// tokeniser asks one array per character and can never disagree with
// isDelimeter.
const std::vector<quint8> &delimiterTable() {
    static const std::vector<quint8> table = [] {
        std::vector<quint8> t(65536);
        for (int u = 0; u < 65536; ++u) t[u] = common::isDelimeter(QChar(char16_t(u))) ? 1 : 0;
        return t;
    }();
    return table;
}

// A word's hash, eight bytes at a time.
inline quint32 hashWord(const char16_t *word, quint32 length) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(word);
    std::size_t size = std::size_t(length) * 2;
    quint64 h = 0x9E3779B97F4A7C15ull ^ size;
    while (size >= 8) {
        quint64 chunk;
        std::memcpy(&chunk, bytes, 8);
        h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
        bytes += 8;
        size -= 8;
    }
    if (size > 0) {
        quint64 chunk = 0;
        std::memcpy(&chunk, bytes, size);
        h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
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

// ---- PreparedDocument, WordReducer ----------------------------------------------

void PreparedDocument::release() {
    std::vector<qint32>().swap(wordStart);
    std::vector<qint32>().swap(ids);
    std::vector<quint8>().swap(flags);
}

struct SharedWordCache::Shard {
    std::mutex mutex;
    QHash<QString, qint32> ids;
};

namespace {
constexpr quint32 kShards = 64;
}

SharedWordCache::SharedWordCache() : shards_(new Shard[kShards]) {}

SharedWordCache::~SharedWordCache() = default;

qint32 SharedWordCache::find(QStringView word, quint32 hash, const std::function<qint32()> &reduce) {
    Shard &shard = shards_[hash % kShards];
    const QString key = word.toString();
    {
        std::lock_guard lock(shard.mutex);
        if (const auto found = shard.ids.constFind(key); found != shard.ids.cend()) return *found;
    }
    // Reduced outside the lock; two threads meeting a new word at once both
    // reduce it, with the same answer.
    const qint32 id = reduce();
    std::lock_guard lock(shard.mutex);
    shard.ids.insert(key, id);
    return id;
}

WordReducer::WordReducer(const common::WordForms &forms, const SearchCriteria &criteria, SharedWordCache *shared)
    : forms_(forms), criteria_(criteria), shared_(shared), slots_(std::size_t(1) << 16, Slot{}),
      slotMask_(quint32(slots_.size() - 1)) {}

WordReducer::~WordReducer() = default;

void WordReducer::grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{});
    old.swap(slots_);
    slotMask_ = quint32(slots_.size() - 1);
    for (const Slot &s : old) {
        if (s.length == 0) continue;
        quint32 i = s.hash & slotMask_;
        while (slots_[i].length != 0) i = (i + 1) & slotMask_;
        slots_[i] = s;
    }
}

inline qint32 WordReducer::lookup(const char16_t *word, quint32 length, quint32 hash) {
    const quint32 headLength = std::min<quint32>(length, 8);
    quint32 i = hash & slotMask_;
    for (;;) {
        const Slot &s = slots_[i];
        if (s.length == 0) return reduce(word, length, hash, i);
        if (s.hash == hash && s.length == length && sameWord(s.head, word, headLength) &&
            (length <= 8 || sameWord(cacheText_.data() + s.offset + 8, word + 8, length - 8)))
            return s.id;
        i = (i + 1) & slotMask_;
    }
}

qint32 WordReducer::reduce(const char16_t *word, quint32 length, quint32 hash, quint32 slot) {
    // First meeting of this word: reduce it once and remember it.
    const QStringView view(word, qsizetype(length));
    const auto reduceWord = [&] { return criteria_.formNumber(forms_.GetInitForm(platform::lower(view))); };
    const qint32 id = shared_ ? shared_->find(view, hash, reduceWord) : reduceWord();
    if (cacheText_.size() + length > std::numeric_limits<quint32>::max()) return id;  // cache full
    Slot &s = slots_[slot];
    s.hash = hash;
    s.length = length;
    s.id = id;
    s.offset = quint32(cacheText_.size());
    std::memcpy(s.head, word, std::min<quint32>(length, 8) * sizeof(char16_t));
    cacheText_.insert(cacheText_.end(), word, word + length);
    if (++used_ * 2 > slots_.size()) grow();
    return id;
}

void WordReducer::prepare(QStringView text, PreparedDocument &document) {
    document.wordStart.clear();
    document.ids.clear();
    document.flags.clear();
    if (text.size() >= qsizetype(std::numeric_limits<qint32>::max())) text = QStringView();
    const quint8 *delimiter = delimiterTable().data();
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();

    document.wordStart.reserve(std::size_t(n / 6 + 16));
    document.ids.reserve(std::size_t(n / 6 + 16));
    qsizetype i = 0;
    while (i < n) {
        while (i < n && delimiter[p[i]]) ++i;
        if (i == n) break;
        const qsizetype begin = i;
        while (i < n && !delimiter[p[i]]) ++i;
        const quint32 length = quint32(i - begin);
        document.wordStart.push_back(qint32(begin));
        document.ids.push_back(lookup(p + begin, length, hashWord(p + begin, length)));
    }
    const qint64 words = document.words();
    document.flags.resize(std::size_t(words));
    const qint32 *ids = document.ids.data();
    for (qint64 k = 0; k < words; ++k) document.flags[k] = criteria_.flagsAt(ids, words, k);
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
        std::array<qint32, 4> sum{};
        for (qint64 k = 0; k < window; ++k)
            for (int q = 0; q < 4; ++q) sum[q] += (flags[k] >> q) & 1;
        const bool requiredListEmpty = !criteria_.hasPhrases(Required);
        const bool addRequire = results_.addRequire;
        for (qint64 s = 0; s + window <= n; ++s) {
            if (s > 0) {
                const quint8 in = flags[s + window - 1], out = flags[s - 1];
                if (in != out)
                    for (int q = 0; q < 4; ++q) sum[q] += ((in >> q) & 1) - ((out >> q) & 1);
            }
            if ((!requiredListEmpty && sum[Required] == 0) || sum[Excluding] != 0) continue;
            // A rating of 0 or less never enters the table; it need not be offered.
            const qint32 rating = sum[Desired] - sum[Undesired] + (addRequire ? sum[Required] : 0);
            if (rating <= 0) continue;
            results_.Add(document, prepared.wordStart[s], qint32(s), sum[Required], sum[Desired], sum[Undesired]);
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
    QString text = converter.Read(path);
    if (repair && !text.isEmpty()) text = common::delete_unnecessary_line_breaks(text);
    return text;
}

PassageScanner::PassageScanner(const common::WordForms &forms,
                               const std::array<const common::StringFilter *, 4> &filters,
                               common::SearchResults &results, int blockSize)
    : criteria_(filters), reducer_(forms, criteria_), rater_(criteria_, results, blockSize) {}

qint64 PassageScanner::searchText(qint32 document, QStringView text) {
    reducer_.prepare(text, prepared_);
    rater_.rate(document, prepared_);
    const qint64 words = prepared_.words();
    // The arrays keep their capacity for the next document unless it was huge.
    if (prepared_.wordStart.capacity() > (std::size_t(1) << 24)) prepared_.release();
    return words;
}

qint64 PassageScanner::searchFile(common::ConvertX &converter, const QString &path, qint32 document,
                                  bool repair) {
    return searchText(document, documentText(converter, path, repair));
}

// ---- PassageSearch ------------------------------------------------------------

// Documents are prepared by helper threads into a ring of slots, at most
// twice as many documents ahead as there are helpers of the one being rated; a helper takes the next
// document number from a counter. Besides the document rated next, the
// documents prepared ahead may hold at most `aheadBytes` of file size.
class PassageSearch::Pipeline {
public:
    Pipeline(PassageSearch &search, const QStringList &paths, int threads)
        : search_(search), paths_(paths), slots_(std::size_t(threads) * 2) {
        for (int t = 0; t < threads; ++t) helpers_.emplace_back([this] { help(); });
    }

    ~Pipeline() {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        changed_.notify_all();
        for (std::thread &t : helpers_) t.join();
    }

    // Waits for document `index` and hands it over.
    PreparedDocument &take(int index) {
        std::unique_lock lock(mutex_);
        Slot &slot = slots_[std::size_t(index) % slots_.size()];
        changed_.wait(lock, [&] { return slot.ready && slot.index == index; });
        return slot.document;
    }

    // Document `index` has been rated: its slot is free again.
    void done(int index) {
        {
            std::lock_guard lock(mutex_);
            Slot &slot = slots_[std::size_t(index) % slots_.size()];
            // The slot keeps its arrays for the next document unless they
            // grew huge.
            if (slot.document.wordStart.capacity() > (std::size_t(1) << 24)) slot.document.release();
            slot.ready = false;
            aheadBytes_ -= slot.bytes;
            slot.bytes = 0;
            rated_ = index + 1;
        }
        changed_.notify_all();
    }

private:
    struct Slot {
        int index = -1;
        bool ready = false;
        qint64 bytes = 0;
        PreparedDocument document;
    };

    void help() {
        common::ConvertX converter = search_.converter_;
        converter.SetAbortCheck([this] { return cancelled_.load(); });
        WordReducer reducer(search_.forms_, search_.criteria_, &search_.wordCache_);
        for (;;) {
            const int index = next_.fetch_add(1);
            if (index >= paths_.size()) return;
            const qint64 size = std::max<qint64>(0, QFileInfo(paths_[index]).size());
            {
                std::unique_lock lock(mutex_);
                // Room in the ring, and in the byte budget unless it is the
                // document rated next.
                changed_.wait(lock, [&] {
                    return cancelled_ || (index < rated_ + int(slots_.size()) &&
                                          (index == rated_ || aheadBytes_ + size <= search_.aheadBytes_));
                });
                if (cancelled_) return;
                aheadBytes_ += size;
            }
            // The slot's previous document has been rated, and the slot is
            // not looked at again until it is marked ready.
            Slot &slot = slots_[std::size_t(index) % slots_.size()];
            reducer.prepare(documentText(converter, paths_[index], search_.repair_), slot.document);
            {
                std::lock_guard lock(mutex_);
                slot.index = index;
                slot.bytes = size;
                slot.ready = true;
            }
            changed_.notify_all();
        }
    }

    PassageSearch &search_;
    const QStringList &paths_;
    std::vector<Slot> slots_;
    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<int> next_{0};
    std::atomic<bool> cancelled_{false};
    int rated_ = 0;
    qint64 aheadBytes_ = 0;
};

PassageSearch::PassageSearch(const common::WordForms &forms,
                             const std::array<const common::StringFilter *, 4> &filters,
                             common::SearchResults &results, int blockSize, const common::ConvertX &converter,
                             bool repair, int threads, qint64 aheadBytes)
    : forms_(forms), criteria_(filters), rater_(criteria_, results, blockSize), converter_(converter),
      repair_(repair), threads_(std::clamp(threads, 1, 64)), aheadBytes_(aheadBytes) {}

PassageSearch::~PassageSearch() = default;

int PassageSearch::run(const QStringList &paths, const Hooks &hooks) {
    words_ = 0;
    const int count = int(paths.size());
    if (count == 0) return 0;
    Pipeline pipeline(*this, paths, std::min(threads_, count));
    int index = 0;
    for (; index < count; ++index) {
        if (hooks.stopRequested && hooks.stopRequested()) break;
        if (hooks.beforeDocument) hooks.beforeDocument(index);
        PreparedDocument &document = pipeline.take(index);
        rater_.rate(index, document);
        words_ += document.words();
        pipeline.done(index);
        if (hooks.afterDocument) hooks.afterDocument(index);
    }
    return index;
}

}  // namespace marlowick
