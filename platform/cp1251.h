#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1251, the suite's only 8-bit code page, from our own table so the
// result never depends on the locale or on which codecs Qt was built with.
// Byte 0x98 (unassigned) maps to U+0098 so every byte round-trips.
QString fromCp1251(QByteArrayView bytes);

// Characters with no Windows-1251 byte become '?'.
QByteArray toCp1251(QStringView text);

// The UTF-16 code unit of one Windows-1251 byte.
char16_t cp1251Char(unsigned char byte);

}  // namespace platform
