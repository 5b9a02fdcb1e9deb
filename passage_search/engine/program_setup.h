#pragma once
#include "common/documents/shared_temp_folder.h"

#include <QString>

// The window-free steps of Marlowick's start-up and end, in the order the
// main window's constructor runs them.
namespace marlowick {

// CurPath = curPath; TempDir = the private temporary folder "Marlowick"
// (shared with Quenmoor, see common/documents/shared_temp_folder.h); the instance lock
// "KELVARO_MARLOWICK". The first running instance of either program empties
// every file under TempDir (folders stay, links are never followed).
// Returns true when this instance emptied the folder.
bool openTempFolderAndLock(const QString &curPath);

// The engine objects: WORDS empty, searchResults, wordForms with its archive
// CurPath + "/words.zip" (not loaded yet), the four criteria filters,
// sourceText and ConvX (program folder CurPath, temporary folder TempDir).
void createEngineObjects();

// Lets the instance lock go (the close of the main window); later calls do
// nothing.
void releaseInstanceLock();

// Asks the dictionary loader, the size filler and the search worker to stop
// and waits for them at most timeoutMs in all, serving their calls to the GUI
// thread. True when none runs any more; a thread still running then must be
// left alone until the process ends.
bool stopBackgroundThreads(int timeoutMs);

}  // namespace marlowick
