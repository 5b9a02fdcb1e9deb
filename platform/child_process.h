#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// One run of an outside program whose standard output is the result: started
// directly with an argument list (never through a shell, so no character of an
// argument is ever interpreted), standard input empty, standard error thrown
// away, the working folder set on the child alone. The caller's thread waits
// in slices of 100 ms; the child is killed when the time limit passes or when
// shouldAbort() answers true. Uses the calling thread only (no event loop
// needed), so a worker thread can run it while the main thread waits for it.
//
//   const auto run = platform::runCapturingOutput(
//       "/usr/bin/pdftotext", {"-enc", "UTF-8", "/books/a.pdf", "-"}, tempDir, 60000,
//       [] { return QThread::currentThread()->isInterruptionRequested(); });
//   if (run.succeeded()) text = QString::fromUtf8(run.output);
struct ChildRun {
    enum Outcome { Finished, NotStarted, Crashed, TimedOut, Aborted };
    Outcome outcome = NotStarted;
    int exitCode = -1;
    QByteArray output;  // all of standard output; empty after a kill

    bool succeeded() const { return outcome == Finished && exitCode == 0; }
};

ChildRun runCapturingOutput(const QString &program, const QStringList &arguments,
                            const QString &workingFolder, int timeLimitMs,
                            const std::function<bool()> &shouldAbort = {});

}  // namespace platform
