#pragma once

#include <QApplication>

// Last line of the general error handler: an exception that escapes an event handler which
// did not use ActionGuard is shown like any other error instead of ending the program.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
