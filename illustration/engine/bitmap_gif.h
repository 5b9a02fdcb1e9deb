#pragma once
#include <QByteArray>
#include <QImage>

namespace brindleton {

// A one-frame GIF of the picture, written with giflib (Qt only reads GIF).
// The colours are kept exactly when there are at most 255 of them, else
// reduced to 255 by median cut. With transparency, every pixel of alpha 0
// becomes one reserved transparent palette entry and every other pixel is
// drawn opaque; without it, the GIF has no transparent colour.
bool encodeGif(const QImage &picture, bool transparency, QByteArray &bytes);

}  // namespace brindleton
