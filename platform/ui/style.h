#pragma once
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;

namespace platform {

// The suite's named looks ("Aqua Light Slate", "Turquoise Gray", "Lavender
// Classico", "Slate Classico", "Cyan Dusk", "Amethyst Kamri"), each a palette
// with the look's colours plus a small style sheet, over the Fusion style.
// "Turquoise Gray" and "Cyan Dusk" are dark looks, the others light.
//
//   QApplication app(argc, argv);
//   platform::applyNamedStyle(app, "Aqua Light Slate");
//
// An unknown name leaves the look as it is and returns false.
bool applyNamedStyle(QApplication &app, const QString &name);

QStringList namedStyles();
bool isNamedStyle(const QString &name);
// The look's palette and style sheet; the default palette and "" for an
// unknown name.
QPalette namedStylePalette(const QString &name);
QString namedStyleSheet(const QString &name);
bool isDarkNamedStyle(const QString &name);

}  // namespace platform
