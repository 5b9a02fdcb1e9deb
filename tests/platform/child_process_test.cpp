/*
 * Tests runCapturingOutput, which takes a program, an argument list, an optional working folder, a
 * time limit in milliseconds and an optional abort predicate, and returns a ChildRun holding an
 * outcome, an exit code and the captured output. The cases check that arguments reach the program
 * with no shell in between and that the caller's current folder is left alone. They also cover
 * multi-megabyte output being read in full, and programs that cannot start being told apart from
 * ones that exit nonzero or die by a signal. Finally, the time limit and an abort raised from
 * another thread must both kill a sleeping child quickly.
 */
#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using platform::ChildRun;
using platform::runCapturingOutput;

TEST(ChildProcess, ArgumentsReachTheProgramUninterpreted) {
    QTemporaryDir tmp;
    const QString marker = tmp.path() + "/PWNED";
    // printf takes "%s|" as its format and prints each later argument followed by a bar, "-n"
    // included. If any argument went through a shell, the $( ), backticks or quotes would run
    // touch and create the marker.
    const QStringList args{"%s|", "a b", "$(touch " + marker + ")", "`touch " + marker + "`",
                           "\"; touch " + marker + "; \"", "-n", "тест"};
    const ChildRun run = runCapturingOutput("/usr/bin/printf", args, {}, 10000);
    EXPECT_TRUE(run.succeeded());
    QByteArray expected;
    // The loop starts at 1 because args[0] is the format, which is never printed.
    for (qsizetype i = 1; i < args.size(); ++i) expected += args[i].toUtf8() + "|";
    EXPECT_EQ(run.output, expected);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(ChildProcess, WorkingFolderIsTheChildsAlone) {
    QTemporaryDir tmp;
    const QString before = QDir::currentPath();
    const ChildRun run = runCapturingOutput("/bin/pwd", {}, tmp.path(), 10000);
    EXPECT_TRUE(run.succeeded());
    // The check uses canonicalPath so that a link inside the temporary path does not make it fail.
    EXPECT_EQ(QString::fromUtf8(run.output).trimmed(), QDir(tmp.path()).canonicalPath());
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(ChildProcess, LargeOutputIsCapturedWhole) {
    // Three million bytes is more than a pipe holds at once, so the whole output arrives only if
    // it is read while the child is still writing.
    const ChildRun run = runCapturingOutput("/bin/sh", {"-c", "head -c 3000000 /dev/zero"}, {}, 30000);
    EXPECT_TRUE(run.succeeded());
    EXPECT_EQ(run.output.size(), 3000000);
}

TEST(ChildProcess, FailuresAreTold) {
    EXPECT_EQ(runCapturingOutput("/nonexistent/tool", {}, {}, 10000).outcome, ChildRun::NotStarted);
    // An empty program name counts as NotStarted, the same as a missing file.
    EXPECT_EQ(runCapturingOutput("", {}, {}, 10000).outcome, ChildRun::NotStarted);

    // Even though the shell printed something and then exited with 3, the outcome is Finished;
    // only succeeded() turns false.
    const ChildRun failed = runCapturingOutput("/bin/sh", {"-c", "echo partial; exit 3"}, {}, 10000);
    EXPECT_EQ(failed.outcome, ChildRun::Finished);
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_FALSE(failed.succeeded());

    // The shell sends SIGSEGV to its own pid ($$), so it ends by a signal and the run is reported
    // as Crashed.
    const ChildRun crashed = runCapturingOutput("/bin/sh", {"-c", "kill -SEGV $$"}, {}, 10000);
    EXPECT_EQ(crashed.outcome, ChildRun::Crashed);
    EXPECT_FALSE(crashed.succeeded());
}

TEST(ChildProcess, TimeLimitKillsAHangingChild) {
    QElapsedTimer clock;
    clock.start();
    // The limit is 300 ms against a 30 s sleep, and the 10 s bound shows the child was killed
    // rather than waited for.
    const ChildRun run = runCapturingOutput("/bin/sleep", {"30"}, {}, 300);
    EXPECT_EQ(run.outcome, ChildRun::TimedOut);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(ChildProcess, AbortFromAnotherThreadKillsTheChild) {
    std::atomic<bool> abort{false};
    ChildRun run;
    QElapsedTimer clock;
    clock.start();
    QThread *worker = QThread::create([&] {
        // The predicate is called on the worker thread while the main thread sets it, hence the
        // atomic flag. The 60 s limit makes sure the run ends by abort, not by timeout.
        run = runCapturingOutput("/bin/sleep", {"30"}, {}, 60000, [&] { return abort.load(); });
    });
    worker->start();
    QThread::msleep(200);
    abort = true;
    // run is read only after wait succeeds, so the worker is done writing it.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_EQ(run.outcome, ChildRun::Aborted);
    EXPECT_LT(clock.elapsed(), 10000);
}
