// The converter's markup readers: HTML, FB2, and the office formats'
// XML inside a zip (written here), plus the bytes taken as a zip themselves.
// The first byte chooses the way.
#include "common/convert_x.h"

#include <QList>

#include <cstdlib>
#include <zip.h>

#include "fuzz_support.h"

namespace {

// Builds a one-member archive at the path, replacing any archive already there. Any libzip failure
// aborts, because it would mean the harness failed rather than the reader. The source is made with
// freep 0, so libzip does not own the buffer and reads it at zip_close, while body is still alive.
void writeZip(const QString &path, const char *member, QByteArrayView bytes) {
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) std::abort();
    zip_source_t *source = zip_source_buffer(z, bytes.data(), zip_uint64_t(bytes.size()), 0);
    if (!source || zip_file_add(z, member, source, ZIP_FL_ENC_UTF_8) < 0) std::abort();
    if (zip_close(z) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The first byte selects the reader, so an empty input has nothing to choose with.
    if (size < 1) return 0;
    const QByteArrayView body = fuzz::view(data + 1, size - 1);
    common::ConvertX converter;
    QString path;
    // Ways 0 to 4 give a well-formed container with the body as its main member. Ways 5 and 6
    // write the body itself under an office extension, so the archive reading meets arbitrary
    // bytes.
    switch (data[0] % 7) {
    case 0: path = fuzz::writeInput(QStringLiteral("page.html"), body); break;
    case 1: path = fuzz::writeInput(QStringLiteral("book.fb2"), body); break;
    case 2:
        path = fuzz::folder() + QStringLiteral("/doc.docx");
        writeZip(path, "word/document.xml", body);
        break;
    case 3:
        path = fuzz::folder() + QStringLiteral("/doc.odt");
        writeZip(path, "content.xml", body);
        break;
    case 4:
        path = fuzz::folder() + QStringLiteral("/doc.pptx");
        writeZip(path, "ppt/slides/slide1.xml", body);
        break;
    case 5: path = fuzz::writeInput(QStringLiteral("raw.docx"), body); break;
    default: path = fuzz::writeInput(QStringLiteral("raw.pptx"), body); break;
    }
    const QString text = converter.read(path);
    // Any non-empty result from any way must end in CR LF.
    if (!text.isEmpty() && !text.endsWith(QLatin1String("\r\n"))) std::abort();
    common::ConvertX::removeTags(QString::fromUtf8(body));
    return 0;
}
