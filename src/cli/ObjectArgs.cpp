// What the summary commands share: a whole-number argument and the object check.
#include "cli/ObjectArgs.h"

#include "jet/Connection.h"

namespace cli {

bool parseWhole(const std::string& text, std::int64_t& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(text, &used);
        // Succeeds only when the whole text is consumed; out is still written when trailing
        // characters make it fail.
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

bool objectExists(jet::Connection& connection, std::int64_t id) {
    const jet::Value v = connection.scalar("select count(*) from ObjectTree where ID = :ID;",
                                           {{"ID", jet::Value::integer(id)}});
    // A null count is taken as no object, the same as zero.
    return !v.isNull() && v.toInt() > 0;
}

QString objectPath(jet::Connection& connection, std::int64_t id) {
    const jet::Value v = connection.scalar("select Path from ObjectTree where ID = :ID;",
                                           {{"ID", jet::Value::integer(id)}});
    // No matching row gives null, returned as an empty QString.
    return v.isNull() ? QString() : QString::fromStdString(v.toText());
}

}  // namespace cli
