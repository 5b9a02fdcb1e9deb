#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The query file ".find": the four criteria lists of a passage search.
// UTF-8 with a byte-order mark; one line per list entry: the kind
// ("Require", "Desire", "Undesire", "Exclude"), TAB, the entry trimmed of
// blanks and control characters, each line followed by CR LF. Lists are
// written in that order and empty entries are left out, so a required list
// " кот \r\n\r\nпёс" and an excluding list "мышь" give
//   EF BB BF "Require\tкот" CRLF "Require\tпёс" CRLF "Exclude\tмышь" CRLF
// The ignored list is never stored.
namespace marlowick {

// The largest query file "Открыть запрос" reads. A query is what the user
// typed or composed from thematic lists, thousands of lines at most; even
// every word of a large dictionary, one a line, stays below these bounds.
// Only a damaged or crafted file comes near them: it is refused before it is
// read (its size) or split into entries (its lines).
constexpr qint64 kMaxQueryFileBytes = qint64(64) << 20;
constexpr int kMaxQueryFileLines = 1000000;

struct QueryLists {
    QStringList require;
    QStringList desire;
    QStringList undesire;
    QStringList exclude;

    friend bool operator==(const QueryLists &, const QueryLists &) = default;
};

// Each argument is a list's whole text, lines broken by CR LF, CR or LF.
QByteArray encodeQueryFile(const QString &require, const QString &desire,
                           const QString &undesire, const QString &exclude);

// The entries of each kind in file order. Kinds match exactly (case too);
// other lines are skipped. A line "Desire" without a TAB gives an empty entry.
QueryLists parseQueryFile(const QByteArray &bytes);

// name + ".find" unless name already ends so (case-insensitively).
QString withQueryExtension(const QString &name);

QString queryFileFilter();

// What "Открыть запрос" says of a file beyond kMaxQueryFileBytes or
// kMaxQueryFileLines; the lists keep what they hold.
QString refusedQueryFileText(const QString &path);

}  // namespace marlowick
