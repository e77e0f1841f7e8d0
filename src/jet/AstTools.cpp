/*
 * Builds and copies expression nodes and reads view and key facts from the catalog for the select
 * rewrites. copyExpr copies a tree node by node through copyNode and gives up with null on any
 * subquery, so a caller never gets a partial copy. viewSelect and integerKey answer null for
 * anything that does not fit.
 */
#include "jet/AstTools.h"

#include <optional>

#include "jet/Error.h"
#include "jet/Parser.h"

namespace jet {

using namespace sql;

ExprPtr columnRef(const std::string& qualifier, const std::string& name) {
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Column;
    e->qualifier = qualifier;
    e->text = name;
    return e;
}

// Copies only the scalar fields; args stay empty and select null, for the caller to fill.
ExprPtr copyNode(const Expr& e) {
    auto c = std::make_unique<Expr>();
    c->kind = e.kind;
    c->negated = e.negated;
    c->distinct = e.distinct;
    c->pos = e.pos;
    c->ival = e.ival;
    c->text = e.text;
    c->qualifier = e.qualifier;
    return c;
}

ExprPtr copyExpr(const Expr& e) {
    // The select is not copied, so a subquery at any depth makes the whole copy null, passed up
    // through every level.
    if (e.select)
        return nullptr;
    ExprPtr c = copyNode(e);
    for (const auto& a : e.args) {
        ExprPtr arg = copyExpr(*a);
        if (!arg)
            return nullptr;
        c->args.push_back(std::move(arg));
    }
    return c;
}

SelectPtr viewSelect(Catalog& catalog, const std::string& view) {
    const std::optional<std::string> text = catalog.jetText(view);
    if (!text)
        return nullptr;
    Statement body;
    try {
        body = parse(*text);
    } catch (const Error&) {
        return nullptr;
    }
    if (body.kind != StmtKind::Select)
        return nullptr;
    return std::move(body.select);
}

const Column* integerKey(Catalog& catalog, const std::string& table) {
    const auto* columns = catalog.columns(table);
    if (!columns)
        return nullptr;
    const Column* key = nullptr;
    for (const Column& c : *columns) {
        if (!c.primaryKey)
            continue;
        // A second key column means a key of several columns, which is refused.
        if (key)
            return nullptr;
        key = &c;
    }
    if (!key || !(key->type == ColumnType::Integer || key->type == ColumnType::Counter ||
                  key->type == ColumnType::SmallInt))
        return nullptr;
    return key;
}

}  // namespace jet
