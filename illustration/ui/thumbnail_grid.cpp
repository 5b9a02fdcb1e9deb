/*
 * Draws a scrollable grid of picture thumbnails, where each cell stacks a picture, two caption
 * lines and an optional key label, and one current cell is framed. setEntries() and setCellSize()
 * both end in relayout(). relayout() takes the column and row counts from gridShape(), clamps the
 * current cell and resizes the scroll range. cellRect() and indexAt() use the same pitch, the cell
 * size plus a one-pixel grid line, and both account for the scroll value, so painting, hit testing
 * and scrolling agree. Clicks and arrow keys go through setCurrentCell(), which scrolls the cell
 * into view before any signal is emitted.
 */
#include "illustration/ui/thumbnail_grid.h"

#include "illustration/engine/thumbnail_cache.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace brindleton {

namespace {

// Cells are one grid line apart.
constexpr int kGridLine = 1;

// Captions and key labels both use this 8-point copy of the painter's font; only the key label
// asks for bold.
QFont cellFont(const QFont &base, bool bold) {
    QFont f = base;
    f.setPointSize(8);
    f.setBold(bold);
    return f;
}

}  // namespace

// Only indices 0 to 11 get a label, numbered from one: index 0 gives prefix + "1" and index 11
// gives prefix + "12". Any other index, negatives included, gives an empty string, which
// paintThumbnailCell() treats as no label.
QString thumbnailKeyLabel(const QString &prefix, int index) {
    return index >= 0 && index <= 11 ? prefix + QString::number(index + 1) : QString();
}

void paintThumbnailCell(QPainter &painter, const QRect &rect, const QImage *thumbnail,
                        const QString &caption, const QString &keyLabel, int pictureSize,
                        int labelHeight) {
    // save() and restore() bracket every font, pen and clip change, so the caller's painter is
    // unchanged afterwards and the next cell starts from the caller's font.
    painter.save();
    painter.fillRect(rect, Qt::white);
    const int left = rect.left();
    const int right = rect.left() + rect.width();
    const int top = rect.top();
    const int bottom = rect.top() + rect.height();
    if (thumbnail && !thumbnail->isNull())
        painter.drawImage(QRect(left, top, rect.width(), pictureSize), *thumbnail);

    painter.setPen(Qt::black);
    const QFont captionFont = cellFont(painter.font(), false);
    painter.setFont(captionFont);
    const QFontMetrics captionMetrics(captionFont);
    const auto width = [&](const QString &s) { return captionMetrics.horizontalAdvance(s); };
    // Captions start three label heights above the bottom, which is directly under the picture
    // when rect is rowHeight() tall. With pictureSize 100 and labelHeight 15 the cell is 145 high,
    // captions occupy y 100 to 129 and the key label y 130 to 144.
    const int captionTop = bottom - 3 * labelHeight;
    // The measuring lambda uses the same font as drawText(), so the line positions from
    // layoutCaption() fit the text that is actually drawn.
    for (const CaptionLine &line : layoutCaption(caption, left, captionTop, right, labelHeight, 2, width)) {
        const QRect lineRect(left, line.y, rect.width(), labelHeight);
        // Each caption line is clipped to its own row of the cell, so a line wider than the cell
        // cannot spill into neighbouring cells or onto the key label row.
        painter.setClipRect(lineRect);
        painter.drawText(QRect(line.x, line.y, std::max(width(line.text), right - line.x), labelHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line.text);
    }

    if (!keyLabel.isEmpty()) {
        const QFont labelFont = cellFont(painter.font(), true);
        painter.setFont(labelFont);
        const int w = QFontMetrics(labelFont).horizontalAdvance(keyLabel);
        QRect labelRect(left, bottom - labelHeight, rect.width(), labelHeight);
        painter.setClipRect(labelRect);
        // A label narrower than the picture is centred: w 60 with pictureSize 100 moves the left
        // edge right by 20. setLeft() keeps the right edge, so the width drops to 80, which still
        // exceeds 60.
        if (w < pictureSize) labelRect.setLeft(left + (pictureSize - w) / 2);
        // A label wider than the cell gets a rect as wide as its text, starting at the cell's
        // left; the clip set above trims it to the cell.
        labelRect.setWidth(std::max(labelRect.width(), w));
        painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, keyLabel);
    }
    painter.restore();
}

// Window and base colours are both set to the grey that renderCells() also uses, so the one-pixel
// gaps between white cells appear as grey grid lines. The cache signal repaints the viewport, so
// thumbnails that were missing appear once ready. The final setCellSize() applies the default
// sizes and the minimum height.
ThumbnailGrid::ThumbnailGrid(ThumbnailCache *cache, const QString &keyPrefix, QWidget *parent)
    : QAbstractScrollArea(parent), cache_(cache), keyPrefix_(keyPrefix) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    viewport()->setPalette(p);
    if (cache_) connect(cache_, &ThumbnailCache::thumbnailsReady, viewport(), qOverload<>(&QWidget::update));
    setCellSize(pictureSize_, labelHeight_);
}

void ThumbnailGrid::setCellSize(int pictureSize, int labelHeight) {
    // Sizes below 1 become 1, which keeps the pitch used by cellRect() and indexAt() positive.
    pictureSize_ = std::max(1, pictureSize);
    labelHeight_ = std::max(1, labelHeight);
    // At least one whole row stays in view, captions and key labels included.
    setMinimumHeight(rowHeight() + kGridLine + 2 * frameWidth());
    relayout();
}

void ThumbnailGrid::setEntries(const QStringList &pictures, const QStringList &captions) {
    pictures_ = pictures;
    captions_ = captions;
    relayout();
}

void ThumbnailGrid::relayout() {
    shape_ = gridShape(int(pictures_.size()), width(), pictureSize_);
    currentColumn_ = std::clamp(currentColumn_, 0, shape_.columns - 1);
    currentRow_ = std::clamp(currentRow_, 0, shape_.rows - 1);
    updateScrollBar();
    viewport()->update();
}

void ThumbnailGrid::updateScrollBar() {
    // With the default sizes the pitch is 146. Five rows give a total of 730, which in a 400-pixel
    // viewport allows values 0 to 330; content shorter than the viewport gives the range 0 to 0.
    const int pitch = rowHeight() + kGridLine;
    const int total = shape_.rows * pitch;
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
    verticalScrollBar()->setSingleStep(pitch);
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

// The view scrolls by the smallest amount that shows the cell: a cell above the view moves to the
// top edge, and one below it moves to the bottom edge.
void ThumbnailGrid::setCurrentCell(int column, int row) {
    currentColumn_ = std::clamp(column, 0, shape_.columns - 1);
    currentRow_ = std::clamp(row, 0, shape_.rows - 1);
    const QRect r = cellRect(currentColumn_, currentRow_);
    QScrollBar *bar = verticalScrollBar();
    if (r.top() < 0)
        bar->setValue(bar->value() + r.top());
    else if (r.bottom() > viewport()->height())
        bar->setValue(bar->value() + r.bottom() - viewport()->height() + 1);
    viewport()->update();
}

void ThumbnailGrid::setCurrentIndex(int index) {
    // max(1, ...) guards the division when the shape has no columns. With 3 columns, index 7 gives
    // column 1, row 2.
    const int columns = std::max(1, shape_.columns);
    setCurrentCell(index % columns, index / columns);
}

QRect ThumbnailGrid::cellRect(int column, int row) const {
    // Rows are shifted up by the scroll value, so a row scrolled past the top has a negative top.
    return QRect(column * (pictureSize_ + kGridLine),
                 row * (rowHeight() + kGridLine) - verticalScrollBar()->value(), pictureSize_, rowHeight());
}

int ThumbnailGrid::indexAt(const QPoint &point) const {
    // Integer division truncates toward zero, so x from -100 to -1 would give column 0; the x < 0
    // test rejects those points. A point on the grid line right of a cell maps to that cell: with
    // pictureSize 100, x = 100 gives column 0.
    const int column = point.x() / (pictureSize_ + kGridLine);
    const int row = (point.y() + verticalScrollBar()->value()) / (rowHeight() + kGridLine);
    if (point.x() < 0 || column >= shape_.columns || row < 0 || row >= shape_.rows) return -1;
    // The result can be past count() for the white cells after the last entry.
    return column + row * shape_.columns;
}

void ThumbnailGrid::paintCells(QPainter &painter, const QRect &area) {
    for (int row = 0; row < shape_.rows; ++row) {
        for (int column = 0; column < shape_.columns; ++column) {
            const QRect rect = cellRect(column, row);
            // Only cells touching the repaint area are drawn; the grey background shows everywhere
            // else, grid lines included.
            if (!rect.intersects(area)) continue;
            const int index = column + row * shape_.columns;
            if (index >= pictures_.size()) {
                painter.fillRect(rect, Qt::white);
                continue;
            }
            // Without a cache no cell gets a picture. captions_.value() gives an empty caption
            // when the caption list is shorter than the picture list.
            const QImage *thumb = cache_ ? cache_->thumbnail(pictures_[index], pictureSize_) : nullptr;
            paintThumbnailCell(painter, rect, thumb, captions_.value(index),
                               thumbnailKeyLabel(keyPrefix_, index), pictureSize_, labelHeight_);
        }
    }
    // The frame is drawn after every cell so no neighbour paints over it. Inset by one pixel, the
    // two-pixel pen stays within the cell's rectangle.
    const QRect current = cellRect(currentColumn_, currentRow_);
    if (current.intersects(area)) {
        QPen pen(hasFocus() ? QColor(0, 120, 215) : QColor(128, 128, 128));
        pen.setWidth(2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(current.adjusted(1, 1, -1, -1));
    }
}

void ThumbnailGrid::paintEvent(QPaintEvent *event) {
    // A scroll area paints on its viewport, and event->rect() is in the viewport coordinates that
    // cellRect() also returns.
    QPainter painter(viewport());
    paintCells(painter, event->rect());
}

QImage ThumbnailGrid::renderCells() {
    // The fill matches the palette grey. The widget font is set because a painter on an image does
    // not take it from the widget, and caption layout depends on that font.
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&image);
    painter.setFont(font());
    paintCells(painter, image.rect());
    return image;
}

void ThumbnailGrid::resizeEvent(QResizeEvent *event) {
    // The base class resizes the viewport first, so relayout() and updateScrollBar() see the new
    // sizes.
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ThumbnailGrid::mousePressEvent(QMouseEvent *event) {
    const int index = indexAt(event->position().toPoint());
    if (index < 0) return;
    setCurrentIndex(index);
    emit cellChosen(index);
}

void ThumbnailGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    const int index = indexAt(event->position().toPoint());
    if (index < 0) return;
    // The press that precedes a double click usually made this cell current already, so
    // cellChosen() is emitted only when it did not; cellDoubleClicked() always follows.
    if (index != currentIndex()) {
        setCurrentIndex(index);
        emit cellChosen(index);
    }
    emit cellDoubleClicked(index);
}

void ThumbnailGrid::keyPressEvent(QKeyEvent *event) {
    int column = currentColumn_;
    int row = currentRow_;
    switch (event->key()) {
    case Qt::Key_Left: --column; break;
    case Qt::Key_Right: ++column; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Arrow keys held with any modifier are passed on and leave the current cell alone.
    if (event->modifiers() != Qt::NoModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    column = std::clamp(column, 0, shape_.columns - 1);
    row = std::clamp(row, 0, shape_.rows - 1);
    // At an edge the clamp undoes the move, and an unchanged cell returns without a signal: Up on
    // row 0 emits nothing.
    if (column == currentColumn_ && row == currentRow_) return;
    setCurrentCell(column, row);
    emit cellChosen(currentIndex());
}

}  // namespace brindleton
