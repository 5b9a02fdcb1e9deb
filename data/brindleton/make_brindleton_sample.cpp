// Draws Brindleton's placeholder picture and the pictures of the sample
// story's character library, and puts them beside the programs:
//
//   make_brindleton_sample <output folder> <sample story file>
//
// writes <output>/unknown.jpg and <output>/brindleton_sample/ with the story
// and its actors/ folder (one sub-folder per character, simple drawn figures).
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// A head-and-shoulders figure: the placeholder and the people of the story.
struct Figure {
    QColor background;
    QColor skin;
    QColor hair;
    QColor clothes;
    bool smiling = true;
    bool longHair = false;
    bool hat = false;
};

// Every coordinate is a fraction of the image's width or height, so the figure stretches with the
// canvas. For 240 x 300, the head ellipse starts at x 76.8, y 66 and is 86.4 wide, 126 tall.
// Shapes are painted in order, each over the last: shoulders, long hair, head, hair cap, hat,
// eyes, mouth.
void drawPerson(QImage &image, const Figure &f) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = image.width();
    const double h = image.height();
    p.fillRect(image.rect(), f.background);
    p.setPen(Qt::NoPen);
    // shoulders
    p.setBrush(f.clothes);
    // The shoulder ellipse reaches down to 1.28 of the height, past the bottom edge, so only its
    // upper part shows.
    p.drawEllipse(QRectF(w * 0.15, h * 0.68, w * 0.70, h * 0.60));
    // long hair behind the head
    if (f.longHair) {
        p.setBrush(f.hair);
        // This is drawn before the head, so the head covers its middle and only the sides show as
        // hair falling behind.
        p.drawRoundedRect(QRectF(w * 0.28, h * 0.22, w * 0.44, h * 0.52), w * 0.12, w * 0.12);
    }
    // head
    p.setBrush(f.skin);
    p.drawEllipse(QRectF(w * 0.32, h * 0.22, w * 0.36, h * 0.42));
    // hair on top
    p.setBrush(f.hair);
    // Qt angles are in sixteenths of a degree, so 0 to 180 * 16 fills the upper half of the
    // ellipse as a cap of hair over the head's top.
    p.drawChord(QRectF(w * 0.31, h * 0.19, w * 0.38, h * 0.30), 0, 180 * 16);
    if (f.hat) {
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(w * 0.25, h * 0.22, w * 0.50, h * 0.04));
        // The crown spans 0.06 to 0.23 of the height and so overlaps the brim at 0.22, leaving no
        // gap between them.
        p.drawRect(QRectF(w * 0.35, h * 0.06, w * 0.30, h * 0.17));
    }
    // eyes
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QRectF(w * 0.41, h * 0.39, w * 0.04, h * 0.04));
    p.drawEllipse(QRectF(w * 0.55, h * 0.39, w * 0.04, h * 0.04));
    // mouth
    QPen mouth(QColor(120, 30, 30), std::max(2.0, w * 0.015));
    mouth.setCapStyle(Qt::RoundCap);
    p.setPen(mouth);
    p.setBrush(Qt::NoBrush);
    if (f.smiling)
        p.drawArc(QRectF(w * 0.43, h * 0.44, w * 0.14, h * 0.10), 200 * 16, 140 * 16);
    else
        p.drawLine(QPointF(w * 0.45, h * 0.53), QPointF(w * 0.55, h * 0.53));
}

void drawCat(QImage &image, const QColor &background, const QColor &fur, bool sleeping) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = image.width();
    const double h = image.height();
    p.fillRect(image.rect(), background);
    p.setPen(Qt::NoPen);
    p.setBrush(fur);
    p.drawEllipse(QRectF(w * 0.20, h * 0.50, w * 0.60, h * 0.45));   // body
    p.drawEllipse(QRectF(w * 0.28, h * 0.20, w * 0.44, h * 0.40));   // head
    // Both ears are closed triangles in one path, filled with the fur brush in a single drawPath
    // after the head.
    QPainterPath ears;
    ears.moveTo(w * 0.30, h * 0.32);
    ears.lineTo(w * 0.33, h * 0.10);
    ears.lineTo(w * 0.45, h * 0.24);
    ears.closeSubpath();
    ears.moveTo(w * 0.70, h * 0.32);
    ears.lineTo(w * 0.67, h * 0.10);
    ears.lineTo(w * 0.55, h * 0.24);
    ears.closeSubpath();
    p.drawPath(ears);
    p.setBrush(sleeping ? fur.darker(160) : QColor(90, 170, 60));
    if (sleeping) {
        // Asleep, the eyes become two short dark strokes drawn with the pen instead of filled
        // green ellipses.
        p.setPen(QPen(QColor(30, 30, 30), std::max(2.0, w * 0.012)));
        p.drawLine(QPointF(w * 0.38, h * 0.38), QPointF(w * 0.46, h * 0.38));
        p.drawLine(QPointF(w * 0.54, h * 0.38), QPointF(w * 0.62, h * 0.38));
    } else {
        p.drawEllipse(QRectF(w * 0.38, h * 0.33, w * 0.08, h * 0.08));
        p.drawEllipse(QRectF(w * 0.54, h * 0.33, w * 0.08, h * 0.08));
    }
    p.setPen(QPen(QColor(60, 60, 60), std::max(1.0, w * 0.006)));
    // Three whiskers per side fan out. For i = -1, 0, 1 the inner ends sit at 0.45, 0.47, 0.49 of
    // the height and the outer ends at 0.41, 0.45, 0.49.
    for (int i = -1; i <= 1; ++i) {
        p.drawLine(QPointF(w * 0.42, h * (0.47 + 0.02 * i)), QPointF(w * 0.22, h * (0.45 + 0.04 * i)));
        p.drawLine(QPointF(w * 0.58, h * (0.47 + 0.02 * i)), QPointF(w * 0.78, h * (0.45 + 0.04 * i)));
    }
}

// The placeholder: a grey silhouette with a question mark drawn as a path.
QImage placeholder() {
    // The placeholder is always 128 x 128. Its body ellipse runs from y 80 to 160, past the bottom
    // edge, like the shoulders of drawPerson.
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(QColor(205, 208, 212));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 155, 162));
    p.drawEllipse(QRectF(40, 20, 48, 52));
    p.drawEllipse(QRectF(18, 80, 92, 80));
    QPen pen(Qt::white, 7);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(55, 38);
    mark.cubicTo(55, 26, 74, 26, 74, 38);
    mark.cubicTo(74, 47, 64, 47, 64, 56);
    p.drawPath(mark);
    // With the 7-pixel round-cap pen, one point paints a round dot below the hook of the question
    // mark.
    p.drawPoint(QPointF(64, 64));
    return image;
}

bool save(const QImage &image, const QString &path) {
    // The parent folders, such as actors/Анна, are created first because the image save does not
    // make them. The format follows the file's suffix, and 90 is the quality.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool ok = image.save(path, nullptr, 90);
    if (!ok) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return ok;
}

QImage canvas(int w, int h) {
    // The pixels start uninitialised; both drawing functions fill the whole rect with the
    // background before anything else.
    return QImage(w, h, QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char **argv) {
    // The platform must be chosen before the application object exists, so the tool can run with
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_brindleton_sample OUTPUT_FOLDER STORY_FILE\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString storySource = QString::fromLocal8Bit(argv[2]);
    const QString sample = out + QStringLiteral("/brindleton_sample");
    const QString actors = sample + QStringLiteral("/actors/");
    bool ok = save(placeholder(), out + QStringLiteral("/unknown.jpg"));
    // save comes before && so every file is still attempted after an earlier failure; with ok
    // first, later saves would be skipped.
    ok = save(placeholder(), actors + QStringLiteral("unknown.jpg")) && ok;

    struct Person {
        const char *folder;
        const char *file;
        int w, h;
        Figure figure;
    };
    const Person people[] = {
        {"Анна", "Анна в саду.jpg", 240, 300, {QColor(200, 230, 200), QColor(250, 215, 185), QColor(150, 90, 40), QColor(200, 60, 90), true, true, false}},
        {"Анна", "Анна грустит.jpg", 300, 240, {QColor(170, 185, 215), QColor(240, 205, 175), QColor(150, 90, 40), QColor(90, 90, 150), false, true, false}},
        {"Анна", "Анна на балу.png", 220, 220, {QColor(245, 225, 160), QColor(250, 215, 185), QColor(150, 90, 40), QColor(240, 240, 255), true, true, false}},
        {"Пётр Ильич", "Пётр Ильич.jpg", 260, 320, {QColor(210, 200, 180), QColor(235, 200, 170), QColor(90, 90, 90), QColor(60, 70, 90), false, false, true}},
        {"Пётр Ильич", "Пётр смеётся.jpg", 320, 260, {QColor(230, 210, 170), QColor(235, 200, 170), QColor(90, 90, 90), QColor(60, 70, 90), true, false, false}},
        {"Гриша", "Гриша.png", 200, 240, {QColor(190, 220, 240), QColor(250, 220, 190), QColor(230, 180, 60), QColor(60, 140, 70), true, false, false}},
    };
    for (const Person &person : people) {
        QImage image = canvas(person.w, person.h);
        drawPerson(image, person.figure);
        ok = save(image, actors + QString::fromUtf8(person.folder) + QLatin1Char('/') + QString::fromUtf8(person.file)) && ok;
    }
    QImage cat = canvas(280, 240);
    drawCat(cat, QColor(235, 225, 210), QColor(230, 140, 50), false);
    ok = save(cat, actors + QStringLiteral("Кот Васька/Васька.jpg")) && ok;
    QImage sleepy = canvas(240, 240);
    drawCat(sleepy, QColor(200, 200, 230), QColor(230, 140, 50), true);
    ok = save(sleepy, actors + QStringLiteral("Кот Васька/Васька спит.png")) && ok;
    // A character without pictures yet: the placeholder stands for him.
    QDir().mkpath(actors + QStringLiteral("Почтальон"));

    const QString story = sample + QStringLiteral("/Письмо.txt");
    // QFile::copy fails when the target exists, so an earlier story is removed first.
    QFile::remove(story);
    if (!QFile::copy(storySource, story)) {
        std::fprintf(stderr, "cannot copy the story to %s\n", qPrintable(story));
        ok = false;
    }
    // The story gets owner read and write, and read for everyone else, whatever permissions it was
    // copied with.
    QFile::setPermissions(story, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // 0 when every file was written, 1 when any failed; a wrong argument count returns 2 above.
    return ok ? 0 : 1;
}
