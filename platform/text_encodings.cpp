/*
 * Converts text to and from the six dialog encodings. encodeText() and decodeText() pass a
 * normalised index to the local ASCII and UTF-16 helpers, the cp1251 routines for ANSI, UTF-8
 * conversion, or the UTF-7 codec. A mark is written on encoding, and it is skipped by decodeText()
 * and isValidText() only when it belongs to the chosen encoding. canEncodeText() is a round trip
 * through both.
 */
#include "platform/text_encodings.h"

#include "platform/cp1251.h"

#include <QStringDecoder>

#include <algorithm>

namespace platform {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char16_t kReplacement = 0xFFFD;

// An index such as -1 or 6 becomes Ansi, so every switch below falls to its default, Windows-1251,
// branch.
int normalIndex(int index) { return index >= 0 && index < kTextEncodingCount ? index : Ansi; }

// Characters UTF-7 writes as themselves: RFC 2152's directly encoded and
// optional direct characters, blank, TAB, CR and LF.
bool isUtf7Direct(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return true;
    switch (c) {
    case u' ': case u'\t': case u'\r': case u'\n':
    case u'\'': case u'(': case u')': case u',': case u'-': case u'.': case u'/': case u':': case u'?':
    case u'!': case u'"': case u'#': case u'$': case u'%': case u'&': case u'*': case u';': case u'<':
    case u'=': case u'>': case u'@': case u'[': case u']': case u'^': case u'_': case u'`': case u'{':
    case u'|': case u'}':
        return true;
    default:
        return false;
    }
}

// Returns -1 for any byte that is not a base64 digit. The UTF-7 decoder uses this to end a shifted
// run, and the encoder uses it to decide whether a closing "-" is needed.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Writes two bytes per unit and no mark. For example, 'Я' (0x042F) becomes 2F 04 little-endian and
// 04 2F big-endian.
QByteArray encodeUtf16(QStringView text, bool bigEndian) {
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char *p = out.data();
    for (QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8);
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        *p++ = bigEndian ? hi : lo;
        *p++ = bigEndian ? lo : hi;
    }
    return out;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian) {
    const qsizetype units = bytes.size() / 2;
    // An odd count adds one slot for the trailing U+FFFD: 5 bytes give 2 units plus the
    // replacement, 3 characters in all.
    QString out(units + bytes.size() % 2, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < units; ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        dst[i] = QChar(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    if (bytes.size() % 2) dst[units] = QChar(kReplacement);
    return out;
}

QByteArray encodeAscii(QStringView text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[i] = c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

QString decodeAscii(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b < 0x80 ? char16_t(b) : kReplacement);
    }
    return out;
}

}  // namespace

QStringList textEncodingNames() {
    return {QStringLiteral("ANSI"),     QStringLiteral("ASCII"), QStringLiteral("UTF-16LE"),
            QStringLiteral("UTF-16BE"), QStringLiteral("UTF-8"), QStringLiteral("UTF-7")};
}

QByteArray byteOrderMark(int index) {
    switch (normalIndex(index)) {
    case Utf16LE: return QByteArray("\xFF\xFE", 2);
    case Utf16BE: return QByteArray("\xFE\xFF", 2);
    case Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    default: return {};
    }
}

QByteArray encodeText(const QString &text, int index) {
    switch (normalIndex(index)) {
    case Ascii: return encodeAscii(text);
    case Utf16LE: return byteOrderMark(Utf16LE) + encodeUtf16(text, false);
    case Utf16BE: return byteOrderMark(Utf16BE) + encodeUtf16(text, true);
    case Utf8: return byteOrderMark(Utf8) + text.toUtf8();
    case Utf7: return encodeUtf7(text);
    default: return toCp1251(text);
    }
}

QString decodeText(const QByteArray &bytes, int index) {
    const int encoding = normalIndex(index);
    QByteArrayView body(bytes);
    const QByteArray mark = byteOrderMark(encoding);
    // ANSI, ASCII and UTF-7 have an empty mark, so nothing is skipped for them and any leading
    // bytes stay text.
    if (!mark.isEmpty() && body.startsWith(mark)) body = body.sliced(mark.size());
    switch (encoding) {
    case Ascii: return decodeAscii(body);
    case Utf16LE: return decodeUtf16(body, false);
    case Utf16BE: return decodeUtf16(body, true);
    // utf8Exact() keeps a second U+FEFF after the skipped mark as an ordinary character.
    case Utf8: return utf8Exact(body);
    case Utf7: return decodeUtf7(body);
    default: return fromCp1251(body);
    }
}

bool isValidText(const QByteArray &bytes, int index) {
    const int encoding = normalIndex(index);
    QByteArrayView body(bytes);
    const QByteArray mark = byteOrderMark(encoding);
    if (!mark.isEmpty() && body.startsWith(mark)) body = body.sliced(mark.size());
    switch (encoding) {
    case Ascii:
    case Utf7:
        // For UTF-7 this only checks that every byte is below 0x80, which is exactly the set of
        // bytes decodeUtf7() reads without producing U+FFFD.
        return std::all_of(body.begin(), body.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    case Utf16LE:
    case Utf16BE:
        // Any unit value is accepted here, so only an odd last byte makes UTF-16 invalid.
        return body.size() % 2 == 0;
    case Utf8: {
        // Stateless: a sequence cut off at the end is an error too.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = decoder.decode(body);  // decoding sets hasError()
        return !decoder.hasError();
    }
    default:
        return true;
    }
}

bool canEncodeText(const QString &text, int index) {
    // This compares the round trip. For example, "α" in ASCII encodes to "?", which decodes to "?"
    // and not "α", so the result is false.
    return decodeText(encodeText(text, index), index) == text;
}

QString utf8Exact(QByteArrayView bytes) {
    // QString::fromUtf8 drops a leading U+FEFF; after a mark that would be a
    // second one, which is text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString utf16Exact(QByteArrayView bytes, bool bigEndian) {
    // Drops an odd last byte before decoding, so decodeUtf16() never appends U+FFFD here. Five
    // bytes decode as four, giving 2 characters.
    return decodeUtf16(bytes.first(bytes.size() - bytes.size() % 2), bigEndian);
}

QByteArray encodeUtf7(QStringView text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 2);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (isUtf7Direct(c)) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c == u'+') {
            out += "+-";
            ++i;
            continue;
        }
        // A run of units that need base64, 16 bits each, cut into 6-bit digits.
        out += '+';
        // bits holds the undigested remainder and pending holds how many bits of it count. Each
        // unit adds 16 bits, and digits are taken 6 at a time. For "☺" (0x263A), 16 pending bits
        // give 'J' (9) and 'j' (35), then 4 bits (10) remain.
        quint32 bits = 0;
        int pending = 0;
        for (; i < n && !isUtf7Direct(text[i].unicode()) && text[i] != u'+'; ++i) {
            bits = (bits << 16) | text[i].unicode();
            pending += 16;
            while (pending >= 6) {
                pending -= 6;
                out += kBase64[(bits >> pending) & 63];
            }
            // Masking keeps bits below 64 after each unit, so the next shift by 16 stays within 32
            // bits.
            bits &= (1u << pending) - 1;
        }
        // The remaining bits are padded with zeros into a final digit: 10 shifted left by 2 is 40,
        // which gives 'o', completing "+Jjo".
        if (pending > 0) out += kBase64[(bits << (6 - pending)) & 63];
        // The run ends at the first byte that is no base64 digit; a "-" marks
        // the end where the next byte would otherwise be read as one.
        if (i == n || text[i] == u'-' || (text[i].unicode() < 0x80 && base64Value(char(text[i].unicode())) >= 0))
            out += '-';
    }
    return out;
}

QString decodeUtf7(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Outside a shifted run, a byte below 0x80 stands for itself, and each higher byte gives
        // one U+FFFD.
        const auto b = static_cast<unsigned char>(bytes[i++]);
        if (b != '+') {
            out += QChar(b < 0x80 ? char16_t(b) : kReplacement);
            continue;
        }
        if (i < n && bytes[i] == '-') {
            out += u'+';
            ++i;
            continue;
        }
        quint32 bits = 0;
        int pending = 0;
        bool digits = false;
        // Each digit adds 6 bits, and each full 16 bits yields one UTF-16 unit. Fewer than 16 bits
        // left when the run ends are discarded.
        for (int value; i < n && (value = base64Value(bytes[i])) >= 0; ++i) {
            digits = true;
            bits = (bits << 6) | static_cast<quint32>(value);
            pending += 6;
            if (pending >= 16) {
                pending -= 16;
                out += QChar(static_cast<char16_t>(bits >> pending));
            }
            bits &= (1u << pending) - 1;
        }
        // A "+" followed by no digit (at the end, or before e.g. '!') stays a literal "+". A
        // single "-" after a run is consumed as its terminator.
        if (!digits) out += u'+';
        else if (i < n && bytes[i] == '-') ++i;
    }
    return out;
}

}  // namespace platform
