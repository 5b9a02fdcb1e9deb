#include "passage_search/engine/result_file.h"

#include "platform/atomic_file.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

#include <QCryptographicHash>

namespace marlowick {

namespace {

const QString kStampPrefix = QStringLiteral("wordslist-sha256:");

// The stamp on the first line of a result file, "" when there is none.
QString stampOf(const QByteArray &resultBytes) {
    // Only the first line is decoded (no line break: the whole file is it).
    const QStringList lines = platform::splitLines(platform::decodeUtf8(resultBytes.left(resultBytes.indexOf('\n'))));
    if (lines.isEmpty()) return QString();
    const QString extra = lines.first().section(u'\t', kResultFields, kResultFields);
    if (extra.size() != kStampPrefix.size() + 64 || !extra.startsWith(kStampPrefix)) return QString();
    for (QChar c : QStringView(extra).mid(kStampPrefix.size()))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return QString();
    return extra;
}

}  // namespace

QByteArray encodeResultFile(const ResultRows &rows, const QString &companionStamp) {
    QStringList lines;
    for (const QStringList &row : rows) {
        QString line = row.value(0);
        for (int c = 1; c < kResultFields; ++c) line += u'\t' + row.value(c);
        lines.append(line);
    }
    if (!lines.isEmpty() && !companionStamp.isEmpty()) lines.first() += u'\t' + companionStamp;
    return platform::encodeUtf8ListFile(lines);
}

QString companionStamp(const QByteArray &wordsListBytes) {
    return kStampPrefix +
           QString::fromLatin1(QCryptographicHash::hash(wordsListBytes, QCryptographicHash::Sha256).toHex());
}

CompanionMatch matchCompanion(const QByteArray &resultBytes, const std::optional<QByteArray> &companionBytes) {
    const QString stamp = stampOf(resultBytes);
    if (stamp.isEmpty()) return CompanionMatch::Unstamped;
    if (!companionBytes || companionStamp(*companionBytes) != stamp) return CompanionMatch::Foreign;
    return CompanionMatch::Belongs;
}

ResultRows parseResultFile(const QByteArray &bytes) {
    ResultRows rows;
    for (const QString &line : platform::splitLines(platform::decodeUtf8(bytes))) {
        QStringList row = line.split(u'\t');
        while (row.size() < kResultFields) row.append(QString());
        while (row.size() > kResultFields) row.removeLast();
        rows.append(row);
    }
    return rows;
}

QString withResultExtension(const QString &name) {
    const QString ending = QStringLiteral(".result");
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

QString resultFileFilter() {
    return QStringLiteral("Результаты поисков (*.result)|*.result|Все файлы (*.*)|*.*");
}

bool saveResultFiles(const QString &resultPath, const ResultRows &rows, const QStringList &words,
                     QString *error) {
    const QByteArray companion = encodeWordsList(words);
    return platform::writeFilesAtomically({{resultPath, encodeResultFile(rows, companionStamp(companion))},
                                           {wordsListPath(resultPath), companion}},
                                          error);
}

}  // namespace marlowick
