/*
 * Keeps one process-wide error handler in a function-local static, swaps it on request, and hands
 * each exception that ended a user action to it or, when none is set, to a fallback that logs it.
 * Also shows the wait cursor for the life of a scope.
 */
#include "browse/ErrorBoundary.h"

#include <QApplication>
#include <QDebug>
#include <utility>

#include "data/Errors.h"

namespace browse {

namespace {

ErrorHandler& handler() {
    static ErrorHandler h;
    return h;
}

// Rethrowing is the only way to learn the type behind an exception_ptr, so each kind can be sorted
// by its catch clause.
void defaultHandler(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const data::Abort&) {
    } catch (const std::exception& e) {
        qWarning() << "Action ended by an error:" << e.what();
    } catch (...) {
        qWarning() << "Action ended by an unknown exception";
    }
}

}  // namespace

ErrorHandler setErrorHandler(ErrorHandler h) {
    // Returns the old handler so a caller can put it back; an empty function makes reportFailure
    // fall back to the default.
    return std::exchange(handler(), std::move(h));
}

void reportFailure(std::exception_ptr error) noexcept {
    try {
        if (handler())
            handler()(error);
        else
            defaultHandler(error);
    } catch (...) {
        // A failing handler must not take the program down with the action.
        qWarning() << "The error handler failed";
    }
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    // Qt stacks override cursors, so each nested WaitCursor removes only its own.
    QApplication::restoreOverrideCursor();
}

}  // namespace browse
