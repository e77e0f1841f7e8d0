/*
 * Splits the built-in script into one statement per line and runs them to make a new database
 * file. scriptStatements trims each line, drops blank and comment lines, and uses section header
 * comments to switch skipping on or off. createSuppliedDatabase runs the result in one transaction
 * and deletes the file when anything throws.
 */
#include "db/Supplied.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "jet/Connection.h"
#include "jet/Error.h"

namespace db {

namespace {

std::string_view trim(std::string_view s) {
    // Carriage returns are trimmed too, so a script with CRLF line ends yields the same
    // statements.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

std::vector<std::string> scriptStatements(std::string_view script,
                                          const std::vector<std::string>& skipSections) {
    std::vector<std::string> out;
    bool skipping = false;
    while (!script.empty()) {
        auto eol = script.find('\n');
        std::string_view line = trim(script.substr(0, eol));
        script.remove_prefix(eol == std::string_view::npos ? script.size() : eol + 1);
        if (line.starts_with("--")) {
            std::string_view rest = trim(line.substr(2));
            if (rest.starts_with("[section ") && rest.ends_with("]")) {
                // "[section " is 9 characters and the closing bracket is 1: "[section demo]" (14
                // long) gives substr(9, 4), which is "demo". Every header resets skipping, so an
                // unlisted section ends a skipped one.
                std::string name(trim(rest.substr(9, rest.size() - 10)));
                skipping =
                    std::find(skipSections.begin(), skipSections.end(), name) != skipSections.end();
            }
            continue;
        }
        if (line.empty() || skipping) {
            continue;
        }
        out.emplace_back(line);
    }
    return out;
}

void createSuppliedDatabase(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        throw std::runtime_error("The database file " + path +
                                 " already exists; it is left as it is.");
    }
    try {
        auto connection = jet::Connection::open(path, jet::Connection::OpenMode::ReadWriteCreate);
        connection->begin();
        for (const std::string& statement : scriptStatements(suppliedScript())) {
            connection->execute(statement);
        }
        connection->commit();
    } catch (...) {
        // The connection, local to the try block, is destroyed before this handler runs. A failed
        // removal is swallowed through ec, and the original error is rethrown.
        std::filesystem::remove(path, ec);
        throw;
    }
}

}  // namespace db
