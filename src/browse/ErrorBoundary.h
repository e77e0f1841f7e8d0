#pragma once

#include <QCursor>
#include <exception>
#include <functional>

namespace browse {

// The one place where an exception ends a user action. Every slot of the grids, their
// sources and delegates, and every sheet handler runs its work through guarded(): a
// database error ends the action with the error box, a silent refusal (data::Abort, a
// refused statement) ends it with nothing shown, and nothing reaches Qt's event loop.
//
// The window installs the handler that sorts the exceptions and shows the box; without
// one, a data::Abort is dropped and anything else is written to the debug output.
using ErrorHandler = std::function<void(std::exception_ptr error)>;
// Returns the previous handler.
ErrorHandler setErrorHandler(ErrorHandler handler);
// Hands an exception that ended an action to the handler. Never throws.
void reportFailure(std::exception_ptr error) noexcept;

// Runs one user action; true when it ran to its end, false when an exception ended it
// (and was reported).
template <class F>
bool guarded(F&& action) {
    try {
        action();
        return true;
    } catch (...) {
        reportFailure(std::current_exception());
        return false;
    }
}

// The hourglass for the life of the scope, whatever way the scope is left.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace browse
