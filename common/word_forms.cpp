#include "common/word_forms.h"

#include "common/strings.h"
#include "platform/cp1251.h"
#include "platform/text_case.h"
#include "platform/zip_reader.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>

namespace common {
namespace {

// words.txt of a full Russian dictionary is about 17 MB; anything beyond this
// is not a dictionary.
constexpr qint64 kMaxMemberSize = qint64(1) << 30;

// Decimal text of a non-negative line number, as the index orders it.
struct Decimal {
    char digits[12];
    int size;
    explicit Decimal(qint32 value) {
        size = static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    }
};

// An index entry while the index is built. The order of the entries is the
// ordinal order of the texts "form TAB line" (the line in decimal), which for
// real data is the order of (form, decimal line). key holds the first four
// UTF-16 units of that text, most significant first and padded with 0, so most
// comparisons never touch the text itself.
struct SortEntry {
    quint64 key;
    quint32 offset;
    quint32 length;
    qint32 line;
};

// Reads the text "form TAB line" of an entry unit by unit from a position on.
class EntryText {
public:
    EntryText(const char16_t *base, const SortEntry &e, quint32 from)
        : form_(base + e.offset), length_(e.length), pos_(from), line_(e.line) {}
    // The next unit, or -1 past the end.
    int next() {
        const quint32 p = pos_++;
        if (p < length_) return form_[p];
        if (p == length_) return u'\t';
        const quint32 d = p - length_ - 1;
        return d < static_cast<quint32>(line_.size) ? line_.digits[d] : -1;
    }

private:
    const char16_t *form_;
    quint32 length_;
    quint32 pos_;
    Decimal line_;
};

quint64 entryKey(const char16_t *base, const SortEntry &e) {
    EntryText t(base, e, 0);
    quint64 key = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = t.next();
        key = (key << 16) | static_cast<quint64>(c < 0 ? 0 : c);
        if (c < 0) {
            key <<= 16 * (3 - i);
            break;
        }
    }
    return key;
}

bool entryLess(const char16_t *base, const SortEntry &a, const SortEntry &b) {
    if (a.key != b.key) return a.key < b.key;
    const char16_t *fa = base + a.offset;
    const char16_t *fb = base + b.offset;
    const quint32 common = std::min(a.length, b.length);
    const auto [pa, pb] = std::mismatch(fa, fa + common, fb);
    if (pa != fa + common) return *pa < *pb;
    // One form is a prefix of the other (or they are equal): what follows is
    // at most a TAB and eleven digits on the shorter side.
    EntryText ta(base, a, common), tb(base, b, common);
    for (;;) {
        const int ca = ta.next(), cb = tb.next();
        if (ca != cb) return ca < cb;
        if (ca < 0) return false;
    }
}

int compareForms(QStringView a, QStringView b) {
    const int order = a.compare(b, Qt::CaseSensitive);
    return (order > 0) - (order < 0);
}

quint32 hashForm(QStringView w) {
    quint32 h = 2166136261u;
    for (QChar c : w) h = (h ^ c.unicode()) * 16777619u;
    return h ^ (h >> 15);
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

}  // namespace

WordForms::WordForms() = default;
WordForms::~WordForms() = default;

void WordForms::Init(const QString &archivePath) { path = archivePath; }

bool WordForms::Read() {
    if (loaded.load(std::memory_order_acquire)) return true;
    {
        platform::ZipReader zip;
        if (!zip.open(path)) return false;
        std::optional<QByteArray> bytes = zip.read(QStringLiteral("words.txt"), kMaxMemberSize);
        if (!bytes) return false;
        text_ = platform::fromCp1251(*bytes);
    }

    // Lines end at CR LF, LF or CR; a final break adds no line.
    lines_.clear();
    const char16_t *chars = reinterpret_cast<const char16_t *>(text_.constData());
    const quint32 n = static_cast<quint32>(text_.size());
    quint32 start = 0;
    for (quint32 i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        if (c != u'\r' && c != u'\n') continue;
        lines_.emplace_back(start, i - start);
        if (c == u'\r' && i + 1 < n && chars[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines_.emplace_back(start, n - start);
    lineCount_ = static_cast<qint32>(lines_.size());

    buildIndex();
    buildAnswers();

    initForms_.clear();
    initForms_.reserve(lines_.size());
    for (qint32 i = 0; i < lineCount_; ++i) {
        const QStringView l = line(i);
        const qsizetype blank = l.indexOf(u' ');
        initForms_.push_back((blank < 0 ? l : l.left(blank)).toString());
    }

    loaded.store(true, std::memory_order_release);
    return true;
}

void WordForms::buildIndex() {
    const char16_t *base = reinterpret_cast<const char16_t *>(text_.constData());
    std::vector<SortEntry> work;
    work.reserve(text_.size() / 8);
    for (qint32 i = 0; i < lineCount_; ++i) {
        const auto [offset, length] = lines_[i];
        // Every line carries one terminating character after its last form.
        const quint32 end = offset + (length > 0 ? length - 1 : 0);
        quint32 fieldStart = offset;
        for (quint32 p = offset; p <= end; ++p) {
            if (p < end && base[p] != u' ') continue;
            // Empty fields (doubled blanks) are not indexed: an empty query
            // word must never reduce to a real word.
            if (p > fieldStart) work.push_back({0, fieldStart, p - fieldStart, i});
            fieldStart = p + 1;
        }
    }
    for (SortEntry &e : work) e.key = entryKey(base, e);
    std::sort(work.begin(), work.end(),
              [base](const SortEntry &a, const SortEntry &b) { return entryLess(base, a, b); });

    entries_.clear();
    entries_.reserve(work.size());
    for (const SortEntry &e : work) {
        Entry entry{e.offset, e.length, e.line};
        // A form holding a TAB is cut there, and what follows up to the next
        // TAB is read as its line number (0 when it is none), as splitting the
        // text "form TAB line" at its TABs gives.
        const QStringView f(base + e.offset, e.length);
        const qsizetype tab = f.indexOf(u'\t');
        if (tab >= 0) {
            entry.length = static_cast<quint32>(tab);
            const QStringView rest = f.mid(tab + 1);
            const qsizetype next = rest.indexOf(u'\t');
            entry.line = (next < 0 ? rest : rest.left(next)).toInt();
        }
        entries_.push_back(entry);
    }
    formCount_ = static_cast<qint32>(entries_.size());
}

// For a sorted index, the halving of GetId is fully decided by where the
// form's run of equal entries lies, so its answer is worked out once per form
// here, with no string comparison, and kept in a hash table of the forms.
void WordForms::buildAnswers() {
    slots_.clear();
    slotMask_ = 0;
    hashed_ = false;
    if (formCount_ == 0) return;

    struct Run { qint32 first, end; };
    std::vector<Run> runs;
    qint32 first = 0;
    for (qint32 k = 1; k <= formCount_; ++k) {
        const int order = k < formCount_ ? compareForms(form(k - 1), form(k)) : 1;
        if (order > 0 && k < formCount_) return;  // not sorted: halve literally
        if (order == 0) continue;
        runs.push_back({first, k});
        first = k;
    }

    quint32 size = 1024;
    while (size < runs.size() * 2) size *= 2;
    slots_.assign(size, Slot{0, -1, 0});
    slotMask_ = size - 1;

    const qint32 last = formCount_ - 1;
    for (const Run &run : runs) {
        qint32 hit = -1;
        if (run.first == 0) {
            hit = 0;
        } else if (run.end == formCount_) {
            hit = last;
        } else {
            qint32 lo = 0, hi = last;
            while (hi - lo >= 2) {
                const qint32 mid = static_cast<qint32>((qint64(lo) + hi) / 2);
                if (mid >= run.first && mid < run.end) {
                    hit = mid;
                    break;
                }
                if (mid >= run.end) hi = mid;
                else lo = mid;
            }
        }
        if (hit < 0) return;  // cannot happen for a sorted index
        const QStringView f = form(run.first);
        const quint32 h = hashForm(f);
        quint32 s = h & slotMask_;
        while (slots_[s].entry >= 0) s = (s + 1) & slotMask_;
        slots_[s] = Slot{h, run.first, entries_[hit].line};
    }
    hashed_ = true;
}

QStringView WordForms::form(qint32 k) const {
    const Entry &e = entries_[k];
    return QStringView(text_.constData() + e.offset, e.length);
}

qint32 WordForms::lineOf(qint32 k) const { return entries_[k].line; }

QStringView WordForms::line(qint32 i) const {
    const auto [offset, length] = lines_[i];
    return QStringView(text_.constData() + offset, length);
}

qint32 WordForms::literalHalving(QStringView w) const {
    const qint32 last = formCount_ - 1;
    if (w < form(0)) return -2;
    if (w > form(last)) return -3;
    if (w == form(0)) return lineOf(0);
    if (w == form(last)) return lineOf(last);
    qint32 lo = 0, hi = last;
    while (hi - lo >= 2) {
        const qint32 mid = static_cast<qint32>((qint64(lo) + hi) / 2);
        const int order = compareForms(w, form(mid));
        if (order == 0) return lineOf(mid);
        if (order < 0) hi = mid;
        else lo = mid;
    }
    return -4;
}

qint32 WordForms::hashedLookup(QStringView w) const {
    const quint32 h = hashForm(w);
    for (quint32 s = h & slotMask_;; s = (s + 1) & slotMask_) {
        const Slot &slot = slots_[s];
        if (slot.entry < 0) break;
        if (slot.hash == h && form(slot.entry) == w) return slot.answer;
    }
    if (w < form(0)) return -2;
    if (w > form(formCount_ - 1)) return -3;
    return -4;
}

qint32 WordForms::lookupLowered(QStringView w) const {
    if (formCount_ == 0) return -4;
    return hashed_ ? hashedLookup(w) : literalHalving(w);
}

qint32 WordForms::GetId(QStringView word) const {
    if (!loaded.load(std::memory_order_acquire)) return -1;
    QVarLengthArray<char16_t, 64> lowered(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        // Surrogate pairs take the general path, which converts them whole.
        if (c >= 0xD800 && c <= 0xDFFF) return lookupLowered(platform::lower(word));
        lowered[i] = lowerUnit(c);
    }
    return lookupLowered(QStringView(lowered.constData(), lowered.size()));
}

qint32 WordForms::GetForms(qint32 lineIndex, QStringList &list) const {
    if (!loaded.load(std::memory_order_acquire)) return -1;
    if (lineIndex < 0 || lineIndex >= lineCount_) return -2;
    return explode(QStringLiteral(" "), line(lineIndex).toString(), list);
}

QString WordForms::GetInitForm(const QString &word) const {
    const qint32 id = GetId(word);
    if (id < 0 || id >= lineCount_) return word;
    return initForms_[id];
}

}  // namespace common
