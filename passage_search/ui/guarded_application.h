#pragma once
#include <QApplication>

// The application object of Marlowick: an exception that escapes an event
// handler is shown in a message box with its text (an unknown thrown object
// with an empty text), and the program goes on.
namespace marlowick {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

}  // namespace marlowick
