#pragma once
#include <QApplication>

// The one QApplication of a widget test program (offscreen in CTest).
inline QApplication &testApp() {
    static int argc = 1;
    static char name[] = "platform_ui_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
