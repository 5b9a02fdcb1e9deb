#include "passage_search/engine/passage_scan.h"

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "common/search_results.h"
#include "common/string_filter.h"
#include "common/strings.h"
#include "common/word_forms.h"
#include "platform/text_case.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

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
quint32 hashWord(const char16_t *word, quint32 length) {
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

// The phrases of a prepared filter, each as its list of words.
QList<QStringList> filterPhrases(const common::StringFilter &filter) {
    QList<QStringList> phrases;
    for (qint32 i = 0; i < filter.phraseCount; ++i) {
        QStringList words;
        const qint32 first = filter.firstWord[i];
        for (qint32 j = 0; j < filter.wordCountOf[i]; ++j) words.append(filter.words[first + j]);
        phrases.append(words);
    }
    return phrases;
}

}  // namespace

PassageScanner::PassageScanner(const common::WordForms &forms,
                               const std::array<const common::StringFilter *, 4> &filters,
                               common::SearchResults &results, int blockSize)
    : forms_(forms), results_(results), blockSize_(std::max(1, blockSize)) {
    formOfId_.append(QString());  // number 0: no criteria form
    singleMask_.push_back(0);
    longerMask_.push_back(0);

    // Longer phrases are gathered first and then grouped by their first form.
    std::vector<std::pair<qint32, Phrase>> longer;
    for (int list = 0; list < 4; ++list) {
        if (!filters[list]) continue;
        const QList<QStringList> phrases = filterPhrases(*filters[list]);
        hasPhrases_[list] = !phrases.isEmpty();
        for (const QStringList &phrase : phrases) {
            if (phrase.isEmpty()) continue;
            std::vector<qint32> ids;
            for (const QString &word : phrase) ids.push_back(internForm(word));
            const quint8 bit = quint8(1u << list);
            if (ids.size() == 1) {
                singleMask_[ids[0]] |= bit;
                continue;
            }
            longerMask_[ids[0]] |= bit;
            Phrase p{quint8(list), quint32(phraseWords_.size()), quint32(ids.size())};
            phraseWords_.insert(phraseWords_.end(), ids.begin(), ids.end());
            longer.emplace_back(ids[0], p);
        }
    }
    std::stable_sort(longer.begin(), longer.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    longerBegin_.assign(formOfId_.size() + 1, 0);
    for (const auto &[id, phrase] : longer) {
        ++longerBegin_[id + 1];
        longer_.push_back(phrase);
    }
    for (std::size_t i = 1; i < longerBegin_.size(); ++i) longerBegin_[i] += longerBegin_[i - 1];
    seen_.assign(formOfId_.size(), 0);

    slots_.assign(1u << 16, Slot{0, 0, 0, 0});
    slotMask_ = quint32(slots_.size() - 1);
}

PassageScanner::~PassageScanner() = default;

qint32 PassageScanner::internForm(const QString &form) {
    if (const auto found = idOfForm_.constFind(form); found != idOfForm_.cend()) return *found;
    formOfId_.append(form);
    singleMask_.push_back(0);
    longerMask_.push_back(0);
    const qint32 id = qint32(formOfId_.size() - 1);
    idOfForm_.insert(form, id);
    if (form.isEmpty()) emptyFormId_ = id;
    return id;
}

void PassageScanner::growCache() {
    std::vector<Slot> old(slots_.size() * 2, Slot{0, 0, 0, 0});
    old.swap(slots_);
    slotMask_ = quint32(slots_.size() - 1);
    for (const Slot &s : old) {
        if (s.length == 0) continue;
        quint32 i = s.hash & slotMask_;
        while (slots_[i].length != 0) i = (i + 1) & slotMask_;
        slots_[i] = s;
    }
}

qint32 PassageScanner::lookupWord(const char16_t *word, quint32 length, quint32 hash) {
    quint32 i = hash & slotMask_;
    for (;;) {
        const Slot &s = slots_[i];
        if (s.length == 0) break;
        if (s.hash == hash && s.length == length &&
            std::memcmp(cacheText_.data() + s.offset, word, std::size_t(length) * 2) == 0)
            return s.id;
        i = (i + 1) & slotMask_;
    }
    // First meeting of this word in the search: reduce it once.
    const QString initial =
        forms_.GetInitForm(platform::lower(QStringView(word, qsizetype(length))));
    const qint32 id = idOfForm_.value(initial, 0);
    if (cacheText_.size() + length > std::numeric_limits<quint32>::max()) return id;  // cache full
    const quint32 offset = quint32(cacheText_.size());
    cacheText_.insert(cacheText_.end(), word, word + length);
    slots_[i] = Slot{hash, offset, length, id};
    if (++slotsUsed_ * 2 > slots_.size()) growCache();
    return id;
}

void PassageScanner::tokenise(QStringView text) {
    const quint8 *delimiter = delimiterTable().data();
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    wordStart_.clear();
    ids_.clear();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && delimiter[p[i]]) ++i;
        if (i == n) break;
        const qsizetype begin = i;
        while (i < n && !delimiter[p[i]]) ++i;
        const quint32 length = quint32(i - begin);
        wordStart_.push_back(qint32(begin));
        ids_.push_back(lookupWord(p + begin, length, hashWord(p + begin, length)));
    }
    wordStart_.push_back(qint32(n));
}

quint8 PassageScanner::flagsAt(qint64 k) const {
    const qint32 id = ids_[k];
    if (id == 0) return 0;
    quint8 mask = singleMask_[id];
    if ((longerMask_[id] & ~mask) == 0) return mask;
    const qint64 n = qint64(ids_.size());
    for (quint32 j = longerBegin_[id]; j < longerBegin_[id + 1]; ++j) {
        const Phrase &phrase = longer_[j];
        const quint8 bit = quint8(1u << phrase.list);
        if (mask & bit) continue;
        if (k + phrase.length > n) continue;  // the text ends before the phrase
        const qint32 *words = phraseWords_.data() + phrase.firstWord;
        quint32 w = 1;
        while (w < phrase.length && ids_[k + w] == words[w]) ++w;
        if (w == phrase.length) mask |= bit;
    }
    return mask;
}

void PassageScanner::scan(qint32 document) {
    const qint64 n = qint64(ids_.size());
    const qint64 window = blockSize_;
    if (n < window) return;
    std::array<qint32, 4> sum{};
    for (qint64 k = 0; k < window; ++k)
        for (int q = 0; q < 4; ++q) sum[q] += (flags_[k] >> q) & 1;
    const bool requiredListEmpty = !hasPhrases_[Required];
    const bool addRequire = results_.addRequire;
    for (qint64 s = 0; s + window <= n; ++s) {
        if (s > 0) {
            const quint8 in = flags_[s + window - 1], out = flags_[s - 1];
            if (in != out)
                for (int q = 0; q < 4; ++q) sum[q] += ((in >> q) & 1) - ((out >> q) & 1);
        }
        if ((!requiredListEmpty && sum[Required] == 0) || sum[Excluding] != 0) continue;
        // A rating of 0 or less never enters the table; it need not be offered.
        const qint32 rating = sum[Desired] - sum[Undesired] + (addRequire ? sum[Required] : 0);
        if (rating <= 0) continue;
        results_.Add(document, wordStart_[s], qint32(s), sum[Required], sum[Desired], sum[Undesired]);
    }
}

void PassageScanner::countDistinct(qint32 document) {
    const qint64 n = qint64(ids_.size());
    for (qint32 row = 0; row < results_.count; ++row) {
        if (results_.table[0][row] != document) continue;
        const qint64 first = results_.table[2][row];
        const qint64 last = std::min<qint64>(first + blockSize_, n);
        for (int q = 0; q < 3; ++q) {
            ++stamp_;
            qint32 distinct = 0;
            for (qint64 k = first; k < last; ++k) {
                if (!((flags_[k] >> q) & 1)) continue;
                const qint32 id = ids_[k];
                if (seen_[id] == stamp_ || id == emptyFormId_) continue;
                seen_[id] = stamp_;
                ++distinct;
            }
            results_.table[7 + q][row] = distinct;
        }
    }
}

qint64 PassageScanner::searchText(qint32 document, QStringView text) {
    if (text.size() >= qsizetype(std::numeric_limits<qint32>::max())) text = QStringView();
    tokenise(text);
    const qint64 n = qint64(ids_.size());
    flags_.resize(std::size_t(n));
    for (qint64 k = 0; k < n; ++k) flags_[k] = flagsAt(k);
    scan(document);
    countDistinct(document);
    // The arrays keep their capacity for the next document unless it was a
    // huge one.
    if (wordStart_.capacity() > (std::size_t(1) << 24)) {
        std::vector<qint32>().swap(wordStart_);
        std::vector<qint32>().swap(ids_);
        std::vector<quint8>().swap(flags_);
    }
    return n;
}

qint64 PassageScanner::searchFile(common::ConvertX &converter, const QString &path, qint32 document,
                                  bool repair) {
    QString text = converter.Read(path);
    if (repair) text = common::delete_unnecessary_line_breaks(text);
    return searchText(document, text);
}

}  // namespace marlowick
