// The RTF reader, on the bytes and through the converter.
#include "common/convert_x.h"
#include "platform/rtf_text.h"

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(fuzz::view(data, size).toByteArray());
    const QString text = platform::rtfToPlainText(bytes);
    // Never much longer than its source: a line end (two units) takes at
    // least a two-byte control symbol, every other unit at least one byte.
    if (text.size() > 2 * bytes.size() + 2) std::abort();
    common::ConvertX converter;
    converter.read(fuzz::writeInput(QStringLiteral("doc.rtf"), bytes));
    return 0;
}
