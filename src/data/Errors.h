#pragma once

#include <stdexcept>
#include <string>

namespace data {

// The silent abort. A before-handler (beforeOpen, beforeInsert, ..., the rights
// check) throws it to stop the operation it was called for. The dataset catches
// it: the operation does not happen, nothing is shown, and the operation's
// method returns false. Thrown from anywhere else it travels like any other
// exception up to the window's error boundary (browse/ErrorBoundary.h: every
// grid slot and sheet action, and last the application's notify()), which ends
// the user's action there without a message.
struct Abort {};

// A misuse of a dataset (unknown field, writing outside edit mode, a dataset
// that cannot be written back, a filter that cannot be read, ...).
// Failures of the database itself arrive as jet::Error.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace data
