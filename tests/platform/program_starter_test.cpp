/*
 * Tests startProgram, which launches an executable by absolute path through the replaceable
 * ProgramStarter. setProgramStarter installs a replacement and returns the previous one, or
 * nullptr when none was set. Recorder records paths instead of running them. Relative and empty
 * paths are refused and never reach the starter.
 */
#include "platform/program_starter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct Recorder : platform::ProgramStarter {
    QStringList started;
    bool startDetached(const QString &path) override {
        started.append(path);
        return true;
    }
};

}  // namespace

TEST(ProgramStarter, ReplaceableAndRefusesRelativePaths) {
    Recorder recorder;
    platform::ProgramStarter *old = platform::setProgramStarter(&recorder);
    EXPECT_EQ(old, nullptr);
    EXPECT_TRUE(platform::startProgram("/opt/suite/Marlowick"));
    EXPECT_FALSE(platform::startProgram("Marlowick"));
    EXPECT_FALSE(platform::startProgram("./Marlowick"));
    EXPECT_FALSE(platform::startProgram(""));
    EXPECT_EQ(recorder.started, QStringList({"/opt/suite/Marlowick"}));
    EXPECT_EQ(platform::setProgramStarter(nullptr), &recorder);
    // After the starter is reset, programStarter() no longer returns the recorder.
    EXPECT_EQ(&platform::programStarter() == &recorder, false);
}

TEST(ProgramStarter, StartsTheExecutableWithoutAShell) {
    QTemporaryDir dir;
    // A name a shell would act on: it must reach exec() as one path.
    const QString script = dir.filePath("prog; touch injected");
    const QString marker = dir.filePath("ran");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its argument count $# to the marker file.
        f.write(QString("#!/bin/sh\necho \"$#\" > '%1'\n").arg(marker).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ASSERT_TRUE(platform::startProgram(script));
    // Polls up to 250 times at 20 ms, about five seconds, for the detached child to write the
    // marker.
    for (int i = 0; i < 250 && QFileInfo(marker).size() == 0; ++i) QThread::msleep(20);
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), QByteArray("0"));  // no arguments
    // A "0" count and no "injected" file show that the name reached exec() whole and no shell
    // split it.
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
    EXPECT_FALSE(platform::startProgram(dir.filePath("missing")));
}
