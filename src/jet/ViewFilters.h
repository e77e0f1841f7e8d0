#pragma once

#include "jet/Ast.h"
#include "jet/Catalog.h"

namespace jet {

// A select that reads one view with a condition `Column = value` (value a constant or a
// parameter, the column not a text) among the AND-ed terms of its WHERE reads the view's
// own text instead, with the condition written into the WHERE of every select inside it
// that the column comes from unchanged: through plain selects, through a GROUP BY that
// groups by the column, and into each arm of a UNION. SQLite does not move such a
// condition through a grouped union of a view itself, and then groups the rows of every
// object to keep those of one.
//
// The rows are the same: a group is kept or dropped whole by a condition on one of its
// keys, an arm's rows are kept or dropped one by one, and a condition in a WHERE sees the
// very value the column shows (null where a left join found nothing: `null = n` is not
// true before or after). The view's text is used only when the condition gets through a
// GROUP BY or a UNION; other views are left to SQLite, which merges them. The statement's
// own WHERE stays as written. Changes `select` and returns true when a view was replaced.
bool pushConditionsIntoViews(sql::Select& select, Catalog& catalog);

}  // namespace jet
