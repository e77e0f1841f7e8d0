#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Where a command reads and writes, and where the tool lies.
struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    std::string programDir;  // folder of the running executable
};

// One command of marvolin3-cli. `run` gets the arguments after the command
// name and returns the exit status.
struct Command {
    std::string_view name;
    std::string_view usage;    // arguments, e.g. "DB STATEMENT"
    std::string_view summary;  // one line
    int (*run)(const std::vector<std::string>& args, Io& io);
};

// Every command of the tool, in the order the usage text lists them. A new
// command is a file with its run function and one line in Commands.cpp.
const std::vector<Command>& commands();

// Writes "marvolin3-cli: " + message on the error stream; returns 1.
int fail(Io& io, std::string_view message);
// The usage line of one command, as an error; returns 1.
int usageError(Io& io, const Command& command);

}  // namespace cli
