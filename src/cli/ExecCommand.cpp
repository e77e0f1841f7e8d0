// marvolin3-cli exec DB [--transaction]: statements from standard input, one
// per line. With --transaction the whole script is one transaction: a failing
// statement ends the run with status 1 and nothing of the script is kept.
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/Command.h"
#include "cli/Output.h"
#include "jet/Connection.h"
#include "jet/Error.h"
#include "jet/Transaction.h"

namespace cli {

int runExec(const std::vector<std::string>& args, Io& io) {
    const bool allOrNothing = args.size() == 2 && args[1] == "--transaction";
    if (args.size() != 1 && !allOrNothing) {
        return usageError(io, commands()[1]);
    }
    std::unique_ptr<jet::Connection> connection;
    std::optional<jet::Transaction> transaction;
    try {
        connection = jet::Connection::open(args[0], jet::Connection::OpenMode::ReadWriteCreate);
        if (allOrNothing) {
            transaction.emplace(*connection);
        }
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
            transaction.reset();  // undoes the script's earlier statements
            return fail(io, "line " + std::to_string(lineNumber) + ": " + e.what() +
                                (allOrNothing ? " (nothing of the script was kept)" : ""));
        }
    }
    if (transaction) {
        try {
            transaction->commit();
        } catch (const jet::Error& e) {
            return fail(io, std::string("commit: ") + e.what());
        }
    }
    return 0;
}

}  // namespace cli
