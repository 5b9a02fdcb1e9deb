/*
 * Writes and reads a query file's four criteria lists as kind-TAB-entry lines. It also runs the
 * checks made before a query file is opened: line lengths counted on raw bytes, the extension, and
 * the refusal message.
 */
#include "passage_search/engine/query_file.h"

#include "common/strings.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

namespace marlowick {

QByteArray encodeQueryFile(const QString &require, const QString &desire,
                           const QString &undesire, const QString &exclude) {
    QStringList lines;
    const auto add = [&lines](const QString &kind, const QString &text) {
        for (const QString &line : platform::splitLines(text)) {
            // Trimming happens before the emptiness check, so a line holding only blanks or
            // control characters is dropped as well.
            const QString entry = common::trimControls(line);
            if (!entry.isEmpty()) lines.append(kind + u'\t' + entry);
        }
    };
    add(QStringLiteral("Require"), require);
    add(QStringLiteral("Desire"), desire);
    add(QStringLiteral("Undesire"), undesire);
    add(QStringLiteral("Exclude"), exclude);
    return platform::encodeUtf8ListFile(lines);
}

QueryLists parseQueryFile(const QByteArray &bytes) {
    const QString tab = QStringLiteral("\t");
    QueryLists lists;
    for (const QString &line : platform::splitLines(platform::decodeUtf8(bytes))) {
        // The kind is matched exactly against the four names, so a line with any other first field
        // is skipped.
        const QString kind = common::fieldAt(0, line, tab);
        const QString value = common::fieldAt(1, line, tab);
        if (kind == u"Require") lists.require.append(value);
        else if (kind == u"Desire") lists.desire.append(value);
        else if (kind == u"Undesire") lists.undesire.append(value);
        else if (kind == u"Exclude") lists.exclude.append(value);
    }
    return lists;
}

bool queryLinesFit(const QByteArray &bytes) {
    qsizetype length = 0;
    for (const char c : bytes) {
        // Each CR or LF starts a new count, so the CR LF pair simply resets the count twice.
        if (c == '\r' || c == '\n') {
            length = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // a character's first byte
            // The scan stops at the first line that is too long and does not look at the rest of
            // the bytes.
            if (++length > kMaxQueryLineLength) return false;
        }
    }
    return true;
}

QString withQueryExtension(const QString &name) {
    const QString ext = QStringLiteral(".find");
    // right() returns the whole name when it is shorter than the extension, so "a" is compared
    // with ".find", does not match, and becomes "a.find".
    if (platform::lower(QStringView(name).right(ext.size())) == ext) return name;
    return name + ext;
}

QString queryFileFilter() {
    return QStringLiteral("Условия поиска (*.find)|*.find|Все файлы (*.*)|*.*");
}

QString refusedQueryFileText(const QString &path) {
    // kMaxQueryFileBytes >> 20 turns 64 << 20 bytes back into 64 for the megabyte figure.
    return QStringLiteral("Файл условий поиска %1 не открыт: программа открывает файлы условий поиска размером "
                          "до %2 МБ, не длиннее %3 строк и со строками не длиннее %4 знаков.")
        .arg(path, QString::number(kMaxQueryFileBytes >> 20), common::groupDigits(kMaxQueryFileLines),
             common::groupDigits(kMaxQueryLineLength));
}

}  // namespace marlowick
