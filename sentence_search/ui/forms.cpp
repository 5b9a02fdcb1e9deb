#include "sentence_search/ui/forms.h"

#include "common/ui/about_box.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "common/documents/ui/folder_picker.h"
#include "common/documents/ui/source_viewer.h"
#include "platform/thread_helpers.h"
#include "sentence_search/engine/list_builder.h"
#include "sentence_search/engine/program_state.h"
#include "sentence_search/ui/list_window.h"
#include "sentence_search/ui/search_window.h"

#include <QApplication>

namespace quenmoor {

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
common::FolderPicker *SelectFilesFromDir = nullptr;
common::AboutBox *AboutBox = nullptr;
common::SourceViewer *Form9 = nullptr;
common::DocumentProgressDialog *Form4 = nullptr;

QString buildCaption() {
    return QStringLiteral("Создание списка предложений");
}

void createForms(const QString &curPath) {
    Form1 = new TForm1(curPath);
    Form2 = new TForm2(Form1);
    SelectFilesFromDir = new common::FolderPicker(Form2);
    AboutBox = new common::AboutBox(common::AboutBoxTexts::forProgram(QStringLiteral("Quenmoor")), Form1);
    // Parentless, so the modal document list does not block it.
    Form9 = new common::SourceViewer(nullptr, true);
    Form4 = new common::DocumentProgressDialog(Form1, buildCaption());
}

void destroyForms() {
    const bool stopped = stopBackgroundThreads(10000);
    delete Form9;
    Form9 = nullptr;
    if (!stopped) {
        // A thread still runs and may call into the windows: leave everything
        // to the end of the process.
        return;
    }
    delete worker;
    worker = nullptr;
    delete Form1;  // Form2, SelectFilesFromDir, AboutBox and Form4 are its children
    Form1 = nullptr;
    Form2 = nullptr;
    SelectFilesFromDir = nullptr;
    AboutBox = nullptr;
    Form4 = nullptr;
}

void waitForWorker() {
    if (!worker || !worker->isRunning() || worker->isDelivering()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::waitServingCalls(worker);
    QApplication::restoreOverrideCursor();
}

}  // namespace quenmoor
