#include "common/ui/about_box.h"
#include "passage_search/engine/program_setup.h"
#include "passage_search/ui/form10.h"
#include "passage_search/ui/form2.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "passage_search/ui/form6.h"
#include "passage_search/ui/form8.h"
#include "passage_search/ui/forms.h"
#include "passage_search/ui/main_form.h"
#include "common/documents/ui/folder_picker.h"
#include "common/documents/ui/source_viewer.h"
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
    Form1 = new TForm1(QCoreApplication::applicationDirPath());
    AboutBox = new common::AboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Marlowick")), Form1);
    Form4 = new common::DocumentProgressDialog(Form1);
    Form6 = new TForm6(Form1);
    SelectFilesFromDir = new common::FolderPicker(Form1);
    Form8 = new TForm8(Form1);
    Form9 = new common::SourceViewer(Form1);
    Form10 = new TForm10(Form8);  // a child of the composer: usable while it is modal
    Form2 = new TForm2(Form1);
    bindFragmentView(*Form1);
    bindComposer(*Form1);
    Form1->show();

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
