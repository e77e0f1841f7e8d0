#pragma once

#include "jet/Ast.h"
#include "jet/Catalog.h"

namespace jet {

// A view over one table left-joined to other tables on their integer keys
// (`Posts LEFT JOIN Currency ON Posts.ICurrency = Currency.ID_Currency`) reads each
// joined column as a lookup by key instead: `(SELECT Currency.Name_Currency FROM
// Currency WHERE Currency.ID_Currency = Posts.ICurrency)`. Each key names at most one
// row, so the rows and values are the same; but a view over one table is one SQLite
// can merge into a statement that left-joins it, where a view that is itself a join is
// first built in full over all its rows. Changes `select` and returns true when every
// join of its one source is of that kind, every name in it is qualified and the joined
// tables are named only in the select list; else leaves it as it is.
bool joinsToLookups(sql::Select& select, Catalog& catalog);

}  // namespace jet
