#pragma once
#include <QString>

// The window-free steps of Marlowick's start-up and end, in the order the
// main window's constructor runs them.
namespace marlowick {

struct SearchSession;

// CurPath = curPath; TempDir = the private temporary folder "Marlowick"
// (shared with Quenmoor, see platform/private_temp.h); the instance lock
// "KELVARO_MARLOWICK". The first running instance of either program empties
// every file under TempDir (folders stay, links are never followed).
// Returns true when this instance emptied the folder.
bool openTempFolderAndLock(const QString &curPath);

// The session's engine objects made ready: the result words empty, the
// dictionary given its archive programFolder + "/words.zip" (not loaded
// yet), the converter its program folder and its temporary folder.
void createEngineObjects(SearchSession &session);

// Lets the instance lock go (the close of the main window); later calls do
// nothing.
void releaseInstanceLock();

// Asks the dictionary loader, the size filler and the search worker to stop
// and waits for them at most timeoutMs in all, serving their calls to the GUI
// thread. True when none runs any more; a thread still running then must be
// left alone until the process ends.
bool stopBackgroundThreads(SearchSession &session, int timeoutMs);

inline constexpr const char *kInstanceLockName = "KELVARO_MARLOWICK";
inline constexpr const char *kTempFolderName = "Marlowick";

}  // namespace marlowick
