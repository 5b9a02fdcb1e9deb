#include "plot_events/engine/group_file.h"

#include "common/text_file.h"
#include "platform/atomic_file.h"
#include "platform/cp1251.h"
#include "platform/text_encodings.h"
#include "platform/text_lines.h"
#include "plot_events/engine/limited_file.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace orbelline {

namespace {

// Whether the UTF-8 reading of unmarked bytes is text rather than what
// Windows-1251 Cyrillic makes of it. A 1251 capital followed by "Ё", "»" or
// another byte 0x80-0xBF forms a valid two-byte sequence, and from most
// capitals (Ж-П, Ф-Я) it lands in U+0180-U+03FF or U+0500-U+07FF (Latin
// Extended-B, IPA, combining marks, Greek, Armenian, Hebrew, Arabic, NKo),
// or among the C1 controls. Texts for these programs hold Cyrillic, Latin
// letters, punctuation and symbols, so a reading made mostly of those is
// taken for UTF-8.
//   D6 A8 0D 0A DF BB ("ЦЁ", "Я»" in 1251) -> U+05A8, U+07FB: not text
//   D0 B8 ("и"), C3 A9 ("é"), F0 9F 98 80 (an emoji)      -> text
bool readsAsText(QStringView text) {
    qsizetype usual = 0;
    qsizetype unusual = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || QChar::isLowSurrogate(c) || c == 0xFFFD) continue;
        if ((c < 0xA0) || (c >= 0x180 && c < 0x400) || (c >= 0x500 && c < 0x800))
            ++unusual;
        else
            ++usual;
    }
    return usual > unusual;
}

// *clean, when given, tells whether the decoder met no malformed sequence.
QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *clean = nullptr) {
    // A second mark after the first is text, kept for the round trip.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (clean) *clean = !decoder.hasError();
    return text;
}

}  // namespace

int textEncodingIndex(GroupEncoding encoding) {
    switch (encoding) {
    case GroupEncoding::Utf8:
    case GroupEncoding::Utf8WithoutMark: return platform::Utf8;
    case GroupEncoding::Utf16LE: return platform::Utf16LE;
    case GroupEncoding::Utf16BE: return platform::Utf16BE;
    case GroupEncoding::Windows1251: break;
    }
    return platform::Ansi;
}

GroupText decodeGroupBytes(const QByteArray &bytes) {
    GroupText group;
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        group.encoding = GroupEncoding::Utf8;
        // The one decoding tells whether every byte was UTF-8.
        group.text = decodeWith(QStringConverter::Utf8, view.sliced(3), &group.wholeText);
    } else if (view.startsWith("\xFF\xFE")) {
        group.encoding = GroupEncoding::Utf16LE;
        group.text = decodeWith(QStringConverter::Utf16LE, view.sliced(2));
    } else if (view.startsWith("\xFE\xFF")) {
        group.encoding = GroupEncoding::Utf16BE;
        group.text = decodeWith(QStringConverter::Utf16BE, view.sliced(2));
    } else {
        // The suite's reader decides whether the bytes are UTF-8 at all; a
        // reading with damaged places stays 8-bit, so saving keeps every byte.
        common::StringListFile list;
        list.bytes = common::crLfLines(bytes);
        bool utf8 = common::getEncoding(list) == -65001;
        if (utf8) {
            QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                                QStringConverter::Flag::ConvertInitialBom);
            group.text = decoder.decode(view);
            utf8 = !decoder.hasError() && readsAsText(group.text);
        }
        if (utf8)
            group.encoding = GroupEncoding::Utf8WithoutMark;
        else
            group.text = platform::fromCp1251(view);
    }
    // 8-bit text and unmarked UTF-8 (taken only when it decoded cleanly) hold
    // every byte; UTF-16 loses an odd last byte, which its decoder passes over.
    if (group.encoding == GroupEncoding::Utf16LE || group.encoding == GroupEncoding::Utf16BE)
        group.wholeText = platform::isValidText(bytes, textEncodingIndex(group.encoding));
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
    const QString tooLarge =
        QStringLiteral("Файл группы событий слишком велик: программа открывает группы размером до %1 МБ.")
            .arg(kMaxGroupFileBytes >> 20);
    if (!readFileUpTo(path, kMaxGroupFileBytes, tooLarge, &bytes, error)) return false;
    *group = decodeGroupBytes(bytes);
    return true;
}

bool writeGroupFile(const QString &path, const QString &text, GroupEncoding encoding, QString *error) {
    return platform::writeFileAtomically(path, encodeGroupText(text, encoding), error);
}

}  // namespace orbelline
