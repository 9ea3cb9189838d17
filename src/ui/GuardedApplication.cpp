/*
 * Catches any exception escaping event delivery, shows it over the active window and reports the
 * event as not handled.
 */
#include "GuardedApplication.h"

#include "ActionGuard.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ActionGuard::showCurrentException(activeWindow());
        return false;
    }
}
