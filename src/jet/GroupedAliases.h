#pragma once

#include "jet/Ast.h"

namespace jet {

// A grouped select whose columns name others of its columns by their aliases, as Jet
// allows (`Sum(Amount) AS Done, Done - Given AS Rest`), is read as the grouping with the
// columns that name no other, and around it the columns that do, from the grouping's
// results: each figure of a group is worked out once instead of once more in every
// column that names it (SQLite writes a named column's whole expression in its place).
//
// Only where the select reads one derived table whose column names are all known (so an
// alias cannot be one of its columns), has no ORDER BY, DISTINCT or TOP, names no alias
// in WHERE, GROUP BY or HAVING, and the naming columns are made of aliases, constants and
// plain functions alone. Derived tables inside are read the same way. Changes `select`
// and returns true when a select was rewritten.
bool computeGroupedAliasesOnce(sql::Select& select);

}  // namespace jet
