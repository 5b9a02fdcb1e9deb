#include "common/ui/about_box.h"
#include "passage_search/engine/program_setup.h"
#include "passage_search/ui/thematic_list_editor.h"
#include "passage_search/ui/fragment_window.h"
#include "passage_search/ui/form4.h"
#include "passage_search/ui/found_forms_window.h"
#include "passage_search/ui/word_list_composer.h"
#include "passage_search/ui/program_windows.h"
#include "passage_search/ui/main_window.h"
#include "passage_search/ui/select_files_from_dir.h"
#include "passage_search/ui/source_viewer.h"
#include "platform/ui/app_setup.h"
#include "platform/ui/guarded_application.h"

#include <cstdio>
#include <cstdlib>

// Marlowick: passage search over a collection of documents.
int main(int argc, char *argv[]) {
    using namespace marlowick;
    platform::GuardedApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Marlowick"), QStringLiteral("Aqua Light Slate"));

    // Every window exists once for the whole run, created in this order.
    mainWindow = new MainWindow(QCoreApplication::applicationDirPath());
    AboutBox = new common::TAboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Marlowick")), mainWindow);
    Form4 = new TForm4(mainWindow);
    foundFormsWindow = new FoundFormsWindow(mainWindow);
    SelectFilesFromDir = new TSelectFilesFromDir(mainWindow);
    wordListComposer = new WordListComposer(mainWindow);
    Form9 = new TForm9(mainWindow);
    thematicListEditor = new ThematicListEditor(wordListComposer);  // a child of the composer: usable while it is modal
    fragmentWindow = new FragmentWindow(mainWindow);
    bindFragmentView(*mainWindow);
    bindComposer(*mainWindow);
    mainWindow->show();

    app.exec();

    // A background thread may still run (the dictionary loader cannot stop
    // in the middle of its archive). Nothing may be destroyed under it, so
    // then the process ends at once: the settings are already written.
    if (!stopBackgroundThreads(3000)) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
