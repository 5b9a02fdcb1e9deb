#pragma once
#include <QApplication>

namespace platform {

// An application object whose event handling shows an exception that escapes
// a handler in the general error box (platform::showError) with its text, an
// unknown thrown object with an empty text, and then goes on.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

}  // namespace platform
