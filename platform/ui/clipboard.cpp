/*
 * Each Clipboard method passes straight through to the application's system clipboard. clipboard()
 * and setClipboard() work on whichever object the adapter currently holds, so callers that go
 * through clipboard() can be redirected.
 */
#include "platform/ui/clipboard.h"

#include "platform/replaceable_adapter.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

namespace {
using Board = ReplaceableAdapter<Clipboard>;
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

// Reach the clipboard through here, not through a Clipboard built directly, or a replacement
// installed by setClipboard() is bypassed.
Clipboard &clipboard() {
    return Board::current();
}

Clipboard *setClipboard(Clipboard *board) {
    return Board::replace(board);
}

}  // namespace platform
