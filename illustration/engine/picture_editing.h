#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include "illustration/engine/library_commands.h"

// The picture editor's work without a window: the picture being edited, its
// ten-step undo, cropping by a frame drawn over the displayed picture, and
// saving the square thumbnail into a character's folder.
//
//   brindleton::EditedPicture pic;                 // 100 × 100 white at first
//   pic.setPicture(clipboardImage);                  // 24-bit, undo cleared
//   pic.rotate(90);                                  // one undo step
//   pic.cropByFrame(QRect(100, 150, 200, 100), QSize(400, 400));
//   ThumbnailRequest req{libraryFolder, "Ann", "ann1", PictureType::Png, 100, true, Qt::white};
//   SaveResult r = pic.saveThumbnail(req);          // actors/Ann/ann1.png
namespace brindleton {

enum class PictureType { Jpg, Png, Gif };

// ".jpg", ".png" or ".gif".
QString pictureTypeExtension(PictureType type);

// The thumbnail side typed into the size field: the number (100 when the
// text is not one), limited to 20..300. "5" gives 20, "1000" 300, "x" 100.
int pictureSizeFromText(const QString &text);

// The picture columns and rows (inclusive) that a crop frame covers.
struct CropArea {
    int left = 0, right = 0, top = 0, bottom = 0;
    // Whether cropping to it changes anything: a frame that maps to a single
    // column or row (a click without moving) crops nothing.
    bool crops() const { return left != right && top != bottom; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Maps a frame drawn over the image area (frame in image-area coordinates;
// width and height may be negative when dragged left or up) to picture
// columns and rows. The picture is shown fitted into the area, keeping its
// aspect ratio, and centred, with scale s = areaH / pictureH when the area is
// relatively wider than the picture, else areaW / pictureW; column =
// trunc(pictureW div 2 + (x − areaW / 2) / s), limited to the picture.
// A 200 × 100 picture in a 400 × 400 area and the frame (100,150)–(300,250)
// give columns 50..150 and rows 25..75.
CropArea cropAreaFromFrame(const QRect &frame, const QSize &area, const QSize &picture);

// Up to ten earlier pictures; the oldest is dropped when an eleventh comes.
class PictureUndo {
public:
    static constexpr int capacity = 10;
    void push(const QImage &picture);
    // The last pushed picture, removed; a null image when there is none.
    QImage pop();
    void clear() { slots_.clear(); }
    int count() const { return int(slots_.size()); }

private:
    QList<QImage> slots_;
};

struct ThumbnailRequest {
    QString libraryFolder;   // the story's "actors/" folder
    QString character;       // "" saves into libraryFolder itself
    QString name;            // typed picture name, no extension
    PictureType type = PictureType::Jpg;
    int size = 100;          // side of the square, 20..300
    bool roundCorners = false;
    QColor background = Qt::white;  // JPEG corners when rounding
};

struct SaveResult {
    enum Status {
        Saved,
        EmptyName,     // "Введите название изображения"
        UnsafeName,    // name or character holds "/" or NUL, or is "." or ".."
        WriteFailed,
        NotReplaced,   // a file was there and the question answered "Нет"
    };
    Status status = Saved;
    QString path;      // the file written (or that could not be written)
};

// The thumbnail of a picture: its centred square (side = the smaller
// dimension) scaled nearest-neighbour to size × size, 24-bit.
QImage squareThumbnail(const QImage &picture, int size);

// The image written for a type: JPEG is the thumbnail, its pixels outside the
// circle of radius size div 2 painted with the background when rounding; PNG
// and GIF are 32-bit with alpha 255 inside, and when rounding the outside
// pixels are transparent white (B255, G255, R255, A0). A pixel (x, y) is
// outside when (x − r)² + (y − r)² > r².
QImage imageForSaving(const QImage &thumbnail, PictureType type, bool roundCorners,
                      const QColor &background);

// The file a thumbnail goes to: libraryFolder + character + "/" + name + extension.
QString thumbnailPath(const ThumbnailRequest &request);

// The editor's picture (24-bit) and its undo steps.
class EditedPicture {
public:
    EditedPicture();

    const QImage &picture() const { return picture_; }
    // A new picture (made 24-bit) with the undo steps cleared. A null image
    // changes nothing and returns false.
    bool setPicture(const QImage &image);
    // Loads a file the way the grids do (readBitmap); another type or an
    // unreadable file changes nothing and returns false.
    bool open(const QString &fileName);

    // Clockwise by 90, 180 or 270 degrees; one undo step.
    void rotate(int angle);
    void mirrorTopBottom();   // "Верх-низ"
    void mirrorLeftRight();   // "Лево-право"
    // Crops to the frame's area (see cropAreaFromFrame); one undo step. A
    // frame that crops nothing records nothing and returns false.
    bool cropByFrame(const QRect &frame, const QSize &area);
    // The last area cropByFrame computed.
    CropArea lastCropArea() const { return lastCrop_; }

    // Back one step; false when there is none.
    bool undo();
    int undoCount() const { return undo_.count(); }
    void clearUndo() { undo_.clear(); }

    // Saves the thumbnail to thumbnailPath(request). Something already there
    // (a file, a folder, a symlink) is first put to askOverwrite; "Нет" writes
    // nothing and leaves the picture and its undo steps as they were. Without
    // a question the file is replaced. The picture becomes the thumbnail (as
    // shown afterwards) unless the name is refused or the file kept; the undo
    // steps stay.
    //   typed "ann1", JPG, beside Ann/ann1.jpg: asked about .../Ann/ann1.jpg
    //   typed "ann1", JPG, beside Ann/ann1.JPG or Ann/ann1.png: not asked
    SaveResult saveThumbnail(const ThumbnailRequest &request,
                             const OverwriteQuestion &askOverwrite = {});

private:
    QImage picture_;
    PictureUndo undo_;
    CropArea lastCrop_;
};

}  // namespace brindleton
