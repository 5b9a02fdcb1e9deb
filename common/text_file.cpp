#include "common/text_file.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/cp1251.h"
#include "platform/regular_file.h"
#include "platform/text_encodings.h"
#include "platform/text_lines.h"

namespace common {
namespace {

// KOI8-R letters 0xC0-0xDF (the small letters) as Windows-1251 bytes; the
// capitals at 0xE0-0xFF follow the same order.
constexpr std::array<unsigned char, 32> kKoiSmallToWin = {
    0xFE, 0xE0, 0xE1, 0xF6, 0xE4, 0xE5, 0xF4, 0xE3,  // ю а б ц д е ф г
    0xF5, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,  // х и й к л м н о
    0xEF, 0xFF, 0xF0, 0xF1, 0xF2, 0xF3, 0xE6, 0xE2,  // п я р с т у ж в
    0xFC, 0xFB, 0xE7, 0xF8, 0xFD, 0xF9, 0xF7, 0xFA,  // ь ы з ш э щ ч ъ
};

// KOI8-R to Windows-1251 for 0xA3-0xFF (93 entries).
constexpr std::array<unsigned char, 93> makeKoiToWin() {
    std::array<unsigned char, 93> t{};
    for (int b = 0xA3; b <= 0xFF; ++b) {
        unsigned char w = 0x20;
        if (b == 0xA3) w = 0xB8;
        else if (b == 0xB3) w = 0xA8;
        else if (b >= 0xE0) w = kKoiSmallToWin[b - 0xE0] - 0x20;
        else if (b >= 0xC0) w = kKoiSmallToWin[b - 0xC0];
        t[b - 0xA3] = w;
    }
    return t;
}
constexpr std::array<unsigned char, 93> kKoiToWin = makeKoiToWin();

// Windows-1251 to KOI8-R for 0x80-0xFF (128 entries).
constexpr std::array<unsigned char, 128> makeWinToKoi() {
    std::array<unsigned char, 128> t{};
    for (auto &b : t) b = 0x20;
    for (int k = 0xC0; k <= 0xFF; ++k) t[kKoiToWin[k - 0xA3] - 0x80] = static_cast<unsigned char>(k);
    t[0xA8 - 0x80] = 0xB3;
    t[0xB8 - 0x80] = 0xA3;
    return t;
}
constexpr std::array<unsigned char, 128> kWinToKoi = makeWinToKoi();

// The 33 letters А Б В Г Д Е Ё Ж ... Я as Windows-1251 capitals and small letters.
constexpr std::array<unsigned char, 33> makeLetters(unsigned char first, unsigned char yo) {
    std::array<unsigned char, 33> t{};
    for (int k = 0, b = first; k < 33; ++k) t[k] = (k == 6) ? yo : static_cast<unsigned char>(b++);
    return t;
}
constexpr std::array<unsigned char, 33> kCapitals = makeLetters(0xC0, 0xA8);
constexpr std::array<unsigned char, 33> kSmall = makeLetters(0xE0, 0xB8);

// Letter frequencies of Russian prose in percent, same order (they add up to 98.87).
constexpr std::array<double, 33> kFrequency = {
    8.28, 1.75, 4.59, 1.77, 3.14, 8.16, 0.0,  0.92, 1.71, 7.11, 1.25,
    3.54, 4.93, 3.19, 6.27, 10.8, 2.81, 4.87, 5.25, 5.98, 2.81, 0.22,
    0.95, 0.46, 0.48, 0.86, 0.33, 0.03, 1.94, 1.72, 0.32, 0.59, 1.84,
};

// Capitals А В И К О С У Я, one bit per offset from 0xC0.
constexpr quint32 kOneLetterWords = 0x800A4505;

constexpr int kSampleSize = 4000;

int fromWin(int page, unsigned char b) {
    switch (page) {
    case decode::Dos866: return decode::win2dos(b);
    case decode::MacCyrillic: return decode::win2mac(b);
    case decode::Iso8859_5: return decode::win2iso(b);
    case decode::Koi8R: return decode::win2koi(b);
    default: return b;
    }
}

int toWin(int page, unsigned char b) {
    switch (page) {
    case decode::Dos866: return decode::dos2win(b);
    case decode::MacCyrillic: return decode::mac2win(b);
    case decode::Iso8859_5: return decode::iso2win(b);
    case decode::Koi8R: return decode::koi2win(b);
    default: return b;
    }
}

int plausibility(int page, unsigned char b) {
    switch (page) {
    case decode::Dos866: return decode::is_dos(b);
    case decode::MacCyrillic: return decode::is_mac(b);
    case decode::Iso8859_5: return decode::is_iso(b);
    case decode::Koi8R: return decode::is_koi(b);
    default: return decode::is_win(b);
    }
}

template <int (*map)(unsigned char)>
void mapInPlace(QByteArray &text) {
    char *p = text.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        p[i] = static_cast<char>(map(static_cast<unsigned char>(p[i])));
}

int letterByte(unsigned char b, bool letter) { return b < 0x80 ? 0 : (letter ? 1 : -1); }

// Position of the first c at or after from, or n.
qsizetype findUnit(const char *p, qsizetype from, qsizetype n, char c) {
    const void *hit = std::memchr(p + from, c, static_cast<std::size_t>(n - from));
    return hit ? static_cast<const char *>(hit) - p : n;
}

qsizetype findUnit(const char16_t *p, qsizetype from, qsizetype n, char16_t c) {
    const qsizetype hit = QStringView(p + from, n - from).indexOf(QChar(c));
    return hit < 0 ? n : from + hit;
}

// The line breaks of a long text, found by fast searches for CR and for LF
// that each remember their last hit.
template <typename Char>
class BreakFinder {
public:
    BreakFinder(const Char *p, qsizetype n) : p_(p), n_(n) {}

    // Position of the first CR or LF at or after from, or n.
    qsizetype next(qsizetype from) {
        if (cr_ < from) cr_ = findUnit(p_, from, n_, Char('\r'));
        if (lf_ < from) lf_ = findUnit(p_, from, n_, Char('\n'));
        return std::min(cr_, lf_);
    }

    // Where the line after the break at position at begins.
    qsizetype after(qsizetype at) const {
        return p_[at] == Char('\r') && at + 1 < n_ && p_[at + 1] == Char('\n') ? at + 2 : at + 1;
    }

private:
    const Char *p_;
    qsizetype n_;
    qsizetype cr_ = -1, lf_ = -1;
};

template <typename Char>
bool lastLineUnended(const Char *p, qsizetype n) {
    return n > 0 && p[n - 1] != Char('\r') && p[n - 1] != Char('\n');
}

// How many units normalising the line breaks adds: one for every lone CR or
// LF, two when the last line has no break.
template <typename Char>
qsizetype crLfGrowth(const Char *p, qsizetype n) {
    BreakFinder<Char> breaks(p, n);
    qsizetype growth = 0;
    for (qsizetype i = breaks.next(0); i < n; i = breaks.next(i)) {
        const qsizetype next = breaks.after(i);
        if (next == i + 1) ++growth;
        i = next;
    }
    return lastLineUnended(p, n) ? growth + 2 : growth;
}

// Writes the n units at p to out with every break as CR LF and a CR LF after
// the last line; out has room for n + crLfGrowth(p, n) units.
template <typename Char>
void writeCrLf(const Char *p, qsizetype n, Char *out) {
    BreakFinder<Char> breaks(p, n);
    for (qsizetype i = 0; i < n;) {
        const qsizetype end = breaks.next(i);
        out = std::copy(p + i, p + end, out);
        if (end == n) break;
        *out++ = Char('\r');
        *out++ = Char('\n');
        i = breaks.after(end);
    }
    if (lastLineUnended(p, n)) {
        *out++ = Char('\r');
        *out++ = Char('\n');
    }
}

// How far a byte string reads as UTF-8: its well-formed multi-byte
// sequences (no overlong forms, no surrogates, nothing above U+10FFFF) and
// the bytes that fit no sequence.
struct Utf8Shape {
    qsizetype multiByte = 0;
    qsizetype malformed = 0;
    bool aborted = false;
};

// Reading, decoding and checking go in pieces of this many bytes, with the
// abort check asked between them.
constexpr qsizetype kPieceBytes = qsizetype(16) << 20;

Utf8Shape utf8Shape(QByteArrayView bytes, const std::function<bool()> &abort = {}) {
    Utf8Shape shape;
    const qsizetype n = bytes.size();
    qsizetype nextCheck = kPieceBytes;
    for (qsizetype i = 0; i < n;) {
        if (abort && i >= nextCheck) {
            nextCheck = i + kPieceBytes;
            if (abort()) {
                shape.aborted = true;
                return shape;
            }
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
        if (b >= 0xC2 && b <= 0xDF) extra = 1;
        else if (b == 0xE0) extra = 2, low = 0xA0;
        else if (b == 0xED) extra = 2, high = 0x9F;
        else if (b >= 0xE1 && b <= 0xEF) extra = 2;
        else if (b == 0xF0) extra = 3, low = 0x90;
        else if (b == 0xF4) extra = 3, high = 0x8F;
        else if (b >= 0xF1 && b <= 0xF3) extra = 3;
        bool wellFormed = extra > 0 && i + extra < n;
        for (int k = 1; wellFormed && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            wellFormed = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
        }
        if (wellFormed) {
            ++shape.multiByte;
            i += extra + 1;
        } else {
            ++shape.malformed;
            ++i;
        }
    }
    return shape;
}

struct PageName {
    int page;
    const char *name;
};
constexpr PageName kPageNames[] = {
    {decode::Windows1251, "Windows-1251"}, {decode::Dos866, "OEM 866"},
    {decode::MacCyrillic, "Macintosh"},    {decode::Iso8859_5, "ISO 8859-5"},
    {decode::Koi8R, "KOI8-R"},
};

QString nameOfPage(int page) {
    for (const PageName &p : kPageNames)
        if (p.page == page) return QString::fromLatin1(p.name);
    return {};
}

int pageOfName(const QString &name) {
    for (const PageName &p : kPageNames)
        if (name == QLatin1String(p.name)) return p.page;
    return 0;
}

using Failure = ReadTextFile::Failure;
using AbortCheck = std::function<bool()>;

// The whole regular file, refused before reading when its text could not fit
// kMaxTextUnits: one unit a byte at most, but two bytes a unit after a UTF-16
// mark.
Failure readFile(const QString &fileName, QByteArray &bytes, const AbortCheck &abort) {
    bytes.clear();
    QFile file;
    if (!platform::openRegularFile(fileName, file)) return Failure::CannotRead;
    const qint64 size = file.size();
    char head[2] = {0, 0};
    const qint64 peeked = file.peek(head, 2);
    const bool utf16 = peeked == 2 && ((head[0] == '\xFF' && head[1] == '\xFE') ||
                                        (head[0] == '\xFE' && head[1] == '\xFF'));
    const qint64 limit = utf16 ? 2 * kMaxTextUnits + 2 : kMaxTextUnits;
    if (size > limit) return Failure::TooLarge;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc &) {
        return Failure::TooLarge;
    }
    qint64 done = 0;
    while (done < size) {
        if (abort && abort()) {
            bytes.clear();
            return Failure::Aborted;
        }
        const qint64 got = file.read(bytes.data() + done, std::min<qint64>(kPieceBytes, size - done));
        if (got < 0) {
            bytes.clear();
            return Failure::CannotRead;
        }
        if (got == 0) break;
        done += got;
    }
    bytes.truncate(done);
    return Failure::None;
}

// Decodes the bytes piece by piece, asking the abort check between pieces;
// false when it stopped the work. UTF-16 pieces start at even offsets, UTF-8
// pieces never at a continuation byte of a well-formed sequence, so the
// result is the same as one decode of the whole.
enum class PieceCode { Cp1251, Utf8, Utf16LE, Utf16BE };

qsizetype pieceEnd(QByteArrayView bytes, qsizetype at, PieceCode code) {
    qsizetype end = std::min(at + kPieceBytes, bytes.size());
    if (code == PieceCode::Utf8 && end < bytes.size()) {
        qsizetype back = end;
        for (int k = 0; k < 3 && back > at && (static_cast<unsigned char>(bytes[back]) & 0xC0) == 0x80; ++k)
            --back;
        if ((static_cast<unsigned char>(bytes[back]) & 0xC0) != 0x80 && back > at) end = back;
    }
    return end;
}

// page: for Cp1251, the 8-bit page the bytes are in (converted to
// Windows-1251 on the way). Every piece is decoded straight into the result,
// so no piece needs a buffer of its own.
bool decodeInPieces(QByteArrayView bytes, PieceCode code, const AbortCheck &abort, QString &out,
                    int page = decode::Windows1251) {
    const bool wide = code == PieceCode::Utf16LE || code == PieceCode::Utf16BE;
    if (wide) bytes = bytes.first(bytes.size() - bytes.size() % 2);
    out = QString(wide ? bytes.size() / 2 : bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    char16_t *const begin = dst;
    std::array<char16_t, 256> table{};
    if (code == PieceCode::Cp1251)
        for (int b = 0; b < 256; ++b)
            table[b] = platform::cp1251Char(static_cast<unsigned char>(toWin(page, static_cast<unsigned char>(b))));
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    for (qsizetype at = 0; at < bytes.size();) {
        if (abort && abort()) {
            out.clear();
            return false;
        }
        const qsizetype end = pieceEnd(bytes, at, code);
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
        switch (code) {
        case PieceCode::Cp1251:
            for (qsizetype i = at; i < end; ++i) *dst++ = table[p[i]];
            break;
        case PieceCode::Utf8:
            dst = reinterpret_cast<char16_t *>(
                utf8.appendToBuffer(reinterpret_cast<QChar *>(dst), bytes.sliced(at, end - at)));
            break;
        case PieceCode::Utf16LE:
            for (qsizetype i = at; i < end; i += 2) *dst++ = char16_t(p[i] | (p[i + 1] << 8));
            break;
        case PieceCode::Utf16BE:
            for (qsizetype i = at; i < end; i += 2) *dst++ = char16_t((p[i] << 8) | p[i + 1]);
            break;
        }
        at = end;
    }
    out.truncate(dst - begin);
    return true;
}

}  // namespace

int decode::is_win(unsigned char b) { return letterByte(b, b >= 0xC0 || b == 0xA8 || b == 0xB8); }
int decode::is_dos(unsigned char b) { return letterByte(b, b <= 0xB0 || (b >= 0xE0 && b <= 0xF1)); }
int decode::is_koi(unsigned char b) { return letterByte(b, b >= 0xC0 || b == 0xA3 || b == 0xB3); }
int decode::is_mac(unsigned char b) { return letterByte(b, b <= 0x9F || (b >= 0xDD && b <= 0xFE)); }
int decode::is_iso(unsigned char b) { return letterByte(b, (b >= 0xB0 && b <= 0xEF) || b == 0xA1 || b == 0xF1); }

int decode::win2dos(unsigned char b) {
    if (b >= 0xF0) return b - 0x10;
    if (b >= 0xC0) return b - 0x40;
    if (b == 0xA8) return 0xF0;
    if (b == 0xB8) return 0xF1;
    return b;
}

int decode::win2koi(unsigned char b) { return b < 0x80 ? b : kWinToKoi[b - 0x80]; }

int decode::win2mac(unsigned char b) {
    if (b >= 0xC0 && b <= 0xDF) return b - 0x40;
    if (b == 0xA8) return 0xDD;
    if (b == 0xB8) return 0xDE;
    if (b == 0xFF) return 0xDF;
    return b;
}

int decode::win2iso(unsigned char b) {
    if (b >= 0xC0) return b - 0x10;
    if (b == 0xA8) return 0xA1;
    if (b == 0xB8) return 0xF1;
    return b;
}

int decode::dos2win(unsigned char b) {
    if (b == 0xF0) return 0xA8;
    if (b == 0xF1) return 0xB8;
    if (b >= 0xE0 && b <= 0xEF) return b + 0x10;
    if (b >= 0x80 && b <= 0xBF) return b + 0x40;
    return b;
}

int decode::koi2win(unsigned char b) { return b < 0xA3 ? b : kKoiToWin[b - 0xA3]; }

int decode::mac2win(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return b + 0x40;
    if (b == 0xDD) return 0xA8;
    if (b == 0xDE) return 0xB8;
    if (b == 0xDF) return 0xFF;
    return b;
}

int decode::iso2win(unsigned char b) {
    if (b == 0xA1) return 0xA8;
    if (b == 0xF1) return 0xB8;
    if (b >= 0xB0 && b <= 0xEF) return b + 0x10;
    return b;
}

int decode::uppercase(unsigned char b) {
    if (b >= 0xE0) return b - 0x20;
    if (b == 0xB8) return 0xA8;
    return b;
}

void decode::win2dos(QByteArray &text) { mapInPlace<decode::win2dos>(text); }
void decode::win2koi(QByteArray &text) { mapInPlace<decode::win2koi>(text); }
void decode::win2mac(QByteArray &text) { mapInPlace<decode::win2mac>(text); }
void decode::win2iso(QByteArray &text) { mapInPlace<decode::win2iso>(text); }
void decode::dos2win(QByteArray &text) { mapInPlace<decode::dos2win>(text); }
void decode::koi2win(QByteArray &text) { mapInPlace<decode::koi2win>(text); }
void decode::mac2win(QByteArray &text) { mapInPlace<decode::mac2win>(text); }
void decode::iso2win(QByteArray &text) { mapInPlace<decode::iso2win>(text); }

int decode::autodetect(QByteArrayView text) {
    constexpr int kPages = 5;  // index p holds page p + 1
    const qsizetype limit = std::min<qsizetype>(text.size(), kSampleSize);
    qsizetype n = 0;
    while (n < limit && text[n] != 0) ++n;

    std::array<int, 256> histogram{};
    std::array<int, kPages> plausible{};
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        ++histogram[b];
        if (b < 0x80) continue;
        for (int p = 0; p < kPages; ++p) plausible[p] += plausibility(p + 1, b);
    }

    std::array<std::array<int, 33>, kPages> letters{};
    std::array<int, kPages> total{};
    for (int p = 0; p < kPages; ++p) {
        for (int k = 0; k < 33; ++k) {
            letters[p][k] = histogram[fromWin(p + 1, kCapitals[k])] + histogram[fromWin(p + 1, kSmall[k])];
            total[p] += letters[p][k];
        }
    }
    if (std::all_of(total.begin(), total.end(), [](int t) { return t == 0; })) return Windows1251;

    std::array<int, kPages> frequency{};
    for (int p = 0; p < kPages; ++p) {
        if (total[p] == 0) continue;
        const double size = total[p];
        for (int k = 0; k < 33; ++k) {
            const double distance = std::fabs(kFrequency[k] * (-0.01) + letters[p][k] / size);
            frequency[p] += static_cast<int>((1.0 - distance) * size);
        }
    }

    std::array<int, kPages> oneLetter{};
    for (qsizetype i = 1; i <= n - 3; ++i) {
        if (text[i - 1] != ' ' || text[i + 1] != ' ') continue;
        const auto b = static_cast<unsigned char>(text[i]);
        for (int p = 0; p < kPages; ++p) {
            const int w = uppercase(static_cast<unsigned char>(toWin(p + 1, b)));
            if (w >= 0xC0 && w <= 0xDF && (kOneLetterWords >> (w - 0xC0)) & 1u) ++oneLetter[p];
        }
    }

    std::array<int, kPages> votes{};
    for (const auto *score : {&plausible, &frequency, &oneLetter}) {
        const int best = *std::max_element(score->begin(), score->end());
        for (int p = 0; p < kPages; ++p)
            if ((*score)[p] == best) ++votes[p];
    }
    int winner = Windows1251;
    for (int page : {Windows1251, Dos866, Koi8R, MacCyrillic, Iso8859_5})
        if (votes[page - 1] > votes[winner - 1]) winner = page;
    return winner;
}

void decode::convert(QByteArray &text, int source, int target) {
    if (source < 0 || source > 5) return;
    if (source == 0) source = autodetect(text);
    if (target == source || target < 1 || target > 5) return;
    switch (source) {
    case Dos866: dos2win(text); break;
    case MacCyrillic: mac2win(text); break;
    case Iso8859_5: iso2win(text); break;
    case Koi8R: koi2win(text); break;
    default: break;
    }
    switch (target) {
    case Dos866: win2dos(text); break;
    case MacCyrillic: win2mac(text); break;
    case Iso8859_5: win2iso(text); break;
    case Koi8R: win2koi(text); break;
    default: break;
    }
}

namespace {

// getEncoding for bytes without a mark whose lines already end in CR LF.
// Their Windows-1251 reading has one character per byte, and only the bytes
// 0xD0 and 0xD1 read as "Р" and "С", so the letter statistic needs no
// decoding.
int encodingOfUnmarked(QByteArrayView bytes, const std::function<bool()> &abort = {},
                       bool *aborted = nullptr) {
    const Utf8Shape shape = utf8Shape(bytes, abort);
    if (shape.aborted) {
        if (aborted) *aborted = true;
        return 1251;
    }
    if (shape.malformed == 0) return shape.multiByte > 0 ? -65001 : 1251;
    // Not clean UTF-8: the letter statistic still recognises UTF-8 with a few
    // damaged places (a file cut inside a letter), but 8-bit Cyrillic, whose
    // letter bytes hardly ever form a UTF-8 sequence, stays 8-bit however
    // many "Р" and "С" it holds.
    if (shape.multiByte <= shape.malformed) return 1251;
    const qsizetype length = bytes.size();
    qsizetype count = 0;
    for (qsizetype i = 0; i + 1 < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0xD0 || b == 0xD1) ++count;
    }
    return length > 0 && static_cast<double>(count) / static_cast<double>(length) > 0.1 ? -65001 : 1251;
}

int markCodePage(const QByteArray &fileBytes) {
    if (fileBytes.startsWith("\xEF\xBB\xBF")) return 65001;
    if (fileBytes.startsWith("\xFF\xFE")) return 1200;
    if (fileBytes.startsWith("\xFE\xFF")) return 1201;
    return 1251;
}

}  // namespace

QByteArray crLfLines(const QByteArray &bytes) {
    const qsizetype growth = crLfGrowth(bytes.constData(), bytes.size());
    if (growth == 0) return bytes;
    QByteArray out(bytes.size() + growth, Qt::Uninitialized);
    writeCrLf(bytes.constData(), bytes.size(), out.data());
    return out;
}

QString crLfLines(const QString &text) {
    const auto *units = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype growth = crLfGrowth(units, text.size());
    if (growth == 0) return text;
    QString out(text.size() + growth, Qt::Uninitialized);
    writeCrLf(units, text.size(), reinterpret_cast<char16_t *>(out.data()));
    return out;
}

StringListFile loadStringList(const QByteArray &fileBytes) {
    StringListFile list;
    list.codePage = markCodePage(fileBytes);
    if (list.codePage == 1251) {
        list.bytes = crLfLines(fileBytes);
        list.text = platform::fromCp1251(list.bytes);
    } else {
        list.bytes = fileBytes.sliced(list.codePage == 65001 ? 3 : 2);
        list.text = crLfLines(platform::decodeStringListBytes(fileBytes));
    }
    return list;
}

int getEncoding(const StringListFile &list) {
    if (list.codePage != 1251) return list.codePage;
    return encodingOfUnmarked(list.bytes);
}

QString ReadTextFile::Read(const QString &fileName) {
    encoding_.clear();
    failure_ = Failure::None;
    QByteArray bytes;
    failure_ = readFile(fileName, bytes, abortCheck_);
    if (failure_ != Failure::None) return {};
    auto fail = [&](Failure why) {
        failure_ = why;
        return QString();
    };
    // Files can be large: every step below keeps at most the file's bytes
    // and one more copy of the text alive.
    const int codePage = markCodePage(bytes);
    if (codePage != 1251) {
        const qsizetype markSize = codePage == 65001 ? 3 : 2;
        const PieceCode code = codePage == 65001  ? PieceCode::Utf8
                               : codePage == 1200 ? PieceCode::Utf16LE
                                                  : PieceCode::Utf16BE;
        QString text;
        if (!decodeInPieces(QByteArrayView(bytes).sliced(markSize), code, abortCheck_, text))
            return fail(Failure::Aborted);
        bytes = QByteArray();
        const auto *units = reinterpret_cast<const char16_t *>(text.constData());
        if (text.size() + crLfGrowth(units, text.size()) > kMaxTextUnits) return fail(Failure::TooLarge);
        if (aborted()) return fail(Failure::Aborted);
        const QString name = codePage == 1200   ? QStringLiteral("UCS-2 LE")
                             : codePage == 1201 ? QStringLiteral("UCS-2 BE")
                                                : QStringLiteral("UTF-8");
        text = crLfLines(text);
        encoding_ = name;
        return text;
    }
    if (bytes.size() + crLfGrowth(bytes.constData(), bytes.size()) > kMaxTextUnits)
        return fail(Failure::TooLarge);
    QByteArray lines = crLfLines(bytes);
    bytes = QByteArray();
    bool stopped = false;
    const int unmarked = encodingOfUnmarked(lines, abortCheck_, &stopped);
    if (stopped) return fail(Failure::Aborted);
    QString text;
    if (unmarked == -65001) {
        // CR and LF are single bytes in UTF-8, so the decoded text keeps the
        // CR LF breaks the bytes already have.
        if (!decodeInPieces(lines, PieceCode::Utf8, abortCheck_, text)) return fail(Failure::Aborted);
        encoding_ = QStringLiteral("UTF-8 without BOM");
        return text;
    }
    const int page = decode::autodetect(lines);
    if (!decodeInPieces(lines, PieceCode::Cp1251, abortCheck_, text, page)) return fail(Failure::Aborted);
    encoding_ = nameOfPage(page);
    return text;
}

QString ReadTextFromFile(const QString &fileName, const QString &encodingName) {
    QByteArray bytes;
    if (readFile(fileName, bytes, {}) != Failure::None) return {};
    if (encodingName == QLatin1String("UTF-8") || encodingName == QLatin1String("UTF-8 without BOM"))
        return crLfLines(platform::decodeUtf8(bytes));
    StringListFile list = loadStringList(bytes);
    const int page = pageOfName(encodingName);
    if (page == 0 || page == decode::Windows1251) return list.text;
    QByteArray eightBit = list.codePage == 1251 ? list.bytes : platform::toCp1251(list.text);
    decode::convert(eightBit, page, decode::Windows1251);
    return platform::fromCp1251(eightBit);
}

}  // namespace common
