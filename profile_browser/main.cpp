#include <QApplication>

#include "platform/paths.h"
#include "platform/ui/app_setup.h"
#include "profile_browser/main_window.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // Wyndlass sets no title and no look of its own.
    platform::prepareApplication(app, QString(), QString());
    TForm1 form(platform::curPath());
    form.show();
    return app.exec();
}
