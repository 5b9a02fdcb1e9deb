#pragma once
#include <QString>

class QApplication;

namespace platform {

// Applies one of the suite's named looks ("Aqua Light Slate", "Turquoise
// Gray", "Lavender Classico", "Slate Classico", "Cyan Dusk", "Amethyst Kamri")
// as a palette and style sheet. An unknown name leaves the default look.
void applyNamedStyle(QApplication &app, const QString &name);

}  // namespace platform
