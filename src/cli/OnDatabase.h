#pragma once

#include <functional>
#include <string>

#include "cli/Command.h"
#include "jet/Connection.h"

namespace cli {

// Opens the database file and runs the command's work on it. An error of the
// SQL layer or of a dataset ends the command with its message on standard
// error and status 1; otherwise the work's status is returned.
int onDatabase(Io& io, const std::string& path,
               const std::function<int(jet::Connection& connection)>& work);

}  // namespace cli
