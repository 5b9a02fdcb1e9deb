/*
 * Implements the thumbnail editor dialog and the widget that displays its picture. PictureEditor
 * holds an EditedPicture. Every menu command, paste, open or crop changes it and then calls
 * showPicture(), which hands the current image to PictureArea for redrawing. PictureArea fits the
 * image into itself, caches one scaled copy, and turns a left-button drag into a frame that it
 * emits on release; the editor passes that frame with the area's size to EditedPicture for
 * cropping. Saving collects the panel fields into a ThumbnailRequest, lets EditedPicture write the
 * file while asking before replacing one, and reports the outcome through a message or
 * pictureSaved.
 */
#include "illustration/ui/picture_editor.h"

#include "illustration/engine/bitmap_ops.h"
#include "illustration/ui/library_dialogs.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brindleton {

namespace {

// Entries alternate between a description and its patterns, separated by '|'. The string goes
// unchanged to the platform file dialog as request.filter.
const QString kOpenFilter = QStringLiteral(
    "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|"
    "*.gif;*.png;*.jpg;*.jpeg;*.bmp|"
    "GIF Image (*.gif)|*.gif|"
    "Portable Network Graphics (*.png)|*.png|"
    "JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|"
    "Bitmaps (*.bmp)|*.bmp");

// The same prompt is shown when the name is empty and when the save refuses it as unsafe.
const QString kEnterName = QStringLiteral("Введите название изображения");
const QString kWriteFailed = QStringLiteral("Ошибка записи файла: ");
const QString kOpenFailed = QStringLiteral("Не удалось открыть изображение: ");

// Where the picture is drawn inside an area of that size: fitted with its
// aspect ratio kept and centred, by the same scale the crop mapping uses.
QRectF shownRect(const QSize &area, const QSize &picture) {
    // An empty picture or area gives an empty rectangle, so nothing is drawn and neither height is
    // ever divided by.
    if (picture.isEmpty() || area.isEmpty()) return {};
    const double iw = area.width(), ih = area.height();
    const double pw = picture.width(), ph = picture.height();
    // The limiting side sets the scale. For example, a 400x200 area (ratio 2) with a 100x100
    // picture (ratio 1) is relatively wider, so s = 200/100 = 2, giving a 200x200 rectangle at x =
    // 100, y = 0.
    const double s = (iw / ih > pw / ph) ? ih / ph : iw / pw;
    const double w = pw * s, h = ph * s;
    return QRectF((iw - w) / 2, (ih - h) / 2, w, h);
}

}  // namespace

PictureArea::PictureArea(QWidget *parent) : QWidget(parent) {
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With tracking off, move events arrive only while a button is held, which is the only time a
    // frame can be dragged.
    setMouseTracking(false);
}

void PictureArea::setPicture(const QImage &picture) {
    picture_ = picture;
    // Dropping the cached copy forces paintEvent to rescale the new picture even when its fitted
    // size is unchanged, because the cache is checked by size alone.
    shown_ = QImage();
    update();
}

void PictureArea::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!picture_.isNull()) {
        // A photo of many megapixels is scaled to the area once, not on
        // every repaint.
        const QRectF target = shownRect(size(), picture_.size());
        // expandedTo keeps the target at least 1x1, so a picture that fits to a sliver still
        // scales to a valid image.
        const QSize fitted = target.size().toSize().expandedTo(QSize(1, 1));
        if (shown_.size() != fitted) {
            // Sampled down to twice the shown size first, so the smoothing
            // works on a few hundred thousand pixels, not on millions.
            const QSize twice = fitted * 2;
            // Nearest sampling happens only when the picture exceeds twice the fitted size in both
            // directions. A 4000x3000 photo fitted to 400x300 is first sampled to 800x600; a
            // 700-pixel-wide picture with a fitted width of 400 is smoothed directly.
            const QImage source = picture_.width() > twice.width() && picture_.height() > twice.height()
                                      ? scaledNearest(picture_, twice.width(), twice.height())
                                      : picture_;
            shown_ = source.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // shown_ already has the rounded size of target, so drawing it stretches it by at most a
        // fraction of a pixel.
        painter.drawImage(target, shown_);
    }
    if (frameVisible_) {
        QPen pen(Qt::red);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // normalized() turns a frame dragged left or up, with negative width or height, into an
        // equivalent rectangle with positive sides for drawing.
        painter.drawRect(frame_.normalized());
    }
}

void PictureArea::mousePressEvent(QMouseEvent *event) {
    // A press with another button, or with no picture loaded (a null image has width 0), hides any
    // frame instead of starting one.
    if (event->button() == Qt::LeftButton && picture_.width() > 0) {
        const QPoint p = event->position().toPoint();
        // The press point stays as the frame's x, y for the whole drag; only width and height
        // change afterwards.
        frame_ = QRect(p.x(), p.y(), 0, 0);
        frameVisible_ = true;
    } else {
        frameVisible_ = false;
    }
    update();
}

void PictureArea::mouseMoveEvent(QMouseEvent *event) {
    if (!frameVisible_) return;
    const QPoint p = event->position().toPoint();
    // Width and height are the offset from the press to the pointer, so they go negative when the
    // drag goes left or up.
    frame_ = QRect(frame_.x(), frame_.y(), p.x() - frame_.x(), p.y() - frame_.y());
    update();
}

void PictureArea::mouseReleaseEvent(QMouseEvent *event) {
    // A release with no visible frame does nothing. This covers other buttons and a drag already
    // cancelled by leaving the widget.
    if (!frameVisible_) return;
    frameVisible_ = false;
    update();
    const QPoint p = event->position().toPoint();
    // Released outside the picture area: the pointer left it, so no crop.
    if (!rect().contains(p)) return;
    // The frame is recomputed from the release point itself, so the emitted frame ends exactly
    // where the button went up.
    frame_ = QRect(frame_.x(), frame_.y(), p.x() - frame_.x(), p.y() - frame_.y());
    emit cropRequested(frame_);
}

void PictureArea::leaveEvent(QEvent *) {
    // Leaving the widget mid-drag cancels the frame, and the following release then emits nothing.
    if (!frameVisible_) return;
    frameVisible_ = false;
    update();
}

PictureEditor::PictureEditor(QWidget *parent, int pictureSize)
    : QDialog(parent),
      pictureSize_(std::clamp(pictureSize, 20, 300)),
      area_(new PictureArea(this)),
      characterBox_(new QComboBox(this)),
      nameEdit_(new QLineEdit(this)),
      jpgButton_(new QRadioButton(QStringLiteral("JPG"), this)),
      pngButton_(new QRadioButton(QStringLiteral("PNG"), this)),
      gifButton_(new QRadioButton(QStringLiteral("GIF"), this)),
      sizeEdit_(new QLineEdit(this)),
      swatch_(new QFrame(this)),
      roundBox_(new QCheckBox(QStringLiteral("Скруглить края"), this)) {
    setWindowTitle(QStringLiteral("Изображение"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(760, 520);

    // Menu.
    auto *menuBar = new QMenuBar(this);
    // Connects a menu item to a member slot. An empty key sequence leaves the item without a
    // shortcut.
    auto add = [this](QMenu *menu, const QString &caption, auto slot, const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(caption);
        if (!keys.isEmpty()) action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    add(file, QStringLiteral("Открыть"), &PictureEditor::openPictureFile, QKeySequence(Qt::CTRL | Qt::Key_O));
    add(file, QStringLiteral("Сохранить"), &PictureEditor::saveThumbnail, QKeySequence(Qt::CTRL | Qt::Key_S));
    // The menu's "Закрыть" rejects the dialog, the same as the close button.
    add(file, QStringLiteral("Закрыть"), &QDialog::reject);
    QMenu *edit = menuBar->addMenu(QStringLiteral("Редактирование"));
    add(edit, QStringLiteral("Вставить из буфера обмена"), &PictureEditor::pasteFromClipboard,
        QKeySequence(Qt::CTRL | Qt::Key_V));
    add(edit, QStringLiteral("Отмена"), &PictureEditor::undoStep, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QMenu *turn = menuBar->addMenu(QStringLiteral("Поворот"));
    add(turn, QStringLiteral("90°"), &PictureEditor::rotate90);
    add(turn, QStringLiteral("180°"), &PictureEditor::rotate180);
    add(turn, QStringLiteral("270°"), &PictureEditor::rotate270);
    QMenu *mirror = menuBar->addMenu(QStringLiteral("Отражение"));
    add(mirror, QStringLiteral("Верх-низ"), &PictureEditor::mirrorTopBottom);
    add(mirror, QStringLiteral("Лево-право"), &PictureEditor::mirrorLeftRight);

    // Right-hand panel.
    auto *characterGroup = new QGroupBox(QStringLiteral("Имя персонажа"), this);
    (new QVBoxLayout(characterGroup))->addWidget(characterBox_);

    auto *nameGroup = new QGroupBox(QStringLiteral("Название изображения"), this);
    nameEdit_->setPlaceholderText(QStringLiteral("Укажите название"));
    nameEdit_->setToolTip(QStringLiteral("Укажите название"));
    (new QVBoxLayout(nameGroup))->addWidget(nameEdit_);

    auto *typeGroup = new QGroupBox(QStringLiteral("Тип изображения"), this);
    auto *typeLayout = new QVBoxLayout(typeGroup);
    typeLayout->addWidget(jpgButton_);
    typeLayout->addWidget(pngButton_);
    typeLayout->addWidget(gifButton_);
    // JPG starts checked, and pictureType() also reports Jpg whenever neither PNG nor GIF is
    // checked.
    jpgButton_->setChecked(true);

    auto *paramGroup = new QGroupBox(QStringLiteral("Параметры изображения"), this);
    auto *paramLayout = new QGridLayout(paramGroup);
    paramLayout->addWidget(new QLabel(QStringLiteral("Размеры картинки"), paramGroup), 0, 0);
    sizeEdit_->setAlignment(Qt::AlignRight);
    sizeEdit_->setMaximumWidth(70);
    sizeEdit_->setText(QString::number(pictureSize_));
    paramLayout->addWidget(sizeEdit_, 0, 1);
    paramLayout->addWidget(new QLabel(QStringLiteral("Цвет фона"), paramGroup), 1, 0);
    swatch_->setFixedSize(40, 22);
    swatch_->setFrameShape(QFrame::Box);
    swatch_->setAutoFillBackground(true);
    swatch_->setCursor(Qt::PointingHandCursor);
    // A frame has no click signal, so the editor filters the swatch's events and opens the colour
    // choice on a press.
    swatch_->installEventFilter(this);
    paramLayout->addWidget(swatch_, 1, 1);
    paramLayout->addWidget(roundBox_, 2, 0, 1, 2);
    // Paints the swatch with the initial white background.
    updateSwatch();

    auto *saveButton = new QPushButton(QStringLiteral("Сохранить"), this);
    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    // With auto-default off, Enter in the name or size field does not press Save or Close.
    saveButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto *panel = new QVBoxLayout;
    panel->addWidget(characterGroup);
    panel->addWidget(nameGroup);
    panel->addWidget(typeGroup);
    panel->addWidget(paramGroup);
    panel->addStretch();
    panel->addLayout(buttons);
    auto *panelWidget = new QWidget(this);
    panelWidget->setLayout(panel);
    panelWidget->setFixedWidth(230);

    auto *layout = new QHBoxLayout(this);
    layout->setMenuBar(menuBar);
    // Stretch factor 1 gives the picture area all spare width, while the panel keeps its fixed 230
    // pixels.
    layout->addWidget(area_, 1);
    layout->addWidget(panelWidget);

    connect(area_, &PictureArea::cropRequested, this, &PictureEditor::cropByFrame);
    // editingFinished fires on Enter or when focus leaves the field, so the size is applied either
    // way.
    connect(sizeEdit_, &QLineEdit::editingFinished, this, &PictureEditor::applySizeField);
    connect(saveButton, &QPushButton::clicked, this, &PictureEditor::saveThumbnail);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // Shows the initial contents of edited_, so the area and the edited picture agree from the
    // start.
    showPicture();
}

int PictureEditor::run(const QString &libraryFolder, const QStringList &characters,
                       int selectedCharacter) {
    prepareToShow(libraryFolder, characters, selectedCharacter);
    return exec();
}

void PictureEditor::prepareToShow(const QString &libraryFolder, const QStringList &characters,
                                  int selectedCharacter) {
    libraryFolder_ = libraryFolder;
    characterBox_->clear();
    characterBox_->addItems(characters);
    // An empty list leaves nothing selected, so a save gets an empty character. An index out of
    // range falls back to the first character.
    if (!characters.isEmpty())
        characterBox_->setCurrentIndex(
            selectedCharacter >= 0 && selectedCharacter < characters.size() ? selectedCharacter : 0);
    // The clipboard picture, if there is one, replaces the current one. Clearing the undo steps
    // afterwards means neither that paste nor any step from an earlier opening can be undone.
    pasteFromClipboard();
    edited_.clearUndo();
}

void PictureEditor::setPictureType(PictureType type) {
    (type == PictureType::Png ? pngButton_ : type == PictureType::Gif ? gifButton_ : jpgButton_)
        ->setChecked(true);
}

PictureType PictureEditor::pictureType() const {
    if (pngButton_->isChecked()) return PictureType::Png;
    if (gifButton_->isChecked()) return PictureType::Gif;
    return PictureType::Jpg;
}

void PictureEditor::showPicture() {
    area_->setPicture(edited_.picture());
}

void PictureEditor::updateSwatch() {
    QPalette pal = swatch_->palette();
    pal.setColor(QPalette::Window, background_);
    swatch_->setPalette(pal);
}

void PictureEditor::openPictureFile() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.filter = kOpenFilter;
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    // A cancelled dialog leaves the picture untouched. A failed open shows the file name in a
    // message and does not redraw.
    if (!result.accepted) return;
    if (!edited_.open(result.fileName())) {
        platform::showMessage(kOpenFailed + result.fileName(), this);
        return;
    }
    showPicture();
}

void PictureEditor::pasteFromClipboard() {
    const QImage image = platform::clipboard().image();
    // An empty clipboard keeps the current picture and its undo steps.
    if (image.isNull()) return;
    edited_.setPicture(image);
    showPicture();
}

void PictureEditor::undoStep() {
    // The area is redrawn only when undo reports that a step was taken back.
    if (edited_.undo()) showPicture();
}

void PictureEditor::rotate90() {
    edited_.rotate(90);
    showPicture();
}

void PictureEditor::rotate180() {
    edited_.rotate(180);
    showPicture();
}

void PictureEditor::rotate270() {
    edited_.rotate(270);
    showPicture();
}

void PictureEditor::mirrorTopBottom() {
    edited_.mirrorTopBottom();
    showPicture();
}

void PictureEditor::mirrorLeftRight() {
    edited_.mirrorLeftRight();
    showPicture();
}

void PictureEditor::cropByFrame(const QRect &frame) {
    // The area's current size goes with the frame so that widget coordinates can be mapped onto
    // the picture. The area is redrawn only when the crop is applied.
    if (edited_.cropByFrame(frame, area_->size())) showPicture();
}

void PictureEditor::applySizeField() {
    const int size = pictureSizeFromText(sizeEdit_->text());
    // The field is rewritten with the parsed value, so it always shows the size actually in use.
    sizeEdit_->setText(QString::number(size));
    // The signal is sent only on a real change, so leaving the field unchanged notifies nobody.
    if (size == pictureSize_) return;
    pictureSize_ = size;
    emit pictureSizeChanged(size);
}

void PictureEditor::chooseBackground() {
    std::optional<QColor> chosen;
    // A test chooser may return nothing or an invalid colour; the real dialog returns an invalid
    // colour when cancelled. Both leave the background unchanged.
    if (colorChooser_) {
        chosen = colorChooser_(this, background_);
    } else {
        const QColor c = QColorDialog::getColor(background_, this);
        if (c.isValid()) chosen = c;
    }
    if (!chosen || !chosen->isValid()) return;
    background_ = *chosen;
    updateSwatch();
}

void PictureEditor::saveThumbnail() {
    // A size typed but not yet confirmed by leaving the field counts too.
    applySizeField();
    ThumbnailRequest request;
    request.libraryFolder = libraryFolder_;
    request.character = characterBox_->currentText();
    request.name = nameEdit_->text();
    request.type = pictureType();
    request.size = pictureSize_;
    request.roundCorners = roundBox_->isChecked();
    request.background = background_;
    // The callback lets the save ask before writing over an existing file; refusing comes back as
    // NotReplaced.
    const SaveResult result = edited_.saveThumbnail(
        request, [this](const QString &target) { return askReplacePicture(this, target); });
    switch (result.status) {
    case SaveResult::EmptyName:
    case SaveResult::UnsafeName:
        platform::showMessage(kEnterName, this);
        return;
    case SaveResult::WriteFailed:
        showPicture();
        platform::showMessage(kWriteFailed + result.path, this);
        return;
    case SaveResult::NotReplaced:
        return;  // the editor stays as it was, picture and undo steps
    case SaveResult::Saved:
        break;
    }
    // Only a successful save reaches here, so pictureSaved is emitted solely for a file actually
    // written.
    showPicture();
    emit pictureSaved(result.path);
}

bool PictureEditor::eventFilter(QObject *watched, QEvent *event) {
    if (watched == swatch_ && event->type() == QEvent::MouseButtonPress) {
        chooseBackground();
        // Returning true consumes the press, so the swatch itself never handles it. Every other
        // event goes to the base filter.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace brindleton
