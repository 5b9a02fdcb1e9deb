/*
 * Draws every launcher picture with QPainter into transparent pixmaps sized for the device pixel
 * ratio, so no image files are read. tilePicture looks the caption up in kEmblems to pick the two
 * gradient colours and the sign function. It paints a shadowed rounded square, paints the white
 * sign on a second pixmap, and lays that pixmap over the square. helpPicture paints a round "?"
 * badge, and backgroundPicture paints a diagonal gradient with soft rings, a faint open book and a
 * title. The signs draw in a 100 x 100 box that the callers scale to the requested side.
 */
#include "launcher/tile_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace hethercombe {

namespace {

// One row of the emblem table. It holds the gradient's top and bottom colours and the function
// that paints the white sign. caption must equal the tile's caption exactly, including case.
struct Emblem {
    const char16_t *caption;
    QRgb top;
    QRgb bottom;
    void (*draw)(QPainter &p);  // draws in a 100 x 100 box
};

// White pen with round caps and joins, so the line ends of the signs look rounded. The width is in
// box units: inside tilePicture, width 4 on a 64-pixel tile comes out as 4 * 0.64 * 0.72, about
// 1.8 logical pixels.
QPen stroke(qreal width) {
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The feather is one closed shape made of two cubic curves that share both ends, (76,14) and
// (28,72). A nib runs on from the lower end, and a baseline sits beneath.
void drawQuill(QPainter &p) {
    QPainterPath feather;
    feather.moveTo(76, 14);
    feather.cubicTo(52, 18, 30, 44, 28, 72);
    feather.cubicTo(46, 66, 70, 44, 76, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(feather);
    p.setPen(stroke(4));
    p.drawLine(QPointF(28, 72), QPointF(20, 86));
    p.setPen(stroke(3));
    p.drawLine(QPointF(42, 84), QPointF(80, 84));
}

// The outlined frame spans 16..84 by 22..78. The solid sun and the hills polygon sit inside it,
// and closeSubpath runs the hills back along y = 74.
void drawPicture(QPainter &p) {
    p.setPen(stroke(5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 22, 68, 56), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(64, 38), 7, 7);
    QPainterPath hills;
    hills.moveTo(20, 74);
    hills.lineTo(40, 46);
    hills.lineTo(54, 64);
    hills.lineTo(62, 55);
    hills.lineTo(80, 74);
    hills.closeSubpath();
    p.drawPath(hills);
}

// The edges are drawn first. The nodes come after, with no pen, so each disc covers the line ends
// meeting at it. The six centres are exactly the lines' endpoints.
void drawPlot(QPainter &p) {
    p.setPen(stroke(4));
    p.drawLine(QPointF(24, 50), QPointF(50, 28));
    p.drawLine(QPointF(24, 50), QPointF(50, 72));
    p.drawLine(QPointF(50, 28), QPointF(78, 28));
    p.drawLine(QPointF(50, 72), QPointF(78, 50));
    p.drawLine(QPointF(50, 72), QPointF(78, 78));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const QPointF c : {QPointF(24, 50), QPointF(50, 28), QPointF(50, 72), QPointF(78, 28),
                            QPointF(78, 50), QPointF(78, 78)})
        p.drawEllipse(c, 7, 7);
}

// Three ellipse rims, 14 high and 18 apart, have centres at y 31, 49 and 67. The side lines run
// from the top rim's centre line down to y = 73, at x 24 and 76 (24 + 52).
void drawCollection(QPainter &p) {
    p.setPen(stroke(4));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const qreal y = 24 + i * 18;
        p.drawEllipse(QRectF(24, y, 52, 14));
    }
    p.drawLine(QPointF(24, 31), QPointF(24, 73));
    p.drawLine(QPointF(76, 31), QPointF(76, 73));
    // Qt arc angles are in sixteenths of a degree. Starting at 180 degrees (the left point) and
    // turning 180 degrees counter-clockwise traces the lower half, which closes the stack's
    // bottom.
    p.drawArc(QRectF(24, 66, 52, 14), 180 * 16, 180 * 16);
}

void drawSearch(QPainter &p) {
    p.setPen(stroke(4));
    // Four text lines sit at y 22, 36, 50 and 64. The odd ones end at x 58 and the even ones at x
    // 70.
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(16, 22 + i * 14), QPointF(i % 2 ? 58 : 70, 22 + i * 14));
    p.setPen(stroke(6));
    // The lens is filled with translucent white, so the lines behind it stay faintly visible.
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QPointF(56, 56), 16, 16);
    p.setPen(stroke(8));
    p.drawLine(QPointF(68, 68), QPointF(84, 84));
}

// The pixel font size is in box units too. The painter's scale shrinks the 54-unit guillemets
// along with the strokes, and they are centred in the upper 60 units.
void drawSentences(QPainter &p) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(54);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 4, 100, 60), Qt::AlignCenter, QStringLiteral("«»"));
    p.setPen(stroke(4));
    p.drawLine(QPointF(18, 66), QPointF(82, 66));
    p.drawLine(QPointF(18, 80), QPointF(62, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(72, 80), 3.5, 3.5);
}

// The bubble and tail are merged into one outline. A wavy line is then erased out of it.
void drawSpeech(QPainter &p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(14, 18, 72, 50), 16, 16);
    QPainterPath tail;
    tail.moveTo(30, 62);
    tail.lineTo(24, 86);
    tail.lineTo(48, 64);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(bubble.united(tail));
    QPainterPath line;
    line.moveTo(24, 43);
    // Each quadratic step is 13 units wide and ends back on y = 43. The control points alternate
    // between y 31 and 55: step 0 bends through (30,31) to (37,43), and step 1 through (43,55) to
    // (50,43).
    for (int i = 0; i < 4; ++i) line.quadTo(30 + i * 13, 31 + (i % 2) * 24, 37 + i * 13, 43);
    // DestinationOut with an opaque pen clears the pixels under the line to transparency. This
    // only cuts the bubble because tilePicture paints signs on their own transparent pixmap; the
    // mode is reset afterwards.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// A teardrop pin points down at (50,88). The hole is subtracted from the shape, so it is a real
// gap and not white paint.
void drawPlace(QPainter &p) {
    QPainterPath pin;
    pin.moveTo(50, 88);
    pin.cubicTo(36, 66, 24, 54, 24, 40);
    // This is the upper half of the circle of radius 26 around (50,40). It starts at 180 degrees
    // (the left point) and sweeps -180 degrees, clockwise over the top, to (76,40).
    pin.arcTo(QRectF(24, 14, 52, 52), 180, -180);
    pin.cubicTo(76, 54, 64, 66, 50, 88);
    pin.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(50, 40), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(pin.subtracted(hole));
}

// A head disc above a shoulders shape. The shape closes along y = 86.
void drawPerson(QPainter &p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 34), 16, 16);
    QPainterPath body;
    body.moveTo(18, 86);
    body.cubicTo(18, 62, 34, 54, 50, 54);
    body.cubicTo(66, 54, 82, 62, 82, 86);
    body.closeSubpath();
    p.drawPath(body);
}

// A plain ring, drawn for captions that are not in the table.
void drawUnknown(QPainter &p) {
    p.setPen(stroke(5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 26, 26);
}

// Each entry's caption is distinct, so a tile caption matches at most one row.
const Emblem kEmblems[] = {
    {u"Trevallon", qRgb(0x5b, 0x8d, 0xd6), qRgb(0x2f, 0x5a, 0xa8), drawQuill},
    {u"Brindleton", qRgb(0xf0, 0x9a, 0x4a), qRgb(0xc8, 0x5a, 0x1e), drawPicture},
    {u"Orbelline", qRgb(0x4c, 0xb8, 0x9a), qRgb(0x1f, 0x7f, 0x6a), drawPlot},
    {u"Dalvenne", qRgb(0xc9, 0x6b, 0xb5), qRgb(0x8e, 0x35, 0x86), drawCollection},
    {u"Marlowick", qRgb(0x8f, 0x6b, 0xd9), qRgb(0x5a, 0x36, 0xa8), drawSearch},
    {u"Quenmoor", qRgb(0x4f, 0xa3, 0xd9), qRgb(0x24, 0x6c, 0xa6), drawSentences},
    {u"Tovarle", qRgb(0xe0, 0x6b, 0x7a), qRgb(0xa8, 0x33, 0x4a), drawSpeech},
    {u"Lumbreck", qRgb(0x7c, 0xb3, 0x4f), qRgb(0x4a, 0x80, 0x24), drawPlace},
    {u"Wyndlass", qRgb(0xd9, 0xa4, 0x3f), qRgb(0xa4, 0x6c, 0x14), drawPerson},
};

// The physical size is rounded up: 64 at ratio 1.5 gives 96, and 65 at ratio 1.25 gives 82.
// Setting the ratio lets painters and layouts work in logical pixels. The fill is needed because a
// new pixmap's contents are undefined.
QPixmap blank(int width, int height, qreal ratio) {
    QPixmap pixmap(int(std::ceil(width * ratio)), int(std::ceil(height * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap tilePicture(const QString &caption, int side, qreal ratio) {
    const Emblem *emblem = nullptr;
    // The loop has no break, so a later row with the same caption would win.
    for (const Emblem &e : kEmblems)
        if (caption == QStringView(e.caption)) emblem = &e;
    const QRgb top = emblem ? emblem->top : qRgb(0x9a, 0x63, 0xc8);
    const QRgb bottom = emblem ? emblem->bottom : qRgb(0x6a, 0x38, 0x98);

    QPixmap pixmap = blank(side, side, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the square is drawn in 100-unit box coordinates. A 64-pixel side gives a scale
    // of 0.64.
    p.scale(side / 100.0, side / 100.0);
    // A soft shadow, then the rounded square with a light rim.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 20, 60, 50));
    // The shadow is offset 2 right and 4 down from the square at (2,2). It is 93 high, so it
    // reaches y = 99.
    p.drawRoundedRect(QRectF(4, 6, 94, 93), 22, 22);
    QLinearGradient fill(0, 0, 0, 96);
    fill.setColorAt(0, QColor(top));
    fill.setColorAt(1, QColor(bottom));
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.5));
    p.drawRoundedRect(QRectF(2, 2, 94, 94), 22, 22);
    // The sign, inset a little and kept inside the square.
    QPixmap sign = blank(side, side, ratio);
    {
        QPainter s(&sign);
        s.setRenderHint(QPainter::Antialiasing);
        s.scale(side / 100.0, side / 100.0);
        // With this translate and scale, the box 0..100 lands on 13..85 by 12..84, so the sign's
        // centre (50,50) falls at about (49,48).
        s.translate(13, 12);
        s.scale(0.72, 0.72);
        (emblem ? emblem->draw : drawUnknown)(s);
    }
    // The sign pixmap already has the full logical size and the same ratio. It is drawn at the
    // origin without the box scale; with the scale still set, it would be shrunk twice.
    p.resetTransform();
    p.drawPixmap(0, 0, sign);
    return pixmap;
}

QPixmap helpPicture(int side, qreal ratio) {
    QPixmap pixmap = blank(side, side, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 100.0, side / 100.0);
    // The gradient is centred up and to the left of the disc's middle, so the badge is lightest
    // there and darker toward the rim.
    QRadialGradient fill(QPointF(38, 32), 70);
    fill.setColorAt(0, QColor(0x6f, 0xa8, 0xf0));
    fill.setColorAt(1, QColor(0x24, 0x5c, 0xb8));
    p.setPen(QPen(QColor(0x1c, 0x48, 0x90), 3));
    p.setBrush(fill);
    p.drawEllipse(QRectF(4, 4, 92, 92));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(66);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 2, 100, 96), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

// This uses no box scale, so the rings, book and title keep a fixed logical size at any window
// size. An 800 x 600 window puts their centre at (672,240).
QPixmap backgroundPicture(const QSize &size, qreal ratio) {
    QPixmap pixmap = blank(size.width(), size.height(), ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QLinearGradient sky(area.topLeft(), area.bottomRight());
    sky.setColorAt(0, QColor(0xf3, 0xee, 0xf8));
    sky.setColorAt(0.55, QColor(0xdc, 0xcd, 0xec));
    sky.setColorAt(1, QColor(0xb9, 0x9c, 0xd6));
    p.fillRect(area, sky);

    // Broad soft rings in the free right-hand part.
    const QPointF centre(area.width() * 0.84, area.height() * 0.40);
    p.setPen(Qt::NoPen);
    // The rings are drawn largest first with alpha 16 + 4i, from 36 on the 300-radius ring to 20
    // on the 60-radius one. The layers pile up, so the middle is lightest.
    for (int i = 5; i >= 1; --i) {
        p.setBrush(QColor(255, 255, 255, 16 + i * 4));
        p.drawEllipse(centre, 60.0 * i, 60.0 * i);
    }
    // A faint open book over the rings.
    p.save();
    p.translate(centre);
    p.setPen(QPen(QColor(0x7b, 0x45, 0xaa, 70), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255, 90));
    // The two pages mirror each other about a spine at x = 0 that runs from y -40 to 60, and each
    // page is 96 wide.
    QPainterPath left;
    left.moveTo(0, -40);
    left.cubicTo(-30, -56, -70, -52, -96, -40);
    left.lineTo(-96, 60);
    left.cubicTo(-70, 48, -30, 44, 0, 60);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(0, -40);
    right.cubicTo(30, -56, 70, -52, 96, -40);
    right.lineTo(96, 60);
    right.cubicTo(70, 48, 30, 44, 0, 60);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(0x7b, 0x45, 0xaa, 50), 2, Qt::SolidLine, Qt::RoundCap));
    // Five lines are drawn per page, at y -22 to 34. Each slopes 2 units upward toward the spine.
    for (int i = 0; i < 5; ++i) {
        const qreal y = -22 + i * 14;
        p.drawLine(QPointF(-82, y), QPointF(-16, y - 2));
        p.drawLine(QPointF(16, y - 2), QPointF(82, y));
    }
    p.restore();

    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(34);
    title.setItalic(true);
    p.setFont(title);
    p.setPen(QColor(0x5a, 0x36, 0x86, 170));
    // The 320-wide title box is centred horizontally on the rings. Its top is 96 below their
    // centre, 36 below the book's lower edge at y = 60.
    p.drawText(QRectF(centre.x() - 160, centre.y() + 96, 320, 44), Qt::AlignCenter,
               QStringLiteral("Hethercombe"));
    return pixmap;
}

}  // namespace hethercombe
