/*
 * Builds the about dialog: a framed panel with the product name, optional notes, version, maker
 * line and a link to the product's web page, plus nine drawn portraits of which one at a time is
 * shown. AboutBoxTexts::forProgram picks the texts and page number by program name, and the
 * constructor lays them out at fixed places, shrinking fonts that would overflow. While the dialog
 * is visible a timer polls the pointer, pictureFor maps its place against the portrait's square to
 * one of nine looks, and Timer1Timer shows that portrait. A left click released on the link label
 * opens productUrl through the platform shell.
 */
#include "common/ui/about_box.h"

#include "common/site_host.h"
#include "platform/ui/shell.h"

#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace common {

namespace {

// Side of each square portrait in pixels; the drawing coordinates in drawPortrait assume a 100 by
// 100 canvas.
constexpr int kPortraitSize = 100;
// Pointer polling period: ten checks a second.
constexpr int kTickMs = 100;

// One portrait: a writer in round glasses looking in direction (dx, dy), each
// of -1, 0 or 1. The head turns a little with the eyes.
QPixmap drawPortrait(int dx, int dy) {
    // Premultiplied ARGB filled with transparency, so the panel shows around the figure.
    QImage image(kPortraitSize, kPortraitSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor skin(0xF1, 0xC9, 0xA5), skinLine(0xC2, 0x8E, 0x66);
    const QColor hair(0x4A, 0x33, 0x26), hairLight(0x6B, 0x4A, 0x37);
    const QColor sweater(0x2F, 0x6F, 0x73), collar(0xF4, 0xF1, 0xEA);
    const QColor iris(0x3A, 0x6E, 0xA5), frame(0x3B, 0x2E, 0x28);

    // Shoulders and neck stay; the head moves with the look.
    p.setPen(QPen(sweater.darker(130), 1.2));
    p.setBrush(sweater);
    p.drawEllipse(QPointF(50, 110), 44, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(collar);
    QPainterPath collarPath;
    collarPath.moveTo(38, 80);
    collarPath.lineTo(50, 92);
    collarPath.lineTo(62, 80);
    collarPath.closeSubpath();
    p.drawPath(collarPath);
    p.setBrush(skin);
    p.setPen(QPen(skinLine, 1));
    p.drawRect(QRectF(43, 66, 14, 16));

    // Everything drawn after this is shifted 2 px per step of look; (1, -1) moves the head 2 right
    // and 2 up while the shoulders drawn above stay put.
    p.translate(dx * 2.0, dy * 2.0);

    // Hair behind the head, ears, face.
    p.setPen(Qt::NoPen);
    p.setBrush(hair);
    p.drawEllipse(QPointF(50, 40), 27, 27);
    p.setBrush(skin);
    p.setPen(QPen(skinLine, 1));
    p.drawEllipse(QPointF(26, 50), 4, 6);
    p.drawEllipse(QPointF(74, 50), 4, 6);
    p.drawEllipse(QPointF(50, 47), 23, 27);

    // Fringe over the forehead.
    QPainterPath fringe;
    fringe.moveTo(27, 44);
    fringe.cubicTo(26, 16, 74, 14, 74, 42);
    fringe.cubicTo(66, 30, 50, 27, 40, 33);
    fringe.cubicTo(34, 36, 30, 40, 27, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(hair);
    p.drawPath(fringe);
    p.setPen(QPen(hairLight, 1.2));
    // Qt angles are in sixteenths of a degree: an arc starting at 30° and spanning 120°, a
    // highlight across the top of the hair.
    p.drawArc(QRectF(38, 18, 24, 16), 30 * 16, 120 * 16);

    // Cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0x8F, 0x85, 70));
    p.drawEllipse(QPointF(35, 60), 5, 3.5);
    p.drawEllipse(QPointF(65, 60), 5, 3.5);

    // Eyebrows rise when looking up and sink when looking down.
    const double browY = 38.5 + dy * 1.2;
    p.setPen(QPen(hair, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(33, browY + 1), QPointF(46, browY - 0.5));
    p.drawLine(QPointF(54, browY - 0.5), QPointF(67, browY + 1));

    // Eyes: white, iris and pupil moved towards the look, kept inside the white.
    for (const double cx : {40.0, 60.0}) {
        const QPointF centre(cx, 48);
        QPainterPath white;
        white.addEllipse(centre, 6.5, 4.8);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(white);
        // The clip is needed: the iris reaches 2.2 + 3.4 = 5.6 px from the centre vertically, past
        // the white's 4.8 px half-height; save/restore keeps the clip off the outline drawn next.
        p.save();
        p.setClipPath(white);
        const QPointF look = centre + QPointF(dx * 3.3, dy * 2.2);
        p.setBrush(iris);
        p.drawEllipse(look, 3.4, 3.4);
        p.setBrush(QColor(0x15, 0x15, 0x18));
        p.drawEllipse(look, 1.7, 1.7);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(look + QPointF(-1.1, -1.1), 0.8, 0.8);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(skinLine.darker(130), 1));
        p.drawPath(white);
    }

    // Round glasses.
    p.setBrush(QColor(255, 255, 255, 25));
    p.setPen(QPen(frame, 1.6));
    p.drawEllipse(QPointF(40, 48), 9, 8);
    p.drawEllipse(QPointF(60, 48), 9, 8);
    p.drawLine(QPointF(49, 47), QPointF(51, 47));
    p.drawLine(QPointF(31, 46.5), QPointF(27, 45.5));
    p.drawLine(QPointF(69, 46.5), QPointF(73, 45.5));

    // Nose and a small smile, turned a little further than the face.
    p.translate(dx * 1.2, 0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(skinLine, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath nose;
    nose.moveTo(50.5, 51);
    nose.quadTo(47, 58, 49, 60);
    nose.quadTo(51, 61, 53, 59.5);
    p.drawPath(nose);
    p.setPen(QPen(QColor(0xA8, 0x4A, 0x45), 1.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath mouth;
    mouth.moveTo(43, 65.5);
    mouth.quadTo(50, 70.5, 57, 65.5);
    p.drawPath(mouth);

    // Painting must end before the image is converted.
    p.end();
    return QPixmap::fromImage(image);
}

// The form's places were chosen for a narrower font than most desktops have:
// a text that would run past the panel's edge gets a smaller font instead.
void fitInPanel(QLabel *label, int panelWidth) {
    label->adjustSize();
    // Keeps a 6 px margin from the panel's right edge; in a 281 px panel a label at x 110 gets 165
    // px.
    const int room = panelWidth - label->x() - 6;
    QFont font = label->font();
    // Half-point steps, stopping at 6 pt, so a very long text can still overflow.
    while (label->width() > room && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
        label->adjustSize();
    }
}

QLabel *panelLabel(const QString &text, QWidget *panel, QPoint pos, bool bold) {
    auto *label = new QLabel(text, panel);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    // Moved before fitting because fitInPanel measures the room from the label's x.
    label->move(pos);
    fitInPanel(label, panel->width());
    return label;
}

}  // namespace

// Any other name just becomes the product name with the default version, notes and page number.
AboutBoxTexts AboutBoxTexts::forProgram(const QString &program) {
    AboutBoxTexts t;
    t.product = program;
    // For these two names the group name takes the product line and the program's own name moves
    // to the second label.
    if (program == u"Marlowick" || program == u"Dalvenne") {
        t.product = QStringLiteral("Hethercombe");
        t.label2 = program;
        t.label2Pos = QPoint(111, 56);
    } else if (program == u"Tovarle") {
        t.version = QStringLiteral("Версия 1.1");
    } else if (program == u"Orbelline") {
        t.label2 = QStringLiteral("Входит в группу программ");
        t.label2Pos = QPoint(111, 69);
        t.label3 = QStringLiteral("\"Hethercombe\"");
        t.label3Pos = QPoint(111, 94);
        // Chooses the product page that productUrl links to.
        t.pageId = 56;
    } else if (program == u"Quenmoor") {
        t.pageId = 64;
    }
    return t;
}

TAboutBox::TAboutBox(const AboutBoxTexts &texts, QWidget *parent)
    : QDialog(parent), texts_(texts) {
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(301, 242);

    Panel1 = new QFrame(this);
    // A sunken frame with a raised one a pixel inside gives a double bevel; the inner frame lets
    // mouse events pass through.
    Panel1->setGeometry(8, 8, 281, 195);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    auto *innerBevel = new QFrame(Panel1);
    innerBevel->setGeometry(1, 1, 279, 193);
    innerBevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    innerBevel->setLineWidth(1);
    innerBevel->setAttribute(Qt::WA_TransparentForMouseEvents);

    QLabel **images[] = {&Image1, &Image2, &Image3, &Image4, &Image5,
                         &Image6, &Image7, &Image8, &Image9};
    // n % 3 - 1 is the horizontal look and n / 3 - 1 the vertical one, so Image1 looks up-left,
    // Image5 straight ahead and Image9 down-right, matching pictureFor's 1 + row * 3 + column; all
    // share one place and start hidden.
    for (int n = 0; n < 9; ++n) {
        QLabel *picture = new QLabel(Panel1);
        picture->setGeometry(5, 16, kPortraitSize, kPortraitSize);
        picture->setPixmap(drawPortrait(n % 3 - 1, n / 3 - 1));
        picture->hide();
        *images[n] = picture;
    }

    ProductName = panelLabel(texts.product, Panel1, QPoint(110, 21), true);
    if (!texts.label2.isEmpty()) upperNoteLabel = panelLabel(texts.label2, Panel1, texts.label2Pos, true);
    Version = panelLabel(texts.version, Panel1, QPoint(111, 91), true);
    if (!texts.label3.isEmpty()) {
        lowerNoteLabel = panelLabel(texts.label3, Panel1, texts.label3Pos, true);
        // The version line gives way to a third label drawn over it.
        if (lowerNoteLabel->geometry().intersects(Version->geometry()))
            Version->move(Version->x(), lowerNoteLabel->geometry().bottom() + 4);
    }

    MakerLabel = panelLabel(QStringLiteral("Мастерская Hethercombe, Россия"), Panel1, QPoint(5, 130),
                            false);

    Comments = new QLabel(Panel1);
    Comments->setGeometry(5, 149, 271, 40);
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Comments->setCursor(Qt::PointingHandCursor);
    const QUrl url = productUrl();
    // Shows only scheme, host and port of the link, or nothing when productUrl refuses; a click
    // opens the full address.
    Comments->setText(url.isEmpty() ? QString() : url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString());
    QPalette linkPalette = Comments->palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
    Comments->setPalette(linkPalette);
    QFont linkFont = Comments->font();
    linkFont.setUnderline(true);
    Comments->setFont(linkFont);
    // This dialog's eventFilter turns left clicks on the label into CommentsClick.
    Comments->installEventFilter(this);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(113, 210, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Created stopped; showEvent starts it and hideEvent stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
}

// Right and bottom edges count as outside; with reference (10, 20, 100, 100) and pointer (150, 5),
// column 2 and row 0 give 3, the up-right look.
int TAboutBox::pictureFor(QPoint pointer, const QRect &reference) {
    const int left = reference.x(), right = reference.x() + reference.width();
    const int top = reference.y(), bottom = reference.y() + reference.height();
    const int column = pointer.x() < left ? 0 : pointer.x() < right ? 1 : 2;
    const int row = pointer.y() < top ? 0 : pointer.y() < bottom ? 1 : 2;
    return 1 + row * 3 + column;
}

// Empty when no site host is set, or when the built address is invalid in strict mode, has no host
// or is neither http nor https.
QUrl TAboutBox::productUrl() const {
    const QString host = siteHost();
    if (host.isEmpty()) return {};
    const QUrl url(host + QStringLiteral("/product.php?id=") + QString::number(texts_.pageId),
                   QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    return url;
}

// Gives 0 before the first show, while all nine are hidden.
int TAboutBox::visibleImage() const {
    for (int n = 1; n <= 9; ++n)
        if (!image(n)->isHidden()) return n;
    return 0;
}

// Lets a caller supply pointer positions instead of the real cursor.
void TAboutBox::setPointerSource(std::function<QPoint()> source) {
    pointerSource_ = std::move(source);
}

void TAboutBox::CommentsClick() {
    const QUrl url = productUrl();
    if (url.isEmpty()) return;
    // Whether the desktop could open it is not our concern: no message.
    platform::openWebAddress(url.toString());
}

void TAboutBox::Timer1Timer() {
    const QPoint pointer = pointerSource_ ? pointerSource_() : QCursor::pos();
    // The reference square is Image1's rectangle offset by the window frame's top-left corner,
    // compared with the pointer in screen coordinates.
    const QPoint corner = frameGeometry().topLeft();
    const QRect reference(corner.x() + Image1->x(), corner.y() + Image1->y(), Image1->width(),
                          Image1->height());
    const int shown = pictureFor(pointer, reference);
    // Hides every other portrait, so only the chosen one stays visible.
    for (int n = 1; n <= 9; ++n) image(n)->setVisible(n == shown);
}

// n runs from 1 to 9, matching the portraits' numbered names.
QLabel *TAboutBox::image(int n) const {
    QLabel *const images[] = {Image1, Image2, Image3, Image4, Image5,
                              Image6, Image7, Image8, Image9};
    return images[n - 1];
}

void TAboutBox::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Picks a portrait at once so the panel is not empty during the first tick.
    Timer1Timer();
    Timer1->start();
}

void TAboutBox::hideEvent(QHideEvent *event) {
    // No polling while the dialog is hidden.
    Timer1->stop();
    QDialog::hideEvent(event);
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event) {
    // Acts on release, and only inside the label, so pressing and dragging off cancels the click;
    // returning true consumes the event.
    if (watched == Comments && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        Comments->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        CommentsClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace common
