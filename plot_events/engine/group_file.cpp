#include "plot_events/engine/group_file.h"

#include "platform/atomic_file.h"
#include "platform/cp1251.h"
#include "platform/text_lines.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace orbelline {

namespace {

bool hasMultiByteSequence(const QByteArray &bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    // A second mark after the first is text, kept for the round trip.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

}  // namespace

GroupText decodeGroupBytes(const QByteArray &bytes) {
    GroupText group;
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        group.encoding = GroupEncoding::Utf8;
        group.text = decodeWith(QStringConverter::Utf8, view.sliced(3));
    } else if (view.startsWith("\xFF\xFE")) {
        group.encoding = GroupEncoding::Utf16LE;
        group.text = decodeWith(QStringConverter::Utf16LE, view.sliced(2));
    } else if (view.startsWith("\xFE\xFF")) {
        group.encoding = GroupEncoding::Utf16BE;
        group.text = decodeWith(QStringConverter::Utf16BE, view.sliced(2));
    } else if (hasMultiByteSequence(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QString text = utf8.decode(view);
        if (!utf8.hasError()) {
            group.encoding = GroupEncoding::Utf8WithoutMark;
            group.text = std::move(text);
        } else {
            group.text = platform::fromCp1251(view);
        }
    } else {
        group.text = platform::fromCp1251(view);
    }
    return group;
}

QByteArray encodeGroupText(const QString &text, GroupEncoding encoding) {
    switch (encoding) {
    case GroupEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case GroupEncoding::Utf8WithoutMark:
        return text.toUtf8();
    case GroupEncoding::Utf16LE: {
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::ConvertInitialBom);
        return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(text));
    }
    case GroupEncoding::Utf16BE: {
        QStringEncoder encoder(QStringConverter::Utf16BE, QStringConverter::Flag::ConvertInitialBom);
        return QByteArray("\xFE\xFF") + QByteArray(encoder.encode(text));
    }
    case GroupEncoding::Windows1251:
        break;
    }
    return platform::toCp1251(text);
}

QStringList groupLines(const GroupText &group) {
    return platform::splitLines(group.text);
}

bool readGroupFile(const QString &path, GroupText *group, QString *error) {
    QByteArray bytes;
    if (!platform::readWholeFile(path, &bytes, error)) return false;
    *group = decodeGroupBytes(bytes);
    return true;
}

bool writeGroupFile(const QString &path, const QString &text, GroupEncoding encoding, QString *error) {
    return platform::writeFileAtomically(path, encodeGroupText(text, encoding), error);
}

}  // namespace orbelline
