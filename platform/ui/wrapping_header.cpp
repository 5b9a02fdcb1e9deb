#include "platform/ui/wrapping_header.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionHeader>

namespace platform {

WrappingHeaderView::WrappingHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
}

QString WrappingHeaderView::caption(int logicalIndex) const {
    if (!model()) return {};
    return model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
}

int WrappingHeaderView::textMargin() const {
    return 2 * (style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 1);
}

int WrappingHeaderView::widestWordWidth(int logicalIndex) const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &word : caption(logicalIndex).split(u' ', Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest + textMargin();
}

void WrappingHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.text.clear();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    const QString text = caption(logicalIndex);
    const int margin = textMargin() / 2;
    const QRect textRect = rect.adjusted(margin, 1, -margin, -1);
    const QFontMetrics metrics(font());
    // Words that fit go on lines of their own; a word wider than the column is
    // cut with an ellipsis like the plain header does.
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (line.isEmpty() || metrics.horizontalAdvance(candidate) <= textRect.width())
            line = candidate;
        else {
            lines.append(line);
            line = word;
        }
    }
    if (!line.isEmpty() || lines.isEmpty()) lines.append(line);
    for (QString &l : lines) l = metrics.elidedText(l, Qt::ElideRight, textRect.width());
    painter->save();
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(textRect, int(defaultAlignment()), lines.join(u'\n'));
    painter->restore();
}

QSize WrappingHeaderView::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const QFontMetrics metrics(font());
    const int width = qMax(1, sectionSize(logicalIndex) - textMargin());
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, caption(logicalIndex));
    size.setHeight(qMax(size.height(), bounds.height() + textMargin()));
    return size;
}

}  // namespace platform
