/*
 * Paints each icon into a fresh transparent pixmap with an antialiased QPainter. bubblePicture
 * draws a 48-pixel speech bubble with text in it, and menuGlyph builds the 16-pixel menu glyphs
 * from simple shapes, partly through the drawPage and drawDisk helpers. Nothing is cached, so
 * every call paints anew.
 */
#include "speech_stylizer/ui/pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tovarle {
namespace {

// A new QPixmap's contents are undefined until filled, so it is cleared to transparent and
// unpainted corners show the background.
QPixmap blank(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A sheet of paper with a folded corner, the base of several glyphs.
void drawPage(QPainter &p, const QRectF &r) {
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - 4, r.top());
    page.lineTo(r.right(), r.top() + 4);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    // The outline uses the caller's pen; the white brush stays set on the painter after return.
    p.setBrush(Qt::white);
    p.drawPath(page);
}

void drawDisk(QPainter &p) {
    p.setBrush(QColor(0x4a, 0x5d, 0x9c));
    // Coordinates ending in .5 put one-pixel lines on pixel centres, so the outlines stay sharp
    // under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xd0, 0xd4, 0xe8));
    p.drawRect(QRectF(4, 9.5, 8, 5));
}

}  // namespace

QIcon bubblePicture(const QString &sample, const QColor &colour) {
    QPixmap pixmap = blank(48);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2.5, 4.5, 43, 30), 9, 9);
    QPainterPath tail;
    tail.moveTo(12, 33);
    tail.lineTo(9, 45);
    tail.lineTo(22, 33);
    tail.closeSubpath();
    // Body and tail are united into one path, so a single outline runs round the whole shape with
    // no line across the join.
    bubble = bubble.united(tail);
    p.setPen(QPen(colour.darker(170), 1.5));
    p.setBrush(colour);
    p.drawPath(bubble);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The loop below shrinks the font one pixel at a time from 15 until the sample fits 38 pixels;
    // a sample still too wide at 7 pixels is drawn at 7 anyway.
    int pixelSize = 15;
    font.setPixelSize(pixelSize);
    while (pixelSize > 7 && QFontMetrics(font).horizontalAdvance(sample) > 38) font.setPixelSize(--pixelSize);
    p.setFont(font);
    // Dark text on bubbles lighter than 150, white on darker ones, so the sample contrasts with
    // its fill.
    p.setPen(colour.lightness() > 150 ? QColor(0x20, 0x20, 0x30) : Qt::white);
    // The text rectangle covers the body only, not the tail.
    p.drawText(QRectF(2, 4, 44, 31), Qt::AlignCenter, sample);
    return QIcon(pixmap);
}

QIcon menuGlyph(MenuGlyph glyph) {
    QPixmap pixmap = blank(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x40), 1));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    switch (glyph) {
    case MenuGlyph::New:
        drawPage(p, QRectF(3.5, 1.5, 9, 13));
        break;
    case MenuGlyph::Open:
        p.setBrush(QColor(0xe8, 0xc0, 0x4a));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 3.5, 5, 2));
        break;
    case MenuGlyph::Save:
        drawDisk(p);
        break;
    case MenuGlyph::SaveAs:
        drawDisk(p);
        // The red stroke over the disk tells Сохранить как apart from Сохранить.
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 2));
        p.drawLine(QPointF(9, 14), QPointF(15, 8));
        break;
    case MenuGlyph::Exit:
        p.setBrush(QColor(0x8a, 0x6a, 0x4a));
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 2));
        p.drawLine(QPointF(8, 8), QPointF(15, 8));
        p.drawLine(QPointF(12, 5), QPointF(15, 8));
        p.drawLine(QPointF(12, 11), QPointF(15, 8));
        break;
    case MenuGlyph::Copy:
        drawPage(p, QRectF(1.5, 1.5, 8, 10));
        drawPage(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case MenuGlyph::Paste:
        p.setBrush(QColor(0xb0, 0x80, 0x50));
        p.drawRoundedRect(QRectF(1.5, 2.5, 11, 13), 1, 1);
        drawPage(p, QRectF(6.5, 5.5, 8, 10));
        break;
    case MenuGlyph::Font:
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
        break;
    case MenuGlyph::Help:
        p.setBrush(QColor(0x3a, 0x7a, 0xc0));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case MenuGlyph::OnlineHelp:
        p.setBrush(QColor(0x4a, 0xa0, 0x6a));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case MenuGlyph::About:
        p.setBrush(QColor(0x7a, 0x5a, 0xb0));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("i"));
        break;
    }
    return QIcon(pixmap);
}

}  // namespace tovarle
