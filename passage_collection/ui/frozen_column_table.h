#pragma once
#include <QTableView>

namespace dalvenne {

// A table whose first column stays in place while the others scroll
// sideways. A second view, laid over the left edge, shows only that column;
// it shares the model and the selection with the table and scrolls up and
// down with it, so a click in either selects the same row.
//
//   auto *grid = new FrozenColumnTable(parent);
//   grid->setModel(model);
//   grid->setColumnWidth(0, 30);
//   grid->freezeFirstColumn();    // after the model and the widths are set
class FrozenColumnTable : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnTable(QWidget *parent = nullptr);

    void freezeFirstColumn();
    // The overlay that shows the first column; null before freezeFirstColumn().
    QTableView *frozenView() const { return frozen_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

private:
    void updateFrozenGeometry();

    QTableView *frozen_ = nullptr;
};

}  // namespace dalvenne
