/*
 * Runs one outside program to its end and returns its standard output with how the run ended. The
 * calling thread polls the child in 100 ms slices, collecting output between slices and checking
 * the abort callback and then the deadline; a kill for either reason empties the output.
 */
#include "platform/child_process.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace platform {

namespace {
constexpr int kSliceMs = 100;

// Waits without limit after the kill, so the child has ended before the run returns.
void stop(QProcess &process) {
    process.kill();
    process.waitForFinished(-1);
}
}  // namespace

ChildRun runCapturingOutput(const QString &program, const QStringList &arguments,
                            const QString &workingFolder, int timeLimitMs,
                            const std::function<bool()> &shouldAbort) {
    ChildRun run;
    // An empty program gives NotStarted, exit code -1 and no output.
    if (program.isEmpty()) return run;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);

    // A negative limit makes a deadline that never expires.
    const QDeadlineTimer deadline(timeLimitMs < 0 ? -1 : timeLimitMs);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) return run;

    for (;;) {
        // waitForFinished returns false for a child already ended, so the state check also ends
        // the loop then.
        if (process.waitForFinished(kSliceMs) || process.state() == QProcess::NotRunning) break;
        run.output += process.readAllStandardOutput();
        if (shouldAbort && shouldAbort()) {
            stop(process);
            run.outcome = ChildRun::Aborted;
            run.output.clear();
            return run;
        }
        if (deadline.hasExpired()) {
            stop(process);
            run.outcome = ChildRun::TimedOut;
            run.output.clear();
            return run;
        }
    }
    // Takes the output still buffered after the last slice.
    run.output += process.readAllStandardOutput();
    run.exitCode = process.exitCode();
    run.outcome = process.exitStatus() == QProcess::NormalExit ? ChildRun::Finished
                                                               : ChildRun::Crashed;
    return run;
}

}  // namespace platform
