// Orbelline: puts the plot of a story together from a library of event
// lines, by hand or at random, and asks the maker's service for other
// wordings of a line.
#include "common/service_host.h"
#include "common/ui/about_box.h"
#include "platform/paths.h"
#include "platform/ui/app_setup.h"
#include "platform/ui/guarded_application.h"
#include "plot_events/engine/program_state.h"
#include "plot_events/ui/plot_window.h"

int main(int argc, char *argv[]) {
    // An exception escaping a handler is shown in a message box and the
    // program goes on.
    platform::GuardedApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Orbelline"), QStringLiteral("Cyan Dusk"));
    orbelline::ProgramState state(platform::curPath(), common::serviceHost());
    orbelline::PlotWindow window(state);
    common::AboutBox aboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Orbelline")), &window);
    window.setAboutShower([&aboutBox] { aboutBox.exec(); });
    window.show();
    return app.exec();
}
