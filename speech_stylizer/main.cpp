// Tovarle: rewrites a selected piece of text as it would sound from a speaker
// with a speech defect or an accent, and adds exclamations.
#include "common/ui/about_box.h"
#include "platform/ui/app_setup.h"
#include "speech_stylizer/ui/stylizer_window.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Tovarle"), QStringLiteral("Lavender Classico"));
    return platform::runShowingErrors([&app] {
        tovarle::StylizerState state;
        tovarle::StylizerWindow window(state);
        common::AboutBox aboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Tovarle")), &window);
        window.setAboutShower([&aboutBox] { aboutBox.exec(); });
        window.show();
        return app.exec();
    });
}
