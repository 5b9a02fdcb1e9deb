/*
 * Defines the program-wide window pointers declared in the header; each starts as nullptr and
 * holds that value until its window is built.
 */
#include "passage_search/ui/program_windows.h"

namespace marlowick {

MainWindow *mainWindow = nullptr;
FragmentWindow *fragmentWindow = nullptr;
TForm4 *Form4 = nullptr;
FoundFormsWindow *foundFormsWindow = nullptr;
WordListComposer *wordListComposer = nullptr;
TForm9 *Form9 = nullptr;
ThematicListEditor *thematicListEditor = nullptr;
TSelectFilesFromDir *SelectFilesFromDir = nullptr;
common::TAboutBox *AboutBox = nullptr;

}  // namespace marlowick
