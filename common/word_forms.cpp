#include "common/word_forms.h"

#include "common/strings.h"
#include "platform/cp1251.h"
#include "platform/text_case.h"
#include "platform/zip_reader.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <new>

namespace common {
namespace {

// The dictionary is kept as the Windows-1251 bytes it was read as (half the
// memory of UTF-16, and no decoding pass); these tables translate.
struct Cp1251Tables {
    std::array<char16_t, 256> unit{};     // byte -> UTF-16
    std::array<quint8, 256> rank{};       // byte -> place of its UTF-16 unit among all 256
    std::array<qint16, 0x2200> encode{};  // UTF-16 below 0x2200 -> byte, or -1
    Cp1251Tables() {
        std::array<int, 256> order{};
        for (int b = 0; b < 256; ++b) {
            unit[b] = platform::cp1251Char(static_cast<unsigned char>(b));
            order[b] = b;
        }
        std::sort(order.begin(), order.end(), [this](int a, int b) { return unit[a] < unit[b]; });
        for (int r = 0; r < 256; ++r) rank[order[r]] = static_cast<quint8>(r);
        encode.fill(-1);
        for (int b = 0; b < 256; ++b)
            if (unit[b] < encode.size()) encode[unit[b]] = static_cast<qint16>(b);
    }
};

const Cp1251Tables &cp1251() {
    static const Cp1251Tables tables;
    return tables;
}

// The rank table, for the loops that must not test a static's guard.
const quint8 *const cp1251Rank = cp1251().rank.data();

QString decode(const quint8 *bytes, quint32 length) {
    const auto &unit = cp1251().unit;
    QString out(length, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (quint32 i = 0; i < length; ++i) dst[i] = unit[bytes[i]];
    return out;
}

quint32 hashBytes(const quint8 *s, quint32 n) {
    quint64 h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; s += 8, n -= 8) {
        quint64 v;
        std::memcpy(&v, s, 8);
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    if (n > 0) {
        quint64 v = 0;
        std::memcpy(&v, s, n);
        h = (h ^ v) * 0x94D049BB133111EBull;
        h ^= h >> 29;
    }
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<quint32>(h >> 32);
}

// Decimal text of a non-negative line number, as the index orders it.
struct Decimal {
    char digits[12];
    int size;
    explicit Decimal(qint32 value) {
        size = static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    }
};

// The text "form TAB line" of an entry (the line in decimal), read from a
// position on as ranks, so that comparing ranks compares UTF-16 units.
class EntryText {
public:
    EntryText(const quint8 *form, quint32 length, qint32 line, quint32 from)
        : form_(form), length_(length), pos_(from), line_(line) {}
    // The rank of the next unit, or -1 past the end.
    int next() {
        const quint32 p = pos_++;
        if (p < length_) return cp1251().rank[form_[p]];
        if (p == length_) return '\t';  // ASCII bytes rank as themselves
        const quint32 d = p - length_ - 1;
        return d < static_cast<quint32>(line_.size) ? line_.digits[d] : -1;
    }

private:
    const quint8 *form_;
    quint32 length_;
    quint32 pos_;
    Decimal line_;
};

// The ranks of the first eight units of "form TAB line", most significant
// first, padded with 0: entries with different keys are ordered by the keys.
quint64 orderKey(const quint8 *form, quint32 length, qint32 line) {
    EntryText t(form, length, line, 0);
    quint64 key = 0;
    for (int i = 0; i < 8; ++i) {
        const int r = t.next();
        if (r < 0) return key << (8 * (8 - i));
        key = (key << 8) | static_cast<quint64>(r);
    }
    return key;
}

// The halving of lineOfWord over a sorted index of count entries meets the run
// first..end-1 of one form at the entry returned. Only the position of the
// run decides each step, so no text is compared.
qint32 halvingHit(qint32 first, qint32 end, qint32 count) {
    if (first == 0) return 0;
    if (end == count) return count - 1;
    if (end - first == 1) return first;  // the halving always finds a present form
    qint32 lo = 0, hi = count - 1;
    while (hi - lo >= 2) {
        const qint32 mid = static_cast<qint32>((qint64(lo) + hi) / 2);
        if (mid >= end) hi = mid;
        else if (mid < first) lo = mid;
        else return mid;
    }
    return -1;  // not reached for a sorted index
}

// The lower case of one character, as platform::lower gives it, with the
// common letters of a Russian text answered without a table.
inline char16_t lowerUnit(char16_t c) {
    if (c >= 0x0430 && c <= 0x044F) return c;
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if (c == 0x0401) return 0x0451;
    return QChar(c).toLower().unicode();
}

// The Windows-1251 bytes of the lower case of word, or false when the word
// holds a surrogate or a character the code page lacks (no form holds one).
bool lowerToCp1251(QStringView word, quint8 *out) {
    const auto &encode = cp1251().encode;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c >= 0x0430 && c <= 0x044F) {
            out[i] = static_cast<quint8>(c - 0x0350);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) return false;
        const char16_t l = lowerUnit(c);
        if (l >= encode.size() || encode[l] < 0) return false;
        out[i] = static_cast<quint8>(encode[l]);
    }
    return true;
}

// The lines of words.txt one after another: a line ends at CR LF, LF or CR,
// and a final break adds no line. A line over kMaxLineBytes stops the walk.
class LineCursor {
public:
    LineCursor(const quint8 *text, quint32 size, quint32 from = 0) : text_(text), size_(size), pos_(from) {}
    bool atEnd() const { return pos_ >= size_; }
    quint32 start() const { return pos_; }
    // The length of the current line (searching at most `limit` + 1 bytes)
    // and a step to the next one; false when the line is longer than limit.
    bool next(quint32 limit, quint32 &length) {
        const quint8 *p = text_ + pos_;
        const std::size_t window = std::min<std::size_t>(size_ - pos_, std::size_t(limit) + 1);
        const void *lf = std::memchr(p, '\n', window);
        const std::size_t before = lf ? static_cast<const quint8 *>(lf) - p : window;
        const void *cr = std::memchr(p, '\r', before);
        const std::size_t len = cr ? static_cast<const quint8 *>(cr) - p : before;
        if (len > limit) return false;
        length = static_cast<quint32>(len);
        pos_ += static_cast<quint32>(len);
        if (pos_ < size_) {
            if (text_[pos_] == '\r' && pos_ + 1 < size_ && text_[pos_ + 1] == '\n') ++pos_;
            ++pos_;
        }
        return true;
    }

private:
    const quint8 *text_;
    quint32 size_;
    quint32 pos_;
};

constexpr quint32 kLineStep = 16;  // lines between two kept line starts

// Calls visit(line) for 0 .. count-1 in the order of their decimal texts
// ("0", "1", "10", "100", ..., "11", ..., "2", ...).
template <typename Visit>
void forEachInDecimalOrder(qint64 count, Visit visit) {
    if (count <= 0) return;
    visit(qint32(0));
    qint64 x = 1;
    while (x < count) {
        visit(static_cast<qint32>(x));
        if (x * 10 < count) {
            x *= 10;
            continue;
        }
        while (x % 10 == 9 || x + 1 >= count) {
            x /= 10;
            if (x == 0) return;
        }
        ++x;
    }
}

inline bool bit(const std::vector<quint64> &bits, qint32 i) { return (bits[std::size_t(i) >> 6] >> (i & 63)) & 1; }
inline void setBit(std::vector<quint64> &bits, qint32 i) { bits[std::size_t(i) >> 6] |= quint64(1) << (i & 63); }

// A form with the ranks of its first 16 characters, most significant first
// and padded with 0 (no form of the hash table holds a character that
// ranks 0), so that keys order forms as their UTF-16 texts do unless both
// are over 16 bytes long and share them.
struct FormKey {
    quint64 key[2];
    quint32 offset;
    quint32 length;
};

inline FormKey formKey(const quint8 *base, quint32 offset, quint32 length) {
    const quint8 *rank = cp1251Rank;
    const quint8 *form = base + offset;
    quint8 ranks[16] = {};
    const quint32 n = std::min<quint32>(length, 16);
    for (quint32 i = 0; i < n; ++i) ranks[i] = rank[form[i]];
    quint64 k0, k1;
    std::memcpy(&k0, ranks, 8);
    std::memcpy(&k1, ranks + 8, 8);
    if constexpr (std::endian::native == std::endian::little) {
        k0 = __builtin_bswap64(k0);
        k1 = __builtin_bswap64(k1);
    }
    return FormKey{{k0, k1}, offset, length};
}

// <0, 0, >0 as form a sorts before, equal to or after form b.
inline int compareForms(const quint8 *base, const FormKey &a, const FormKey &b) {
    for (int i = 0; i < 2; ++i)
        if (a.key[i] != b.key[i]) return a.key[i] < b.key[i] ? -1 : 1;
    const quint32 common = std::min(a.length, b.length);
    if (common > 16) {
        const quint8 *fa = base + a.offset, *fb = base + b.offset;
        const auto [pa, pb] = std::mismatch(fa + 16, fa + common, fb + 16);
        if (pa != fa + common) {
            return cp1251Rank[*pa] < cp1251Rank[*pb] ? -1 : 1;
        }
    }
    return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
}

}  // namespace

// What buildHashed keeps while it counts the forms.
struct WordForms::Build {
    quint32 used = 0;                   // distinct forms
    std::vector<quint64> homonymLines;  // lines holding a form of several entries
    // The smallest and the largest form so far.
    FormKey first, last;
};

WordForms::WordForms() = default;
WordForms::~WordForms() = default;

void WordForms::init(const QString &archivePath) { path = archivePath; }

bool WordForms::read() {
    if (loaded.load(std::memory_order_acquire)) return true;
    bool ok = false;
    try {
        ok = load();
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    if (!ok) {
        text_ = {};
        lineStarts_ = {};
        slots_ = {};
        answerForms_ = {};
        answerLines_ = {};
        entries_ = {};
        lineCount_ = formCount_ = 0;
        return false;
    }
    loaded.store(true, std::memory_order_release);
    return true;
}

bool WordForms::load() {
    {
        const QString member = QStringLiteral("words.txt");
        platform::ZipReader zip;
        if (!zip.open(path)) return false;
        const qint64 size = zip.memberSize(member);
        if (size < 0 || size > kMaxTextBytes) return false;
        text_.resize(static_cast<std::size_t>(size));
        if (!zip.readInto(member, reinterpret_cast<char *>(text_.data()), size)) return false;
    }
    if (!splitLines()) return false;
    hashed_ = buildHashed();
    if (!hashed_) ensureIndex();
    return true;
}

// Keeps the start of every kLineStep-th line; false when a line is too long.
bool WordForms::splitLines() {
    lineStarts_.clear();
    LineCursor cursor(text_.data(), static_cast<quint32>(text_.size()));
    qint64 count = 0;
    quint32 length = 0;
    while (!cursor.atEnd()) {
        if (count % kLineStep == 0) lineStarts_.push_back(cursor.start());
        if (!cursor.next(static_cast<quint32>(kMaxLineBytes), length)) return false;
        ++count;
    }
    lineCount_ = static_cast<qint32>(count);
    return true;
}

std::pair<quint32, quint32> WordForms::lineSpan(qint32 i) const {
    LineCursor cursor(text_.data(), static_cast<quint32>(text_.size()), lineStarts_[std::size_t(i) / kLineStep]);
    quint32 length = 0;
    for (quint32 k = quint32(i) % kLineStep; k > 0; --k) cursor.next(static_cast<quint32>(kMaxLineBytes), length);
    const quint32 start = cursor.start();
    cursor.next(static_cast<quint32>(kMaxLineBytes), length);
    return {start, length};
}

// Calls visit(offset, length) for every non-empty field of the line: the
// line loses its terminating character and is split at blanks. Empty fields
// (doubled blanks) are not indexed: an empty query word must never reduce to
// a real word.
template <typename Visit>
void WordForms::forEachField(quint32 offset, quint32 length, Visit visit) const {
    const quint8 *base = text_.data();
    const quint32 end = offset + (length > 0 ? length - 1 : 0);
    quint32 fieldStart = offset;
    while (fieldStart < end) {
        const void *blank = std::memchr(base + fieldStart, ' ', end - fieldStart);
        const quint32 fieldEnd = blank ? static_cast<quint32>(static_cast<const quint8 *>(blank) - base) : end;
        if (fieldEnd > fieldStart) visit(fieldStart, fieldEnd - fieldStart);
        fieldStart = fieldEnd + 1;
    }
}

// Counts one entry of a form (line i), adding the form when new with its
// line in `answer`; the table doubles at 80 % load.
void WordForms::insertForm(Build &build, quint32 at, quint32 length, quint32 hash, qint32 i) {
    const quint8 *base = text_.data();
    const quint8 *form = base + at;
    for (quint32 s = hash & slotMask_;; s = (s + 1) & slotMask_) {
        Slot &slot = slots_[s];
        if (slot.length == 0) break;
        if (slot.hash == hash && slot.length == length && std::memcmp(base + slot.offset, form, length) == 0) {
            if (slot.entries == 1) {
                slot.entries = 2;
                setBit(build.homonymLines, static_cast<qint32>(slot.answer));
            }
            setBit(build.homonymLines, i);
            return;
        }
    }
    if ((quint64(build.used) + 1) * 5 > quint64(slots_.size()) * 4) {
        const std::size_t size = slots_.size() * 2;
        std::vector<Slot, LargeBlockAllocator<Slot>> grown(size, Slot{0, 0, 0, 0, 0});
        const quint32 mask = static_cast<quint32>(size - 1);
        for (const Slot &slot : slots_) {
            if (slot.length == 0) continue;
            quint32 s = slot.hash & mask;
            while (grown[s].length != 0) s = (s + 1) & mask;
            grown[s] = slot;
        }
        slots_ = std::move(grown);
        slotMask_ = mask;
    }
    quint32 s = hash & slotMask_;
    while (slots_[s].length != 0) s = (s + 1) & slotMask_;
    slots_[s] = Slot{hash, at, static_cast<quint32>(i), static_cast<quint16>(length), 1};
    const FormKey key = formKey(base, at, length);
    if (build.used++ == 0) {
        build.first = build.last = key;
    } else if (compareForms(base, key, build.first) < 0) {
        build.first = key;
    } else if (compareForms(base, key, build.last) > 0) {
        build.last = key;
    }
}

// The hash table of the distinct forms and, for each, the line lineOfWord
// answers: the line of the entry at which the halving of lineOfWord meets the
// form's run of entries in the sorted index. The run's place follows from
// the forms alone (how many entries sort before it, how many it has); which
// line lies at the met entry follows from the run's lines in the order of
// their decimal texts. So no index of every entry is built.
//
// False (nothing kept) when a form holds a character at or below TAB: the
// index is then not ordered by form alone, and lineOfWord halves literally.
bool WordForms::buildHashed() {
    const quint8 *base = text_.data();
    const quint32 size = static_cast<quint32>(text_.size());
    Build build;
    // A real dictionary has about one form in 12 bytes, few of them repeated.
    std::size_t slotCount = 1024;
    while (slotCount < (std::size_t(1) << 22) && slotCount * 4 / 5 < text_.size() / 12) slotCount *= 2;
    slots_.assign(slotCount, Slot{0, 0, 0, 0, 0});
    slotMask_ = static_cast<quint32>(slotCount - 1);
    build.homonymLines.assign((std::size_t(lineCount_) + 63) / 64, 0);
    quint8 lowest = 0xFF;
    qint64 entries = 0;

    // Each field's slot is fetched while the fields before it are counted:
    // a field is counted kAhead fields after it was hashed, in text order.
    struct Field {
        quint32 at, length, hash;
        qint32 line;
    };
    constexpr quint32 kAhead = 32;
    Field ahead[kAhead];
    quint32 oldest = 0, waiting = 0;
    LineCursor cursor(base, size);
    quint32 length = 0;
    for (qint32 i = 0; i < lineCount_; ++i) {
        const quint32 offset = cursor.start();
        cursor.next(static_cast<quint32>(kMaxLineBytes), length);
        forEachField(offset, length, [&](quint32 at, quint32 len) {
            const quint8 *form = base + at;
            for (quint32 k = 0; k < len; ++k) lowest = std::min(lowest, form[k]);
            const quint32 hash = hashBytes(form, len);
            __builtin_prefetch(&slots_[hash & slotMask_]);
            if (waiting == kAhead) {
                const Field &f = ahead[oldest];
                insertForm(build, f.at, f.length, f.hash, f.line);
                ahead[oldest] = Field{at, len, hash, i};
                oldest = (oldest + 1) % kAhead;
            } else {
                ahead[(oldest + waiting++) % kAhead] = Field{at, len, hash, i};
            }
            ++entries;
        });
    }
    for (; waiting > 0; --waiting, oldest = (oldest + 1) % kAhead) {
        const Field &f = ahead[oldest];
        insertForm(build, f.at, f.length, f.hash, f.line);
    }
    formCount_ = static_cast<qint32>(entries);
    if (lowest <= '\t') {
        slots_ = {};
        slotMask_ = 0;
        return false;
    }
    firstOffset_ = build.first.offset;
    firstLength_ = build.first.length;
    lastOffset_ = build.last.offset;
    lastLength_ = build.last.length;

    // Where the halving meets a form of several entries depends on how many
    // entries sort before it and how many it has: the forms of several
    // entries are sorted, and every entry is placed among them in a second
    // pass over the text. While the answers are sought, such a form's slot
    // holds its place among them in `answer`.
    struct Homonym {
        FormKey key;
        quint32 slot;
        qint32 before = 0;   // entries that sort before it
        qint32 entries = 0;  // its entries
        qint32 line = -1;    // the line answered
    };
    std::vector<Homonym> homonyms;
    for (quint32 s = 0; s < slots_.size(); ++s)
        if (slots_[s].entries == 2) homonyms.push_back({formKey(base, slots_[s].offset, slots_[s].length), s});
    if (!homonyms.empty()) {
        std::sort(homonyms.begin(), homonyms.end(),
                  [base](const Homonym &a, const Homonym &b) { return compareForms(base, a.key, b.key) < 0; });
        for (quint32 k = 0; k < homonyms.size(); ++k) slots_[homonyms[k].slot].answer = k;
        // The homonyms whose first two characters rank below b begin at
        // bucket[b], so that a form is placed among a few of them.
        std::vector<quint32> bucket(65537, 0);
        for (const Homonym &h : homonyms) ++bucket[(h.key.key[0] >> 48) + 1];
        for (std::size_t b = 1; b < bucket.size(); ++b) bucket[b] += bucket[b - 1];
        // below[k]: the entries that sort between homonyms k-1 and k.
        std::vector<qint32> below(homonyms.size() + 1, 0);
        cursor = LineCursor(base, size);
        for (qint32 i = 0; i < lineCount_; ++i) {
            const quint32 offset = cursor.start();
            cursor.next(static_cast<quint32>(kMaxLineBytes), length);
            forEachField(offset, length, [&](quint32 at, quint32 len) {
                const FormKey key = formKey(base, at, len);
                const std::size_t top = key.key[0] >> 48;
                quint32 lo = bucket[top], hi = bucket[top + 1];
                while (lo < hi) {  // the first homonym not below the form
                    const quint32 mid = lo + (hi - lo) / 2;
                    if (compareForms(base, homonyms[mid].key, key) < 0) lo = mid + 1;
                    else hi = mid;
                }
                if (lo < homonyms.size() && compareForms(base, homonyms[lo].key, key) == 0) ++homonyms[lo].entries;
                else ++below[lo];
            });
        }
        qint32 entriesBefore = 0;
        for (quint32 k = 0; k < homonyms.size(); ++k) {
            Homonym &h = homonyms[k];
            entriesBefore += below[k];
            const qint32 run = h.entries;
            const qint32 hit = halvingHit(entriesBefore, entriesBefore + run, formCount_);
            if (hit < entriesBefore || hit >= entriesBefore + run) {  // not reached for a sorted index
                slots_ = {};
                slotMask_ = 0;
                return false;
            }
            h.entries = hit - entriesBefore + 1;  // now: entries to meet up to the hit
            entriesBefore += run;
        }

        // The lines holding such forms, in the order of their decimal texts:
        // each such form's entries are met in index order.
        quint32 pending = static_cast<quint32>(homonyms.size());
        forEachInDecimalOrder(lineCount_, [&](qint32 i) {
            if (pending == 0 || !bit(build.homonymLines, i)) return;
            const auto [offset, len] = lineSpan(i);
            forEachField(offset, len, [&](quint32 at, quint32 flen) {
                const qint32 s = hashedFind(base + at, flen);
                if (s < 0 || slots_[s].entries != 2) return;
                Homonym &h = homonyms[slots_[s].answer];
                if (h.entries > 0 && --h.entries == 0) {
                    h.line = i;
                    --pending;
                }
            });
        });
        for (const Homonym &h : homonyms) slots_[h.slot].answer = static_cast<quint32>(h.line);
    }
    build.homonymLines = {};
    homonyms = {};

    // The answered lines, numbered in line order, with their initial forms.
    std::vector<quint64> answered((std::size_t(lineCount_) + 63) / 64, 0);
    for (const Slot &slot : slots_)
        if (slot.length != 0) setBit(answered, static_cast<qint32>(slot.answer));
    std::vector<quint32> rankBefore(answered.size(), 0);
    quint32 total = 0;
    for (std::size_t w = 0; w < answered.size(); ++w) {
        rankBefore[w] = total;
        total += static_cast<quint32>(std::popcount(answered[w]));
    }
    answerForms_.clear();
    answerLines_.clear();
    answerForms_.reserve(total);
    answerLines_.reserve(total);
    cursor = LineCursor(base, size);
    for (qint32 i = 0; i < lineCount_; ++i) {
        const quint32 offset = cursor.start();
        cursor.next(static_cast<quint32>(kMaxLineBytes), length);
        if (!bit(answered, i)) continue;
        answerLines_.push_back(i);
        const void *blank = std::memchr(base + offset, ' ', length);
        answerForms_.push_back(
            decode(base + offset, blank ? static_cast<quint32>(static_cast<const quint8 *>(blank) - (base + offset)) : length));
    }
    for (Slot &slot : slots_) {
        if (slot.length == 0) continue;
        const qint32 line = static_cast<qint32>(slot.answer);
        const quint64 lower = answered[std::size_t(line) >> 6] & ((quint64(1) << (line & 63)) - 1);
        slot.answer = rankBefore[std::size_t(line) >> 6] + static_cast<quint32>(std::popcount(lower));
        slot.entries = 0;
    }
    return true;
}

void WordForms::ensureIndex() const {
    std::call_once(indexBuilt_, [this] { buildIndex(); });
}

// The index: every form of every line, ordered as the texts "form TAB line"
// (line in decimal). A form holding a TAB is cut there, and what follows up
// to the next TAB is read as its line number (0 when it is none), as
// splitting the text "form TAB line" at its TABs gives.
void WordForms::buildIndex() const {
    const quint8 *base = text_.data();
    entries_.clear();
    entries_.reserve(static_cast<std::size_t>(formCount_));
    LineCursor cursor(base, static_cast<quint32>(text_.size()));
    quint32 length = 0;
    for (qint32 i = 0; i < lineCount_; ++i) {
        const quint32 offset = cursor.start();
        cursor.next(static_cast<quint32>(kMaxLineBytes), length);
        forEachField(offset, length, [&](quint32 at, quint32 len) {
            const quint8 *form = base + at;
            entries_.push_back({orderKey(form, len, i), at, len, i, 0});
        });
    }

    const auto &rank = cp1251().rank;
    std::sort(entries_.begin(), entries_.end(), [base, &rank](const Entry &a, const Entry &b) {
        if (a.key != b.key) return a.key < b.key;
        const quint8 *fa = base + a.offset;
        const quint8 *fb = base + b.offset;
        const quint32 common = std::min(a.length, b.length);
        const auto [pa, pb] = std::mismatch(fa, fa + common, fb);
        if (pa != fa + common) return rank[*pa] < rank[*pb];
        // One form is a prefix of the other (or they are equal): what follows
        // is at most a TAB and eleven digits on the shorter side.
        EntryText ta(fa, a.length, a.line, common), tb(fb, b.length, b.line, common);
        for (;;) {
            const int ca = ta.next(), cb = tb.next();
            if (ca != cb) return ca < cb;
            if (ca < 0) return false;
        }
    });

    for (Entry &e : entries_) {
        const quint8 *f = base + e.offset;
        const quint8 *tab = static_cast<const quint8 *>(std::memchr(f, '\t', e.length));
        if (!tab) continue;
        const quint8 *rest = tab + 1;
        const quint8 *restEnd = f + e.length;
        const quint8 *next = static_cast<const quint8 *>(std::memchr(rest, '\t', restEnd - rest));
        e.line = decode(rest, static_cast<quint32>((next ? next : restEnd) - rest)).toInt();
        e.length = static_cast<quint32>(tab - f);
    }
}

QString WordForms::form(qint32 k) const {
    ensureIndex();
    const Entry &e = entries_[k];
    return decode(text_.data() + e.offset, e.length);
}

qint32 WordForms::lineOf(qint32 k) const {
    ensureIndex();
    return entries_[k].line;
}

QString WordForms::line(qint32 i) const {
    const auto [offset, length] = lineSpan(i);
    return decode(text_.data() + offset, length);
}

QString WordForms::initFormOfLine(qint32 i) const {
    const auto [offset, length] = lineSpan(i);
    const quint8 *l = text_.data() + offset;
    const quint8 *blank = static_cast<const quint8 *>(std::memchr(l, ' ', length));
    return decode(l, blank ? static_cast<quint32>(blank - l) : length);
}

// Ordinal comparison of w with a form, by UTF-16 unit.
int WordForms::compareWithForm(QStringView w, quint32 offset, quint32 length) const {
    const quint8 *f = text_.data() + offset;
    const auto &unit = cp1251().unit;
    const qsizetype common = std::min<qsizetype>(w.size(), length);
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = w[i].unicode(), b = unit[f[i]];
        if (a != b) return a < b ? -1 : 1;
    }
    return w.size() < qsizetype(length) ? -1 : w.size() > qsizetype(length) ? 1 : 0;
}

// The same for a word given as Windows-1251 bytes.
int WordForms::compareWithForm(const quint8 *w, quint32 length, quint32 offset, quint32 formLength) const {
    const quint8 *f = text_.data() + offset;
    const quint32 common = std::min(length, formLength);
    const auto [pw, pf] = std::mismatch(w, w + common, f);
    if (pw != w + common) {
        const auto &rank = cp1251().rank;
        return rank[*pw] < rank[*pf] ? -1 : 1;
    }
    return length < formLength ? -1 : length > formLength ? 1 : 0;
}

qint32 WordForms::literalHalving(QStringView w) const {
    const qint32 last = formCount_ - 1;
    auto compare = [&](qint32 k) { return compareWithForm(w, entries_[k].offset, entries_[k].length); };
    if (compare(0) < 0) return -2;
    if (compare(last) > 0) return -3;
    if (compare(0) == 0) return entries_[0].line;
    if (compare(last) == 0) return entries_[last].line;
    qint32 lo = 0, hi = last;
    while (hi - lo >= 2) {
        const qint32 mid = static_cast<qint32>((qint64(lo) + hi) / 2);
        const int order = compare(mid);
        if (order == 0) return entries_[mid].line;
        if (order < 0) hi = mid;
        else lo = mid;
    }
    return -4;
}

// The slot of a form of the hash table, or -1 when it is no form.
qint32 WordForms::hashedFind(const quint8 *w, quint32 length) const {
    const quint32 h = hashBytes(w, length);
    const quint8 *base = text_.data();
    for (quint32 s = h & slotMask_;; s = (s + 1) & slotMask_) {
        const Slot &slot = slots_[s];
        if (slot.length == 0) return -1;
        if (slot.hash == h && slot.length == length && std::memcmp(base + slot.offset, w, length) == 0)
            return static_cast<qint32>(s);
    }
}

// The code for a word that is no form: where it sorts against the index.
qint32 WordForms::missCode(QStringView w) const {
    if (compareWithForm(w, firstOffset_, firstLength_) < 0) return -2;
    if (compareWithForm(w, lastOffset_, lastLength_) > 0) return -3;
    return -4;
}

qint32 WordForms::missCode(const quint8 *w, quint32 length) const {
    if (compareWithForm(w, length, firstOffset_, firstLength_) < 0) return -2;
    if (compareWithForm(w, length, lastOffset_, lastLength_) > 0) return -3;
    return -4;
}

// The slot of a loaded, hashed word; otherwise -1, with the answer of lineOfWord
// in code.
qint32 WordForms::findSlot(QStringView word, qint32 &code) const {
    code = -1;
    if (!loaded.load(std::memory_order_acquire)) return -1;
    code = -4;
    if (formCount_ == 0) return -1;
    if (hashed_) {
        QVarLengthArray<quint8, 64> bytes(word.size());
        if (lowerToCp1251(word, bytes.data())) {
            const quint32 length = static_cast<quint32>(bytes.size());
            const qint32 slot = hashedFind(bytes.constData(), length);
            if (slot < 0) code = missCode(bytes.constData(), length);
            return slot;
        }
    }
    const QString lowered = platform::lower(word);
    code = hashed_ ? missCode(lowered) : literalHalving(lowered);
    return -1;
}

qint32 WordForms::lineOfWord(QStringView word) const {
    qint32 code;
    const qint32 slot = findSlot(word, code);
    return slot >= 0 ? answerLines_[slots_[slot].answer] : code;
}

qint32 WordForms::formsOfLine(qint32 lineIndex, QStringList &list) const {
    if (!loaded.load(std::memory_order_acquire)) return -1;
    if (lineIndex < 0 || lineIndex >= lineCount_) return -2;
    return splitKeepingEmpty(QStringLiteral(" "), line(lineIndex), list);
}

QString WordForms::initialForm(const QString &word) const {
    qint32 code;
    const qint32 slot = findSlot(word, code);
    if (slot >= 0) return answerForms_[slots_[slot].answer];
    if (code < 0 || code >= lineCount_) return word;
    return initFormOfLine(code);
}

}  // namespace common
