#pragma once
// The window-free steps of Marlowick's start-up and end, in the order the
// main window's constructor runs them.
namespace marlowick {

struct SearchSession;

// Opens the private temporary folder "Marlowick" shared with Quenmoor and
// takes the instance lock "KELVARO_MARLOWICK" (see
// common/documents/shared_temp_folder.h) into session.sharedTemp. The
// first running instance of either program empties every file under it
// (folders stay, links are never followed). Returns true when this instance
// emptied the folder.
bool openTempFolderAndLock(SearchSession &session);

// The session's engine objects made ready: the result words empty, the
// dictionary given its archive programFolder + "/words.zip" (not loaded
// yet), the converter its program folder and its temporary folder.
void createEngineObjects(SearchSession &session);

// Lets the instance lock go (the close of the main window); later calls do
// nothing.
void releaseInstanceLock(SearchSession &session);

// Asks the dictionary loader, the size filler and the search worker to stop
// and waits for them at most timeoutMs in all, serving their calls to the GUI
// thread. True when none runs any more; a thread still running then must be
// left alone until the process ends.
bool stopBackgroundThreads(SearchSession &session, int timeoutMs);

}  // namespace marlowick
