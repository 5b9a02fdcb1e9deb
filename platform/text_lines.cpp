/*
 * Splits, counts and joins the suite's line lists and reads and writes their files. splitLines()
 * and countLines() share one break rule, listText() builds the CR LF text that
 * encodeUtf8ListFile() prefixes with a UTF-8 mark, and the decoders pick an encoding from a
 * leading mark.
 */
#include "platform/text_lines.h"

#include "platform/cp1251.h"
#include "platform/text_encodings.h"

namespace platform {

QStringList splitLines(QStringView text) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start).toString());
        // CR followed by LF is one break. In "a\r\nb" the break is found at index 1, index 2 is
        // skipped, and the next line starts at 3.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Text after the last break forms a line only when it is non-empty, so a final break adds no
    // empty line.
    if (start < n) lines.append(text.mid(start).toString());
    return lines;
}

int countLines(QStringView text) {
    int count = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n') continue;
        ++count;
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    }
    // An empty text is treated as if it ends in a break, giving 0 lines. "a\rb" counts one break
    // plus the trailing "b", giving 2.
    const char16_t last = n > 0 ? text[n - 1].unicode() : u'\n';
    if (last != u'\r' && last != u'\n') ++count;
    return count;
}

QString listText(const QStringList &lines) {
    qsizetype size = 0;
    // Two extra units per line for CR LF, so the appends below never reallocate.
    for (const QString &line : lines) size += line.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &line : lines) {
        out += line;
        out += QLatin1String("\r\n");
    }
    return out;
}

QString decodeStringListBytes(const QByteArray &bytes) {
    // What follows the mark is decoded as it is: a second mark is text.
    const QByteArrayView all(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF")) return utf8Exact(all.sliced(3));
    if (bytes.startsWith("\xFF\xFE")) return utf16Exact(all.sliced(2), false);
    if (bytes.startsWith("\xFE\xFF")) return utf16Exact(all.sliced(2), true);
    return fromCp1251(bytes);
}

QString decodeUtf8(const QByteArray &bytes) {
    const QByteArrayView all(bytes);
    return utf8Exact(bytes.startsWith("\xEF\xBB\xBF") ? all.sliced(3) : all);
}

QByteArray encodeUtf8ListFile(const QStringList &lines) {
    return QByteArray("\xEF\xBB\xBF") + listText(lines).toUtf8();
}

}  // namespace platform
