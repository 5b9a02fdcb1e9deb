/*
 * Checks that GuardedApplication catches an exception escaping an event handler, shows it through
 * the desktop's message box, and keeps dispatching events. A std::exception shows its what() text,
 * a thrown int shows an empty message, and a handler that does not throw shows nothing. All three
 * events still reach the handler.
 */
#include "platform/ui/guarded_application.h"
#include "platform/ui/fake_desktop.h"

#include <QEvent>

#include <stdexcept>

#include <gtest/gtest.h>

using platform::GuardedApplication;

namespace {

// Builds one application on first use and never destroys it. argc and argv are static because a Qt
// application needs them to stay valid for its whole lifetime.
GuardedApplication &app() {
    static int argc = 1;
    static char name[] = "guarded_application_test";
    static char *argv[] = {name, nullptr};
    static GuardedApplication *instance = new GuardedApplication(argc, argv);
    return *instance;
}

// A handler that throws what it is given.
class Thrower : public QObject {
public:
    std::function<void()> throwIt;
    int handled = 0;
    bool event(QEvent *e) override {
        // Every other event goes to the base class, so only the posted User events are counted and
        // may throw.
        if (e->type() != QEvent::User) return QObject::event(e);
        ++handled;
        throwIt();
        return true;
    }
};

}  // namespace

TEST(GuardedApplication, EscapingExceptionsAreShownAndTheProgramGoesOn) {
    app();
    platform::FakeDesktop desktop;
    Thrower thrower;
    thrower.throwIt = [] { throw std::runtime_error("Не удалось прочитать"); };
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    thrower.throwIt = [] { throw 42; };
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    thrower.throwIt = [] {};
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(thrower.handled, 3);
    // Exactly two messages: the runtime_error's text, then an empty string for the int. The third
    // handler threw nothing.
    EXPECT_EQ(desktop.messageTexts(), (QStringList{QStringLiteral("Не удалось прочитать"), QString()}));
}
