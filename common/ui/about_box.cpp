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

constexpr int kPortraitSize = 100;
constexpr int kTickMs = 100;

// One portrait: a writer in round glasses looking in direction (dx, dy), each
// of -1, 0 or 1. The head turns a little with the eyes.
QPixmap drawPortrait(int dx, int dy) {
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

    p.end();
    return QPixmap::fromImage(image);
}

// The form's places were chosen for a narrower font than most desktops have:
// a text that would run past the panel's edge gets a smaller font instead.
void fitInPanel(QLabel *label, int panelWidth) {
    label->adjustSize();
    const int room = panelWidth - label->x() - 6;
    QFont font = label->font();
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
    label->move(pos);
    fitInPanel(label, panel->width());
    return label;
}

}  // namespace

AboutBoxTexts AboutBoxTexts::forProgram(const QString &program) {
    AboutBoxTexts t;
    t.product = program;
    if (program == u"Marlowick" || program == u"Dalvenne") {
        t.product = QStringLiteral("Hethercombe");
        t.secondLine = program;
        t.secondLinePos = QPoint(111, 56);
    } else if (program == u"Tovarle") {
        t.version = QStringLiteral("Версия 1.1");
    } else if (program == u"Orbelline") {
        t.secondLine = QStringLiteral("Входит в группу программ");
        t.secondLinePos = QPoint(111, 69);
        t.thirdLine = QStringLiteral("\"Hethercombe\"");
        t.thirdLinePos = QPoint(111, 94);
        t.pageId = 56;
    } else if (program == u"Quenmoor") {
        t.pageId = 64;
    }
    return t;
}

AboutBox::AboutBox(const AboutBoxTexts &texts, QWidget *parent)
    : QDialog(parent), texts_(texts) {
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(301, 242);

    panel = new QFrame(this);
    panel->setGeometry(8, 8, 281, 195);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    auto *innerBevel = new QFrame(panel);
    innerBevel->setGeometry(1, 1, 279, 193);
    innerBevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    innerBevel->setLineWidth(1);
    innerBevel->setAttribute(Qt::WA_TransparentForMouseEvents);

    QLabel **images[] = {&lookingUpLeft, &lookingUp, &lookingUpRight, &lookingLeft, &lookingAhead,
                         &lookingRight, &lookingDownLeft, &lookingDown, &lookingDownRight};
    for (int n = 0; n < 9; ++n) {
        QLabel *picture = new QLabel(panel);
        picture->setGeometry(5, 16, kPortraitSize, kPortraitSize);
        picture->setPixmap(drawPortrait(n % 3 - 1, n / 3 - 1));
        picture->hide();
        *images[n] = picture;
    }

    productName = panelLabel(texts.product, panel, QPoint(110, 21), true);
    if (!texts.secondLine.isEmpty()) secondLine = panelLabel(texts.secondLine, panel, texts.secondLinePos, true);
    version = panelLabel(texts.version, panel, QPoint(111, 91), true);
    if (!texts.thirdLine.isEmpty()) {
        thirdLine = panelLabel(texts.thirdLine, panel, texts.thirdLinePos, true);
        // The version line gives way to a third label drawn over it.
        if (thirdLine->geometry().intersects(version->geometry()))
            version->move(version->x(), thirdLine->geometry().bottom() + 4);
    }

    makerLabel = panelLabel(QStringLiteral("Мастерская Hethercombe, Россия"), panel, QPoint(5, 130),
                            false);

    siteLink = new QLabel(panel);
    siteLink->setGeometry(5, 149, 271, 40);
    siteLink->setWordWrap(true);
    siteLink->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    siteLink->setCursor(Qt::PointingHandCursor);
    const QUrl url = productUrl();
    siteLink->setText(url.isEmpty() ? QString() : url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString());
    QPalette linkPalette = siteLink->palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
    siteLink->setPalette(linkPalette);
    QFont linkFont = siteLink->font();
    linkFont.setUnderline(true);
    siteLink->setFont(linkFont);
    siteLink->installEventFilter(this);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setGeometry(113, 210, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    eyeTimer = new QTimer(this);
    eyeTimer->setInterval(kTickMs);
    connect(eyeTimer, &QTimer::timeout, this, &AboutBox::followPointer);
}

int AboutBox::pictureFor(QPoint pointer, const QRect &reference) {
    const int left = reference.x(), right = reference.x() + reference.width();
    const int top = reference.y(), bottom = reference.y() + reference.height();
    const int column = pointer.x() < left ? 0 : pointer.x() < right ? 1 : 2;
    const int row = pointer.y() < top ? 0 : pointer.y() < bottom ? 1 : 2;
    return 1 + row * 3 + column;
}

QUrl AboutBox::productUrl() const {
    const QString host = siteHost();
    if (host.isEmpty()) return {};
    const QUrl url(host + QStringLiteral("/product.php?id=") + QString::number(texts_.pageId),
                   QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    return url;
}

int AboutBox::visibleImage() const {
    for (int n = 1; n <= 9; ++n)
        if (!image(n)->isHidden()) return n;
    return 0;
}

void AboutBox::setPointerSource(std::function<QPoint()> source) {
    pointerSource_ = std::move(source);
}

void AboutBox::openProductPage() {
    const QUrl url = productUrl();
    if (url.isEmpty()) return;
    // Whether the desktop could open it is not our concern: no message.
    platform::openWebAddress(url.toString());
}

void AboutBox::followPointer() {
    const QPoint pointer = pointerSource_ ? pointerSource_() : QCursor::pos();
    const QPoint corner = frameGeometry().topLeft();
    const QRect reference(corner.x() + lookingUpLeft->x(), corner.y() + lookingUpLeft->y(), lookingUpLeft->width(),
                          lookingUpLeft->height());
    const int shown = pictureFor(pointer, reference);
    for (int n = 1; n <= 9; ++n) image(n)->setVisible(n == shown);
}

QLabel *AboutBox::image(int n) const {
    QLabel *const images[] = {lookingUpLeft, lookingUp, lookingUpRight, lookingLeft, lookingAhead,
                              lookingRight, lookingDownLeft, lookingDown, lookingDownRight};
    return images[n - 1];
}

void AboutBox::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    followPointer();
    eyeTimer->start();
}

void AboutBox::hideEvent(QHideEvent *event) {
    eyeTimer->stop();
    QDialog::hideEvent(event);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == siteLink && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        siteLink->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        openProductPage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace common
