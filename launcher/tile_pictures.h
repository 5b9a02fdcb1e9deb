#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>

// The launcher's pictures, drawn in code so the program needs no image files:
// one emblem per tile (a coloured rounded square with a white sign of what the
// program does), the small sign of the help buttons, and the window's
// background.
namespace hethercombe {

// The emblem of the tile with this caption ("Marlowick", ...), side x side
// pixels at the given device pixel ratio; a plain emblem for an unknown
// caption.
QPixmap tilePicture(const QString &caption, int side, qreal ratio = 1.0);
QPixmap helpPicture(int side, qreal ratio = 1.0);
QPixmap backgroundPicture(const QSize &size, qreal ratio = 1.0);

}  // namespace hethercombe
