#pragma once

// Small pieces the rewrites of select statements share.

#include <string>

#include "jet/Ast.h"
#include "jet/Catalog.h"

namespace jet {

// The name a source is referred to by in its statement: its alias, else its name.
inline const std::string& refName(const sql::TableRef& t) {
    return t.alias.empty() ? t.name : t.alias;
}

// `qualifier.name` (an empty qualifier: the bare name).
sql::ExprPtr columnRef(const std::string& qualifier, const std::string& name);

// One expression node with none of its arguments or subquery.
sql::ExprPtr copyNode(const sql::Expr& e);

// A copy of an expression; null when it holds a subquery.
sql::ExprPtr copyExpr(const sql::Expr& e);

// The select of a view's kept Jet text, read anew; null when the name is no view or its
// text does not read as a select.
sql::SelectPtr viewSelect(Catalog& catalog, const std::string& view);

// The table's one integer primary key column, or null (no such table, no key, a key of
// several columns or of another type).
const Column* integerKey(Catalog& catalog, const std::string& table);

}  // namespace jet
