#include "platform/ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

MessageBoxes *&currentBoxes() {
    static MessageBoxes *boxes = nullptr;
    return boxes;
}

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

void MessageBoxes::show(QWidget *parent, const QString &caption, const QString &text, MessageIcon icon) {
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parent);
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

bool MessageBoxes::askYesNo(QWidget *parent, const QString &caption, const QString &text, MessageIcon icon) {
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void MessageBoxes::beep(BeepKind) {
    QApplication::beep();
}

MessageBoxes &messageBoxes() {
    static MessageBoxes real;
    MessageBoxes *current = currentBoxes();
    return current ? *current : real;
}

MessageBoxes *setMessageBoxes(MessageBoxes *boxes) {
    MessageBoxes *old = currentBoxes();
    currentBoxes() = boxes;
    return old;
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
    return messageBoxes().askYesNo(parent, caption.isEmpty() ? applicationTitle() : caption, text, icon);
}

void beep(BeepKind kind) {
    messageBoxes().beep(kind);
}

}  // namespace platform
