#include "common/text_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/cp1251.h"
#include "platform/memory_pages.h"
#include "platform/regular_file.h"
#include "platform/text_encodings.h"
#include "platform/text_lines.h"
#include "platform/thread_helpers.h"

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
    case decode::Dos866: return decode::dosLetterByte(b);
    case decode::MacCyrillic: return decode::macLetterByte(b);
    case decode::Iso8859_5: return decode::isoLetterByte(b);
    case decode::Koi8R: return decode::koiLetterByte(b);
    default: return decode::winLetterByte(b);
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

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at i (no overlong forms, no
// surrogates, nothing above U+10FFFF) that ends before end, or 0.
inline int utf8SequenceAt(const unsigned char *p, qsizetype i, qsizetype end) {
    const unsigned char b = p[i];
    int extra = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) extra = 1;
    else if (b == 0xE0) extra = 2, low = 0xA0;
    else if (b == 0xED) extra = 2, high = 0x9F;
    else if (b >= 0xE1 && b <= 0xEF) extra = 2;
    else if (b == 0xF0) extra = 3, low = 0x90;
    else if (b == 0xF4) extra = 3, high = 0x8F;
    else if (b >= 0xF1 && b <= 0xF3) extra = 3;
    else return 0;
    if (i + extra >= end) return 0;
    if (p[i + 1] < low || p[i + 1] > high) return 0;
    for (int k = 2; k <= extra; ++k)
        if (!isContinuation(p[i + k])) return 0;
    return extra + 1;
}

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
        const int length = utf8SequenceAt(reinterpret_cast<const unsigned char *>(bytes.data()), i, n);
        if (length) {
            ++shape.multiByte;
            i += length;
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


// Large texts are counted and decoded in pieces of about this many bytes,
// several at a time when the text is at least kParallelBytes long.
constexpr qsizetype kDecodePieceBytes = qsizetype(4) << 20;
constexpr qsizetype kParallelBytes = qsizetype(8) << 20;

}  // namespace

// A file's bytes of less than this are kept by the reader for the next file
// and never given back piece by piece; larger ones are given back as they are
// decoded, and freed after.
const qsizetype ReadTextFile::kKeptBytes = kParallelBytes;

namespace {


// Whether a piece of byte text (UTF-8 or 8-bit) may begin at position at:
// never between CR and LF, and only where a UTF-8 reading of the whole text
// begins a character or a malformed byte. A byte that is no continuation
// byte always begins one; so does the fourth continuation byte in a row,
// which no well-formed sequence can hold.
bool byteCutAllowed(const unsigned char *p, qsizetype at) {
    if (p[at - 1] == '\r' && p[at] == '\n') return false;
    if (!isContinuation(p[at])) return true;
    return at >= 3 && isContinuation(p[at - 1]) && isContinuation(p[at - 2]) && isContinuation(p[at - 3]);
}

// The same for UTF-16 units, at even byte offsets.
char16_t unitAt(const unsigned char *p, qsizetype unit, bool bigEndian) {
    const unsigned char a = p[2 * unit], b = p[2 * unit + 1];
    return bigEndian ? char16_t((a << 8) | b) : char16_t(a | (b << 8));
}

// Piece bounds of a text of n elements (bytes, or UTF-16 units): cuts[k] to
// cuts[k + 1] is piece k.
template <typename Allowed>
std::vector<qsizetype> pieceCuts(qsizetype n, qsizetype pieceSize, Allowed allowed) {
    std::vector<qsizetype> cuts{0};
    for (qsizetype at = pieceSize; at < n; at += pieceSize) {
        qsizetype cut = std::max(at, cuts.back() + 1);
        while (cut < n && !allowed(cut)) ++cut;
        if (cut >= n) break;
        cuts.push_back(cut);
    }
    cuts.push_back(n);
    return cuts;
}

// What one piece of the text holds.
struct PieceCensus {
    qsizetype multiByte = 0;      // well-formed UTF-8 multi-byte sequences
    qsizetype malformed = 0;      // bytes that fit no such sequence
    qsizetype cyrillicLeads = 0;  // bytes 0xD0 and 0xD1
    qsizetype loneBreaks = 0;     // CR without LF after it, LF without CR before it
    qsizetype utf8Units = 0;      // UTF-16 units of the piece read as UTF-8
};

// Eight bytes of ASCII without CR or LF.
bool plainAscii8(const unsigned char *p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    constexpr quint64 kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    if (w & kHighs) return false;
    const quint64 cr = w ^ (kOnes * '\r'), lf = w ^ (kOnes * '\n');
    return !(((cr - kOnes) & ~cr & kHighs) | ((lf - kOnes) & ~lf & kHighs));
}

// Counts bytes [from, to) of the n bytes at p. Line breaks are judged on the
// whole text; pieces never split CR LF.
void censusOfBytes(const unsigned char *p, qsizetype n, qsizetype from, qsizetype to, PieceCensus &c) {
    for (qsizetype i = from; i < to;) {
        if (i + 8 <= to && plainAscii8(p + i)) {
            c.utf8Units += 8;
            i += 8;
            continue;
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b == '\r' && !(i + 1 < n && p[i + 1] == '\n')) ++c.loneBreaks;
            else if (b == '\n' && !(i > 0 && p[i - 1] == '\r')) ++c.loneBreaks;
            ++c.utf8Units;
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && i + 1 < to && isContinuation(p[i + 1])) {
            // Two-byte letters (Cyrillic among them) first.
            c.cyrillicLeads += b == 0xD0 || b == 0xD1;
            ++c.multiByte;
            ++c.utf8Units;
            i += 2;
            continue;
        }
        if (b == 0xD0 || b == 0xD1) ++c.cyrillicLeads;
        const int length = utf8SequenceAt(p, i, to);
        if (length == 0) {
            ++c.malformed;
            ++c.utf8Units;
            ++i;
        } else {
            ++c.multiByte;
            c.utf8Units += length == 4 ? 2 : 1;
            i += length;
        }
    }
}

void censusOfUnits(const unsigned char *p, qsizetype n, bool bigEndian, qsizetype from, qsizetype to,
                   PieceCensus &c) {
    for (qsizetype i = from; i < to; ++i) {
        const char16_t u = unitAt(p, i, bigEndian);
        if (u == u'\r' && !(i + 1 < n && unitAt(p, i + 1, bigEndian) == u'\n')) ++c.loneBreaks;
        else if (u == u'\n' && !(i > 0 && unitAt(p, i - 1, bigEndian) == u'\r')) ++c.loneBreaks;
    }
}

// Writes one line break; returns where the text goes on.
template <typename Unit>
qsizetype writeBreak(const Unit *p, qsizetype n, qsizetype i, char16_t *&dst) {
    *dst++ = u'\r';
    *dst++ = u'\n';
    return p[i] == Unit('\r') && i + 1 < n && p[i + 1] == Unit('\n') ? i + 2 : i + 1;
}

// The character of the well-formed two-byte sequence at p.
inline char16_t twoByteCharacter(const unsigned char *p) {
    return char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
}

// Whether the four bytes at p are two well-formed two-byte sequences (lead
// bytes 0xC2-0xDF, each followed by a continuation byte).
inline bool twoTwoByteSequences(const unsigned char *p) {
    const quint32 w = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    return (w & 0xC0E0C0E0u) == 0x80C080C0u && (w & 0x1Eu) != 0 && (w & 0x1E0000u) != 0;
}

// Decodes bytes [from, to) as UTF-8 with every line break as CR LF; a
// malformed byte becomes U+FFFD, as Qt's decoder has it. When `shape` is
// given, it gets the piece's multi-byte sequences and malformed bytes.
char16_t *decodeUtf8Piece(const unsigned char *p, qsizetype n, qsizetype from, qsizetype to, char16_t *dst,
                          Utf8Shape *shape = nullptr) {
    qsizetype multiByte = 0, malformed = 0;
    for (qsizetype i = from; i < to;) {
        if (i + 8 <= to && plainAscii8(p + i)) {
            for (int k = 0; k < 8; ++k) dst[k] = p[i + k];
            dst += 8;
            i += 8;
            continue;
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b == '\r' || b == '\n') {
                i = writeBreak(p, n, i, dst);
            } else {
                *dst++ = b;
                ++i;
            }
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && i + 1 < to && isContinuation(p[i + 1])) {
            *dst++ = twoByteCharacter(p + i);
            ++multiByte;
            i += 2;
            // The rest of a run of such characters (a Cyrillic word), two at
            // a time.
            while (i + 4 <= to && twoTwoByteSequences(p + i)) {
                dst[0] = twoByteCharacter(p + i);
                dst[1] = twoByteCharacter(p + i + 2);
                dst += 2;
                multiByte += 2;
                i += 4;
            }
            continue;
        }
        const int length = utf8SequenceAt(p, i, to);
        if (length == 0) ++malformed;
        else ++multiByte;
        switch (length) {
        case 2:
            *dst++ = char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
            break;
        case 3:
            *dst++ = char16_t(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
            break;
        case 4: {
            const char32_t c = (char32_t(b & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12) |
                               (char32_t(p[i + 2] & 0x3F) << 6) | char32_t(p[i + 3] & 0x3F);
            *dst++ = QChar::highSurrogate(c);
            *dst++ = QChar::lowSurrogate(c);
            i += 4;
            break;
        }
        default:
            *dst++ = char16_t(0xFFFD);
            ++i;
        }
    }
    if (shape) {
        shape->multiByte += multiByte;
        shape->malformed += malformed;
    }
    return dst;
}

// Decodes 8-bit bytes [from, to) through table with every line break as CR LF.
char16_t *decodeEightBitPiece(const unsigned char *p, qsizetype n, qsizetype from, qsizetype to,
                              const std::array<char16_t, 256> &table, char16_t *dst) {
    for (qsizetype i = from; i < to;) {
        if (i + 8 <= to) {
            bool plain = true;
            for (int k = 0; k < 8; ++k) plain &= p[i + k] != '\r' && p[i + k] != '\n';
            if (plain) {
                for (int k = 0; k < 8; ++k) dst[k] = table[p[i + k]];
                dst += 8;
                i += 8;
                continue;
            }
        }
        if (p[i] == '\r' || p[i] == '\n') {
            i = writeBreak(p, n, i, dst);
        } else {
            *dst++ = table[p[i]];
            ++i;
        }
    }
    return dst;
}

// Copies UTF-16 units [from, to) with every line break as CR LF.
char16_t *decodeUtf16Piece(const unsigned char *p, qsizetype n, bool bigEndian, qsizetype from, qsizetype to,
                           char16_t *dst) {
    for (qsizetype i = from; i < to;) {
        const char16_t u = unitAt(p, i, bigEndian);
        if (u == u'\r' || u == u'\n') {
            *dst++ = u'\r';
            *dst++ = u'\n';
            i += u == u'\r' && i + 1 < n && unitAt(p, i + 1, bigEndian) == u'\n' ? 2 : 1;
        } else {
            *dst++ = u;
            ++i;
        }
    }
    return dst;
}

// Asks the kernel to back a large fresh buffer with huge pages, so filling
// it takes a page fault every 2 MB instead of every 4 KB. Only advice: where
// it is not followed nothing changes.
void adviseHugePages(void *data, qsizetype size) {
    constexpr quintptr kHuge = quintptr(2) << 20;
    if (size < qsizetype(kParallelBytes)) return;
    const quintptr begin = (quintptr(data) + kHuge - 1) & ~(kHuge - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

// Runs work(k) for every piece k: on the calling thread, and for a large text
// on helper threads as well (as many as there are free cores for), each taking the next piece not yet taken. The
// abort check is asked by the calling thread only: before each piece it takes
// and, once no piece is left to take, once for every piece a helper finishes,
// so a stop is seen however the pieces were shared out. A stop stops the
// helpers too; false when it did. An exception in any piece ends the work and
// is thrown again here.
bool runPieces(qsizetype pieces, int threadCount, const AbortCheck &abort, const std::function<void(qsizetype)> &work) {
    // Helpers only on cores nobody else has claimed: a reader on a thread of
    // work that already keeps every core busy reads on that thread alone.
    const platform::CoreClaim cores(int(std::max<qsizetype>(0, std::min<qsizetype>(threadCount, pieces) - 1)));
    const qsizetype helpers = cores.count();
    std::atomic<qsizetype> next{0};
    std::atomic<bool> stop{false};
    bool aborted = false;
    std::mutex failureMutex;
    std::exception_ptr failure;
    std::mutex helperMutex;
    std::condition_variable helperNews;
    qsizetype helperPiecesEnded = 0;  // under helperMutex
    qsizetype helpersEnded = 0;       // under helperMutex
    auto askAbort = [&] {
        if (!abort || !abort()) return false;
        aborted = true;
        stop = true;
        return true;
    };
    auto take = [&](bool caller) {
        try {
            while (!stop.load(std::memory_order_relaxed)) {
                if (caller && askAbort()) return;
                const qsizetype k = next.fetch_add(1);
                if (k >= pieces) return;
                work(k);
                if (!caller) {
                    std::lock_guard lock(helperMutex);
                    ++helperPiecesEnded;
                    helperNews.notify_one();
                }
            }
        } catch (...) {
            std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
    };
    auto help = [&] {
        take(false);
        std::lock_guard lock(helperMutex);
        ++helpersEnded;
        helperNews.notify_one();
    };
    std::vector<std::thread> threads;
    try {
        for (qsizetype h = 0; h < helpers; ++h) threads.emplace_back(help);
    } catch (const std::system_error &) {
        // Fewer helpers than asked: the calling thread does the rest.
    }
    take(true);
    if (abort) {
        // Nothing left to take: answer every piece a helper finishes with a
        // check until every helper has ended.
        const qsizetype started = qsizetype(threads.size());
        qsizetype answered = 0;
        std::unique_lock lock(helperMutex);
        while (true) {
            helperNews.wait(lock, [&] { return helpersEnded == started || helperPiecesEnded > answered; });
            if (helperPiecesEnded == answered) break;  // every helper ended, every piece answered
            ++answered;
            if (stop.load(std::memory_order_relaxed)) continue;
            lock.unlock();
            askAbort();
            lock.lock();
        }
    }
    for (std::thread &t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
    return !aborted;
}

// Reads the whole file into bytes, reusing the room bytes already has when
// nothing else shares it (the reader keeps the bytes of small files for the
// next one); on failure bytes are empty.
Failure readFile(const QString &fileName, QByteArray &bytes, const AbortCheck &abort) {
    bytes.resize(0);
    const platform::RegularFileDescriptor file(fileName);
    if (!file.isOpen()) return Failure::CannotRead;
    const qint64 size = file.size();
    const int fd = file.handle();
    if (size > kMaxTextUnits) {
        // Only a UTF-16 mark lets a file this large fit.
        char head[2] = {0, 0};
        const bool utf16 = ::pread(fd, head, 2, 0) == 2 && ((head[0] == '\xFF' && head[1] == '\xFE') ||
                                                            (head[0] == '\xFE' && head[1] == '\xFF'));
        if (!utf16 || size > 2 * kMaxTextUnits + 2) return Failure::TooLarge;
    }
    try {
        // A fresh buffer rather than a resize that would copy what is there.
        if (bytes.isDetached() && bytes.capacity() >= size) bytes.resize(size);
        else bytes = QByteArray(size, Qt::Uninitialized);
    } catch (const std::bad_alloc &) {
        bytes = QByteArray();
        return Failure::TooLarge;
    }
    // Pieces are read side by side with pread, each at its own offset; a
    // file that ends early (it shrank meanwhile) ends at its first short piece.
    char *const base = bytes.data();
    adviseHugePages(base, size);
    const qsizetype pieces = qsizetype((size + kDecodePieceBytes - 1) / kDecodePieceBytes);
    std::vector<qint64> got(std::size_t(pieces), 0);
    std::atomic<bool> readError{false};
    const bool done = runPieces(pieces, size >= kParallelBytes ? platform::allCores() : 1, abort, [&](qsizetype k) {
        const qint64 from = qint64(k) * kDecodePieceBytes;
        const qint64 want = std::min<qint64>(kDecodePieceBytes, size - from);
        qint64 have = 0;
        while (have < want) {
            const ssize_t r = ::pread(fd, base + from + have, std::size_t(want - have), off_t(from + have));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) readError = true;
            if (r <= 0) break;
            have += r;
        }
        got[std::size_t(k)] = have;
    });
    if (!done || readError) {
        bytes.resize(0);
        return done ? Failure::CannotRead : Failure::Aborted;
    }
    qint64 total = 0;
    for (qsizetype k = 0; k < pieces; ++k) {
        total += got[std::size_t(k)];
        if (got[std::size_t(k)] < std::min<qint64>(kDecodePieceBytes, size - qint64(k) * kDecodePieceBytes)) break;
    }
    bytes.truncate(total);
    return Failure::None;
}

// The text of bytes that are all UTF-8 or all UTF-16 after a mark, or 8-bit
// text of one page, with every line ended by CR LF: a census of the pieces,
// then every piece decoded straight into its place in the result.
class PieceDecoder {
public:
    // Bytes: UTF-8 or 8-bit text, decided after count().
    enum class Layout { Bytes, Utf16LE, Utf16BE };

    // pieceBytes 0: pieces of kDecodePieceBytes, on every core from
    // kParallelBytes on; otherwise pieces of that size, always on four
    // threads.
    PieceDecoder(QByteArrayView bytes, Layout layout, const AbortCheck &abort, qsizetype pieceBytes)
        : p_(reinterpret_cast<const unsigned char *>(bytes.data())), abort_(abort) {
        wide_ = layout != Layout::Bytes;
        bigEndian_ = layout == Layout::Utf16BE;
        n_ = wide_ ? bytes.size() / 2 : bytes.size();
        threads_ = pieceBytes > 0 ? 4 : bytes.size() >= kParallelBytes ? platform::allCores() : 1;
        if (pieceBytes <= 0) pieceBytes = kDecodePieceBytes;
        if (wide_)
            cuts_ = pieceCuts(n_, std::max<qsizetype>(1, pieceBytes / 2), [this](qsizetype at) {
                return !(unitAt(p_, at - 1, bigEndian_) == u'\r' && unitAt(p_, at, bigEndian_) == u'\n');
            });
        else
            cuts_ = pieceCuts(n_, pieceBytes, [this](qsizetype at) { return byteCutAllowed(p_, at); });
        census_.resize(cuts_.size() - 1);
        if (n_ > 0) {
            const char16_t last = wide_ ? unitAt(p_, n_ - 1, bigEndian_) : char16_t(p_[n_ - 1]);
            unended_ = last != u'\r' && last != u'\n';
        }
    }

    // Lets decode() give back the pages of every piece of the bytes once it
    // is decoded: for bytes that nobody reads afterwards.
    void releaseDecodedBytes() { releaseBytes_ = true; }

    // The most memory the bytes and the text held at once while decoding,
    // counted piece by piece: `heldBytes` (the bytes, when they are all
    // alive), less the bytes given back, plus the text written so far.
    qint64 peakHeld() const { return peakHeld_; }
    void setHeldBytes(qint64 bytes) { peakHeld_ = heldBytes_ = bytes; }

    // Counts every piece; false when the abort check stopped it.
    bool count() {
        const bool done = runPieces(pieces(), threads_, abort_, [this](qsizetype k) {
            PieceCensus c;
            if (wide_) censusOfUnits(p_, n_, bigEndian_, cuts_[k], cuts_[k + 1], c);
            else censusOfBytes(p_, n_, cuts_[k], cuts_[k + 1], c);
            census_[std::size_t(k)] = c;
        });
        for (const PieceCensus &c : census_) {
            total_.multiByte += c.multiByte;
            total_.malformed += c.malformed;
            total_.cyrillicLeads += c.cyrillicLeads;
            total_.loneBreaks += c.loneBreaks;
            total_.utf8Units += c.utf8Units;
        }
        return done;
    }

    const PieceCensus &total() const { return total_; }
    qsizetype size() const { return n_; }

    // Units the list text takes: the text, one more for every lone CR or LF,
    // and CR LF after a last line without a break.
    qsizetype textUnits(bool asUtf8) const { return (asUtf8 ? total_.utf8Units : n_) + growth(); }

    // Decodes the pieces: UTF-16 units as they are; bytes through the 8-bit
    // table when one is given, else as UTF-8. False when the abort check
    // stopped it.
    bool decode(QString &out, const std::array<char16_t, 256> *table = nullptr) {
        const bool asUtf8 = !wide_ && table == nullptr;
        std::vector<qsizetype> offsets(census_.size() + 1, 0);
        for (std::size_t k = 0; k < census_.size(); ++k) {
            const qsizetype length = cuts_[k + 1] - cuts_[k];
            offsets[k + 1] = offsets[k] + (asUtf8 ? census_[k].utf8Units : length) + census_[k].loneBreaks;
        }
        out = QString(textUnits(asUtf8), Qt::Uninitialized);
        char16_t *const base = reinterpret_cast<char16_t *>(out.data());
        adviseHugePages(base, out.size() * 2);
        const int unitBytes = wide_ ? 2 : 1;
        std::atomic<qint64> givenBack{0}, written{0}, peak{peakHeld_};
        const bool done = runPieces(pieces(), threads_, abort_, [&](qsizetype k) {
            const qsizetype from = cuts_[std::size_t(k)], to = cuts_[std::size_t(k) + 1];
            char16_t *dst = base + offsets[std::size_t(k)];
            if (wide_) dst = decodeUtf16Piece(p_, n_, bigEndian_, from, to, dst);
            else if (asUtf8) dst = decodeUtf8Piece(p_, n_, from, to, dst);
            else dst = decodeEightBitPiece(p_, n_, from, to, *table, dst);
            Q_ASSERT(dst == base + offsets[std::size_t(k) + 1]);
            // A piece may look at the first unit after its end (is a CR
            // followed by LF?): the page that holds its own first unit is
            // left to the piece before it.
            qint64 back = 0;
            if (releaseBytes_) {
                const unsigned char *first = p_ + (from + 1) * unitBytes, *end = p_ + to * unitBytes;
                platform::releasePages(first, end);
                back = (to - from) * unitBytes;
            }
            const qint64 held = heldBytes_ - (givenBack += back) +
                                (written += 2 * (offsets[std::size_t(k) + 1] - offsets[std::size_t(k)]));
            qint64 seen = peak.load();
            while (held > seen && !peak.compare_exchange_weak(seen, held)) {
            }
        });
        peakHeld_ = peak.load();
        if (!done) {
            out.clear();
            return false;
        }
        if (unended_) {
            base[out.size() - 2] = u'\r';
            base[out.size() - 1] = u'\n';
        }
        return true;
    }

private:
    qsizetype pieces() const { return qsizetype(cuts_.size()) - 1; }
    qsizetype growth() const { return total_.loneBreaks + (unended_ ? 2 : 0); }

    const unsigned char *p_;
    const AbortCheck &abort_;
    bool wide_ = false, bigEndian_ = false;
    bool unended_ = false;       // the last line has no break
    bool releaseBytes_ = false;
    qint64 heldBytes_ = 0, peakHeld_ = 0;
    int threads_ = 1;
    qsizetype n_ = 0;
    std::vector<qsizetype> cuts_;
    std::vector<PieceCensus> census_;
    PieceCensus total_;
};

// The bytes decoded as UTF-8 with every line break as CR LF, in one pass,
// with their shape; a text that is not clean UTF-8 gives "" (and its shape).
// Every byte gives at most one unit and a lone line break two, so 2n + 2
// units always suffice; what is left unused is given back when it is large.
QString decodeCleanUtf8(QByteArrayView bytes, Utf8Shape &shape) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(2 * n + 2, Qt::Uninitialized);
    char16_t *const base = reinterpret_cast<char16_t *>(text.data());
    char16_t *end = decodeUtf8Piece(p, n, 0, n, base, &shape);
    if (shape.malformed != 0 || shape.multiByte == 0) return {};
    if (p[n - 1] != '\r' && p[n - 1] != '\n') {
        *end++ = u'\r';
        *end++ = u'\n';
    }
    text.truncate(end - base);
    if (text.capacity() - text.size() > (qsizetype(1) << 19)) text.squeeze();
    return text;
}
}  // namespace

int decode::winLetterByte(unsigned char b) { return letterByte(b, b >= 0xC0 || b == 0xA8 || b == 0xB8); }
int decode::dosLetterByte(unsigned char b) { return letterByte(b, b <= 0xB0 || (b >= 0xE0 && b <= 0xF1)); }
int decode::koiLetterByte(unsigned char b) { return letterByte(b, b >= 0xC0 || b == 0xA3 || b == 0xB3); }
int decode::macLetterByte(unsigned char b) { return letterByte(b, b <= 0x9F || (b >= 0xDD && b <= 0xFE)); }
int decode::isoLetterByte(unsigned char b) { return letterByte(b, (b >= 0xB0 && b <= 0xEF) || b == 0xA1 || b == 0xF1); }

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

// The encoding of unmarked text from its UTF-8 shape and the count of the
// bytes 0xD0 and 0xD1 ("Р" and "С") among the first length - 1 bytes of its
// list text of length bytes.
int encodingByCensus(qsizetype multiByte, qsizetype malformed, qsizetype cyrillicLeads, qsizetype length) {
    if (malformed == 0) return multiByte > 0 ? -65001 : 1251;
    // Not clean UTF-8: the letter statistic still recognises UTF-8 with a few
    // damaged places (a file cut inside a letter), but 8-bit Cyrillic, whose
    // letter bytes hardly ever form a UTF-8 sequence, stays 8-bit however
    // many "Р" and "С" it holds.
    if (multiByte <= malformed) return 1251;
    return length > 0 && static_cast<double>(cyrillicLeads) / static_cast<double>(length) > 0.1 ? -65001 : 1251;
}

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
    const qsizetype length = bytes.size();
    qsizetype count = 0;
    for (qsizetype i = 0; i + 1 < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0xD0 || b == 0xD1) ++count;
    }
    return encodingByCensus(shape.multiByte, shape.malformed, count, length);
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

QString ReadTextFile::read(const QString &fileName) {
    encoding_.clear();
    failure_ = Failure::None;
    failure_ = readFile(fileName, bytes_, abortCheck_);
    QString text;
    if (failure_ == Failure::None) {
        // Nothing reads a large file's bytes after their text: their pages go
        // back as the text is decoded, so the two are never alive in full at
        // once. A small file's bytes stay for the next read instead; giving
        // their pages back would cost more than it saves (a system call that
        // stops every core the process runs on, and the pages faulted in
        // again by the next read).
        const bool large = bytes_.size() >= kKeptBytes;
        text = decodeBytes(bytes_, 0, large);
    }
    if (bytes_.capacity() >= kKeptBytes) bytes_ = QByteArray();
    else bytes_.resize(0);
    return text;
}

QString ReadTextFile::decode(const QByteArray &bytes, qsizetype pieceBytes) {
    return decodeBytes(bytes, pieceBytes, false);
}

QString ReadTextFile::decodeBytes(const QByteArray &bytes, qsizetype pieceBytes, bool releaseBytes) {
    encoding_.clear();
    failure_ = Failure::None;
    peakHeld_ = bytes.size();
    auto fail = [&](Failure why) {
        failure_ = why;
        return QString();
    };
    // One census of the bytes decides the encoding and the exact length of
    // the text; then every piece is decoded, line breaks and all, straight
    // into its place. At most the file's bytes and the text are alive, and
    // for read() less: the bytes of each piece go once it is decoded.
    const int codePage = markCodePage(bytes);
    if (codePage != 1251) {
        const qsizetype markSize = codePage == 65001 ? 3 : 2;
        const auto layout = codePage == 65001  ? PieceDecoder::Layout::Bytes
                            : codePage == 1200 ? PieceDecoder::Layout::Utf16LE
                                               : PieceDecoder::Layout::Utf16BE;
        PieceDecoder decoder(QByteArrayView(bytes).sliced(markSize), layout, abortCheck_, pieceBytes);
        if (!decoder.count()) return fail(Failure::Aborted);
        if (decoder.textUnits(codePage == 65001) > kMaxTextUnits) return fail(Failure::TooLarge);
        QString text;
        decoder.setHeldBytes(bytes.size());
        if (releaseBytes) decoder.releaseDecodedBytes();
        const bool decoded = decoder.decode(text);
        peakHeld_ = decoder.peakHeld();
        if (!decoded) return fail(Failure::Aborted);
        encoding_ = codePage == 1200   ? QStringLiteral("UCS-2 LE")
                    : codePage == 1201 ? QStringLiteral("UCS-2 BE")
                                       : QStringLiteral("UTF-8");
        return text;
    }
    if (pieceBytes <= 0 && bytes.size() < kParallelBytes) {
        // A small text is most often clean UTF-8: it is decoded at once, into
        // room for the longest text its bytes could give, and counted on the
        // way. Only when it turns out otherwise is it counted and decoded
        // again as below.
        if (aborted()) return fail(Failure::Aborted);
        Utf8Shape shape;
        QString text = decodeCleanUtf8(bytes, shape);
        peakHeld_ = bytes.size() + 2 * (qint64(2) * bytes.size() + 2);
        if (shape.malformed == 0 && shape.multiByte > 0) {
            encoding_ = QStringLiteral("UTF-8 without BOM");
            return text;
        }
    }
    PieceDecoder decoder(bytes, PieceDecoder::Layout::Bytes, abortCheck_, pieceBytes);
    if (!decoder.count()) return fail(Failure::Aborted);
    if (decoder.textUnits(false) > kMaxTextUnits) return fail(Failure::TooLarge);
    const PieceCensus &census = decoder.total();
    // The list text is the bytes with CR LF breaks, one character a byte.
    const int unmarked = encodingByCensus(census.multiByte, census.malformed, census.cyrillicLeads,
                                          decoder.textUnits(false));
    QString text;
    decoder.setHeldBytes(bytes.size());
    if (releaseBytes) decoder.releaseDecodedBytes();
    if (unmarked == -65001) {
        const bool decoded = decoder.decode(text);
        peakHeld_ = std::max(peakHeld_, decoder.peakHeld());
        if (!decoded) return fail(Failure::Aborted);
        encoding_ = QStringLiteral("UTF-8 without BOM");
        return text;
    }
    // Detection looks at the start of the list text only.
    const QByteArray sample = crLfLines(bytes.first(std::min<qsizetype>(bytes.size(), kSampleSize)));
    const int page = decode::autodetect(sample);
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = platform::cp1251Char(static_cast<unsigned char>(toWin(page, static_cast<unsigned char>(b))));
    const bool decoded = decoder.decode(text, &table);
    peakHeld_ = std::max(peakHeld_, decoder.peakHeld());
    if (!decoded) return fail(Failure::Aborted);
    encoding_ = nameOfPage(page);
    return text;
}

QString readTextFromFile(const QString &fileName, const QString &encodingName) {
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
