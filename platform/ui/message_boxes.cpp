/*
 * Shows modal message boxes, yes/no questions and beeps through one replaceable MessageBoxes
 * object. Every free function here except askYesNoDefaultNo() calls messageBoxes(), which is the
 * real object or whatever setMessageBoxes() installed. askYesNoDefaultNo() uses the installed
 * object only if there is one; otherwise it builds its own box so that "Нет" is the default. The
 * real boxes are QMessageBox objects on the stack: they are run with exec(), widened to their
 * caption, and the button that was clicked is read back afterwards. Captions left to the library
 * come from the application name.
 */
#include "platform/ui/message_boxes.h"

#include "platform/replaceable_adapter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

using Boxes = ReplaceableAdapter<MessageBoxes>;

// MessageIcon::None maps to NoIcon through the return after the switch, and so does any value
// outside the enumerators.
QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

int captionWidth(const QString &caption) {
    // Title bars use a bold face, a little larger than the text on some
    // desktops; the window manager's buttons and the icon need room too.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    return QFontMetrics(font).horizontalAdvance(caption) + 140;
}

// If the box's layout is not a grid, the box is left at its own width.
void fitBoxToCaption(QMessageBox &box) {
    // QMessageBox ignores a minimum width it is given; a spacer across its
    // layout is what makes it wider.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid) return;
    // The spacer goes on a new row below everything else, across all columns, with zero height, so
    // it adds width and no height. For example, a caption that is 200 px wide gives a spacer 340
    // px wide.
    grid->addItem(new QSpacerItem(captionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void MessageBoxes::show(QWidget *parent, const QString &caption, const QString &text, MessageIcon icon) {
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parent);
    // The box is created with NoButton so that this button, with its own label, is the only one.
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // OK is both the default and the escape button, so Enter, Escape and closing the box all end
    // it the same way.
    box.setEscapeButton(ok);
    fitBoxToCaption(box);
    box.exec();
}

bool MessageBoxes::askYesNo(QWidget *parent, const QString &caption, const QString &text, MessageIcon icon) {
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // With "Нет" as the escape button, Escape and closing the window report "Нет" as the clicked
    // button.
    box.setEscapeButton(no);
    fitBoxToCaption(box);
    box.exec();
    // Only a click on "Да" gives true; every other way out gives false.
    return box.clickedButton() == yes;
}

// The kind is ignored because QApplication::beep() has a single sound.
void MessageBoxes::beep(BeepKind) {
    QApplication::beep();
}

MessageBoxes &messageBoxes() {
    return Boxes::current();
}

MessageBoxes *setMessageBoxes(MessageBoxes *boxes) {
    return Boxes::replace(boxes);
}

QString applicationTitle() {
    return QCoreApplication::applicationName();
}

void setApplicationTitle(const QString &title) {
    QCoreApplication::setApplicationName(title);
}

void showMessage(const QString &text, QWidget *parent) {
    messageBoxes().show(parent, applicationTitle(), text, MessageIcon::None);
}

void showInformation(const QString &text, QWidget *parent) {
    messageBoxes().show(parent, applicationTitle(), text, MessageIcon::Information);
}

void showWarning(const QString &text, QWidget *parent) {
    messageBoxes().show(parent, applicationTitle(), text, MessageIcon::Warning);
}

void showError(const QString &text, QWidget *parent) {
    messageBoxes().show(parent, applicationTitle(), text, MessageIcon::Error);
}

void showMessageBox(QWidget *parent, const QString &caption, const QString &text, MessageIcon icon) {
    messageBoxes().show(parent, caption, text, icon);
}

bool askYesNo(QWidget *parent, const QString &caption, const QString &text, MessageIcon icon) {
    // Only this question and askYesNoDefaultNo() fall back to the title when the caption is empty;
    // show() uses the caption exactly as given.
    return messageBoxes().askYesNo(parent, caption.isEmpty() ? applicationTitle() : caption, text, icon);
}

bool askYesNoDefaultNo(QWidget *parent, const QString &caption, const QString &text, MessageIcon icon) {
    const QString title = caption.isEmpty() ? applicationTitle() : caption;
    // A replaced object answers through its askYesNo(), so tests see this question like any other.
    // The real MessageBoxes::askYesNo() would default to "Да", which is why the box is built here
    // instead.
    if (MessageBoxes *replaced = Boxes::replacement()) return replaced->askYesNo(parent, title, text, icon);
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    // "Нет" is both default and escape, so only an explicit click on "Да" returns true.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void beep(BeepKind kind) {
    messageBoxes().beep(kind);
}

}  // namespace platform
