/*
 * Keeps the old string grid's numbering over a QTableWidget: grid row 0 is the table's horizontal
 * header and grid row r is table row r - 1, so each row method adds or subtracts one at the table
 * boundary. The constructor sets the table up once, and setHeaders() fixes the columns. Row work
 * goes through cell() and setCell(), which check the ranges. The move operations copy columns 1..
 * and write them back from the top, so column 0's numbers stay in place.
 */
#include "platform/ui/grid_adapter.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/ui/wrapping_header.h"

#include <algorithm>
#include <numeric>

namespace platform {

GridAdapter::GridAdapter(QTableWidget *table, Selection selection) : table_(table) {
    // With sorting on, the table would reorder whole rows, numbers included; sortRows() reorders
    // columns 1.. only.
    table_->setSortingEnabled(false);
    // The wrapping header is installed first, so setHeaders() and setColumnWidths() find it
    // through dynamic_cast.
    table_->setHorizontalHeader(new WrappingHeaderView(table_));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(18);
    table_->verticalHeader()->setMinimumSectionSize(10);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->setWordWrap(false);
    if (selection == SelectRows) {
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    } else {
        table_->setSelectionBehavior(QAbstractItemView::SelectItems);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // A table with no rows gets one, so rowCount() starts at its minimum of 2.
    if (table_->rowCount() < 1) table_->setRowCount(1);
}

void GridAdapter::setHeaders(const QStringList &headers) {
    table_->setColumnCount(int(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    // A narrow column may not show its whole caption: the tooltip always does.
    for (int c = 0; c < headers.size(); ++c)
        if (QTableWidgetItem *item = table_->horizontalHeaderItem(c)) item->setToolTip(headers[c]);
    // Every caption shows its words whole: a column narrower than its longest
    // word is widened, and captions wrap at their blanks.
    QList<int> columns(headers.size());
    // Fills the list with columns 0 .. n-1, so every caption keeps its words whole.
    std::iota(columns.begin(), columns.end(), 0);
    widenToHeaderWords(columns);
}

void GridAdapter::widenToHeaderWords(const QList<int> &columns) {
    if (auto *header = dynamic_cast<WrappingHeaderView *>(table_->horizontalHeader())) header->keepWordsWhole(columns);
}

void GridAdapter::setColumnWidths(const QList<int> &widths) {
    for (int c = 0; c < widths.size() && c < columnCount(); ++c) table_->setColumnWidth(c, widths[c]);
    // After explicit widths, the header widens again any column that is now narrower than the
    // longest word of its caption.
    if (auto *header = dynamic_cast<WrappingHeaderView *>(table_->horizontalHeader())) header->widenKeptSections();
}

int GridAdapter::columnCount() const {
    return table_->columnCount();
}

int GridAdapter::columnWidth(int col) const {
    return table_->columnWidth(col);
}

void GridAdapter::setColumnWidth(int col, int width) {
    table_->setColumnWidth(col, width);
}

int GridAdapter::rowCount() const {
    // The header counts as grid row 0: a table with 3 rows gives 4.
    return table_->rowCount() + 1;
}

void GridAdapter::setRowCount(int rows) {
    // The table always keeps at least one row: a count of 0, 1 or 2 leaves one table row, which is
    // a grid rowCount() of 2.
    table_->setRowCount(qMax(2, rows) - 1);
}

QString GridAdapter::cell(int col, int row) const {
    if (col < 0 || col >= columnCount() || row < 0 || row >= rowCount()) return {};
    // Row 0 reads the header item, and other rows read table row row - 1. A missing item reads as
    // empty.
    const QTableWidgetItem *item = row == 0 ? table_->horizontalHeaderItem(col) : table_->item(row - 1, col);
    return item ? item->text() : QString();
}

void GridAdapter::setCell(int col, int row, const QString &text) {
    if (col < 0 || col >= columnCount() || row < 0 || row >= rowCount()) return;
    if (row == 0) {
        QTableWidgetItem *header = table_->horizontalHeaderItem(col);
        if (header)
            header->setText(text);
        else
            table_->setHorizontalHeaderItem(col, new QTableWidgetItem(text));
        return;
    }
    QTableWidgetItem *item = table_->item(row - 1, col);
    if (item) {
        // Unchanged text is not rewritten. An empty text never creates an item, so clearing a cell
        // that has no item leaves it without one.
        if (item->text() != text) item->setText(text);
    } else if (!text.isEmpty()) {
        table_->setItem(row - 1, col, new QTableWidgetItem(text));
    }
}

bool GridAdapter::isEmpty() const {
    // Only cell (1, 1) is tested, so text in column 0 or in other columns of row 1 does not make
    // the grid non-empty.
    return rowCount() == 2 && cell(1, 1).isEmpty();
}

void GridAdapter::clear() {
    setRowCount(2);
    // This also clears column 0 of row 1, so its number "1" goes.
    for (int c = 0; c < columnCount(); ++c) setCell(c, 1, QString());
}

int GridAdapter::currentRow() const {
    const int r = table_->currentRow();
    // With no current cell, the first data row is reported.
    return r < 0 ? 1 : r + 1;
}

void GridAdapter::setCurrentRow(int row) {
    // The row is clamped to the data rows: 0 gives 1, and a row past the end gives the last one.
    const int r = qBound(1, row, rowCount() - 1);
    const int c = qMax(0, table_->currentColumn());
    // The current column is kept, clamped to the last column; with no current column, column 0 is
    // used.
    table_->setCurrentCell(r - 1, qMin(c, qMax(0, columnCount() - 1)));
    if (QTableWidgetItem *item = table_->item(r - 1, 0))
        table_->scrollToItem(item);
    else
        table_->scrollTo(table_->model()->index(r - 1, 0));
}

int GridAdapter::currentColumn() const {
    const int c = table_->currentColumn();
    // With no current cell, column 1 is reported, not column 0.
    return c < 0 ? 1 : c;
}

int GridAdapter::selectionTop() const {
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty()) return currentRow();
    int top = ranges.first().topRow();
    // Several ranges may be selected, and the smallest top row among them is taken.
    for (const auto &r : ranges) top = qMin(top, r.topRow());
    return top + 1;
}

int GridAdapter::selectionBottom() const {
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty()) return currentRow();
    int bottom = ranges.first().bottomRow();
    for (const auto &r : ranges) bottom = qMax(bottom, r.bottomRow());
    return bottom + 1;
}

void GridAdapter::selectRows(int top, int bottom) {
    const int last = rowCount() - 1;
    top = qBound(1, top, last);
    bottom = qBound(top, bottom, last);
    table_->clearSelection();
    table_->setCurrentCell(top - 1, qMax(0, table_->currentColumn()));
    // Selects whole rows across all columns; each table row is the grid row minus one.
    table_->setRangeSelected(QTableWidgetSelectionRange(top - 1, 0, bottom - 1, columnCount() - 1), true);
}

QStringList GridAdapter::rowValues(int row) const {
    QStringList values;
    // Column 0, the row number, is skipped, so values[0] is column 1.
    for (int c = 1; c < columnCount(); ++c) values.append(cell(c, row));
    return values;
}

void GridAdapter::setRowValues(int row, const QStringList &values) {
    // values.value() gives "" past the end of the list, so a short list clears the remaining
    // cells.
    for (int c = 1; c < columnCount(); ++c) setCell(c, row, values.value(c - 1));
}

QList<QStringList> GridAdapter::rows() const {
    QList<QStringList> out;
    out.reserve(rowCount() - 1);
    for (int r = 1; r < rowCount(); ++r) out.append(rowValues(r));
    return out;
}

void GridAdapter::setRows(const QList<QStringList> &rows) {
    if (rows.isEmpty()) {
        clear();
        return;
    }
    setRowCount(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i) setRowValues(i + 1, rows[i]);
    // setRowValues() writes columns 1.. only, so column 0 is numbered here.
    numberRows();
}

void GridAdapter::appendRows(const QList<QStringList> &rows) {
    if (rows.isEmpty()) return;
    // An empty grid's single row is overwritten: two rows appended to an empty grid go to rows 1
    // and 2, and to a grid with rowCount() 4 they go to rows 4 and 5.
    const int first = isEmpty() ? 1 : rowCount();
    setRowCount(first + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        setCell(0, first + i, QString::number(first + i));
        setRowValues(first + i, rows[i]);
    }
}

void GridAdapter::numberRows() {
    for (int r = 1; r < rowCount(); ++r) setCell(0, r, QString::number(r));
}

// Rows move in columns 1.. only: the new rows are written from the top and the
// row count shrinks from the end, so column 0 of every remaining row stays.
static void writeMovedRows(GridAdapter &grid, const QList<QStringList> &rows) {
    if (rows.isEmpty()) {
        grid.clear();
        return;
    }
    // Extra rows are dropped from the end; the rows that remain keep column 0, which still reads
    // 1..n.
    grid.setRowCount(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i) grid.setRowValues(i + 1, rows[i]);
}

void GridAdapter::deleteRows(int top, int bottom) {
    const int last = rowCount() - 1;
    top = qBound(1, top, last);
    bottom = qBound(top, bottom, last);
    const int removed = bottom - top + 1;
    // This test is true when every data row goes, for example removing 3 rows when rowCount() is
    // 4; the grid then goes to the empty state.
    if (removed + 1 >= rowCount()) {
        clear();
        return;
    }
    // Each row below the range moves up by removed, columns 1.. only: deleting rows 2..3 of 5
    // copies row 4 to 2 and row 5 to 3, then drops the last two rows.
    for (int r = bottom + 1; r <= last; ++r) setRowValues(r - removed, rowValues(r));
    setRowCount(rowCount() - removed);
}

void GridAdapter::keepRows(const std::function<bool(const QStringList &)> &keep) {
    QList<QStringList> kept;
    for (int r = 1; r < rowCount(); ++r) {
        QStringList values = rowValues(r);
        if (keep(values)) kept.append(std::move(values));
    }
    // When every row is kept, nothing is rewritten.
    if (kept.size() == rowCount() - 1) return;
    writeMovedRows(*this, kept);
}

void GridAdapter::reverseRows() {
    if (rowCount() == 2) return;
    QList<QStringList> all = rows();
    std::reverse(all.begin(), all.end());
    writeMovedRows(*this, all);
}

void GridAdapter::sortRows(const std::function<QString(const QStringList &)> &keyLine, bool reversed) {
    if (rowCount() == 2) return;
    const QList<QStringList> all = rows();
    QStringList keys;
    keys.reserve(all.size());
    for (const QStringList &values : all) keys.append(keyLine(values));
    std::vector<int> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    // QString's operator< compares UTF-16 code units, and stable_sort keeps rows with equal keys
    // in their original order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    // Reversing after the stable sort also puts rows with equal keys in the reverse of their
    // original order.
    if (reversed) std::reverse(order.begin(), order.end());
    QList<QStringList> sorted;
    sorted.reserve(all.size());
    for (int i : order) sorted.append(all[i]);
    writeMovedRows(*this, sorted);
}

}  // namespace platform
