/*
 * Wraps each event delivery in a try block, so an exception thrown by a handler is shown through
 * showError() and the event counts as unhandled.
 */
#include "platform/ui/guarded_application.h"

#include "platform/ui/message_boxes.h"

#include <exception>

namespace platform {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QString());
    }
    return false;
}

}  // namespace platform
