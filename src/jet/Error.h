#pragma once

#include <stdexcept>
#include <string>

namespace jet {

// Every failure of the SQL layer: a syntax error (with position and token),
// an unknown name, a constraint, a file that cannot be opened, ...
class Error : public std::runtime_error {
public:
    enum class Kind { Syntax, Unsupported, Engine, Open, Busy, Constraint, Misuse };
    Error(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace jet
