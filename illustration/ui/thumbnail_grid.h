#pragma once
#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <QStringList>

#include "illustration/engine/character_library.h"

class QPainter;

namespace brindleton {

class ThumbnailCache;

// Paints one cell of a thumbnail grid into rect (one cell, its top-left at
// rect.topLeft()): white, then the thumbnail in the top pictureSize pixels
// (white while there is none), the caption in up to two centred lines below
// it, and the key label ("Ctrl + F1") in the last labelHeight pixels, centred
// on the picture when it is narrower. An empty keyLabel draws no label.
void paintThumbnailCell(QPainter &painter, const QRect &rect, const QImage *thumbnail,
                        const QString &caption, const QString &keyLabel, int pictureSize,
                        int labelHeight);

// The key label of cell index: prefix + (index + 1) for the first twelve
// cells ("Ctrl + F" gives "Ctrl + F1" .. "Ctrl + F12"), "" after them.
QString thumbnailKeyLabel(const QString &prefix, int index);

// A grid of picture thumbnails with captions, as many columns as fit, one
// current cell, never lower than one row of cells unless its window sets a
// lower minimum height after setCellSize() (a screen too low for the row).
// Clicking a cell or moving with the arrow keys makes it current
// and emits cellChosen(); a double click emits cellDoubleClicked(). Cells
// beyond the entries are empty and white.
//
//   auto *grid = new ThumbnailGrid(&cache, "Ctrl + F", box);
//   grid->setCellSize(100, 15);                  // cells 100 x 145
//   grid->setEntries(paths, names);              // lays the grid out again
//   connect(grid, &ThumbnailGrid::cellChosen, this, &StoryWindow::selectCharacterCell);
class ThumbnailGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    ThumbnailGrid(ThumbnailCache *cache, const QString &keyPrefix, QWidget *parent = nullptr);

    void setCellSize(int pictureSize, int labelHeight);
    int pictureSize() const { return pictureSize_; }
    int rowHeight() const { return 3 * labelHeight_ + pictureSize_; }

    // The pictures and their captions (parallel lists); the grid is laid out
    // again and its current cell moved back inside it when it shrank.
    void setEntries(const QStringList &pictures, const QStringList &captions);
    int count() const { return int(pictures_.size()); }
    const QStringList &pictures() const { return pictures_; }

    GridShape shape() const { return shape_; }
    // Index of the current cell: column + row × columns (may be past count()).
    int currentIndex() const { return currentColumn_ + currentRow_ * shape_.columns; }
    int currentColumn() const { return currentColumn_; }
    int currentRow() const { return currentRow_; }
    void setCurrentCell(int column, int row);
    void setCurrentIndex(int index);

    // The cell's rectangle in the viewport.
    QRect cellRect(int column, int row) const;
    // The cell index under a viewport point, or -1.
    int indexAt(const QPoint &point) const;

    // The grid painted as it would be on screen (tests, measurements).
    QImage renderCells();

signals:
    void cellChosen(int index);
    void cellDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void relayout();
    void updateScrollBar();
    void paintCells(QPainter &painter, const QRect &area);

    ThumbnailCache *cache_;
    QString keyPrefix_;
    int pictureSize_ = 100;
    int labelHeight_ = 15;
    QStringList pictures_;
    QStringList captions_;
    GridShape shape_;
    int currentColumn_ = 0;
    int currentRow_ = 0;
};

}  // namespace brindleton
