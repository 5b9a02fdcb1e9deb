#include <QApplication>

#include "common/ui/about_box.h"
#include "launcher/main_window.h"
#include "platform/paths.h"
#include "platform/ui/app_setup.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Hethercombe"), QStringLiteral("Amethyst Kamri"));
    TForm1 form(platform::curPath());
    common::TAboutBox aboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Hethercombe")), &form);
    form.AboutBox = &aboutBox;
    form.show();
    return app.exec();
}
