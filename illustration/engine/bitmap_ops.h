#pragma once
#include <QImage>
#include <QString>

// Pictures of the character library as plain pixel rows.
//
// A 24-bit picture is a QImage of Format_BGR888 (bytes blue, green, red); a
// 32-bit one is Format_ARGB32, never premultiplied (bytes blue, green, red,
// alpha on a little-endian machine). Every routine reads and writes rows
// through scanLine() and touches only width × 3 (× 4) bytes of a row. The
// routines that take a source and a target never need them to be distinct
// objects: the source is copied first when they are the same.
//
// Making a grid thumbnail (the aspect ratio is deliberately not kept):
//   QImage picture;
//   if (brindleton::readBitmap(picture, path))
//       thumb = brindleton::scaledNearest(picture, pictureSize, pictureSize);
namespace brindleton {

// The picture as 24-bit (Format_BGR888); a null image stays null.
QImage to24Bit(const QImage &image);
// The picture as 32-bit non-premultiplied (Format_ARGB32).
QImage to32Bit(const QImage &image);

// Loads a picture by the lower-cased extension of name: ".png", ".jpg",
// ".jpeg", ".gif" (first frame) and ".bmp" load and become 24-bit. False
// when the file is missing, its extension is another one (".tif" too), or it
// cannot be decoded whole (a JPEG cut short decodes only partly: refused too);
// picture is then unchanged. Never throws. EXIF rotation
// is ignored, so a picture shows as its pixels are stored. Pictures of up to
// 100 megapixels are read whatever their depth (a 16-bit PNG too).
bool readBitmap(QImage &picture, const QString &name);

// readBitmap() for a thumbnail of side × side pixels: a JPEG much larger
// than that is decoded at 1/2, 1/4 or 1/8 of its size (the largest reduction
// that keeps at least side pixels each way), which is several times faster
// and needs a fraction of the memory. The picture then holds the reduced
// decode, so a thumbnail scaled from it may differ slightly from one scaled
// from the full picture. Other types read as readBitmap() does.
bool readBitmapForSide(QImage &picture, const QString &name, int side);

// Writes a picture by the lower-cased extension of name:
// - ".png": with alpha, an RGBA PNG from the 32-bit bytes (the picture is
//   taken as 32-bit); without, an RGB PNG; quality unused;
// - ".jpg", ".jpeg": JPEG at quality (0..100);
// - ".gif": a GIF through giflib; with alpha, the pixels of alpha 0 become
//   the one transparent palette entry, every other pixel is opaque;
// - ".bmp": a 24-bit BMP.
// Any other extension writes nothing. The file is replaced atomically. True
// when it was written.
bool saveBitmap(const QImage &picture, const QString &name, bool alpha, int quality);

// The bytes saveBitmap() would write for that extension ("" and false for an
// unknown one or a failed encoding).
bool encodeBitmap(const QImage &picture, const QString &extension, bool alpha, int quality,
                  QByteArray &bytes);

// The w × h part of source from column x, row y, as 24-bit. x, y below 0
// become 0, past the last column/row the last; w, h of 0 or less become 1;
// a part reaching past the right or bottom edge is cut there. An empty source
// gives an empty target. x = -5, w = 10 on a 4-wide source gives 4 columns
// from column 0.
void cropBitmap(const QImage &source, QImage &target, int x, int y, int w, int h);

// Nearest-neighbour scaling of the whole source into the target's current
// size (24-bit): target row i takes source row i·(sh−1) div (th−1), column j
// takes source column j·(sw−1) div (tw−1). No smoothing: 3×3 into 2×2 picks
// the four corner pixels. A 1-pixel target side takes source row/column 0;
// an empty source or target leaves the target as it is.
void scaleBitmapInto(const QImage &source, QImage &target);
// The same into a new w × h 24-bit picture.
QImage scaledNearest(const QImage &source, int w, int h);

// Turns clockwise by 0, 90, 180 or 270 degrees into a 24-bit target (90 and
// 270 swap width and height). Any other angle leaves target untouched.
// 90: target(j, i) = source(i, H−1−j), so the top row is the source's left
// column read from bottom to top.
void rotateBitmap(const QImage &source, QImage &target, int angle);

// Left and right exchanged: target(j, i) = source(W−1−j, i).
void mirrorLeftRight(const QImage &source, QImage &target);
// Top and bottom exchanged: target row i = source row H−1−i.
void mirrorTopBottom(const QImage &source, QImage &target);

// target = the source as a 24-bit copy of the same size.
void copyBitmap(const QImage &source, QImage &target);

}  // namespace brindleton
