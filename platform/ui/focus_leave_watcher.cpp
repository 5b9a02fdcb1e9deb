#include "platform/ui/focus_leave_watcher.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace platform {

FocusLeaveWatcher::FocusLeaveWatcher(QWidget *widget, std::function<void()> left)
    : QObject(widget), widget_(widget), left_(std::move(left)) {
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>()) child->installEventFilter(this);
}

bool FocusLeaveWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut) {
        const auto *focus = static_cast<QFocusEvent *>(event);
        const Qt::FocusReason reason = focus->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // By the time the old widget hears of it, the new one has the
            // focus. A move inside the watched widget is no exit, nor is one
            // into its drop-down list (a window of its own, so the parent
            // chain is walked past window borders).
            bool inside = false;
            for (QWidget *w = QApplication::focusWidget(); w && !inside; w = w->parentWidget())
                inside = w == widget_;
            if (!inside && left_) left_();
        }
    }
    return QObject::eventFilter(watched, event);
}

FocusLeaveWatcher *onFocusLeave(QWidget *widget, std::function<void()> left) {
    return new FocusLeaveWatcher(widget, std::move(left));
}

}  // namespace platform
