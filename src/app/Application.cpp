/*
 * Wraps every event delivery in a catch-all: an escaping exception goes to browse::reportFailure,
 * and the event counts as unhandled.
 */
#include "app/Application.h"

#include "browse/ErrorBoundary.h"

namespace app {

MarvolinApplication::MarvolinApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool MarvolinApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        browse::reportFailure(std::current_exception());
        return false;
    }
}

}  // namespace app
