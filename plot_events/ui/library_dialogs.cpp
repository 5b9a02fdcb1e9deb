/*
 * Builds the two library dialogs: a fixed-size name prompt laid out by coordinates, and a
 * resizable editor for the lines of one group. Each holds a callback set by its owner. The action
 * button calls that callback, and the dialog accepts only when it returns true, so a refused name
 * or a failed save leaves the dialog open. The group editor also keeps the path, encoding and
 * whole-text flag given to load(), for the owner's saver to read back.
 */
#include "plot_events/ui/library_dialogs.h"

#include "platform/ui/memo_adapter.h"
#include "platform/ui/message_boxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbelline {

NameDialog::NameDialog(const QString &caption, const QString &label, const QString &actionText,
                       const QString &initialName, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    // Wide enough for the whole caption in the title bar ("Переименование
    // группы событий" does not fit 300); the name box and "Отмена" follow
    // the right edge.
    const int width = qMax(300, platform::captionWidth(caption));
    // The height is fixed at 138, and the widgets below are placed by coordinates against this
    // width. At width 300, Отмена sits at x 184 and ends at 283.
    setFixedSize(width, 138);

    label_ = new QLabel(label, this);
    // width - 33 leaves 16 pixels on the left and 17 on the right. At width 300 the label and the
    // edit box span 16..283.
    label_->setGeometry(16, 14, width - 33, 20);
    nameEdit_ = new QLineEdit(initialName, this);
    nameEdit_->setGeometry(16, 40, width - 33, 26);
    actionButton_ = new QPushButton(actionText, this);
    actionButton_->setGeometry(16, 88, 155, 35);
    // As the default button, it is what Enter in the name box presses.
    actionButton_->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setGeometry(width - 116, 88, 99, 35);

    connect(actionButton_, &QPushButton::clicked, this, &NameDialog::pressAction);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString NameDialog::name() const {
    return nameEdit_->text();
}

void NameDialog::setName(const QString &name) {
    nameEdit_->setText(name);
}

void NameDialog::pressAction() {
    // With no action set, the button does nothing and the dialog stays open.
    if (action_ && action_(name())) accept();
}

GroupEditorDialog::GroupEditorDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Список событий"));
    resize(366, 446);

    editor_ = new QPlainTextEdit(this);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *save = new QPushButton(QStringLiteral("Сохранить"), this);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    save->setFixedSize(120, 35);
    cancel->setFixedSize(120, 35);

    auto *strip = new QWidget(this);
    strip->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(0, 3, 3, 3);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor_, 1);
    layout->addWidget(strip);

    connect(save, &QPushButton::clicked, this, &GroupEditorDialog::pressSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GroupEditorDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The dialog is reused: without this the button clicked last time would
    // have the keyboard again, and the first blank typed would press it.
    editor_->setFocus(Qt::OtherFocusReason);
}

void GroupEditorDialog::load(const QString &path, const GroupText &group) {
    path_ = path;
    encoding_ = group.encoding;
    wholeText_ = group.wholeText;
    setText(group.text);
}

QString GroupEditorDialog::text() const {
    return platform::MemoAdapter(editor_).text();
}

void GroupEditorDialog::setText(const QString &text) {
    platform::MemoAdapter(editor_).setText(text);
}

void GroupEditorDialog::pressSave() {
    // With no saver set, Сохранить leaves the dialog open.
    if (saver_ && saver_(text())) accept();
}

}  // namespace orbelline
