/*
 * Wraps each event dispatch in a try block. An exception that escapes a handler is shown through
 * platform::showError, with its what() text or an empty text, and the event then counts as
 * unhandled.
 */
#include "passage_search/ui/guarded_application.h"

#include "platform/ui/message_boxes.h"

#include <exception>

namespace marlowick {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        platform::showError(QString::fromUtf8(e.what()));
    } catch (...) {
        platform::showError(QString());
    }
    // Reached only after a caught exception.
    return false;
}

}  // namespace marlowick
