/*
 * Runs statements on the one connection, consulting the optional rights handler first. Reads ask
 * for the read letter and throw AccessRefused when refused, while execChecked asks for the
 * statement's classified letter and returns -1 instead. With no handler attached, every call runs
 * without asking.
 */
#include "db/SqlRunner.h"

#include "db/Rights.h"
#include "jet/Error.h"

namespace db {

void SqlRunner::requireRead() const {
    if (check_ && !check_(rights::kRead)) {
        throw AccessRefused(rights::kRead);
    }
}

jet::Value SqlRunner::field(std::string_view statement, std::string_view fieldName, bool checked,
                            const jet::Params& params) {
    if (checked) {
        requireRead();
    }
    jet::Result result = connection_.query(statement, params);
    int index = result.columnIndex(fieldName);
    // The column is looked up before the row count is tested, so a wrong field name raises even
    // when the statement returns no rows.
    if (index < 0) {
        throw jet::Error(jet::Error::Kind::Engine, "Field '" + std::string(fieldName) +
                                                       "' not found in the statement's rows");
    }
    if (result.rows.empty()) {
        return jet::Value::null();
    }
    return result.rows.front()[std::size_t(index)];
}

jet::Result SqlRunner::query(std::string_view statement, bool checked, const jet::Params& params) {
    if (checked) {
        requireRead();
    }
    return connection_.query(statement, params);
}

std::int64_t SqlRunner::execChecked(std::string_view statement, const jet::Params& params) {
    if (check_) {
        char letter = rights::classifyStatement(statement);
        if (!check_(letter)) {
            return -1;
        }
    }
    return connection_.execute(statement, params);
}

std::int64_t SqlRunner::execUnchecked(std::string_view statement, const jet::Params& params) {
    return connection_.execute(statement, params);
}

}  // namespace db
