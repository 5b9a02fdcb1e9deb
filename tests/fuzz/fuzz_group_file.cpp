// Orbelline's event group files: byte-order marks, the judgement of unmarked
// text (UTF-8 or Windows-1251), line splitting, writing back, and the size
// limit of the file reader.
#include "plot_events/engine/group_file.h"

#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(fuzz::view(data, size).toByteArray());

    const orbelline::GroupText group = orbelline::decodeGroupBytes(bytes);
    const QStringList lines = orbelline::groupLines(group);
    for (const QString &line : lines)
        if (line.contains(u'\r') || line.contains(u'\n')) std::abort();
    // Unmarked files come back byte for byte when saved unchanged.
    const QByteArray written = orbelline::encodeGroupText(group.text, group.encoding);
    if ((group.encoding == orbelline::GroupEncoding::Windows1251 ||
         group.encoding == orbelline::GroupEncoding::Utf8WithoutMark) &&
        written != bytes)
        std::abort();
    // Whatever was written reads back as the same text in the same encoding,
    // unless it was a UTF-16 or marked UTF-8 file whose damaged places were
    // replaced on reading.
    const orbelline::GroupText again = orbelline::decodeGroupBytes(written);
    if ((group.encoding == orbelline::GroupEncoding::Windows1251 ||
         group.encoding == orbelline::GroupEncoding::Utf8WithoutMark) &&
        (again.text != group.text || again.encoding != group.encoding))
        std::abort();

    const QString path = fuzz::writeInput(QStringLiteral("group.txt"), bytes);
    orbelline::GroupText read;
    QString error;
    if (!orbelline::readGroupFile(path, &read, &error)) std::abort();
    if (read.text != group.text || read.encoding != group.encoding) std::abort();
    return 0;
}
