// Quenmoor: builds sentence lists from documents and searches them.
#include "platform/ui/app_setup.h"
#include "platform/error_texts.h"
#include "platform/ui/message_boxes.h"
#include "sentence_search/engine/program_state.h"
#include "sentence_search/ui/search_window.h"

#include <QApplication>

#include <exception>
#include <memory>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Quenmoor"), QStringLiteral("Slate Classico"));
    int rc = 0;
    std::unique_ptr<quenmoor::ProgramState> state;
    std::unique_ptr<quenmoor::SearchWindow> window;
    try {
        state = std::make_unique<quenmoor::ProgramState>(QCoreApplication::applicationDirPath());
        window = std::make_unique<quenmoor::SearchWindow>(*state);
        window->show();
        rc = app.exec();
    } catch (const std::exception &e) {
        platform::showError(platform::exceptionText(e));
        rc = 1;
    } catch (...) {
        platform::showError(platform::ownFailureText(platform::OwnFailure::Unknown));
        rc = 1;
    }
    if (state && !quenmoor::closeProgram(*state, window)) {
        // A thread still runs and may call into the windows: everything is
        // left to the end of the process.
        (void)window.release();
        (void)state.release();
    }
    return rc;
}
