#pragma once
#include <QApplication>

// The one QApplication of a window test program (offscreen under CTest).
inline QApplication &testApp() {
    static int argc = 1;
    static char name[] = "tovarle_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
