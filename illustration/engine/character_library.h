#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace brindleton {

// The picture library of a story: a folder "actors" beside the text with one
// sub-folder per character holding that character's pictures (.jpg, .jpeg,
// .png, .gif in any letter case), and the placeholder "unknown.jpg" for
// characters without pictures. Names are listed sorted (upper-cased,
// ordinal), which fixes the Ctrl+F1..F12 order and the picture that first
// stands for a character.
//
//   CharacterLibrary lib;
//   lib.setPicturePath("/books/story/actors/");
//   lib.reload();                       // actors() = [Ann, Bob]
//   lib.standingPictures();             // [".../Ann/a.jpg", ".../actors/unknown.jpg"]
//   lib.selectCharacter(1);             // currentPictures() = [".../actors/unknown.jpg"]
class CharacterLibrary {
public:
    // The library folder with a trailing "/", or "" while no text is open.
    void setPicturePath(const QString &picturePath);
    const QString &picturePath() const { return picturePath_; }
    QString placeholderPath() const;
    bool isOpen() const { return !picturePath_.isEmpty(); }

    // Lists the characters again and the picture that stands for each: its
    // first picture, or the placeholder. The selection is not touched.
    void reload();
    // Selects character index (when it exists) and lists its pictures (the
    // placeholder alone when it has none); a standing picture that is gone
    // from disk is replaced by the first of them. False, with the picture list
    // empty, when index is not a character.
    bool selectCharacter(int index);

    const QStringList &actors() const { return actors_; }
    const QStringList &standingPictures() const { return standing_; }
    const QStringList &currentPictures() const { return current_; }
    int currentActor() const { return currentActor_; }
    // The picture last inserted from the picture grid stands for its character.
    void setStandingPicture(int index, const QString &path);

    // The folder of character index: picturePath() + name.
    QString characterFolder(int index) const;

private:
    QString picturePath_;
    QStringList actors_;
    QStringList standing_;
    QStringList current_;
    int currentActor_ = 0;
};

// Makes sure the library folder exists and holds "unknown.jpg": creates the
// folder when missing and copies programFolder/unknown.jpg into it unless the
// folder already has one (never overwritten; a missing source copies nothing).
// Returns whether the folder exists.
bool checkActorsPath(const QString &picturePath, const QString &programFolder);

// Where the program's placeholder picture is: beside the program, else in the
// shared data folder of an installed suite; "" when neither has it.
QString findProgramPlaceholder(const QString &programFolder);

// Columns and rows of a thumbnail grid holding n cells in a grid width pixels
// wide: as many columns of columnWidth as fit in width - 20, at least one, at
// most n; one row for n <= 1.
struct GridShape {
    int columns = 1;
    int rows = 1;
    bool operator==(const GridShape &) const = default;
};
GridShape gridShape(int n, int gridWidth, int columnWidth);

// One line of a thumbnail caption placed in its rectangle.
struct CaptionLine {
    QString text;
    int x = 0;
    int y = 0;
    bool operator==(const CaptionLine &) const = default;
};

// Lays a caption out in at most maxLines lines of lineHeight, in the
// rectangle from left to right starting at top. Words are cut at every single
// blank and gathered greedily; a full line is centred
// (x = left + (right - (width + left)) div 2). A word wider than the
// rectangle on its own starts at the left edge (the painter clips it); when
// the last line overflows, everything it could take is drawn from the left
// edge and the rest is dropped. With 6 pixels per letter and width 100,
// "Анна Каренина Вронская" gives "Анна Каренина" at x 11 and "Вронская" at x
// 26 on the next line.
QList<CaptionLine> layoutCaption(const QString &text, int left, int top, int right, int lineHeight,
                                 int maxLines, const std::function<int(const QString &)> &textWidth);

}  // namespace brindleton
