#pragma once

// Marlowick's windows, each created once by main() in this order and living
// until the program ends: Form1 (main window), AboutBox, Form4 (search
// progress), Form6 (found word forms), SelectFilesFromDir, Form8 (word-list
// composer), Form9 (source text), Form10 (thematic list editor), Form2
// (fragment). A window that is not built (yet) stays nullptr.
namespace common {
class DocumentProgressDialog;
class SourceViewer;
class FolderPicker;
class AboutBox;
}

namespace marlowick {

class TForm1;
class TForm2;
class TForm6;
class TForm8;
class TForm10;

extern TForm1 *Form1;
extern TForm2 *Form2;
extern common::DocumentProgressDialog *Form4;
extern TForm6 *Form6;
extern TForm8 *Form8;
extern common::SourceViewer *Form9;
extern TForm10 *Form10;
extern common::FolderPicker *SelectFilesFromDir;
extern common::AboutBox *AboutBox;

}  // namespace marlowick
