#pragma once
// What every test program that starts the web engine needs. Include it in the
// one source file of such a program: it defines the sanitizer's options.
//
// The web engine runs Chromium: as root (CI) it needs its sandbox off, and
// offscreen it must not try the GPU; both are set before the application
// object exists.

#include "platform/web/web_page_view.h"
#include "tests/support/qt_app.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Chromium inside the web engine frees some objects through a base type of
// another size, which the address sanitizer of the test build stops on; that
// is the engine's own matter, not ours.
extern "C" __attribute__((used)) const char *__asan_default_options() {
    return "new_delete_type_mismatch=0";
}

namespace test_support {

// The test program's application, made ready for the web engine on first use.
inline QApplication &webTestApp() {
    static bool prepared = [] {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        for (const char *flag : {"--disable-gpu", "--disable-background-networking"})
            if (!flags.contains(flag)) flags += QByteArray(" ") + flag;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
        platform::prepareWebEngine();
        return true;
    }();
    (void)prepared;
    return testApp();
}

// Runs the event loop until done() holds or limitMs pass; true when it held.
inline bool waitUntil(const std::function<bool()> &done, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

}  // namespace test_support
