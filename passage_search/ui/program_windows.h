#pragma once

// Marlowick's windows, each created once by main() in this order and living
// until the program ends: mainWindow (main window), AboutBox, Form4 (search
// progress), foundFormsWindow (found word forms), SelectFilesFromDir, wordListComposer (word-list
// composer), Form9 (source text), thematicListEditor (thematic list editor), fragmentWindow
// (fragment). A window that is not built (yet) stays nullptr.
namespace common {
class TAboutBox;
}

namespace marlowick {

class MainWindow;
class FragmentWindow;
class TForm4;
class FoundFormsWindow;
class WordListComposer;
class TForm9;
class ThematicListEditor;
class TSelectFilesFromDir;

extern MainWindow *mainWindow;
extern FragmentWindow *fragmentWindow;
extern TForm4 *Form4;
extern FoundFormsWindow *foundFormsWindow;
extern WordListComposer *wordListComposer;
extern TForm9 *Form9;
extern ThematicListEditor *thematicListEditor;
extern TSelectFilesFromDir *SelectFilesFromDir;
extern common::TAboutBox *AboutBox;

}  // namespace marlowick
