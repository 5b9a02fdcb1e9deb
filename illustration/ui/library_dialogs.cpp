/*
 * Builds the two reusable name dialogs and the overwrite question used by the character and
 * picture commands. Each dialog stacks its edits above a right-aligned confirm and cancel row. Its
 * confirm button goes through a private confirm() that asks the installed handler whether the
 * typed name was taken, and only a yes closes the dialog with accept(). Cancel is wired straight
 * to reject(), so no handler runs. Both layouts use a fixed size constraint, so each dialog keeps
 * exactly the size its contents need and cannot be resized.
 */
#include "illustration/ui/library_dialogs.h"

#include "illustration/engine/library_commands.h"
#include "platform/ui/message_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindleton {

namespace {

// The stretch added first pushes both buttons to the right edge, with the confirm button left of
// cancel.
QHBoxLayout *buttonRow(QPushButton *confirm, QPushButton *cancel) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(confirm);
    row->addWidget(cancel);
    return row;
}

}  // namespace

NewCharacterDialog::NewCharacterDialog(QWidget *parent)
    : QDialog(parent),
      nameEdit_(new QLineEdit(this)),
      confirmButton_(new QPushButton(QStringLiteral("Создать"), this)),
      cancelButton_(new QPushButton(QStringLiteral("Отмена"), this)) {
    setWindowTitle(newCharacterCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    nameEdit_->setPlaceholderText(QStringLiteral("Новый персонаж"));
    nameEdit_->setToolTip(QStringLiteral("Новый персонаж"));
    nameEdit_->setMinimumWidth(260);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Имя"), this));
    layout->addWidget(nameEdit_);
    layout->addLayout(buttonRow(confirmButton_, cancelButton_));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // As the default button, confirm is what Enter in a name field presses, so Enter also goes
    // through the handler rather than closing the dialog directly.
    confirmButton_->setDefault(true);

    connect(confirmButton_, &QPushButton::clicked, this, &NewCharacterDialog::confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void NewCharacterDialog::confirm() {
    // With no handler set, any text closes the dialog, an empty one included. With a handler, a
    // false result keeps the dialog open with the typed text still in place.
    if (!handler_ || handler_(nameEdit_->text())) accept();
}

RenameDialog::RenameDialog(const QString &caption, QWidget *parent)
    : QDialog(parent),
      oldNameEdit_(new QLineEdit(this)),
      newNameEdit_(new QLineEdit(this)),
      confirmButton_(new QPushButton(QStringLiteral("Переименовать"), this)),
      cancelButton_(new QPushButton(QStringLiteral("Отмена"), this)) {
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    oldNameEdit_->setReadOnly(true);
    // The old name is there to be read (or copied with the mouse); the
    // keyboard belongs to the new name.
    oldNameEdit_->setFocusPolicy(Qt::ClickFocus);
    newNameEdit_->setPlaceholderText(QStringLiteral("Новое имя"));
    newNameEdit_->setToolTip(QStringLiteral("Новое имя"));
    newNameEdit_->setMinimumWidth(260);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Старое имя"), this), 0, 0);
    grid->addWidget(oldNameEdit_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Новое имя"), this), 1, 0);
    grid->addWidget(newNameEdit_, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow(confirmButton_, cancelButton_));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    confirmButton_->setDefault(true);

    connect(confirmButton_, &QPushButton::clicked, this, &RenameDialog::confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void RenameDialog::setOldName(const QString &name) {
    oldNameEdit_->setText(name);
}

// Runs on every showing, after the base handler, so the reused dialog always opens with the
// keyboard in the new name, whichever field last had focus.
void RenameDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    newNameEdit_->setFocus(Qt::OtherFocusReason);
}

void RenameDialog::confirm() {
    // Only the new name reaches the handler; the old name is for display and is not passed.
    if (!handler_ || handler_(newNameEdit_->text())) accept();
}

// Returns the yes or no of the platform question, built from the shared caption and the question
// start with the target path appended.
bool askReplacePicture(QWidget *parent, const QString &target) {
    return platform::askYesNo(parent, library_text::overwriteCaption,
                              library_text::overwriteQuestionStart + target + QStringLiteral(" ?"),
                              platform::MessageIcon::Question);
}

}  // namespace brindleton
