#pragma once
#include <QString>

namespace common {
class DocumentProgressDialog;
class SourceViewer;
class FolderPicker;
class AboutBox;
}
namespace marlowick {
}  // namespace marlowick

// Quenmoor's windows, each created once by createForms() in this order and
// living until destroyForms(): Form1 (search window), Form2 (document list),
// SelectFilesFromDir (folder and mask), AboutBox, Form9 (source text, a window
// of its own beside the modal list), Form4 (build progress). A window not
// created stays nullptr.
namespace quenmoor {

class TForm1;
class TForm2;

extern TForm1 *Form1;
extern TForm2 *Form2;
extern common::FolderPicker *SelectFilesFromDir;
extern common::AboutBox *AboutBox;
extern common::SourceViewer *Form9;
extern common::DocumentProgressDialog *Form4;

// curPath: the program's folder (settings and help file lie there).
void createForms(const QString &curPath);
// Stops the background threads (bounded wait, serving their calls) and
// deletes the windows; a thread that did not stop is left to the process's end.
void destroyForms();

// The build progress dialog's caption at rest: "Создание списка предложений".
QString buildCaption();

// Waits until the list worker has finished, serving its calls, with a wait
// cursor. Returns at once when none runs. Everything that uses the converter
// on the GUI thread, or reads a list file the worker may still be writing,
// calls this first.
void waitForWorker();

}  // namespace quenmoor
