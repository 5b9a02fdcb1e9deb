#include <QApplication>

#include "platform/paths.h"
#include "platform/ui/app_setup.h"
#include "profile_browser/heading_browser_window.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // Wyndlass sets no title and no look of its own.
    platform::prepareApplication(app, QString(), QString());
    wyndlass::HeadingStore store;
    wyndlass::HeadingBrowserWindow window(store, platform::curPath());
    window.show();
    return app.exec();
}
