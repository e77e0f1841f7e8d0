// marvolin3-cli exec DB: statements from standard input, one per line.
#include <istream>
#include <ostream>
#include <sstream>

#include "cli/Command.h"
#include "cli/Output.h"
#include "jet/Connection.h"
#include "jet/Error.h"

namespace cli {

int runExec(const std::vector<std::string>& args, Io& io) {
    if (args.size() != 1) {
        return usageError(io, commands()[1]);
    }
    std::unique_ptr<jet::Connection> connection;
    try {
        connection = jet::Connection::open(args[0], jet::Connection::OpenMode::ReadWriteCreate);
    } catch (const jet::Error& e) {
        return fail(io, e.what());
    }
    std::string line;
    bool printedRows = false;
    int lineNumber = 0;
    while (std::getline(io.in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, 2, "--") == 0) {
            continue;
        }
        try {
            std::ostringstream rows;
            if (runAndPrint(*connection, line, rows)) {
                if (printedRows) {
                    io.out << '\n';
                }
                io.out << rows.str();
                printedRows = true;
            }
        } catch (const jet::Error& e) {
            io.out.flush();
            return fail(io, "line " + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    return 0;
}

}  // namespace cli
