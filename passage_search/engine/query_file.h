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
// An entry is a word or a phrase. The lists show each entry as one line of a
// text editor, which lays out a whole line again at every repaint: a line of
// millions of characters would freeze the window each time it is drawn.
constexpr int kMaxQueryLineLength = 100000;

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

// Whether no line of a query file's bytes (UTF-8) holds more than
// kMaxQueryLineLength characters, counted on the bytes without decoding them.
bool queryLinesFit(const QByteArray &bytes);

// name + ".find" unless name already ends so (case-insensitively).
QString withQueryExtension(const QString &name);

QString queryFileFilter();

// What "Открыть запрос" says of a file beyond kMaxQueryFileBytes,
// kMaxQueryFileLines or kMaxQueryLineLength; the lists keep what they hold.
QString refusedQueryFileText(const QString &path);

}  // namespace marlowick
