/*
 * Draws a horizontal header whose captions wrap at spaces, and sizes its sections to fit them.
 * Captions come from the model's display-role header data. sectionOption builds the single style
 * option that painting, height measuring and word measuring all share. paintSection lets the style
 * draw an empty section, then lays the words out line by line in the style's label rectangle.
 * sectionSizeFromContents raises the height to fit the wrapped caption, and sections passed to
 * keepWordsWhole are widened to their widest word at once and again on polish, font or style
 * change and show.
 */
#include "platform/ui/wrapping_header.h"

#include <QEvent>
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

QStyleOptionHeader WrappingHeaderView::sectionOption(int logicalIndex, const QString &text) const {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = text;
    option.fontMetrics = fontMetrics();
    return option;
}

int WrappingHeaderView::widestWordWidth(int logicalIndex) const {
    int widest = 0;
    // Runs of spaces give no empty words, and a caption without spaces counts as one word. An
    // empty caption leaves widest at 0, which never narrows a section.
    for (const QString &word : caption(logicalIndex).split(u' ', Qt::SkipEmptyParts)) {
        const QStyleOptionHeader option = sectionOption(logicalIndex, word);
        const QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
        // A little slack: the label rectangle is a few pixels narrower than
        // the section in some styles.
        widest = qMax(widest, size.width() + 4);
    }
    return widest;
}

void WrappingHeaderView::keepWordsWhole(const QList<int> &logicalIndexes) {
    for (int section : logicalIndexes)
        if (!keptWhole_.contains(section)) keptWhole_.append(section);
    widenKeptSections();
}

void WrappingHeaderView::widenKeptSections() {
    // This only widens sections. An index past the current column count is skipped but stays in
    // the list, so a later event widens it.
    for (int section : keptWhole_)
        if (section >= 0 && section < count()) resizeSection(section, qMax(sectionSize(section), widestWordWidth(section)));
}

bool WrappingHeaderView::event(QEvent *e) {
    const bool handled = QHeaderView::event(e);
    switch (e->type()) {
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Show:
        widenKeptSections();
        break;
    default:
        break;
    }
    return handled;
}

void WrappingHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    // With empty text the style draws only the frame, and the wrapped caption is drawn over it
    // below.
    QStyleOptionHeader option = sectionOption(logicalIndex, QString());
    option.rect = rect;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    const QRect textRect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    const QFontMetrics metrics = fontMetrics();
    // Words that fit go on lines of their own; a word wider than the column is
    // cut with an ellipsis like the plain header does.
    QStringList lines;
    QString line;
    for (const QString &word : caption(logicalIndex).split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        // An empty line always takes the next word, even one that is too wide. With a 100-pixel
        // label, "alpha" at 40 and "alpha beta" at 85 share a line, and adding "gamma" at 130 ends
        // that line.
        if (line.isEmpty() || metrics.horizontalAdvance(candidate) <= textRect.width())
            line = candidate;
        else {
            lines.append(line);
            line = word;
        }
    }
    if (!line.isEmpty() || lines.isEmpty()) lines.append(line);
    // Each line is elided on its own, so only a single word wider than the label loses characters.
    for (QString &l : lines) l = metrics.elidedText(l, Qt::ElideRight, textRect.width());
    painter->save();
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(textRect, int(defaultAlignment()), lines.join(u'\n'));
    painter->restore();
}

QSize WrappingHeaderView::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    QStyleOptionHeader option = sectionOption(logicalIndex, QString());
    option.rect = QRect(0, 0, sectionSize(logicalIndex), size.height());
    const int width = qMax(1, style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width());
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap,
                                                    caption(logicalIndex));
    // The base height less one font line is the style's margin. With a base of 24, a line of 16
    // and two wrapped lines measuring 32, the height becomes 40.
    size.setHeight(qMax(size.height(), bounds.height() + size.height() - fontMetrics().height()));
    return size;
}

}  // namespace platform
