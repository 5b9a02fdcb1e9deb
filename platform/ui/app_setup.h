#pragma once
#include <QString>

#include <functional>

class QApplication;

namespace platform {

// What every program of the suite does first with its application object: the
// title (the caption of plain messages, see message_boxes.h; empty keeps the
// executable's name), Russian numbers, sizes and dates whatever the system's
// locale (the default QLocale), Qt's own Russian texts for the standard
// dialogs and buttons when the system has them, and the named look (empty:
// none).
//
//   QApplication app(argc, argv);
//   platform::prepareApplication(app, "Marlowick", "Aqua Light Slate");
void prepareApplication(QApplication &app, const QString &title, const QString &styleName);

// Loads Qt's Russian translation of its standard dialogs once, with that of
// the web engine's page menu beside it when the system has it; false when the
// system has no translation of the dialogs.
bool installQtRussianTranslation(QApplication &app);

// Runs a program's start-up and event loop and returns its exit code. An
// exception that escapes run is shown in the general error box with its text
// (in the locale's encoding) and the program ends with 1; whatever run made
// is gone by then.
//
//   return platform::runShowingErrors([&app] {
//       StoryWindow window(state);
//       window.show();
//       return app.exec();
//   });
int runShowingErrors(const std::function<int()> &run);

}  // namespace platform
