#pragma once
#include <QHeaderView>
#include <QStyleOptionHeader>

namespace platform {

// A horizontal table header whose captions wrap at blanks instead of being cut
// with an ellipsis, so that "Обязательные словоформы" and "Обязательные слова"
// in two narrow columns read as two lines each and stay told apart. The
// header grows as tall as its longest wrapped caption. A single word wider
// than its column is still elided; widestWordWidth() tells how wide a column
// must be for that never to happen.
class WrappingHeaderView : public QHeaderView {
public:
    explicit WrappingHeaderView(QWidget *parent = nullptr);

    // Width a section needs to show every word of its caption whole.
    int widestWordWidth(int logicalIndex) const;
    // Keeps these sections (besides those kept already) at least
    // widestWordWidth() wide, now and whenever the header's font or style
    // changes (a style sheet applies late).
    void keepWordsWhole(const QList<int> &logicalIndexes);
    // Widens the kept sections again, after the program set their widths.
    void widenKeptSections();

protected:
    bool event(QEvent *e) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QString caption(int logicalIndex) const;
    QStyleOptionHeader sectionOption(int logicalIndex, const QString &text) const;

    QList<int> keptWhole_;
};

}  // namespace platform
