#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

namespace {
Clipboard *&currentBoard() {
    static Clipboard *board = nullptr;
    return board;
}
}  // namespace

void Clipboard::setText(const QString &text) {
    QGuiApplication::clipboard()->setText(text);
}

QString Clipboard::text() {
    return QGuiApplication::clipboard()->text();
}

void Clipboard::setImage(const QImage &image) {
    QGuiApplication::clipboard()->setImage(image);
}

QImage Clipboard::image() {
    return QGuiApplication::clipboard()->image();
}

Clipboard &clipboard() {
    static Clipboard real;
    Clipboard *current = currentBoard();
    return current ? *current : real;
}

Clipboard *setClipboard(Clipboard *board) {
    Clipboard *old = currentBoard();
    currentBoard() = board;
    return old;
}

}  // namespace platform
