/*
 * Edits the settings and page font it is given by reference, writing every change back at once.
 * showValues fills the controls from the settings, and each control's change signal calls
 * takeValues, which copies every control back into the settings; the showing_ flag stops these
 * write-backs while showValues itself is setting the controls. A snapshot is taken of both the
 * settings and the font when the dialog is built and each time it is shown, and reject puts that
 * snapshot back. The "Шрифт" button goes through a replaceable chooser whose default,
 * choosePageFont, runs PageFontDialog: an embedded QFontDialog with a colour swatch beside it.
 */
#include "illustration/ui/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brindleton {

namespace {

// Has no validator, so any text the user types is stored as it stands in the text fields of the
// settings.
QLineEdit *numberEdit(QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(80);
    return e;
}

// Button ids are the caption indexes, so the settings can store the choice as an int; the third
// caption, for example, gets id 2. The group is owned by box, and the layout is installed on box,
// so box must not already have a layout.
QButtonGroup *radioGroup(QGroupBox *box, const QStringList &captions) {
    auto *group = new QButtonGroup(box);
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch();
    return group;
}

// A font dialog with a colour beside it: Qt's font dialog has no colour.
// The font dialog is embedded as a widget; what would end it on its own (Enter
// in its lists, Escape) ends this dialog instead, so it never closes inside it.
// A family that is not installed is shown as Qt's substitute, and is kept
// unless the user picks another: OK alone changes nothing.
class PageFontDialog : public QDialog {
public:
    // The colour lives in color_ rather than in the font dialog, so a cancelled colour pick or an
    // untouched font leaves the given colour unchanged.
    PageFontDialog(const PageFont &current, QWidget *parent)
        : QDialog(parent), current_(current), color_(current.color) {
        setWindowTitle(QStringLiteral("Шрифт"));
        QFont f(current.family);
        f.setPointSize(current.points);
        fonts_ = new QFontDialog(f, this);
        // NoButtons because this dialog supplies its own OK and Cancel; the non-native dialog is
        // needed because a native one cannot be laid out as a child widget.
        fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        // Turns the font dialog from a top-level window into a plain child, so it can sit in this
        // dialog's layout.
        fonts_->setWindowFlags(Qt::Widget);
        // Read after construction, so it holds the font the dialog actually shows, after any
        // substitution; chosen() compares against this, not against current_.
        shownFont_ = fonts_->currentFont();
        // QDialog::finished also hides the font dialog, so it is shown again before this dialog
        // closes with the same result; otherwise it would be missing on the next exec.
        connect(fonts_, &QDialog::finished, this, [this](int result) {
            fonts_->setVisible(true);
            if (result == QDialog::Accepted) accept();
            else reject();
        });
        colorButton_ = new QPushButton(QStringLiteral("Цвет..."), this);
        swatch_ = new QLabel(this);
        swatch_->setFixedSize(40, 20);
        swatch_->setFrameShape(QFrame::Box);
        showColor();
        connect(colorButton_, &QPushButton::clicked, this, [this] {
            // getColor returns an invalid colour when the user cancels, which leaves color_ and
            // the swatch as they were.
            const QColor c = QColorDialog::getColor(color_, this, QStringLiteral("Цвет"));
            if (c.isValid()) {
                color_ = c;
                showColor();
            }
        });
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto *colorRow = new QHBoxLayout;
        colorRow->addWidget(new QLabel(QStringLiteral("Цвет:"), this));
        colorRow->addWidget(swatch_);
        colorRow->addWidget(colorButton_);
        colorRow->addStretch();
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(fonts_);
        layout->addLayout(colorRow);
        layout->addWidget(buttons);
    }

    // Only fields the user changed in the font dialog replace those of current_. For example, if
    // current_ names an uninstalled family shown as a substitute, the current family equals
    // shownFont_'s, so p.family keeps the original name. A point size that is not positive, as
    // QFont reports for pixel-sized fonts, becomes 8. The colour is always taken from color_.
    PageFont chosen() const {
        const QFont f = fonts_->currentFont();
        PageFont p = current_;
        if (f.family() != shownFont_.family()) p.family = f.family();
        if (f.pointSize() != shownFont_.pointSize()) p.points = f.pointSize() > 0 ? f.pointSize() : 8;
        p.color = color_;
        return p;
    }

private:
    // color_.name() gives the "#rrggbb" form, which the style sheet paints as the swatch's
    // background.
    void showColor() { swatch_->setStyleSheet(QStringLiteral("background:%1").arg(color_.name())); }

    // The font as passed in; chosen() starts from a copy of it.
    const PageFont current_;
    QFont shownFont_;   // what the font dialog showed for current_ at first
    QFontDialog *fonts_;
    QPushButton *colorButton_;
    QLabel *swatch_;
    QColor color_;
};

}  // namespace

// The dialog lives on the stack, and chosen() is read after exec while it still exists; Cancel,
// Escape or the close box give nullopt.
std::optional<PageFont> SettingsDialog::choosePageFont(QWidget *parent, const PageFont &current) {
    PageFontDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

// fontChooser_ starts as the static choosePageFont; setFontChooser can replace it, and chooseFont
// does nothing if it is made empty.
SettingsDialog::SettingsDialog(BrindletonSettings &settings, PageFont &pageFont, QWidget *parent)
    : QDialog(parent), settings_(settings), pageFont_(pageFont), fontChooser_(&SettingsDialog::choosePageFont) {
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Настройки"));
    setModal(true);
    tabs_ = new QTabWidget(this);

    // "Изображения"
    auto *imagesTab = new QWidget(tabs_);
    auto *imagesBox = new QGroupBox(QStringLiteral("Параметры изображений"), imagesTab);
    pictureWidth_ = numberEdit(imagesBox);
    cornerRadius_ = numberEdit(imagesBox);
    roundCorners_ = new QCheckBox(QStringLiteral("Скруглять углы"), imagesBox);
    addCaptions_ = new QCheckBox(QStringLiteral("Добавлять подписи"), imagesBox);
    addAlt_ = new QCheckBox(QStringLiteral("Добавлять параметр ALT"), imagesBox);
    addTitle_ = new QCheckBox(QStringLiteral("Добавлять параметр TITLE"), imagesBox);
    auto *imagesForm = new QFormLayout;
    imagesForm->addRow(QStringLiteral("Размер изображения"), pictureWidth_);
    imagesForm->addRow(QStringLiteral("Радиус скругления углов"), cornerRadius_);
    auto *imagesChecks = new QVBoxLayout;
    for (QCheckBox *c : {roundCorners_, addCaptions_, addAlt_, addTitle_}) imagesChecks->addWidget(c);
    imagesChecks->addStretch();
    auto *imagesLayout = new QHBoxLayout(imagesBox);
    imagesLayout->addLayout(imagesForm);
    imagesLayout->addLayout(imagesChecks);
    (new QVBoxLayout(imagesTab))->addWidget(imagesBox);
    tabs_->addTab(imagesTab, QStringLiteral("Изображения"));

    // "HTML вид"
    auto *htmlTab = new QWidget(tabs_);
    auto *htmlBox = new QGroupBox(QStringLiteral("Настройки экспорта в HTML формат"), htmlTab);
    columns_ = new QComboBox(htmlBox);
    columns_->setMaximumWidth(80);
    // The settings store the combo index, not the text, so index 0 stands for one column and index
    // 4 for five.
    columns_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5")});
    globalColumns_ = new QRadioButton(QStringLiteral("Глобальная столбцы"), htmlBox);
    localColumns_ = new QRadioButton(QStringLiteral("Локальные столбцы"), htmlBox);
    globalColumns_->setChecked(true);
    columnWidth_ = numberEdit(htmlBox);
    columnGap_ = numberEdit(htmlBox);
    fontButton_ = new QPushButton(QStringLiteral("Шрифт"), htmlBox);
    auto *htmlForm = new QFormLayout;
    htmlForm->addRow(QStringLiteral("Количество столбцов"), columns_);
    htmlForm->addRow(QStringLiteral("Ширина столбцов"), columnWidth_);
    htmlForm->addRow(QStringLiteral("Расстояние между столбцами"), columnGap_);
    auto *htmlRight = new QVBoxLayout;
    htmlRight->addWidget(globalColumns_);
    htmlRight->addWidget(localColumns_);
    htmlRight->addWidget(fontButton_);
    htmlRight->addStretch();
    auto *htmlLayout = new QHBoxLayout(htmlBox);
    htmlLayout->addLayout(htmlForm);
    htmlLayout->addLayout(htmlRight);
    (new QVBoxLayout(htmlTab))->addWidget(htmlBox);
    tabs_->addTab(htmlTab, QStringLiteral("HTML вид"));

    // "Ввод"
    auto *inputTab = new QWidget(tabs_);
    auto *inputBox = new QGroupBox(QStringLiteral("Действия при вставке изображения"), inputTab);
    emptyBefore_ = new QCheckBox(QStringLiteral("Добавлять пустую строку до изображения"), inputBox);
    emptyAfter_ = new QCheckBox(QStringLiteral("Добавлять пустую строку после изображения"), inputBox);
    autoUpdate_ = new QCheckBox(QStringLiteral("Обновлять HTML вид при добавлении изображения"), inputBox);
    auto *afterBox = new QGroupBox(QStringLiteral("Дополнительные действия при вставке изображения"), inputBox);
    // Ids 0, 1 and 2 are the values StoryWindow::insertTagLine switches on after an insertion: 0
    // moves to the next phrase, 1 to the next line, and any other value only gives the editor
    // focus.
    afterInsert_ = radioGroup(afterBox, {QStringLiteral("Переходить на следующую фразу"),
                                         QStringLiteral("Переходить на следующую строку"),
                                         QStringLiteral("Ничего не делать")});
    auto *inputLeft = new QVBoxLayout;
    for (QCheckBox *c : {emptyBefore_, emptyAfter_, autoUpdate_}) inputLeft->addWidget(c);
    inputLeft->addStretch();
    auto *inputLayout = new QHBoxLayout(inputBox);
    inputLayout->addLayout(inputLeft);
    inputLayout->addWidget(afterBox);
    (new QVBoxLayout(inputTab))->addWidget(inputBox);
    tabs_->addTab(inputTab, QStringLiteral("Ввод"));

    // "Публикация"
    auto *publishTab = new QWidget(tabs_);
    auto *copyBox = new QGroupBox(QStringLiteral("Изображения"), publishTab);
    // Id 1 ("copy all") is the value StoryWindow::exportHtml tests for; any other id exports only
    // the images in use.
    copyImages_ = radioGroup(
        copyBox, {QStringLiteral("Копировать только те изображения из библиотеки, которые используются"),
                  QStringLiteral("Копировать все изображения")});
    (new QVBoxLayout(publishTab))->addWidget(copyBox);
    tabs_->addTab(publishTab, QStringLiteral("Публикация"));

    saveButton_ = new QPushButton(QStringLiteral("Сохранить"), this);
    cancelButton_ = new QPushButton(QStringLiteral("Отмена"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    // The dialog is at least 513 by 265, or larger if the laid-out controls need more.
    resize(std::max(513, sizeHint().width()), std::max(265, sizeHint().height()));

    // Taken before any signal is connected, so a Cancel before the first showEvent would still
    // restore the values the dialog was built with.
    savedSettings_ = settings_;
    savedFont_ = pageFont_;
    // Called before the connections below, so this first fill cannot reach takeValues at all;
    // later calls rely on showing_ instead.
    showValues();
    for (QLineEdit *e : {pictureWidth_, cornerRadius_, columnWidth_, columnGap_})
        connect(e, &QLineEdit::textChanged, this, &SettingsDialog::takeValues);
    for (QCheckBox *c : {roundCorners_, addCaptions_, addAlt_, addTitle_, emptyBefore_, emptyAfter_, autoUpdate_})
        connect(c, &QCheckBox::toggled, this, &SettingsDialog::takeValues);
    connect(columns_, &QComboBox::currentIndexChanged, this, &SettingsDialog::takeValues);
    // A switch between radio buttons toggles two buttons, so takeValues may run twice; each run
    // reads checkedId and stores the same final result.
    connect(afterInsert_, &QButtonGroup::idToggled, this, &SettingsDialog::takeValues);
    connect(copyImages_, &QButtonGroup::idToggled, this, &SettingsDialog::takeValues);
    connect(fontButton_, &QPushButton::clicked, this, &SettingsDialog::chooseFont);
    connect(saveButton_, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel goes through the overridden reject, so it restores the snapshot; saving needs nothing
    // extra because every change is already in the settings.
    connect(cancelButton_, &QPushButton::clicked, this, &SettingsDialog::reject);
}

// showing_ is set for the whole fill, so each setter's change signal returns from takeValues
// without writing half-filled controls into settings_.
void SettingsDialog::showValues() {
    showing_ = true;
    // The values are read from a copy, so the fill uses the settings as they stood on entry.
    const BrindletonSettings s = settings_;
    pictureWidth_->setText(s.pictureWidth);
    cornerRadius_->setText(s.cornerRadius);
    roundCorners_->setChecked(s.roundCorners);
    addCaptions_->setChecked(s.addCaptions);
    addAlt_->setChecked(s.addAlt);
    addTitle_->setChecked(s.addTitle);
    // An index outside 0 to 4 leaves the combo with no current item; takeValues then stores it as
    // 0 on the next user change.
    columns_->setCurrentIndex(s.columnsIndex);
    columnWidth_->setText(s.columnWidth);
    columnGap_->setText(s.columnGap);
    emptyBefore_->setChecked(s.emptyLineBefore);
    emptyAfter_->setChecked(s.emptyLineAfter);
    autoUpdate_->setChecked(s.autoUpdate);
    // button() is null for an id the group does not have, such as 7; the radio that was checked
    // before then stays checked.
    if (QAbstractButton *b = afterInsert_->button(s.afterInsert)) b->setChecked(true);
    if (QAbstractButton *b = copyImages_->button(s.copyImages)) b->setChecked(true);
    showFontOnButton();
    showing_ = false;
}

// Rewrites every field from the controls on any single change, so the settings always mirror the
// whole dialog.
void SettingsDialog::takeValues() {
    if (showing_) return;
    BrindletonSettings &s = settings_;
    s.pictureWidth = pictureWidth_->text();
    s.cornerRadius = cornerRadius_->text();
    s.roundCorners = roundCorners_->isChecked();
    s.addCaptions = addCaptions_->isChecked();
    s.addAlt = addAlt_->isChecked();
    s.addTitle = addTitle_->isChecked();
    // currentIndex is -1 when the combo has no current item; that is stored as 0, the one-column
    // choice.
    s.columnsIndex = std::max(0, columns_->currentIndex());
    s.columnWidth = columnWidth_->text();
    s.columnGap = columnGap_->text();
    s.emptyLineBefore = emptyBefore_->isChecked();
    s.emptyLineAfter = emptyAfter_->isChecked();
    s.autoUpdate = autoUpdate_->isChecked();
    // checkedId is -1 when no radio in the group is checked, and the stored choice is then kept.
    if (afterInsert_->checkedId() >= 0) s.afterInsert = afterInsert_->checkedId();
    if (copyImages_->checkedId() >= 0) s.copyImages = copyImages_->checkedId();
}

// The button face shows the family only; size and points go in the tooltip, for example "Arial, 12
// pt". The font's colour is shown nowhere on the button.
void SettingsDialog::showFontOnButton() {
    QFont f = fontButton_->font();
    f.setFamily(pageFont_.family);
    fontButton_->setFont(f);
    fontButton_->setToolTip(QStringLiteral("%1, %2 pt").arg(pageFont_.family).arg(pageFont_.points));
}

// The chosen font replaces pageFont_ at once, like any other change; reject restores savedFont_ if
// the user then cancels.
void SettingsDialog::chooseFont() {
    if (!fontChooser_) return;
    if (const std::optional<PageFont> chosen = fontChooser_(this, pageFont_)) {
        pageFont_ = *chosen;
        showFontOnButton();
    }
}

// The dialog is kept and opened many times, so the snapshot is retaken at each showing; Cancel
// then returns to the values at this opening, not to those at construction.
void SettingsDialog::showEvent(QShowEvent *event) {
    savedSettings_ = settings_;
    savedFont_ = pageFont_;
    showValues();
    QDialog::showEvent(event);
}

// The shared values are restored first and the controls refilled from them, so the dialog and the
// rest of the program agree before it closes.
void SettingsDialog::reject() {
    settings_ = savedSettings_;
    pageFont_ = savedFont_;
    showValues();
    QDialog::reject();
}

}  // namespace brindleton
