/*
 * Converts between Windows-1251 bytes and UTF-16 code units with a fixed mapping. Bytes below 0x80
 * pass through unchanged, 0xC0–0xFF map arithmetically onto U+0410–U+044F, and 0x80–0xBF are
 * looked up in kHigh80, indexed by byte minus 0x80.
 */
#include "platform/cp1251.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<char16_t, 64> kHigh80 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

unsigned char encodeOne(char16_t c) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    // Encoding reverses the arithmetic, e.g. 0x0415 - 0x0410 + 0xC0 = 0xD5.
    if (c >= 0x0410 && c <= 0x044F) return static_cast<unsigned char>(c - 0x0410 + 0xC0);
    for (std::size_t i = 0; i < kHigh80.size(); ++i)
        if (kHigh80[i] == c) return static_cast<unsigned char>(0x80 + i);
    return '?';
}

}  // namespace

char16_t cp1251Char(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    // For example, byte 0x85 reads kHigh80[5].
    return kHigh80[byte - 0x80];
}

QString fromCp1251(QByteArrayView bytes) {
    // The string gets one unit per byte; Uninitialized is harmless because the loop writes every
    // position.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(cp1251Char(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray toCp1251(QStringView text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(encodeOne(text[i].unicode()));
    return out;
}

}  // namespace platform
