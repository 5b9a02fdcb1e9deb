/*
 * Exercises GridAdapter over a QTableWidget. Row 0 holds the headers, data rows start at 1, column
 * 0 holds row numbers, and cell() takes the column first. The empty state is the header plus one
 * blank row, so rowCount() is 2. The fixture sets four headers and widths, and its helpers read
 * the path and number columns of the data rows.
 */
#include "platform/ui/grid_adapter.h"

#include "tests/support/qt_app.h"

#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

using test_support::testApp;

namespace {

// The application must exist before the fixture's table.
struct WithApp {
    WithApp() { testApp(); }
};

// Base classes are built before data members, so WithApp's constructor has created the application
// before table and grid exist.
class GridAdapterTest : public ::testing::Test, private WithApp {
protected:
    void SetUp() override {
        grid.setHeaders({"№", "Файл", "Тип", "Размер"});
        grid.setColumnWidths({50, 500, 60, 100});
    }

    // Column 1 of every data row.
    QStringList paths() const {
        QStringList out;
        // Starts at row 1 to skip the header row.
        for (int r = 1; r < grid.rowCount(); ++r) out.append(grid.cell(1, r));
        return out;
    }
    QStringList numbers() const {
        QStringList out;
        for (int r = 1; r < grid.rowCount(); ++r) out.append(grid.cell(0, r));
        return out;
    }
    void fill(const QStringList &names) {
        QList<QStringList> rows;
        // Each row gives three values that land in columns 1 to 3, and the adapter writes the row
        // numbers into column 0 itself.
        for (const QString &n : names) rows.append({n, ".TXT", ""});
        grid.setRows(rows);
    }

    QTableWidget table;
    // Declared after table, so the table already exists when the adapter is built on it.
    platform::GridAdapter grid{&table, platform::GridAdapter::SelectRows};
};

}  // namespace

TEST_F(GridAdapterTest, StartsInTheEmptyState) {
    // Two rows means the header plus the blank row, and setRowCount(0) below cannot go lower than
    // that.
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.cell(1, 0), QString("Файл"));
    EXPECT_EQ(grid.columnWidth(1), 500);
    EXPECT_EQ(grid.cell(1, 1), QString());
    EXPECT_EQ(grid.cell(9, 9), QString());  // out of range
    EXPECT_EQ(grid.currentRow(), 1);
    grid.setRowCount(0);
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(GridAdapterTest, EmptinessIsTheExactOldTest) {
    grid.setCell(2, 1, ".TXT");
    // Empty means exactly two rows with cell (1, 1) blank, so a value in another column of the
    // blank row does not count.
    EXPECT_TRUE(grid.isEmpty());  // only cell (1, 1) counts
    grid.setCell(1, 1, "/a");
    EXPECT_FALSE(grid.isEmpty());
    grid.setRowCount(3);
    grid.setCell(1, 1, "");
    EXPECT_FALSE(grid.isEmpty());  // three rows are never empty
    grid.clear();
    EXPECT_TRUE(grid.isEmpty());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.cell(c, 1), QString()) << c;
}

TEST_F(GridAdapterTest, SetRowsNumbersAndPadsMissingCells) {
    // The second row has only a path, so its type and size come back as empty strings.
    grid.setRows({{"/d/a.txt", ".TXT", "12"}, {"/d/b"}});
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(numbers(), QStringList({"1", "2"}));
    EXPECT_EQ(grid.rowValues(2), QStringList({"/d/b", "", ""}));
    EXPECT_EQ(grid.cell(3, 1), QString("12"));
    grid.setRows({});
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(grid.cell(0, 1), QString());
}

TEST_F(GridAdapterTest, AppendReplacesTheEmptyRowThenGrows) {
    // The first append fills the blank row instead of adding after it: three rows give rowCount 4,
    // two more give 6, and an empty list changes nothing.
    grid.appendRows({{"/1"}, {"/2"}, {"/3"}});
    EXPECT_EQ(paths(), QStringList({"/1", "/2", "/3"}));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3"}));
    grid.appendRows({{"/4"}, {"/5"}});
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "4", "5"}));
    grid.appendRows({});
    EXPECT_EQ(grid.rowCount(), 6);
}

TEST_F(GridAdapterTest, DeletingMovesColumnsFromOneOnly) {
    fill({"/1", "/2", "/3", "/4", "/5"});
    grid.setCell(0, 4, "keep-me");  // column 0 is never moved
    // Rows 2 through 3, both ends included, are removed, and the rows that remain are numbered 1
    // to 3 again.
    grid.deleteRows(2, 3);
    EXPECT_EQ(paths(), QStringList({"/1", "/4", "/5"}));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3"}));
    grid.deleteRow(3);
    EXPECT_EQ(paths(), QStringList({"/1", "/4"}));
    grid.deleteRows(1, 2);
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(grid.cell(0, 1), QString());

    // The last remaining row: the empty state again.
    fill({"/only"});
    // Deleting the only data row returns the grid to the header-plus-blank-row state rather than
    // leaving just the header.
    grid.deleteRow(1);
    EXPECT_TRUE(grid.isEmpty());
}

TEST_F(GridAdapterTest, KeepRowsKeepsOrderAndNumbers) {
    QStringList names;
    for (int i = 1; i <= 10; ++i) names.append(i == 2 || i == 5 || i == 9 ? "/gone" : "/" + QString::number(i));
    fill(names);
    // The predicate sees a row's values without the number column, so v[0] is the path. Three of
    // the ten rows fail it and seven remain, renumbered.
    grid.keepRows([](const QStringList &v) { return v[0] != "/gone"; });
    EXPECT_EQ(paths(), QStringList({"/1", "/3", "/4", "/6", "/7", "/8", "/10"}));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    grid.keepRows([](const QStringList &) { return false; });
    EXPECT_TRUE(grid.isEmpty());
}

TEST_F(GridAdapterTest, ReverseTwiceRestoresAndOneRowStays) {
    fill({"/a", "/b", "/c"});
    grid.reverseRows();
    EXPECT_EQ(paths(), QStringList({"/c", "/b", "/a"}));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3"}));
    grid.reverseRows();
    EXPECT_EQ(paths(), QStringList({"/a", "/b", "/c"}));
    fill({"/one"});
    grid.reverseRows();
    EXPECT_EQ(paths(), QStringList({"/one"}));
}

TEST_F(GridAdapterTest, KeyLineSortsAscendingOrReversed) {
    // Size sort: the key is the size right-aligned in 13 characters.
    grid.setRows({{"/c", ".TXT", "100"}, {"/a", ".TXT", "9"}, {"/b", ".TXT", ""}, {"/d", ".TXT", "10"}});
    // Keys compare as plain strings, and a space sorts before any digit. The blank size becomes 13
    // spaces and sorts first, then "9", "10" and "100" by right alignment, which gives /b, /a, /d,
    // /c.
    grid.sortRows([](const QStringList &v) { return (QString(12, u' ') + v[2]).right(13) + '\t' + v[1] + '\t' + v[0]; });
    EXPECT_EQ(paths(), QStringList({"/b", "/a", "/d", "/c"}));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "4"}));

    // A numeric sort written back highest first.
    grid.setRows({{"/x", "", "9"}, {"/y", "", "120"}, {"/z", "", "35"}});
    const auto byNumber = [](const QStringList &v) { return (QString(7, u' ') + v[2]).right(7) + '\t' + v.join('\t'); };
    // With true, the ascending order 9, 35, 120 is written back reversed. Sorting again gives the
    // same order, so the flag does not toggle.
    grid.sortRows(byNumber, true);
    EXPECT_EQ(paths(), QStringList({"/y", "/z", "/x"}));
    grid.sortRows(byNumber, true);
    EXPECT_EQ(paths(), QStringList({"/y", "/z", "/x"}));

    // Ordinal order: upper-case Latin before lower-case, Latin before Cyrillic.
    fill({"/я", "/b", "/B", "/a"});
    grid.sortRows([](const QStringList &v) { return v.join('\t'); });
    // Code units decide the order: 'B' (0x42) comes before 'a' (0x61) and 'b', and all of these
    // come before 'я' (U+044F).
    EXPECT_EQ(paths(), QStringList({"/B", "/a", "/b", "/я"}));
}

TEST_F(GridAdapterTest, CurrentRowAndSelectedRange) {
    fill({"/1", "/2", "/3", "/4", "/5", "/6", "/7"});
    grid.setCurrentRow(4);
    EXPECT_EQ(grid.currentRow(), 4);
    EXPECT_EQ(grid.selectionTop(), 4);
    EXPECT_EQ(grid.selectionBottom(), 4);
    // Selecting a range also moves the current row to its top.
    grid.selectRows(3, 7);
    EXPECT_EQ(grid.selectionTop(), 3);
    EXPECT_EQ(grid.selectionBottom(), 7);
    EXPECT_EQ(grid.currentRow(), 3);
    grid.setCurrentRow(99);  // clamped to the last row
    EXPECT_EQ(grid.currentRow(), 7);
}

TEST_F(GridAdapterTest, CellsAreReadOnlyForTheUser) {
    // The adapter makes cells read-only and hides the row header. Without SelectRows it leaves the
    // table selecting single items.
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(table.verticalHeader()->isVisible());
    EXPECT_EQ(table.selectionBehavior(), QAbstractItemView::SelectRows);
    QTableWidget cells;
    platform::GridAdapter results(&cells);
    EXPECT_EQ(cells.selectionBehavior(), QAbstractItemView::SelectItems);
}
