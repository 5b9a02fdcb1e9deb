#include <QApplication>

#include "common/ui/about_box.h"
#include "launcher/main_window.h"
#include "platform/paths.h"
#include "platform/ui/app_setup.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Hethercombe"), QStringLiteral("Amethyst Kamri"));
    TForm1 form(platform::curPath());
    TAboutBox about(&form /* product, version, page: see below */);
    form.show();
    return app.exec();
}
