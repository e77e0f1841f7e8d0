/*
 * Turns jet values into the tool's text form and runs one ad-hoc statement, printing its result
 * set as a header line and tab-separated rows. runAndPrint prepares the statement first and uses
 * its column count to tell row-returning statements from the others, which run without output.
 */
#include "cli/Output.h"

#include <charconv>
#include <ostream>

namespace cli {

std::string formatValue(const jet::Value& value) {
    switch (value.type()) {
        case jet::Value::Type::Null:
            return {};
        case jet::Value::Type::Bool:
        case jet::Value::Type::Int:
            return std::to_string(value.toInt());
        case jet::Value::Type::Double: {
            char buffer[64];
            // to_chars with no format gives the shortest text that reads back to the same double.
            auto r = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
            return std::string(buffer, r.ptr);
        }
        case jet::Value::Type::Date:
            return value.toDate().toIso();
        case jet::Value::Type::Text:
        case jet::Value::Type::Blob:
            return value.toText();
    }
    // Reached only for a type value outside the listed enumerators.
    return {};
}

bool runAndPrint(jet::Connection& connection, const std::string& statement, std::ostream& out) {
    jet::Statement st = connection.prepare(statement);
    const int columns = st.columnCount();
    // Zero columns means no result set, so the statement runs only for its effect.
    if (columns == 0) {
        st.execute();
        return false;
    }
    for (int i = 0; i < columns; ++i) {
        out << (i ? "\t" : "") << st.column(i).name;
    }
    out << '\n';
    while (st.next()) {
        for (int i = 0; i < columns; ++i) {
            out << (i ? "\t" : "") << formatValue(st.value(i));
        }
        out << '\n';
    }
    return true;
}

}  // namespace cli
