/*
 * Builds the results grid's rows from a finished search and applies the results tab's commands to
 * them in place: deleting a row, deleting every row of a file, sorting and reversing. Each row is
 * a list of ten text cells. rowsFromSearch fills the cells from the search table and the document
 * list. sortResults first pads or cuts every row to exactly ten cells, so rows it has touched
 * always have that width.
 */
#include "passage_search/engine/results_table.h"

#include "common/search_results.h"
#include "common/strings.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace marlowick {
namespace {

// Pads or cuts a row to the ten cells of columns 1 to 10.
QStringList fitted(QStringList row) {
    while (row.size() < kResultFields) row.append(QString());
    while (row.size() > kResultFields) row.removeLast();
    return row;
}

}  // namespace

bool isEmptyResults(const ResultRows &rows) {
    // value(0) gives an empty string for a row with no cells, so such a row also counts as the
    // empty state.
    return rows.isEmpty() || (rows.size() == 1 && rows[0].value(0).isEmpty());
}

ResultRows rowsFromSearch(const common::SearchResults &results, const common::DocumentRows &documents) {
    ResultRows rows;
    for (qint32 i = 0; i < results.count; ++i) {
        // Table column 0 holds the document index; an index outside the list gives an empty path
        // and type instead of reading past the list.
        const qint32 document = results.table[0][i];
        const bool known = document >= 0 && document < documents.size();
        QStringList row;
        row.append(known ? documents[document].path : QString());
        row.append(known ? documents[document].type : QString());
        // Table columns 1 and 3 to 9 fill cells 2 to 9, which makes ten cells with path and type;
        // table column 2 is not copied.
        for (int column : {1, 3, 4, 5, 6, 7, 8, 9}) row.append(QString::number(results.table[column][i]));
        rows.append(row);
    }
    return rows;
}

int previousResultRow(int current) {
    // Grid row 1 is the first result row, so current 1 (or 0) gives -1, while current 3 gives 2.
    return current >= 2 ? current - 1 : -1;
}

int nextResultRow(int current, int rowCount) {
    // The last result row is rowCount - 1: with rowCount 5, current 3 gives 4 and current 4 gives
    // -1.
    return current < rowCount - 1 ? current + 1 : -1;
}

void deleteResultRow(ResultRows &rows, int current) {
    // With no row or one row, `current` is not checked; the single row is cleared unless it
    // already counts as empty.
    if (rows.size() <= 1) {
        if (!isEmptyResults(rows)) rows.clear();
        return;
    }
    // Grid rows are 1-based, so grid row 3 is data index 2; a row number outside 1..size() changes
    // nothing.
    if (current >= 1 && current <= rows.size()) rows.removeAt(current - 1);
}

void deleteResultFile(ResultRows &rows, const QString &path) {
    // removeIf keeps the remaining rows in their order.
    rows.removeIf([&](const QStringList &row) { return row.value(0) == path; });
}

void deleteListedDocument(common::DocumentRows &documents, const QString &path) {
    documents.removeIf([&](const common::DocumentRow &row) { return row.path == path; });
}

void sortResults(ResultRows &rows, ResultSort by) {
    if (rows.size() <= 1) return;
    int keyField = -1;  // the name sort's line is the row itself
    switch (by) {
    case ResultSort::Name: break;
    case ResultSort::Type: keyField = 1; break;
    case ResultSort::Rating: keyField = 3; break;
    case ResultSort::RequiredForms: keyField = 4; break;
    case ResultSort::DesiredForms: keyField = 5; break;
    case ResultSort::UndesiredForms: keyField = 6; break;
    case ResultSort::RequiredWords: keyField = 7; break;
    case ResultSort::DesiredWords: keyField = 8; break;
    case ResultSort::UndesiredWords: keyField = 9; break;
    }
    // Only rating and the six counts sort as numbers; type (field 1) compares as plain text.
    const bool numeric = keyField >= 3;
    QStringList lines;
    for (QStringList &row : rows) {
        // The fitted row is written back into `rows`, so a short row gains empty cells even if it
        // keeps its place.
        row = fitted(row);
        QString key;
        if (keyField >= 0)
            key = (numeric ? common::padLeft(row[keyField], QStringLiteral(" "), 7) : row[keyField]) + u'\t';
        lines.append(key + row.join(u'\t'));
    }
    // The rows follow their lines; sorting positions instead of splitting the
    // lines again keeps a cell that itself holds a TAB in its row.
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps rows with identical lines in their present order.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return lines[a] < lines[b]; });
    // Reversing the ascending order puts the highest key first, and rows with equal keys then
    // follow the descending order of the rest of the row.
    if (numeric) std::reverse(order.begin(), order.end());
    ResultRows sorted;
    for (qsizetype i : order) sorted.append(rows[i]);
    rows = sorted;
}

void reverseResults(ResultRows &rows) {
    // Zero or one row is returned unchanged.
    if (rows.size() <= 1) return;
    std::reverse(rows.begin(), rows.end());
}

}  // namespace marlowick
