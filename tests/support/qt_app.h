#pragma once
// The one application object of a Qt test program (offscreen under CTest).

#include <gtest/gtest.h>

#include <QApplication>

#include <errno.h>

namespace test_support {

// Widget test programs: made on first use and never deleted. argv[0] is the
// test program's own path, so each program keeps its own application name.
inline QApplication &testApp() {
    static int argc = 1;
    static char *argv[] = {program_invocation_name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// A QApplication with the given name, made before the first test and deleted
// after the last one, while Qt's own objects are still alive. Register it with
// ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment("Name")).
class ApplicationEnvironment : public ::testing::Environment {
public:
    explicit ApplicationEnvironment(const char *name) : argv_{const_cast<char *>(name), nullptr} {}
    void SetUp() override { app_ = new QApplication(argc_, argv_); }
    void TearDown() override { delete app_; }

private:
    int argc_ = 1;
    char *argv_[2];
    QApplication *app_ = nullptr;
};

}  // namespace test_support
