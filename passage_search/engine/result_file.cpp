/*
 * Encodes and decodes the result file and its word-list companion, and ties the two together with
 * a SHA-256 stamp of the companion's bytes. saveResultFiles encodes the words first, stamps the
 * result file with their digest, and writes both in one atomic step. When a file is opened,
 * matchCompanion reads the stamp from the first line alone and compares it with a fresh digest of
 * the companion. Both parsing and stamp reading split lines through leadingFields, which stops
 * once it has the fields it needs.
 */
#include "passage_search/engine/result_file.h"

#include "common/strings.h"
#include "platform/atomic_file.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

#include <QCryptographicHash>

namespace marlowick {

namespace {

// stampOf looks for this prefix without its colon, so "wordslist-sha256;…" still counts as a
// stamp, a damaged one, and leads to Foreign.
const QString kStampPrefix = QStringLiteral("wordslist-sha256:");

// The first `count` fields of a line (fewer when it has fewer), each ending at
// the next TAB. What follows the last of them is never split: a line of ten
// fields and millions of TABs gives ten views, not millions of empty fields.
QList<QStringView> leadingFields(QStringView line, int count) {
    QList<QStringView> fields;
    fields.reserve(count);
    qsizetype start = 0;
    // With count 2, "a\tb\tc" gives "a" and "b", and "c" is never looked at. A line with no TAB
    // gives one view of the whole line, and an empty line gives one empty view.
    while (fields.size() < count) {
        const qsizetype tab = line.indexOf(u'\t', start);
        if (tab < 0) {
            fields.append(line.sliced(start));
            break;
        }
        fields.append(line.sliced(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

// The eleventh field of a result file's first line when it carries a stamp,
// well-formed or not; "" when there is none. Only that line is decoded.
QString stampOf(const QByteArray &resultBytes) {
    qsizetype end = 0;
    while (end < resultBytes.size() && resultBytes[end] != '\r' && resultBytes[end] != '\n') ++end;
    const QString line = platform::decodeUtf8(resultBytes.left(end));
    // Asking for one field more than a row holds puts the stamp at index kResultFields. value()
    // gives an empty view when the line has no such field.
    const QString extra = leadingFields(line, kResultFields + 1).value(kResultFields).toString();
    // The name before the digits, in any case, tells a stamp from a note.
    if (!extra.startsWith(kStampPrefix.chopped(1), Qt::CaseInsensitive)) return QString();
    return extra;
}

}  // namespace

QByteArray encodeResultFile(const ResultRows &rows, const QString &companionStamp) {
    QStringList lines;
    for (const QStringList &row : rows) {
        QString line = row.value(0);
        // row.value(c) is empty past a short row's end, so every line has exactly kResultFields
        // fields and kResultFields − 1 TABs.
        for (int c = 1; c < kResultFields; ++c) line += u'\t' + row.value(c);
        lines.append(line);
    }
    // The stamp goes only on the first line; with no rows there is nowhere to put it, so an empty
    // result file is written unstamped.
    if (!lines.isEmpty() && !companionStamp.isEmpty()) lines.first() += u'\t' + companionStamp;
    return platform::encodeUtf8ListFile(lines);
}

QString companionStamp(const QByteArray &wordsListBytes) {
    // toHex gives lower-case digits, so a stamp with upper-case digits never equals a freshly
    // computed one.
    return kStampPrefix +
           QString::fromLatin1(QCryptographicHash::hash(wordsListBytes, QCryptographicHash::Sha256).toHex());
}

CompanionMatch matchCompanion(const QByteArray &resultBytes, const std::optional<QByteArray> &companionBytes) {
    const QString stamp = stampOf(resultBytes);
    // Unstamped is decided before the companion is looked at, so a file without a stamp gives
    // Unstamped even when no companion exists.
    if (stamp.isEmpty()) return CompanionMatch::Unstamped;
    // Compared as written: a damaged stamp matches no companion.
    if (!companionBytes || companionStamp(*companionBytes) != stamp) return CompanionMatch::Foreign;
    return CompanionMatch::Belongs;
}

ResultRows parseResultFile(const QByteArray &bytes) {
    ResultRows rows;
    for (const QString &line : platform::splitLines(platform::decodeUtf8(bytes))) {
        QStringList row;
        row.reserve(kResultFields);
        for (QStringView field : leadingFields(line, kResultFields)) row.append(field.toString());
        while (row.size() < kResultFields) row.append(QString());
        rows.append(row);
    }
    return rows;
}

QString withResultExtension(const QString &name) {
    const QString ending = QStringLiteral(".result");
    // right() returns the whole name when it is shorter than seven characters, so "x" becomes
    // "x.result".
    if (platform::lower(QStringView(name).right(ending.size())) == ending) return name;
    return name + ending;
}

QString wordsListPath(const QString &resultPath) {
    return resultPath + QStringLiteral(".wordslist");
}

QByteArray encodeWordsList(const QStringList &words) {
    return platform::encodeUtf8ListFile(words);
}

QStringList parseWordsList(const QByteArray &bytes) {
    return platform::splitLines(platform::decodeUtf8(bytes));
}

QString foreignCompanionText(const QString &companionPath) {
    return QStringLiteral("Список слов %1 не относится к открытым результатам поиска: он записан при другом "
                          "сохранении. Слова из него не загружены.")
        .arg(companionPath);
}

QString missingCompanionText(const QString &companionPath) {
    return QStringLiteral("Не найден список слов %1, сохранённый вместе с открытыми результатами поиска. "
                          "Слова не загружены.")
        .arg(companionPath);
}

QString refusedResultFileText(const QString &resultPath) {
    return QStringLiteral("Файл результатов поиска %1 не открыт: программа открывает файлы результатов "
                          "размером до %2 МБ и не длиннее %3 строк.")
        .arg(resultPath, QString::number(kMaxResultFileBytes >> 20), common::groupDigits(kMaxResultRows));
}

QString refusedWordsListText(const QString &companionPath) {
    return QStringLiteral("Список слов %1 не загружен: программа загружает списки слов размером до %2 МБ и "
                          "не длиннее %3 строк.")
        .arg(companionPath, QString::number(kMaxWordsListBytes >> 20), common::groupDigits(kMaxWordsListLines));
}

QString resultFileFilter() {
    return QStringLiteral("Результаты поисков (*.result)|*.result|Все файлы (*.*)|*.*");
}

bool saveResultFiles(const QString &resultPath, const ResultRows &rows, const QStringList &words,
                     QString *error) {
    // The companion is encoded once, so the stamp is the digest of exactly the bytes written to
    // the companion file.
    const QByteArray companion = encodeWordsList(words);
    return platform::writeFilesAtomically({{resultPath, encodeResultFile(rows, companionStamp(companion))},
                                           {wordsListPath(resultPath), companion}},
                                          error);
}

}  // namespace marlowick
