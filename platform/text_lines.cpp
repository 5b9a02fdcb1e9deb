#include "platform/text_lines.h"

#include "platform/cp1251.h"

namespace platform {

QStringList splitLines(QStringView text) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start).toString());
    return lines;
}

QString listText(const QStringList &lines) {
    qsizetype size = 0;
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
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        const QByteArrayView body = QByteArrayView(bytes).sliced(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(body.data()), body.size() / 2);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QString out(( bytes.size() - 2) / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < out.size(); ++i) {
            const auto hi = static_cast<unsigned char>(bytes[2 + 2 * i]);
            const auto lo = static_cast<unsigned char>(bytes[3 + 2 * i]);
            out[i] = QChar(static_cast<char16_t>((hi << 8) | lo));
        }
        return out;
    }
    return fromCp1251(bytes);
}

QString decodeUtf8(const QByteArray &bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromUtf8(bytes);
}

QByteArray encodeUtf8ListFile(const QStringList &lines) {
    return QByteArray("\xEF\xBB\xBF") + listText(lines).toUtf8();
}

}  // namespace platform
