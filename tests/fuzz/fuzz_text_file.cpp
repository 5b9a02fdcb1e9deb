// The text reader: byte-order marks, UTF-8 detection, the five Cyrillic code
// pages, line ends; and the six encodings of the open and save dialogs.
#include "common/text_file.h"
#include "platform/text_encodings.h"
#include "platform/text_lines.h"

#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(fuzz::view(data, size).toByteArray());

    common::StringListFile list = common::loadStringList(bytes);
    common::getEncoding(list);
    if (!list.text.isEmpty() && !list.text.endsWith(QLatin1String("\r\n"))) std::abort();
    common::decode::autodetect(bytes);
    for (int source = 0; source <= 5; ++source) {
        QByteArray copy = bytes;
        common::decode::convert(copy, source, 1 + size % 5);
        if (copy.size() != bytes.size()) std::abort();
    }

    const QString path = fuzz::writeInput(QStringLiteral("text.txt"), bytes);
    common::ReadTextFile reader;
    const QString text = reader.read(path);
    if (reader.failure() != common::ReadTextFile::Failure::None) std::abort();
    if (!text.isEmpty() && !text.endsWith(QLatin1String("\r\n"))) std::abort();
    for (const char *name : {"UTF-8", "UCS-2 LE", "KOI8-R", "OEM 866", "Macintosh", "ISO 8859-5"})
        common::readTextFromFile(path, QString::fromLatin1(name));

    for (int index = 0; index < platform::kTextEncodingCount; ++index) {
        const QString decoded = platform::decodeText(bytes, index);
        const QByteArray encoded = platform::encodeText(decoded, index);
        // UTF-16 keeps every unit, so its round trip is exact.
        if ((index == platform::Utf16LE || index == platform::Utf16BE) &&
            platform::decodeText(encoded, index) != decoded)
            std::abort();
    }
    platform::decodeUtf7(bytes);
    platform::splitLines(platform::decodeUtf8(bytes));
    return 0;
}
