#include "passage_search/engine/program_setup.h"
#include "passage_search/engine/search_session.h"
#include "passage_search/ui/main_window.h"
#include "platform/ui/app_setup.h"
#include "platform/ui/guarded_application.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

// Marlowick: passage search over a collection of documents.
int main(int argc, char *argv[]) {
    using namespace marlowick;
    platform::GuardedApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Marlowick"), QStringLiteral("Aqua Light Slate"));

    // The state of the run, and the main window with every window that
    // belongs to it; all live until the program ends.
    auto session = std::make_unique<SearchSession>();
    session->programFolder = QCoreApplication::applicationDirPath();
    auto window = std::make_unique<MainWindow>(*session);
    window->createWindows();
    window->show();

    app.exec();

    // A background thread may still run (the dictionary loader cannot stop
    // in the middle of its archive). Nothing may be destroyed under it, so
    // then the process ends at once: the settings are already written.
    if (!stopBackgroundThreads(*session, 3000)) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
