#pragma once
#include <QObject>

#include <functional>

class QWidget;

namespace platform {

// The old controls' "exit" event: the user moved the focus from a control to
// another control of the same window. A combo box's own drop-down list, a
// switch to another window or program and a move between a combo box and its
// edit field do not count.
//
//   platform::onFocusLeave(themeCombo, [this] { refreshSections(); });
//
// The watcher belongs to the widget and goes with it.
class FocusLeaveWatcher : public QObject {
    Q_OBJECT
public:
    FocusLeaveWatcher(QWidget *widget, std::function<void()> left);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *widget_;
    std::function<void()> left_;
};

// Installs a watcher on widget and on its children (an editable combo box's
// edit field).
FocusLeaveWatcher *onFocusLeave(QWidget *widget, std::function<void()> left);

}  // namespace platform
