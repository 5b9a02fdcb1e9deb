#pragma once
#include <QDialog>

#include <functional>
#include <optional>

#include "illustration/engine/settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace brindleton {

// "Настройки": the four tabs of Brindleton's settings over the settings and
// the page font it is given. Every change is written into them at once, so
// the rest of the program sees it immediately; "Сохранить" closes the dialog
// keeping the changes, "Отмена" (and the close box) put back the values the
// dialog had when it was shown. Neither writes the settings file.
//
//   SettingsDialog dialog(state.settings, state.pageFont, window);
//   dialog.exec();
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(BrindletonSettings &settings, PageFont &pageFont, QWidget *parent = nullptr);

    // Shows the values of the settings in the controls (after the settings
    // file was read).
    void showValues();

    // The font choice behind "Шрифт": the chosen font, or nothing when
    // cancelled. Tests replace it.
    using FontChooser = std::function<std::optional<PageFont>(QWidget *parent, const PageFont &current)>;
    void setFontChooser(FontChooser chooser) { fontChooser_ = std::move(chooser); }
    static std::optional<PageFont> choosePageFont(QWidget *parent, const PageFont &current);

    // The controls, for tests.
    QLineEdit *pictureWidthEdit() const { return pictureWidth_; }
    QLineEdit *cornerRadiusEdit() const { return cornerRadius_; }
    QCheckBox *roundCornersBox() const { return roundCorners_; }
    QComboBox *columnsBox() const { return columns_; }
    QLineEdit *columnWidthEdit() const { return columnWidth_; }
    QLineEdit *columnGapEdit() const { return columnGap_; }
    QPushButton *fontButton() const { return fontButton_; }
    QCheckBox *emptyLineBeforeBox() const { return emptyBefore_; }
    QCheckBox *emptyLineAfterBox() const { return emptyAfter_; }
    QCheckBox *autoUpdateBox() const { return autoUpdate_; }
    QButtonGroup *afterInsertGroup() const { return afterInsert_; }
    QButtonGroup *copyImagesGroup() const { return copyImages_; }
    QPushButton *saveButton() const { return saveButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }

public slots:
    void chooseFont();   // "Шрифт"
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void takeValues();
    void showFontOnButton();

    BrindletonSettings &settings_;
    PageFont &pageFont_;
    BrindletonSettings savedSettings_;
    PageFont savedFont_;
    bool showing_ = false;
    FontChooser fontChooser_;

    QTabWidget *tabs_;
    QLineEdit *pictureWidth_;
    QLineEdit *cornerRadius_;
    QCheckBox *roundCorners_;
    QCheckBox *addCaptions_;
    QCheckBox *addAlt_;
    QCheckBox *addTitle_;
    QComboBox *columns_;
    QRadioButton *globalColumns_;
    QRadioButton *localColumns_;
    QLineEdit *columnWidth_;
    QLineEdit *columnGap_;
    QPushButton *fontButton_;
    QCheckBox *emptyBefore_;
    QCheckBox *emptyAfter_;
    QCheckBox *autoUpdate_;
    QButtonGroup *afterInsert_;
    QButtonGroup *copyImages_;
    QPushButton *saveButton_;
    QPushButton *cancelButton_;
};

}  // namespace brindleton
