#pragma once
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace common {

// What one program's About box says: the texts of the form and the page of
// the maker's web site its link opens. The two note lines (label2, label3)
// are left out when their text is empty.
struct AboutBoxTexts {
    QString product;
    QString version = QStringLiteral("Версия 1.0");
    QString label2;
    QPoint label2Pos;
    QString label3;
    QPoint label3Pos;
    int pageId = 67;

    // The texts of the suite's programs by program name ("Marlowick",
    // "Orbelline", ...); an unknown name shows itself with page 67.
    static AboutBoxTexts forProgram(const QString &program);
};

// The modal dialog "О программе": the program's name and version, the maker,
// a link to the program's page on the maker's site, and a portrait that turns
// its eyes towards the mouse pointer. Created once per program, shown with
// exec(); OK, Enter and the close box end it.
//
// The link opens <site host>/product.php?id=<page> through the replaceable
// shell adapter (platform::setUrlOpener); with no usable http or https host
// the click does nothing, and a failure to open shows no message.
//
// Every 100 ms while the box is visible, and at once when it is shown, exactly
// one of Image1..Image9 (looking up-left, up, up-right, left, ahead, right,
// down-left, down, down-right) is made visible, chosen by pictureFor() with the
// pointer and the reference rectangle: the window's outer top-left corner
// moved by Image1's position inside the panel, 100 x 100. The rectangle thus
// lies a little up and to the left of the picture itself. Under Wayland the
// global pointer position is not available and the eyes stay put.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(const AboutBoxTexts &texts, QWidget *parent = nullptr);

    // The picture (1..9, row-major: above/level/below x left/middle/right)
    // for a pointer and a reference rectangle. x == left counts as the middle
    // column, x == left + width as the right one; the same for rows.
    static int pictureFor(QPoint pointer, const QRect &reference);

    // The product page, or an empty URL while no http or https host is set.
    QUrl productUrl() const;
    // The number (1..9) of the picture shown now, 0 before the first tick.
    int visibleImage() const;

    // Where the pointer is read from (QCursor::pos() unless a test sets
    // another); an empty function restores the real pointer.
    void setPointerSource(std::function<QPoint()> source);

    void CommentsClick();
    void Timer1Timer();

    QFrame *Panel1;
    QLabel *ProductName;
    QLabel *Version;
    QLabel *MakerLabel;
    QLabel *Comments;
    QLabel *Image1, *Image2, *Image3, *Image4, *Image5, *Image6, *Image7, *Image8, *Image9;
    QLabel *upperNoteLabel = nullptr;
    QLabel *lowerNoteLabel = nullptr;
    QPushButton *OKButton;
    QTimer *Timer1;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *image(int n) const;

    AboutBoxTexts texts_;
    std::function<QPoint()> pointerSource_;
};

}  // namespace common
