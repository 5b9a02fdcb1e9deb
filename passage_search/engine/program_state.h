#pragma once
#include <QString>

namespace platform {
class InstanceLock;
}

// What the start-up step openTempFolderAndLock (program_setup.h) leaves for
// the windows to read: the program's folder, the private temporary folder and
// the instance lock. The rest of Marlowick's state is a SearchSession
// (search_session.h).
namespace marlowick {

extern QString CurPath;  // the program's folder; data and settings lie here
extern QString TempDir;  // private temporary folder shared with Quenmoor
extern platform::InstanceLock *instanceLock;

// The block size typed in the combo box: a decimal integer with an optional
// sign and surrounding blanks; anything else (overflow included) gives 1000.
// Not clamped.
int blockSizeFromText(const QString &text);

// Clamps a block size to the range a search accepts, 100..100000.
int clampBlockSize(int size);

}  // namespace marlowick
