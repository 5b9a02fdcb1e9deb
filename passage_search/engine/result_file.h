#pragma once
#include "passage_search/engine/results_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The result file ".result" and its companion ".wordslist".
//
// ".result": UTF-8 with a byte-order mark, one line per results row in grid
// order, the ten cells of columns 1 to 10 joined by TAB, every line followed
// by CR LF. The row numbers, the block size and the query are not stored:
//   EF BB BF "/d/a.txt\t.TXT\t120\t7\t1\t6\t0\t1\t3\t0" 0D 0A
// ".wordslist": the result file's full name with ".wordslist" appended
// ("x.result.wordslist"), holding the program's word list in the same
// encoding, one entry per line.
namespace marlowick {

QByteArray encodeResultFile(const ResultRows &rows);

// Every line of the file as a row, its fields split at TAB: a missing field
// gives an empty cell and text after a tenth TAB is dropped. The byte-order
// mark is optional and lines may end in CR LF, CR or LF; a final line break
// adds no line. No rows means an empty file.
ResultRows parseResultFile(const QByteArray &bytes);

// name + ".result" unless its last seven characters, lower-cased, already are.
QString withResultExtension(const QString &name);

// The companion's name: the result file's full name + ".wordslist".
QString wordsListPath(const QString &resultPath);

QByteArray encodeWordsList(const QStringList &words);
QStringList parseWordsList(const QByteArray &bytes);

// Dialog filter of the result file's open and save dialogs.
QString resultFileFilter();

// Writes the result file and then its companion, each replaced whole or not
// at all. False with `error` set when either could not be written.
bool saveResultFiles(const QString &resultPath, const ResultRows &rows, const QStringList &words,
                     QString *error);

}  // namespace marlowick
