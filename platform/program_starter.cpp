#include "platform/program_starter.h"

#include <QDir>
#include <QProcess>

namespace platform {

namespace {
ProgramStarter *&currentStarter() {
    static ProgramStarter *starter = nullptr;
    return starter;
}
}  // namespace

bool ProgramStarter::startDetached(const QString &absolutePath) {
    return QProcess::startDetached(absolutePath, QStringList());
}

ProgramStarter &programStarter() {
    static ProgramStarter real;
    ProgramStarter *current = currentStarter();
    return current ? *current : real;
}

ProgramStarter *setProgramStarter(ProgramStarter *starter) {
    ProgramStarter *old = currentStarter();
    currentStarter() = starter;
    return old;
}

bool startProgram(const QString &absolutePath) {
    if (absolutePath.isEmpty() || !QDir::isAbsolutePath(absolutePath)) return false;
    return programStarter().startDetached(absolutePath);
}

}  // namespace platform
