#include "common/word_forms.h"

#include "common/strings.h"
#include "platform/cp1251.h"
#include "platform/text_case.h"
#include "platform/zip_reader.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace common {
namespace {

// words.txt of a full Russian dictionary is about 18 MB; anything beyond this
// is not a dictionary.
constexpr qint64 kMaxMemberSize = qint64(1) << 30;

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

// The halving of GetId over a sorted index of count entries meets the run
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

// The tag of a hash in the probe array: never 0, which marks a free slot.
inline quint16 tagOf(quint32 hash) { return static_cast<quint16>(hash >> 16) | 1; }

// Slot::form of a form of up to 8 bytes: the bytes, padded with zeros.
inline quint64 shortFormRecord(const quint8 *form, quint32 length) {
    quint64 v = 0;
    std::memcpy(&v, form, length);
    return v;
}

// Slot::form of a longer form: byte 0 is 1 (no form of a hashed index holds
// a byte that low), bytes 1-3 the length, bytes 4-7 the offset in the text.
constexpr quint32 kMaxLongForm = (1u << 24) - 1;
inline quint64 longFormRecord(quint32 offset, quint32 length) {
    return 1u | (quint64(length) << 8) | (quint64(offset) << 32);
}

}  // namespace

WordForms::WordForms() = default;
WordForms::~WordForms() = default;

void WordForms::Init(const QString &archivePath) { path = archivePath; }

bool WordForms::Read() {
    if (loaded.load(std::memory_order_acquire)) return true;
    {
        const QString member = QStringLiteral("words.txt");
        platform::ZipReader zip;
        if (!zip.open(path)) return false;
        const qint64 size = zip.memberSize(member);
        if (size < 0 || size > kMaxMemberSize) return false;
        text_.resize(static_cast<std::size_t>(size));
        if (!zip.readInto(member, reinterpret_cast<char *>(text_.data()), size)) {
            text_ = {};
            return false;
        }
    }
    splitLines();
    const quint8 *base = text_.data();
    initForms_.clear();
    initForms_.reserve(lines_.size());
    for (const auto &[offset, length] : lines_) {
        const quint8 *l = base + offset;
        const quint8 *blank = static_cast<const quint8 *>(std::memchr(l, ' ', length));
        initForms_.push_back(decode(l, blank ? static_cast<quint32>(blank - l) : length));
    }
    buildIndex();
    buildAnswers();

    loaded.store(true, std::memory_order_release);
    return true;
}

// Lines end at CR LF, LF or CR; a final break adds no line.
void WordForms::splitLines() {
    lines_.clear();
    const quint8 *chars = text_.data();
    const quint32 n = static_cast<quint32>(text_.size());
    quint32 start = 0;
    for (quint32 i = 0; i < n; ++i) {
        const quint8 c = chars[i];
        if (c != '\r' && c != '\n') continue;
        lines_.emplace_back(start, i - start);
        if (c == '\r' && i + 1 < n && chars[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines_.emplace_back(start, n - start);
    lineCount_ = static_cast<qint32>(lines_.size());
}

// The index: every form of every line, ordered as the texts "form TAB line"
// (line in decimal). When no form holds a character at or below TAB (true of
// any real dictionary) that is the order of (form, decimal line) and the
// forms are sorted; buildAnswers then precomputes GetId. Otherwise GetId
// halves literally.
void WordForms::buildIndex() {
    const quint8 *base = text_.data();
    entries_.clear();
    entries_.reserve(text_.size() / 11);
    quint8 lowest = 0xFF;
    for (qint32 i = 0; i < lineCount_; ++i) {
        const auto [offset, length] = lines_[i];
        // Every line carries one terminating character after its last form.
        const quint32 end = offset + (length > 0 ? length - 1 : 0);
        quint32 fieldStart = offset;
        for (quint32 p = offset; p <= end; ++p) {
            if (p < end && base[p] != ' ') {
                lowest = std::min(lowest, base[p]);
                continue;
            }
            // Empty fields (doubled blanks) are not indexed: an empty query
            // word must never reduce to a real word.
            if (p > fieldStart) {
                const quint32 len = p - fieldStart;
                const quint8 *form = base + fieldStart;
                entries_.push_back({orderKey(form, len, i), fieldStart, len, i, hashBytes(form, len)});
            }
            fieldStart = p + 1;
        }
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
    formCount_ = static_cast<qint32>(entries_.size());

    hashed_ = lowest > '\t';
    if (hashed_) return;
    // A form holding a TAB is cut there, and what follows up to the next TAB
    // is read as its line number (0 when it is none), as splitting the text
    // "form TAB line" at its TABs gives.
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

// Each distinct form goes into the hash table with the line of the entry at
// which the halving of GetId meets it first.
void WordForms::buildAnswers() {
    slots_.clear();
    tags_.clear();
    slotLines_.clear();
    slotMask_ = 0;
    if (!hashed_ || formCount_ == 0) return;
    const quint8 *base = text_.data();
    quint32 size = 1024;
    while (size < entries_.size() / 7 * 10) size *= 2;
    slots_.resize(size);
    tags_.assign(size, 0);
    slotLines_.resize(size);
    slotMask_ = size - 1;
    // Slots and forms are met in random order: fetch those of the entries a
    // little ahead while the current ones are stored.
    constexpr qint32 kAhead = 16;
    qint32 first = 0;
    for (qint32 k = 1; k <= formCount_; ++k) {
        if (k + kAhead < formCount_) {
            const Entry &ahead = entries_[k + kAhead];
            __builtin_prefetch(&tags_[ahead.hash & slotMask_]);
            __builtin_prefetch(&slots_[ahead.hash & slotMask_]);
            __builtin_prefetch(base + ahead.offset);
            __builtin_prefetch(&initForms_[ahead.line]);
        }
        if (k < formCount_) {
            const Entry &a = entries_[k - 1], &b = entries_[k];
            if (a.hash == b.hash && a.length == b.length &&
                std::memcmp(base + a.offset, base + b.offset, a.length) == 0)
                continue;
        }
        const qint32 hit = halvingHit(first, k, formCount_);
        const Entry &e = entries_[std::max(hit, 0)];
        if (hit < 0 || e.length > kMaxLongForm) {  // neither happens with real data
            hashed_ = false;
            slots_.clear();
            tags_.clear();
            slotLines_.clear();
            return;
        }
        quint32 s = e.hash & slotMask_;
        while (tags_[s] != 0) s = (s + 1) & slotMask_;
        tags_[s] = tagOf(e.hash);
        slotLines_[s] = e.line;
        slots_[s] = Slot{e.length <= 8 ? shortFormRecord(base + e.offset, e.length)
                                       : longFormRecord(e.offset, e.length),
                         initForms_[e.line]};
        first = k;
    }
}

QString WordForms::form(qint32 k) const {
    const Entry &e = entries_[k];
    return decode(text_.data() + e.offset, e.length);
}

qint32 WordForms::lineOf(qint32 k) const { return entries_[k].line; }

QString WordForms::line(qint32 i) const {
    const auto [offset, length] = lines_[i];
    return decode(text_.data() + offset, length);
}

// Ordinal comparison of w with the form of entry k, by UTF-16 unit.
int WordForms::compareWithForm(QStringView w, qint32 k) const {
    const Entry &e = entries_[k];
    const quint8 *f = text_.data() + e.offset;
    const auto &unit = cp1251().unit;
    const qsizetype common = std::min<qsizetype>(w.size(), e.length);
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = w[i].unicode(), b = unit[f[i]];
        if (a != b) return a < b ? -1 : 1;
    }
    return w.size() < qsizetype(e.length) ? -1 : w.size() > qsizetype(e.length) ? 1 : 0;
}

// The same for a word given as Windows-1251 bytes.
int WordForms::compareWithForm(const quint8 *w, quint32 length, qint32 k) const {
    const Entry &e = entries_[k];
    const quint8 *f = text_.data() + e.offset;
    const quint32 common = std::min(length, e.length);
    const auto [pw, pf] = std::mismatch(w, w + common, f);
    if (pw != w + common) {
        const auto &rank = cp1251().rank;
        return rank[*pw] < rank[*pf] ? -1 : 1;
    }
    return length < e.length ? -1 : length > e.length ? 1 : 0;
}

qint32 WordForms::literalHalving(QStringView w) const {
    const qint32 last = formCount_ - 1;
    if (compareWithForm(w, 0) < 0) return -2;
    if (compareWithForm(w, last) > 0) return -3;
    if (compareWithForm(w, 0) == 0) return lineOf(0);
    if (compareWithForm(w, last) == 0) return lineOf(last);
    qint32 lo = 0, hi = last;
    while (hi - lo >= 2) {
        const qint32 mid = static_cast<qint32>((qint64(lo) + hi) / 2);
        const int order = compareWithForm(w, mid);
        if (order == 0) return lineOf(mid);
        if (order < 0) hi = mid;
        else lo = mid;
    }
    return -4;
}

// The slot of a word of the hashed index, or -1 when it is no form.
qint32 WordForms::hashedFind(const quint8 *w, quint32 length) const {
    const quint32 h = hashBytes(w, length);
    const quint16 tag = tagOf(h);
    const quint64 record = length <= 8 ? shortFormRecord(w, length) : 0;
    const quint8 *base = text_.data();
    for (quint32 s = h & slotMask_;; s = (s + 1) & slotMask_) {
        const quint16 t = tags_[s];
        if (t == 0) return -1;
        if (t != tag) continue;
        const quint64 form = slots_[s].form;
        if (length <= 8) {
            if (form == record) return static_cast<qint32>(s);
        } else if ((form & 0xFF) == 1 && ((form >> 8) & kMaxLongForm) == length &&
                   std::memcmp(base + (form >> 32), w, length) == 0) {
            return static_cast<qint32>(s);
        }
    }
}

// The code for a word that is no form: where it sorts against the index.
qint32 WordForms::missCode(QStringView w) const {
    if (compareWithForm(w, 0) < 0) return -2;
    if (compareWithForm(w, formCount_ - 1) > 0) return -3;
    return -4;
}

qint32 WordForms::missCode(const quint8 *w, quint32 length) const {
    if (compareWithForm(w, length, 0) < 0) return -2;
    if (compareWithForm(w, length, formCount_ - 1) > 0) return -3;
    return -4;
}

// The slot of a loaded, hashed word; otherwise -1, with the answer of GetId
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

qint32 WordForms::GetId(QStringView word) const {
    qint32 code;
    const qint32 slot = findSlot(word, code);
    return slot >= 0 ? slotLines_[slot] : code;
}

qint32 WordForms::GetForms(qint32 lineIndex, QStringList &list) const {
    if (!loaded.load(std::memory_order_acquire)) return -1;
    if (lineIndex < 0 || lineIndex >= lineCount_) return -2;
    return explode(QStringLiteral(" "), line(lineIndex), list);
}

QString WordForms::GetInitForm(const QString &word) const {
    qint32 code;
    const qint32 slot = findSlot(word, code);
    if (slot >= 0) return slots_[slot].initForm;
    if (code < 0 || code >= lineCount_) return word;
    return initForms_[code];
}

}  // namespace common
