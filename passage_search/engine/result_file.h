#pragma once
#include "passage_search/engine/results_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The result file ".result" and its companion ".wordslist".
//
// ".result": UTF-8 with a byte-order mark, one line per results row in grid
// order, the ten cells of columns 1 to 10 joined by TAB, every line followed
// by CR LF. The row numbers, the block size and the query are not stored:
//   EF BB BF "/d/a.txt\t.TXT\t120\t7\t1\t6\t0\t1\t3\t0" 0D 0A
// ".wordslist": the result file's full name with ".wordslist" appended
// ("x.result.wordslist"), holding the program's word list in the same
// encoding, one entry per line.
//
// A saved pair is tied together by a stamp: a digest of the companion's bytes,
// written after the tenth field of the result file's first line, where every
// reader drops text, so a stamped file opens in older versions too:
//   EF BB BF "/d/a.txt\t...\t0\twordslist-sha256:9f86d0..." 0D 0A
// Files without a stamp (saved by older versions) open as they always did.
// A stamp that is there but damaged (its digits in upper case, NULs, a wrong
// length) proves nothing and is told like one that does not match.
namespace marlowick {

// The largest files "Открыть" reads. A search keeps at most 100 rows, each a
// path and nine short numbers, so a saved result file stays far below a
// megabyte; its companion holds a query's words, thousands of lines at most.
// Only a damaged or crafted file comes near these bounds: it is refused before
// it is read (its size) or split into rows (its lines), where it would
// otherwise take the memory of the whole file many times over in cells.
constexpr qint64 kMaxResultFileBytes = qint64(64) << 20;
constexpr int kMaxResultRows = 10000;
constexpr qint64 kMaxWordsListBytes = qint64(64) << 20;
constexpr int kMaxWordsListLines = 1000000;

// companionStamp, when given, goes on the first line (none without rows).
QByteArray encodeResultFile(const ResultRows &rows, const QString &companionStamp = QString());

// The stamp of a companion file's bytes: "wordslist-sha256:" and 64 hex digits.
QString companionStamp(const QByteArray &wordsListBytes);

// Whether the companion belongs to the result file it lies beside.
enum class CompanionMatch {
    Unstamped,  // the result file carries no stamp: nothing can be told
    Belongs,    // the companion is the one saved with the result file
    Foreign,    // a stamp that the companion does not match, or no companion
};
// companionBytes is empty (std::nullopt) when there is no companion file.
CompanionMatch matchCompanion(const QByteArray &resultBytes, const std::optional<QByteArray> &companionBytes);

// Every line of the file as a row, its fields split at TAB: a missing field
// gives an empty cell and text after a tenth TAB is dropped unsplit, so a row
// holds ten cells however many TABs its line has. The byte-order
// mark is optional and lines may end in CR LF, CR or LF; a final line break
// adds no line. No rows means an empty file.
ResultRows parseResultFile(const QByteArray &bytes);

// name + ".result" unless its last seven characters, lower-cased, already are.
QString withResultExtension(const QString &name);

// The companion's name: the result file's full name + ".wordslist".
QString wordsListPath(const QString &resultPath);

QByteArray encodeWordsList(const QStringList &words);
QStringList parseWordsList(const QByteArray &bytes);

// What opening a result file says of a companion that does not belong to it
// (its words are not taken), or of a stamped pair's missing companion.
QString foreignCompanionText(const QString &companionPath);
QString missingCompanionText(const QString &companionPath);

// What "Открыть" says of a result file beyond kMaxResultFileBytes or
// kMaxResultRows (the table keeps its rows), and of a companion beyond
// kMaxWordsListBytes or kMaxWordsListLines (its words are not taken).
QString refusedResultFileText(const QString &resultPath);
QString refusedWordsListText(const QString &companionPath);

// Dialog filter of the result file's open and save dialogs.
QString resultFileFilter();

// Writes the result file and its companion as one pair: both are complete on
// disk before either is replaced, so a failed write (a full disk) changes
// neither. The result file, stamped with the companion, is replaced first;
// should the program die before the companion follows, opening the pair
// tells that they do not belong together. False with `error` set when the
// pair could not be written.
bool saveResultFiles(const QString &resultPath, const ResultRows &rows, const QStringList &words,
                     QString *error);

}  // namespace marlowick
