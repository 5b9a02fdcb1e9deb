/*
 * Checks that the thumbnail grid lays out cells by its width, keeps the current cell inside the
 * shape, turns clicks and keys into signals, and paints thumbnails once the cache has made them.
 * Each test builds its own cache and temporary pictures.
 */
#include "illustration/ui/thumbnail_grid.h"

#include "illustration/engine/thumbnail_cache.h"
#include "tests/support/qt_app.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using brindleton::GridShape;
using brindleton::ThumbnailGrid;
using test_support::testApp;

namespace {

// Writes n small PNG files of differing hues, named p0.png, p1.png and so on, and returns their
// paths in that order.
QStringList pictures(const QTemporaryDir &dir, int n) {
    QStringList paths;
    for (int i = 0; i < n; ++i) {
        QImage image(50, 50, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 30 % 360, 200, 200));
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
        image.save(path);
        paths.append(path);
    }
    return paths;
}

}  // namespace

TEST(ThumbnailGrid, LaysOutColumnsByWidthAndKeepsTheCurrentCellInside) {
    testApp();
    QTemporaryDir dir;
    brindleton::ThumbnailCache cache;
    ThumbnailGrid grid(&cache, "Ctrl + F");
    grid.setCellSize(100, 15);
    // A row is the 100-pixel picture plus three 15-pixel strips: 100 + 3 × 15 = 145.
    EXPECT_EQ(grid.rowHeight(), 145);
    grid.resize(250, 300);
    grid.show();
    const QStringList paths = pictures(dir, 5);
    grid.setEntries(paths, {"a", "b", "c", "d", "e"});
    // At 250 pixels two 100-pixel columns fit, and five entries need three rows.
    EXPECT_EQ(grid.shape(), (GridShape{2, 3}));
    // Column 1, row 2 is index 2 × 2 + 1 = 5, one past the last entry.
    grid.setCurrentCell(1, 2);
    EXPECT_EQ(grid.currentIndex(), 5);   // beyond the entries: an empty cell

    grid.resize(1020, 300);
    // At 1020 pixels the columns stop at the five entries. Column 1 is kept and row 2 is pulled
    // back to the only row, 0.
    EXPECT_EQ(grid.shape(), (GridShape{5, 1}));
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.currentColumn(), 1);

    // One entry shrinks the shape to 1 × 1 and pulls the current cell to index 0.
    grid.setEntries(paths.mid(0, 1), {"a"});
    EXPECT_EQ(grid.shape(), (GridShape{1, 1}));
    EXPECT_EQ(grid.currentIndex(), 0);
}

TEST(ThumbnailGrid, ClicksChooseAndDoubleClicksReportTheCell) {
    testApp();
    QTemporaryDir dir;
    brindleton::ThumbnailCache cache;
    ThumbnailGrid grid(&cache, "Shift + F");
    grid.resize(420, 400);
    grid.setEntries(pictures(dir, 4), {"a", "b", "c", "d"});
    ASSERT_EQ(grid.shape(), (GridShape{4, 1}));
    QSignalSpy chosen(&grid, &ThumbnailGrid::cellChosen);
    QSignalSpy doubled(&grid, &ThumbnailGrid::cellDoubleClicked);
    // cellRect takes the column first, so (2, 0) is the third cell.
    const QPoint third = grid.cellRect(2, 0).center();
    EXPECT_EQ(grid.indexAt(third), 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, third);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, third);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled[0][0].toInt(), 2);
    // Moving right with the keyboard also emits cellChosen.
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.currentIndex(), 3);
    EXPECT_EQ(chosen.last()[0].toInt(), 3);
}

TEST(ThumbnailGrid, PaintsThumbnailsOnceTheyAreMade) {
    testApp();
    QTemporaryDir dir;
    brindleton::ThumbnailCache cache;
    ThumbnailGrid grid(&cache, "Ctrl + F");
    grid.resize(420, 200);
    QImage red(80, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = dir.filePath("red.jpg");
    ASSERT_TRUE(red.save(path, nullptr, 100));
    const QString garbage = dir.filePath("broken.png");
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no picture here");
    f.close();
    grid.setEntries({path, garbage}, {"red", "broken"});
    // The first render only requests thumbnails, and waitForAll lets the cache finish before the
    // second render paints them. A file that is not a picture leaves its cell white.
    grid.renderCells();           // asks for the thumbnails
    cache.waitForAll();
    const QImage shot = grid.renderCells();
    const QRect first = grid.cellRect(0, 0);
    const QRect second = grid.cellRect(1, 0);
    const QColor inFirst = shot.pixelColor(first.left() + 50, first.top() + 50);
    EXPECT_GT(inFirst.red(), 240);
    EXPECT_LT(inFirst.green(), 20);
    EXPECT_EQ(shot.pixelColor(second.left() + 50, second.top() + 50), QColor(Qt::white));
}
