/*
 * Sets up the application, builds the launcher window on the folder from platform::curPath(),
 * gives it an About box parented to the window, shows it and runs the event loop.
 */
#include <QApplication>

#include "common/ui/about_box.h"
#include "launcher/launcher_window.h"
#include "platform/paths.h"
#include "platform/ui/app_setup.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Hethercombe"), QStringLiteral("Amethyst Kamri"));
    hethercombe::LauncherWindow window(platform::curPath());
    common::AboutBox aboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Hethercombe")), &window);
    window.setAboutBox(&aboutBox);
    window.show();
    return app.exec();
}
