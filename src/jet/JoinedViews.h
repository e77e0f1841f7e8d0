#pragma once

#include "jet/Ast.h"
#include "jet/Catalog.h"

namespace jet {

// A view on the right of a LEFT JOIN that is itself a chain of left joins over tables
// (`Pays LEFT JOIN PersonView ON Pays.IPerson = PersonView.ID_Person`, where PersonView
// is `Persons LEFT JOIN PersonList ... LEFT JOIN PersonStatus ...`) is read as its own
// joins in its place: `Pays LEFT JOIN Persons ON Pays.IPerson = Persons.ID_Person LEFT
// JOIN PersonList ... LEFT JOIN PersonStatus ...`, its columns read from its tables under
// aliases of their own. SQLite cannot merge a view that is a join into the right side of
// a left join, and builds it in full, over all its rows, each time the statement runs.
//
// The rows are the same: the view's first table is joined on the condition the view was
// joined on (which names that table's column), and each of the view's own joins compares
// columns with "=", which is never true for the nulls of a row the first join did not
// find, so (A ⟕ B) ⟕ C gives what A ⟕ (B ⟕ C) gave. Views inside the view are read the
// same way first. Only views of plain qualified columns without WHERE, GROUP BY or
// DISTINCT are read so, in a statement whose every column name is qualified and that
// holds no subquery.
//
// A view SQLite merges itself (one table, or one whose joins are all key lookups) is read
// in place only with `everyView`, or where another view of the statement is: its lookups
// become joins, which SQLite reads for every row when the statement groups, whether their
// columns are used or not, where it would have run a lookup only when used. Changes
// `select` and returns true when a view was replaced.
bool inlineJoinedViews(sql::Select& select, Catalog& catalog, bool everyView = false);

}  // namespace jet
