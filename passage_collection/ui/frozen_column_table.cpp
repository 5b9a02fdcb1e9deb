/*
 * Keeps the first column of a QTableView fixed by laying a second QTableView over the table's left
 * edge that shows only column 0. freezeFirstColumn builds that overlay once, gives it the table's
 * model and selection model, and links the two vertical scroll bars both ways. resizeEvent and the
 * handler for column 0's width keep the overlay's size in step through updateFrozenGeometry.
 * moveCursor and scrollTo adjust sideways scrolling so cells stay out from under the overlay, and
 * so going to a column-0 cell never scrolls sideways.
 */
#include "passage_collection/ui/frozen_column_table.h"

#include <QHeaderView>
#include <QScrollBar>

namespace dalvenne {

FrozenColumnTable::FrozenColumnTable(QWidget *parent) : QTableView(parent) {}

void FrozenColumnTable::freezeFirstColumn() {
    // Calling this again, or before a model is set, does nothing, so the overlay is made at most
    // once.
    if (frozen_ || !model()) return;
    frozen_ = new QTableView(this);
    frozen_->setModel(model());
    // Sharing the selection model is what makes a row chosen in either view show as chosen in
    // both.
    frozen_->setSelectionModel(selectionModel());
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->horizontalHeader()->setHighlightSections(false);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // These lines copy the table's settings as they are at this moment, so set them before this
    // call; later changes to the table are not passed on to the overlay.
    frozen_->setVerticalScrollMode(verticalScrollMode());
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setSelectionMode(selectionMode());
    frozen_->setEditTriggers(editTriggers());
    frozen_->setWordWrap(wordWrap());
    frozen_->setContextMenuPolicy(Qt::NoContextMenu);
    // Row heights must match the table's, or the overlay's rows drift out of line with the table's
    // rows; only the first section's resize mode is read.
    frozen_->verticalHeader()->setSectionResizeMode(verticalHeader()->sectionResizeMode(0));
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->setColumnWidth(0, columnWidth(0));
    // Only the columns the model has now are hidden; a column the model gains later would show in
    // the overlay.
    for (int column = 1; column < model()->columnCount(); ++column) frozen_->setColumnHidden(column, true);
    // Placing the table's viewport under the overlay keeps the overlay drawn on top at the left
    // edge.
    viewport()->stackUnder(frozen_);
    frozen_->show();

    // Presses and clicks on the overlay act as those on the table.
    connect(frozen_, &QTableView::pressed, this, &QTableView::pressed);
    connect(frozen_, &QTableView::clicked, this, &QTableView::clicked);
    connect(frozen_, &QTableView::doubleClicked, this, &QTableView::doubleClicked);
    // Only a width change of column 0 is copied to the overlay, which is then resized to match.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column != 0) return;
        frozen_->setColumnWidth(0, size);
        updateFrozenGeometry();
    });
    // These two links keep both vertical scroll bars on the same value; setValue with an unchanged
    // value emits nothing, so the pair does not loop.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    updateFrozenGeometry();
}

void FrozenColumnTable::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

// Example: with the overlay 30 px wide and the new current cell starting at x = 10, the scroll
// value becomes value + 10 - 30, so it moves back 20 and the cell starts right at the overlay's
// edge.
QModelIndex FrozenColumnTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // Moving left keeps the cell beside the frozen column out from under it.
    if (frozen_ && cursorAction == MoveLeft && current.column() > 0 &&
        visualRect(current).topLeft().x() < frozen_->columnWidth(0)) {
        const int newValue =
            horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozen_->columnWidth(0);
        horizontalScrollBar()->setValue(newValue);
    }
    return current;
}

void FrozenColumnTable::scrollTo(const QModelIndex &index, ScrollHint hint) {
    // The first column is always in sight: going to one of its cells scrolls
    // up or down only.
    if (!frozen_ || index.column() > 0) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The sideways offset is saved and put back, so only the vertical part of the base scroll
    // takes effect.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
}

// The overlay sits just right of the vertical header, inside the frame. It is as wide as column 0
// and tall enough to cover the horizontal header and the viewport.
void FrozenColumnTable::updateFrozenGeometry() {
    if (!frozen_) return;
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
}

}  // namespace dalvenne
