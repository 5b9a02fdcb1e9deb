#pragma once
#include <QImage>
#include <QString>

namespace platform {

// The system clipboard behind a replaceable object. setText() puts plain text
// only, as the old programs' copy through a hidden edit field did.
//
//   platform::clipboard().setText(path);
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text);
    virtual QString text();
    virtual void setImage(const QImage &image);
    virtual QImage image();             // a null image when there is none
};

Clipboard &clipboard();
// Replaces the clipboard; nullptr puts the real one back. Returns the previous.
Clipboard *setClipboard(Clipboard *board);

}  // namespace platform
