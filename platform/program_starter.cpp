/*
 * Sends program starts through a replaceable ProgramStarter: startProgram refuses empty or
 * relative paths and then asks whichever starter ReplaceableAdapter holds now, whose default calls
 * QProcess::startDetached with no arguments.
 */
#include "platform/program_starter.h"

#include "platform/replaceable_adapter.h"

#include <QDir>
#include <QProcess>

namespace platform {

namespace {
using Starter = ReplaceableAdapter<ProgramStarter>;
}  // namespace

bool ProgramStarter::startDetached(const QString &absolutePath) {
    return QProcess::startDetached(absolutePath, QStringList());
}

ProgramStarter &programStarter() {
    return Starter::current();
}

ProgramStarter *setProgramStarter(ProgramStarter *starter) {
    return Starter::replace(starter);
}

bool startProgram(const QString &absolutePath) {
    if (absolutePath.isEmpty() || !QDir::isAbsolutePath(absolutePath)) return false;
    return programStarter().startDetached(absolutePath);
}

}  // namespace platform
