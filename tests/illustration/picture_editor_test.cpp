/*
 * Tests PictureEditor against a temporary character library with Ann and Bob folders. It uses a
 * FakeDesktop whose clipboard picture, file-dialog answers and yes/no answers the editor reads,
 * and whose recorded messages the tests check. Each test builds an editor with thumbnail size 100
 * and calls prepareToShow with the library and character names, which loads the clipboard picture.
 * It then crops, rotates, opens or saves, and checks the edited picture, its undo count, the
 * written files, the pictureSaved signal and the messages. Pixels from numberedPicture carry their
 * own column and row, so a test can tell where each source pixel moved.
 */
#include "illustration/ui/picture_editor.h"

#include "platform/ui/fake_desktop.h"
#include "tests/illustration/numbered_picture.h"
#include "tests/support/qt_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brindleton;

namespace {

class PictureEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::testApp();
        ASSERT_TRUE(dir.isValid());
        // The path ends with a slash, so file names are appended directly, as in library +
        // "Ann/t.png".
        library = dir.path() + "/actors/";
        QDir().mkpath(library + "Ann");
        QDir().mkpath(library + "Bob");
    }
    QTemporaryDir dir;
    QString library;
    platform::FakeDesktop desktop;
};

}  // namespace

TEST_F(PictureEditorTest, ShowingFillsTheCharactersAndTakesTheClipboardPicture) {
    // Before any showing, the editor holds a blank square picture of the thumbnail size, here 100
    // x 100.
    PictureEditor editor(nullptr, 100);
    EXPECT_EQ(editor.windowTitle(), "Изображение");
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(100, 100));

    desktop.clipboardImage = test_support::numberedPicture(30, 20);
    // Index 1 selects Bob. The 30 x 20 clipboard picture replaces the blank one, with no undo
    // steps.
    editor.prepareToShow(library, {"Ann", "Bob"}, 1);
    EXPECT_EQ(editor.characterBox()->count(), 2);
    EXPECT_EQ(editor.characterBox()->currentText(), "Bob");
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(30, 20));
    EXPECT_EQ(editor.editedPicture().undoCount(), 0);

    // Out of range selects the first; an empty clipboard keeps the picture,
    // but the undo steps are cleared on every showing.
    editor.rotate90();
    desktop.clipboardImage = QImage();
    editor.prepareToShow(library, {"Ann", "Bob"}, 7);
    EXPECT_EQ(editor.characterBox()->currentText(), "Ann");
    // 20 x 30 is the 30 x 20 picture after rotate90 swapped its sides, which the empty clipboard
    // left in place.
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(20, 30));
    EXPECT_EQ(editor.editedPicture().undoCount(), 0);
}

TEST_F(PictureEditorTest, SaveWritesTheThumbnailAndTellsTheWindow) {
    PictureEditor editor(nullptr, 100);
    desktop.clipboardImage = test_support::numberedPicture(300, 200);
    editor.prepareToShow(library, {"Ann", "Bob"}, 0);
    QSignalSpy saved(&editor, &PictureEditor::pictureSaved);

    // With an empty name a message is shown, no signal is sent and the picture stays at its full
    // size.
    editor.saveThumbnail();
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Введите название изображения"});
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(300, 200));

    editor.nameEdit()->setText("t");
    editor.setPictureType(PictureType::Png);
    editor.roundCornersBox()->setChecked(true);
    // The 300 x 200 picture is saved as a 100 x 100 square. With round corners on a PNG the corner
    // pixel comes out fully transparent, and the edited picture becomes the saved thumbnail.
    editor.saveThumbnail();
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), library + "Ann/t.png");
    const QImage png = QImage(library + "Ann/t.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.size(), QSize(100, 100));
    EXPECT_EQ(png.pixel(0, 0), qRgba(255, 255, 255, 0));
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(100, 100));

    // A name with a parent-folder step is refused with the same message as an empty name.
    editor.nameEdit()->setText("../escape");
    editor.saveThumbnail();
    EXPECT_EQ(desktop.messageTexts().last(), "Введите название изображения");
    EXPECT_FALSE(QFile::exists(dir.path() + "/escape.png"));
}

TEST_F(PictureEditorTest, SizeFieldIsLimitedAndUsedBySave) {
    PictureEditor editor(nullptr, 100);
    QSignalSpy sizes(&editor, &PictureEditor::pictureSizeChanged);
    EXPECT_EQ(editor.sizeEdit()->text(), "100");
    struct Case { const char *typed, *shown; int size; };
    // Clamping goes 5 to 20 and 1000 to 300, and "x" falls back to 100. The size moves 100, 20,
    // 300, 100, three changes in all, so the signal fires three times.
    const Case cases[] = {{"5", "20", 20}, {"1000", "300", 300}, {"x", "100", 100}};
    for (const Case &c : cases) {
        editor.sizeEdit()->setText(c.typed);
        editor.applySizeField();
        EXPECT_EQ(editor.sizeEdit()->text(), c.shown);
        EXPECT_EQ(editor.pictureSize(), c.size);
    }
    EXPECT_EQ(sizes.count(), 3);

    // Typed and saved at once: the typed size is used.
    editor.prepareToShow(library, {"Ann"}, 0);
    editor.nameEdit()->setText("s");
    // The size is typed but applySizeField is not called. The save reads the field itself, and the
    // default type writes s.jpg at 40 x 40.
    editor.sizeEdit()->setText("40");
    editor.saveThumbnail();
    EXPECT_EQ(QImage(library + "Ann/s.jpg").size(), QSize(40, 40));
    EXPECT_EQ(editor.pictureSize(), 40);
}

TEST_F(PictureEditorTest, DraggingAFrameCropsAndUndoReturns) {
    PictureEditor editor(nullptr, 100);
    desktop.clipboardImage = test_support::numberedPicture(200, 100);
    editor.prepareToShow(library, {"Ann"}, 0);
    PictureArea *area = editor.pictureArea();
    area->resize(400, 400);

    // The drag runs up and to the left, from (300,250) to (100,150), so the corners must be
    // ordered before cropping. The cropped picture comes out 101 x 51.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mouseMove(area, QPoint(200, 200));
    EXPECT_TRUE(area->frameVisible());
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_FALSE(area->frameVisible());
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(101, 51));
    EXPECT_EQ(editor.editedPicture().undoCount(), 1);

    // A click without moving crops nothing.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(101, 51));
    EXPECT_EQ(editor.editedPicture().undoCount(), 1);

    // Released outside the picture area: no crop.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(101, 51));

    // Only the first drag added a step, so one undo restores the full 200 x 100 picture.
    editor.undoStep();
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(200, 100));
}

TEST_F(PictureEditorTest, RotateMirrorAndBackground) {
    PictureEditor editor(nullptr, 100);
    desktop.clipboardImage = test_support::numberedPicture(3, 2);
    editor.prepareToShow(library, {"Ann"}, 0);
    editor.rotate90();
    editor.rotate180();
    editor.rotate270();
    editor.mirrorLeftRight();
    editor.mirrorTopBottom();
    // Each of the five transforms adds one undo step.
    EXPECT_EQ(editor.editedPicture().undoCount(), 5);
    // 90 + 180 + 270 turn it by 180°, and the two mirrors turn it back.
    EXPECT_EQ(editor.editedPicture().picture(), test_support::numberedPicture(3, 2));
    editor.undoStep();
    const QImage &pic = editor.editedPicture().picture();
    ASSERT_EQ(pic.size(), QSize(3, 2));
    // Undoing the last mirror leaves it upside down: the top-left pixel is
    // the source's bottom-left one.
    EXPECT_EQ(pic.constScanLine(0)[0], 0);
    EXPECT_EQ(pic.constScanLine(0)[1], 1);

    QColor asked;
    // The injected chooser replaces the real colour dialog and records the colour it was offered.
    editor.setColorChooser([&](QWidget *, const QColor &current) -> std::optional<QColor> {
        asked = current;
        return QColor(Qt::red);
    });
    editor.chooseBackground();
    EXPECT_EQ(asked, QColor(Qt::white));
    EXPECT_EQ(editor.backgroundColor(), QColor(Qt::red));
    // An empty optional means the chooser was cancelled, and the background stays red.
    editor.setColorChooser([](QWidget *, const QColor &) { return std::optional<QColor>(); });
    editor.chooseBackground();
    EXPECT_EQ(editor.backgroundColor(), QColor(Qt::red));
}

TEST_F(PictureEditorTest, OpenLoadsAPictureFile) {
    PictureEditor editor(nullptr, 100);
    ASSERT_TRUE(test_support::numberedPicture(12, 9).save(dir.filePath("p.png")));
    // The fake answers the next file dialog with this path.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(dir.filePath("p.png")));
    // The rotation adds an undo step that loading a file clears, so the count is 0 afterwards.
    editor.rotate90();
    editor.openPictureFile();
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(12, 9));
    EXPECT_EQ(editor.editedPicture().undoCount(), 0);
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_TRUE(desktop.fileRequests.at(0).filter.startsWith(
        "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)"));
}

TEST_F(PictureEditorTest, APictureThatCannotBeReadIsNamedAndTheOldOneStays) {
    PictureEditor editor(nullptr, 100);
    desktop.clipboardImage = test_support::numberedPicture(30, 20);
    editor.prepareToShow(library, {"Ann"}, 0);
    QFile broken(dir.filePath("сломано.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // The first 5,000 bytes of a photo: its decoder gives only the top rows.
    QByteArray photo;
    QBuffer buffer(&photo);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(test_support::numberedPicture(400, 300).save(&buffer, "jpeg", 95));
    ASSERT_GT(photo.size(), 5000);
    QFile cut(dir.filePath("обрезано.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(photo.left(5000));
    cut.close();
    editor.rotate90();
    const QImage shown = editor.editedPicture().picture();
    // The four cases are garbage bytes, a truncated JPEG that decodes only in part, and two paths
    // that do not exist. Each is refused with its path in the message.
    const QString files[] = {broken.fileName(), cut.fileName(), dir.filePath("missing.png"),
                             dir.filePath("p.tif")};
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        desktop.messages.clear();
        desktop.fileAnswers.append(platform::FakeDesktop::accept(file));
        editor.openPictureFile();
        ASSERT_EQ(desktop.messages.size(), 1);
        EXPECT_EQ(desktop.messages.at(0).text, "Не удалось открыть изображение: " + file);
        EXPECT_EQ(editor.editedPicture().picture(), shown);
        // The picture and the single step from rotate90 survive every failed open.
        EXPECT_EQ(editor.editedPicture().undoCount(), 1);
    }
    // Undoing that one rotation restores the 30 x 20 clipboard picture, which shows the failed
    // opens added no steps.
    editor.undoStep();
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(30, 20));
    // A cancelled dialog says nothing.
    desktop.messages.clear();
    // An empty FileDialogResult stands for a cancelled dialog.
    desktop.fileAnswers.append(platform::FileDialogResult{});
    editor.openPictureFile();
    EXPECT_TRUE(desktop.messages.isEmpty());
}

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // A failing ASSERT returns from this helper only, and the test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST_F(PictureEditorTest, SavingOverAnExistingPictureAsksFirst) {
    // The content is not a picture, so the bytes can be compared later to prove the file was not
    // replaced.
    writeBytes(library + "Ann/ann1.jpg", "old picture");
    PictureEditor editor(nullptr, 100);
    desktop.clipboardImage = test_support::numberedPicture(300, 200);
    editor.prepareToShow(library, {"Ann", "Bob"}, 0);
    // The editor is shown so that isVisible can prove a refused overwrite keeps it open.
    editor.show();
    editor.rotate90();
    QSignalSpy saved(&editor, &PictureEditor::pictureSaved);
    editor.nameEdit()->setText("ann1");
    editor.setPictureType(PictureType::Jpg);

    // "Нет": nothing written, the editor stays open with its picture and undo step.
    desktop.answers = {false};
    editor.saveThumbnail();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].question);
    EXPECT_EQ(desktop.messages[0].caption, "Файл уже существует");
    EXPECT_EQ(desktop.messages[0].text, "Хотите перезаписать " + library + "Ann/ann1.jpg ?");
    EXPECT_EQ(desktop.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(readBytes(library + "Ann/ann1.jpg"), "old picture");
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(200, 300));
    EXPECT_EQ(editor.editedPicture().undoCount(), 1);
    editor.undoStep();
    EXPECT_EQ(editor.editedPicture().picture(), test_support::numberedPicture(300, 200));

    // "Да": replaced as without the question.
    desktop.answers = {true};
    // On "Да" the same question is asked again, then the 100 x 100 thumbnail replaces the old
    // file.
    editor.saveThumbnail();
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_EQ(desktop.messages[1].text, desktop.messages[0].text);
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), library + "Ann/ann1.jpg");
    EXPECT_EQ(QImage(library + "Ann/ann1.jpg").size(), QSize(100, 100));
    EXPECT_EQ(editor.editedPicture().picture().size(), QSize(100, 100));
}

// The question is about the file the editor writes: the typed name, the
// extension of the chosen type, in the chosen character's folder.
TEST_F(PictureEditorTest, AskedOnlyWhenTheFileWrittenExists) {
    // A question comes only when the exact target exists. The target is the typed name plus the
    // chosen type's extension, in the chosen character's folder. The test expects no question for
    // a file differing only in letter case.
    struct Case {
        const char *existing;   // under the library
        const char *name;       // typed
        PictureType type;
        const char *target;     // under the library: the file written or asked about
        bool asked;
    };
    // For example, the name "ann1.jpg" with type Jpg gives the target ann1.jpg.jpg, because the
    // extension is always appended.
    const Case cases[] = {
        {"Ann/ann1.png", "ann1", PictureType::Png, "Ann/ann1.png", true},
        {"Ann/ann1.gif", "ann1", PictureType::Gif, "Ann/ann1.gif", true},
        {"Ann/ann1.jpg.jpg", "ann1.jpg", PictureType::Jpg, "Ann/ann1.jpg.jpg", true},
        {"Ann/Анна 1.jpg", "Анна 1", PictureType::Jpg, "Ann/Анна 1.jpg", true},
        // Another file: another extension, its case, or the type's extension added.
        {"Ann/ann1.JPG", "ann1", PictureType::Jpg, "Ann/ann1.jpg", false},
        {"Ann/ann1.jpg", "ann1", PictureType::Png, "Ann/ann1.png", false},
        {"Ann/ann1.jpg", "ann1.jpg", PictureType::Jpg, "Ann/ann1.jpg.jpg", false},
        {"Ann/ann1.jpg", "ANN1", PictureType::Jpg, "Ann/ANN1.jpg", false},
        {"Bob/ann1.jpg", "ann1", PictureType::Jpg, "Ann/ann1.jpg", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.existing + std::string(" / ") + c.name);
        // Both folders are emptied for each case, so only that case's file exists.
        for (const QString &who : {QString("Ann"), QString("Bob")}) {
            QDir(library + who).removeRecursively();
            QDir().mkpath(library + who);
        }
        const QString existing = library + QString::fromUtf8(c.existing);
        const QString target = library + QString::fromUtf8(c.target);
        writeBytes(existing, "old picture");
        PictureEditor editor(nullptr, 100);
        desktop.clipboardImage = test_support::numberedPicture(30, 20);
        editor.prepareToShow(library, {"Ann", "Bob"}, 0);
        QSignalSpy saved(&editor, &PictureEditor::pictureSaved);
        editor.nameEdit()->setText(QString::fromUtf8(c.name));
        editor.setPictureType(c.type);
        desktop.messages.clear();
        // Every question is answered "Нет". When a question is asked nothing is written. When none
        // is asked, the answer goes unused and the save proceeds.
        desktop.answers = {false};
        editor.saveThumbnail();

        // In every case the existing file keeps its bytes: either the save is refused or it writes
        // another file.
        EXPECT_EQ(readBytes(existing), "old picture");
        if (c.asked) {
            ASSERT_EQ(desktop.messages.size(), 1);
            EXPECT_EQ(desktop.messages[0].text, "Хотите перезаписать " + target + " ?");
            EXPECT_EQ(saved.count(), 0);
            // A refused save keeps the 30 x 20 picture instead of turning it into the thumbnail.
            EXPECT_EQ(editor.editedPicture().picture().size(), QSize(30, 20));
        } else {
            EXPECT_TRUE(desktop.messages.isEmpty());
            ASSERT_EQ(saved.count(), 1);
            EXPECT_EQ(saved.at(0).at(0).toString(), target);
            EXPECT_EQ(QImage(target).size(), QSize(100, 100));
        }
    }
}
