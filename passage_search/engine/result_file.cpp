#include "passage_search/engine/result_file.h"

#include "platform/atomic_file.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

namespace marlowick {

QByteArray encodeResultFile(const ResultRows &rows) {
    QStringList lines;
    for (const QStringList &row : rows) {
        QString line = row.value(0);
        for (int c = 1; c < kResultFields; ++c) line += u'\t' + row.value(c);
        lines.append(line);
    }
    return platform::encodeUtf8ListFile(lines);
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

QString resultFileFilter() {
    return QStringLiteral("Результаты поисков (*.result)|*.result|Все файлы (*.*)|*.*");
}

bool saveResultFiles(const QString &resultPath, const ResultRows &rows, const QStringList &words,
                     QString *error) {
    return platform::writeFileAtomically(resultPath, encodeResultFile(rows), error) &&
           platform::writeFileAtomically(wordsListPath(resultPath), encodeWordsList(words), error);
}

}  // namespace marlowick
