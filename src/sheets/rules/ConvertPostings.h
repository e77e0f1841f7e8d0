#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sheets/rules/Currency.h"

namespace jet {
class Connection;
}
namespace db {
class SqlRunner;
}

namespace sheets {

// The name of a view of the database as the database writes it (the case of
// `name` may differ); nothing for any other name. Names the program sets
// (PostViewName, ...) are checked so before they go into a statement.
std::optional<std::string> existingViewName(jet::Connection& connection, std::string_view name);

// A view of postings of a sheet, checked against the schema: the name of a
// view (as the database writes it) that has the columns ID_Post and
// ID_Object. Nothing for any other name, so that no other text ever reaches
// a statement.
std::optional<std::string> postingViewName(jet::Connection& connection, std::string_view name);

// The name that follows "from" in a sheet's statement ("select * from
// WorkView\r\nwhere ..." gives "WorkView"); empty when there is none.
std::string viewOfStatement(std::string_view statement);

struct ConvertResult {
    enum class Status {
        Done,
        RatesMissing,  // a special rate is empty or 0: "TNS_SPECCOURSE_OUT_OF_RANGE"
        BadView,       // not a view with ID_Post and ID_Object
        BadTarget,     // the target is none of the three currencies
        Refused,       // the rights handler refused a write: nothing changed
    };
    Status status = Status::Done;
    int changed = 0;  // postings written
};

// Converts every posting of the view's rows for one object into the target
// currency with the given special rates, in one transaction: rows already in
// the target, without currency or in a currency the program cannot convert
// are skipped; Summa and then Cost are converted when not 0 (two decimals,
// halves away from zero) and ICurrency becomes the target. A posting listed
// twice by the view is converted once. Reads and writes are checked by the
// runner's rights handler; a refusal leaves everything as it was. The
// question to the user is the caller's.
ConvertResult ConvertTo(db::SqlRunner& runner, std::string_view view, std::int64_t objectId,
                        int target, const Rates& special);
// The same with the object's special rates read from ObjectTree.
ConvertResult ConvertTo(db::SqlRunner& runner, std::string_view view, std::int64_t objectId,
                        int target);

}  // namespace sheets
