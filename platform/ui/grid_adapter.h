#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTableWidget;

namespace platform {

// The old string grid's semantics over a QTableWidget, as the document and
// result grids use them:
// - grid row 0 is the fixed header (the table's horizontal header); data rows
//   are 1 .. rowCount() - 1, and rowCount() counts the header too;
// - column 0 holds the row numbers 1..n, written by the program (setRows() and
//   numberRows() do it); deleting, sorting and reversing move columns 1.. only,
//   so the numbers stay in place;
// - the empty state is rowCount() == 2 with an empty cell (1, 1): isEmpty()
//   tests exactly that, and clear() returns to it with every cell of row 1
//   (column 0 included) empty. There are never fewer than two rows.
// Cells are read-only text for the user; the program writes them.
//
//   platform::GridAdapter grid(documentGrid_, platform::GridAdapter::SelectRows);
//   grid.setHeaders({"№", "Файл", "Тип", "Размер"});
//   grid.setColumnWidths({50, 500, 60, 100});
//   grid.setRows({{"/d/a.txt", ".TXT", ""}, {"/d/b.doc", ".DOC", ""}});
//   grid.cell(0, 2);                  // "2"   (Cells[col][row])
//   grid.deleteRows(1, 1);            // row 1 now holds b.doc, numbered "1"
//   grid.rowCount();                  // 2, and isEmpty() is false
//
// Rows for setRows()/rows() are the cells of columns 1.. only.
class GridAdapter {
public:
    enum Selection { SelectCells, SelectRows };

    // Sets the table up as the old grid: no vertical header, no editing, row
    // height 18, resizable columns; SelectRows selects whole rows and ranges of
    // rows, SelectCells single cells. The column count comes from setHeaders().
    explicit GridAdapter(QTableWidget *table, Selection selection = SelectCells);

    QTableWidget *table() const { return table_; }

    // Sets the captions and the column count. Every column is then kept at
    // least as wide as the longest word of its caption (captions wrap at
    // blanks; see wrapping_header.h), whatever width setColumnWidths() gives.
    void setHeaders(const QStringList &headers);
    void setColumnWidths(const QList<int> &widths);
    // Widens the columns, where needed, so that every word of their captions
    // shows whole.
    void widenToHeaderWords(const QList<int> &columns);
    int columnCount() const;
    int columnWidth(int col) const;
    void setColumnWidth(int col, int width);

    int rowCount() const;             // header included, >= 2
    // Grows with empty cells or drops rows from the end; values below 2 give 2.
    void setRowCount(int rows);

    // Cells[col][row]; row 0 is the header. Out-of-range reads give "",
    // out-of-range writes are ignored.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);

    bool isEmpty() const;             // rowCount() == 2 && cell(1, 1) == ""
    void clear();                     // two rows, every cell of row 1 empty

    // The current row (the grid's Row), 1 .. rowCount() - 1.
    int currentRow() const;
    void setCurrentRow(int row);      // also makes it the selection and shows it
    int currentColumn() const;
    // First and last row of the selected range; both are the current row when
    // no range is selected.
    int selectionTop() const;
    int selectionBottom() const;
    void selectRows(int top, int bottom);

    // Cells of columns 1.. of one row, and writing them back.
    QStringList rowValues(int row) const;
    void setRowValues(int row, const QStringList &values);

    // Every data row (columns 1..), and replacing them all: rowCount() becomes
    // rows.size() + 1 and column 0 is numbered 1..n. An empty list gives the
    // empty state.
    QList<QStringList> rows() const;
    void setRows(const QList<QStringList> &rows);
    // Appends rows after the last one, or in place of the empty row when the
    // grid is empty, numbering them; rows added after n rows are n+1, n+2, ...
    void appendRows(const QList<QStringList> &rows);
    // Writes 1..n into column 0.
    void numberRows();

    // Removes rows top..bottom: the rows below move up (columns 1.. only) and
    // the row count shrinks; when every data row is removed the grid goes to the
    // empty state.
    void deleteRows(int top, int bottom);
    void deleteRow(int row) { deleteRows(row, row); }

    // Keeps, in order, only the rows for which keep(values) is true (columns
    // 1..); the empty state when none is kept.
    void keepRows(const std::function<bool(const QStringList &values)> &keep);

    // Reverses the order of the data rows (columns 1..). Nothing happens while
    // rowCount() is 2.
    void reverseRows();

    // The old key-line sort: for each row keyLine(values) builds a line (for
    // example the sort key, a TAB and the cells), the lines are sorted ascending
    // by ordinal UTF-16 comparison, and the rows are written back in that order
    // (or in the reverse of it). Nothing happens while rowCount() is 2.
    void sortRows(const std::function<QString(const QStringList &values)> &keyLine,
                  bool reversed = false);

private:
    QTableWidget *table_;
};

}  // namespace platform
