#pragma once
#include "illustration/engine/picture_editing.h"

#include <QColor>
#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenuBar;
class QRadioButton;
class QPushButton;

namespace brindleton {

// The picture shown fitted into the left part of the editor (aspect ratio
// kept, centred), with the red dotted crop frame while the left button is
// dragged. Releasing the button asks for a crop with the frame in this
// widget's coordinates (width and height negative when dragged left or up);
// leaving the widget, or releasing outside it, drops the frame.
class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    bool frameVisible() const { return frameVisible_; }
    QRect frame() const { return frame_; }

signals:
    void cropRequested(const QRect &frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage picture_;
    QImage shown_;           // picture_ scaled to where it is drawn
    QRect frame_;            // x, y of the press; width, height may be negative
    bool frameVisible_ = false;
};

// "Изображение": turns a picture from the clipboard or a file into a square
// thumbnail of a character. Made once by the window and reused; its picture,
// fields, background colour and size persist between openings.
//
//   PictureEditor editor(window, state.pictureSize);
//   connect(&editor, &PictureEditor::pictureSaved, window, [&] { reloadCharacters(); });
//   connect(&editor, &PictureEditor::pictureSizeChanged, window, [&](int s) { setPictureSize(s); });
//   editor.run(state.picturePath, state.actors, state.currentActor);   // modal
//
// run() fills the character list (selecting the given index, or the first
// when it is out of range), takes the clipboard picture if there is one,
// clears the undo steps and shows the dialog modally.
class PictureEditor : public QDialog {
    Q_OBJECT
public:
    explicit PictureEditor(QWidget *parent = nullptr, int pictureSize = 100);

    int run(const QString &libraryFolder, const QStringList &characters, int selectedCharacter);
    // run() without showing the dialog (tests, or a caller that shows it).
    void prepareToShow(const QString &libraryFolder, const QStringList &characters,
                       int selectedCharacter);

    int pictureSize() const { return pictureSize_; }
    const EditedPicture &editedPicture() const { return edited_; }
    PictureArea *pictureArea() const { return area_; }
    QComboBox *characterBox() const { return characterBox_; }
    QLineEdit *nameEdit() const { return nameEdit_; }
    QLineEdit *sizeEdit() const { return sizeEdit_; }
    QCheckBox *roundCornersBox() const { return roundBox_; }
    QColor backgroundColor() const { return background_; }
    void setPictureType(PictureType type);
    PictureType pictureType() const;

    // Replaces the colour dialog (tests): given the current colour, the chosen
    // one or nothing when cancelled.
    using ColorChooser = std::function<std::optional<QColor>(QWidget *parent, const QColor &current)>;
    void setColorChooser(ColorChooser chooser) { colorChooser_ = std::move(chooser); }

public slots:
    void openPictureFile();        // "Открыть"
    void pasteFromClipboard();     // "Вставить из буфера обмена"
    void undoStep();               // "Отмена"
    void rotate90();
    void rotate180();
    void rotate270();
    void mirrorTopBottom();        // "Верх-низ"
    void mirrorLeftRight();        // "Лево-право"
    void cropByFrame(const QRect &frame);
    void applySizeField();         // leaving "Размеры картинки"
    void chooseBackground();       // click on the "Цвет фона" swatch
    void saveThumbnail();          // "Сохранить"; asks before replacing a file

signals:
    // A thumbnail was written to path: the character list must be reloaded.
    void pictureSaved(const QString &path);
    // The size field set a new thumbnail side (20..300).
    void pictureSizeChanged(int size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPicture();
    void updateSwatch();

    EditedPicture edited_;
    QString libraryFolder_;
    int pictureSize_;
    QColor background_ = Qt::white;
    ColorChooser colorChooser_;

    PictureArea *area_;
    QComboBox *characterBox_;
    QLineEdit *nameEdit_;
    QRadioButton *jpgButton_;
    QRadioButton *pngButton_;
    QRadioButton *gifButton_;
    QLineEdit *sizeEdit_;
    QFrame *swatch_;
    QCheckBox *roundBox_;
};

}  // namespace brindleton
