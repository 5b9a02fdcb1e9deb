#pragma once
#include <QString>

class QApplication;

namespace platform {

// What every program of the suite does first with its application object: the
// title (the caption of plain messages, see message_boxes.h; empty keeps the
// executable's name), Qt's own Russian texts for the standard dialogs and
// buttons when the system has them, and the named look (empty: none).
//
//   QApplication app(argc, argv);
//   platform::prepareApplication(app, "Marlowick", "Aqua Light Slate");
void prepareApplication(QApplication &app, const QString &title, const QString &styleName);

// Loads Qt's Russian translation of its standard dialogs once; false when the
// system has none.
bool installQtRussianTranslation(QApplication &app);

}  // namespace platform
