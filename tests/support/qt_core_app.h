#pragma once
// The one application object of a test program without widgets.

#include <QCoreApplication>

#include <errno.h>

namespace test_support {

// Made on first use and never deleted. argv[0] is the test program's own
// path, so each program keeps its own application name.
inline QCoreApplication &testCoreApp() {
    static int argc = 1;
    static char *argv[] = {program_invocation_name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    return *app;
}

}  // namespace test_support
