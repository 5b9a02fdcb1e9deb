// Brindleton: puts pictures of a story's characters into the story text as
// picture tag lines and shows the story as an illustrated HTML page.
#include "common/ui/about_box.h"
#include "illustration/engine/program_state.h"
#include "illustration/ui/story_window.h"
#include "platform/paths.h"
#include "platform/ui/app_setup.h"
#include "platform/web/web_page_view.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    platform::prepareWebEngine();
    QApplication app(argc, argv);
    platform::prepareApplication(app, QString(), QStringLiteral("Turquoise Gray"));
    return platform::runShowingErrors([&app] {
        brindleton::BrindletonState state;
        state.programFolder = platform::curPath();
        brindleton::StoryWindow window(state);
        common::AboutBox aboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Brindleton")), &window);
        window.setAboutShower([&aboutBox] { aboutBox.exec(); });
        window.show();
        return app.exec();
    });
}
