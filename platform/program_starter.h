#pragma once
#include <QString>

namespace platform {

// Starts a program of the suite: the executable at an absolute path, detached,
// without a shell and without arguments, so no part of the path is ever
// interpreted. Tests replace the starter to see what would have been started.
//
//   const QString exe = platform::joinPath(platform::curPath(), "Marlowick");
//   if (!platform::startProgram(exe)) ...    // false: not started
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // True when the program was started.
    virtual bool startDetached(const QString &absolutePath);
};

// The current starter (the real one unless a test replaced it).
ProgramStarter &programStarter();
// Replaces the starter; nullptr puts the real one back. Returns the previous.
ProgramStarter *setProgramStarter(ProgramStarter *starter);

// Refuses (false) a relative path; otherwise asks the current starter.
bool startProgram(const QString &absolutePath);

}  // namespace platform
