/*
 * Defines each window pointer as null until main() creates that window; TForm6 and TForm8 reset
 * their own pointer when destroyed.
 */
#include "passage_search/ui/forms.h"

namespace marlowick {

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
common::DocumentProgressDialog *Form4 = nullptr;
TForm6 *Form6 = nullptr;
TForm8 *Form8 = nullptr;
common::SourceViewer *Form9 = nullptr;
TForm10 *Form10 = nullptr;
common::FolderPicker *SelectFilesFromDir = nullptr;
common::AboutBox *AboutBox = nullptr;

}  // namespace marlowick
