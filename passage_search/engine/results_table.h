#pragma once
#include "common/documents/document_rows.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace common {
class SearchResults;
}

// The results grid as plain data, and every command of the results tab that
// changes it. A ResultRows holds the grid's data rows (row 1 on) with the ten
// cells of columns 1 to 10; column 0 only numbers the rows 1 to n and is
// written by the grid, never moved:
//   [0] path  [1] type  [2] character offset  [3] rating
//   [4..6] required / desired / undesired word forms (hits)
//   [7..9] required / desired / undesired words (distinct forms)
// No rows at all is the empty state (the grid shows it as one empty row); a
// single row with an empty path counts as empty too, as the grid's old test
// says.
namespace marlowick {

inline constexpr int kResultFields = 10;
using ResultRows = QList<QStringList>;

// No row, or one row with an empty path cell.
bool isEmptyResults(const ResultRows &rows);

// The rows a finished search shows: one per table row, in table order, with
// the document's path and type from the list the search read (document i is
// entry i) and the offset, rating, hits and distinct counts as decimals; the
// word index is not shown. An empty table gives no rows.
ResultRows rowsFromSearch(const common::SearchResults &results, const common::DocumentRows &documents);

// Navigation over grid rows (1 = first result row, rowCount - 1 = last).
// -1 means there is no such row (the caller beeps).
int previousResultRow(int current);
int nextResultRow(int current, int rowCount);

// "Удалить запись из результатов поиска" on grid row `current` (1-based). The
// last row goes only when its path is not empty.
void deleteResultRow(ResultRows &rows, int current);

// "Удалить файл из результатов поиска": drops every row of that path
// (compared exactly), keeping the order of the others.
void deleteResultFile(ResultRows &rows, const QString &path);

// The document list's part of "Удалить файл из списка файлов и результатов
// поиска": drops every listed document of that path, keeping the order.
void deleteListedDocument(common::DocumentRows &documents, const QString &path);

enum class ResultSort {
    Name,             // column 1, ascending
    Type,             // column 2, then the whole row, ascending
    Rating,           // column 4, highest first
    RequiredForms,    // column 5
    DesiredForms,     // column 6
    UndesiredForms,   // column 7
    RequiredWords,    // column 8
    DesiredWords,     // column 9
    UndesiredWords,   // column 10
};

// Every row becomes one line: a key, TAB, then its ten cells joined by TAB (the name sort has no key of its own: its line starts with
// column 1). The lines are sorted ordinally; numeric keys are right-aligned
// to 7 characters with blanks and written back highest first. So equal keys
// keep the order of the rest of the row: ascending for name and type,
// descending for the numeric sorts. A single row (or the empty state) is
// left alone.
void sortResults(ResultRows &rows, ResultSort by);

// "Обратный порядок"; a single row is left alone.
void reverseResults(ResultRows &rows);

}  // namespace marlowick
