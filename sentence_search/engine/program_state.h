#pragma once
#include <QString>

#include <atomic>

namespace common {
class SizeFiller;
class ConvertX;
}
namespace marlowick {
}

// Quenmoor's program-wide state, created by the main window's constructor and
// living until the process ends.
namespace quenmoor {

class Worker;

extern QString CurPath;   // the program's folder
extern QString TempDir;   // private temporary folder shared with Marlowick
extern common::ConvertX *ConvX;   // used by the list worker and the viewer
extern common::SizeFiller *findEncoding;  // the document list's size filler
extern Worker *worker;    // the current list-building worker; nullptr before the first build
// Set when the program quits: a converter run still going is then cut short
// (a stop request alone lets the worker finish its document).
extern std::atomic<bool> Quitting;

// The window-free start-up steps, in order: CurPath; the temporary folder and
// the instance lock exactly as Marlowick's (the first instance of either
// program empties the folder's files; Quenmoor holds the lock until it ends);
// "Quenmoor.ini" opened and closed when it exists (no key is read); ConvX with
// CurPath as program folder and TempDir as temporary folder.
void startProgram(const QString &curPath);

// Asks the worker and the size filler to stop, cutting a converter run short,
// and waits for them at most timeoutMs, serving their calls to the GUI thread.
// True when neither runs any more.
bool stopBackgroundThreads(int timeoutMs);

inline constexpr const char *kSettingsFileName = "Quenmoor.ini";

}  // namespace quenmoor
