/*
 * Rewrites a single-core select whose one source is a chain of left joins from a base table onto
 * integer keys, so that it reads only the base table and fetches each joined column through a
 * correlated subquery. joinsToLookups first checks the whole statement and collects one Lookup per
 * join without changing anything, so a false return leaves `select` as it was. Only then does it
 * swap columns for subqueries through replaceColumns and lookupOf, and detach the base table from
 * the chain. everyExpr drives the name checks, and lookupFor ties a column to its Lookup by its
 * qualifier.
 */
#include "jet/KeyLookups.h"

#include "jet/AstTools.h"
#include "jet/Lexer.h"

namespace jet {

namespace {

using namespace sql;

// Calls `f` on every expression under `e` (itself included); false when `f` is false for
// one, or when an expression holds a subquery, whose names this does not follow.
template <typename F>
bool everyExpr(const Expr* e, F&& f) {
    // A missing expression, such as an absent WHERE, counts as passing.
    if (!e)
        return true;
    if (e->select || !f(*e))
        return false;
    // Children are visited depth first, and only after their parent passed; the first failure
    // stops the walk.
    for (const auto& a : e->args)
        if (!everyExpr(a.get(), f))
            return false;
    return true;
}

// One joined table to look up: its reference, key column and the base table's column
// that points at it.
struct Lookup {
    // Points into the join chain of the select being rewritten; it is read only while
    // replaceColumns runs, before that chain is freed at the end of joinsToLookups.
    const TableRef* table;
    std::string key;
    // Qualifier and name of the base table's column, copied as written in the ON condition.
    std::string pointerQualifier;
    std::string pointer;
};

// `(select R.c from R where R.key = Base.pointer)`.
ExprPtr lookupOf(const Lookup& l, const std::string& name) {
    // The subquery reads the same table name and alias as the join's table, so the qualifier from
    // refName in its select item and WHERE names the same table as in the outer statement.
    auto sub = std::make_unique<Select>();
    SelectCore core;
    SelectItem item;
    item.expr = columnRef(refName(*l.table), name);
    core.items.push_back(std::move(item));
    auto from = std::make_unique<TableRef>();
    from->kind = TableRef::Kind::Table;
    from->name = l.table->name;
    from->alias = l.table->alias;
    core.from.push_back(std::move(from));
    auto where = std::make_unique<Expr>();
    where->kind = ExprKind::Binary;
    where->text.push_back('=');  // (assigning "=" trips a false -Wrestrict in GCC 12)
    where->args.push_back(columnRef(refName(*l.table), l.key));
    where->args.push_back(columnRef(l.pointerQualifier, l.pointer));
    core.where = std::move(where);
    sub->cores.push_back(std::move(core));
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Subquery;
    e->select = std::move(sub);
    return e;
}

// Only column nodes match, by their qualifier compared case-insensitively; joinsToLookups refuses
// duplicate reference names, so at most one Lookup can match.
const Lookup* lookupFor(const std::vector<Lookup>& lookups, const Expr& e) {
    if (e.kind != ExprKind::Column)
        return nullptr;
    for (const Lookup& l : lookups)
        if (iequals(e.qualifier, refName(*l.table)))
            return &l;
    return nullptr;
}

// A matched column is replaced whole by its subquery and not descended into; any other node is
// walked through its args, so `C.Rate * Posts.Amount` becomes `(select C.Rate ...) *
// Posts.Amount`.
void replaceColumns(ExprPtr& e, const std::vector<Lookup>& lookups) {
    if (const Lookup* l = lookupFor(lookups, *e)) {
        e = lookupOf(*l, e->text);
        return;
    }
    for (auto& a : e->args)
        replaceColumns(a, lookups);
}

}  // namespace

bool joinsToLookups(Select& select, Catalog& catalog) {
    // Unions, ORDER BY, DISTINCT, GROUP BY and HAVING all make it return false before any join is
    // examined.
    if (select.cores.size() != 1 || !select.orderBy.empty())
        return false;
    SelectCore& core = select.cores[0];
    if (core.from.size() != 1 || core.from[0]->kind != TableRef::Kind::Join || core.distinct ||
        !core.groupBy.empty() || core.having)
        return false;

    // A chain of left joins on one base table.
    std::vector<const TableRef*> joins;
    // Joins nest to the left, so `(Base ⟕ A) ⟕ B` has B's join on top; following `left` collects
    // the joins outermost first and ends at the base table.
    const TableRef* base = core.from[0].get();
    while (base->kind == TableRef::Kind::Join) {
        joins.push_back(base);
        base = base->left.get();
    }
    // The base must be a catalog table, not a view.
    if (base->kind != TableRef::Kind::Table || catalog.kind(base->name) != Catalog::Kind::Table)
        return false;

    std::vector<Lookup> lookups;
    for (const TableRef* j : joins) {
        const TableRef* right = j->right.get();
        // ON must be a single `=` between two plain columns; anything else, e.g. `A.x = B.y AND
        // ...`, refuses the rewrite.
        if (j->join != JoinKind::Left || right->kind != TableRef::Kind::Table ||
            catalog.kind(right->name) != Catalog::Kind::Table || !j->on ||
            j->on->kind != ExprKind::Binary || j->on->text != "=")
            return false;
        // A joined table for which integerKey yields nothing cannot be read by key, so the rewrite
        // is refused.
        const Column* key = integerKey(catalog, right->name);
        if (!key)
            return false;
        const Expr* a = j->on->args[0].get();
        const Expr* b = j->on->args[1].get();
        if (a->kind != ExprKind::Column || b->kind != ExprKind::Column)
            return false;
        // Operands may come in either order: for `Posts.ICurrency = Currency.ID_Currency` the swap
        // leaves a = Currency.ID_Currency and b = Posts.ICurrency.
        if (!iequals(a->qualifier, refName(*right)))
            std::swap(a, b);
        // The other side must be qualified by the base table, so a join on a column of another
        // joined table is refused.
        if (!iequals(a->qualifier, refName(*right)) || !iequals(a->text, key->name) ||
            !iequals(b->qualifier, refName(*base)))
            return false;
        // Two joins under one reference name would leave lookupFor unable to tell their columns
        // apart.
        for (const Lookup& l : lookups)
            if (iequals(refName(*l.table), refName(*right)))
                return false;
        lookups.push_back({right, key->name, b->qualifier, b->text});
    }
    if (lookups.empty())
        return false;

    // Every name qualified, the joined tables named only in the select list.
    auto qualifiedBaseOnly = [&](const Expr& e) {
        // Stars fail in both checks, as a star carries no column name to check.
        if (e.kind == ExprKind::Star)
            return false;
        if (e.kind != ExprKind::Column)
            return true;
        return !e.qualifier.empty() && iequals(e.qualifier, refName(*base));
    };
    // The select list may name base or joined columns, but every column must carry a qualifier.
    auto qualified = [&](const Expr& e) {
        if (e.kind == ExprKind::Star)
            return false;
        if (e.kind != ExprKind::Column)
            return true;
        return !e.qualifier.empty() &&
               (iequals(e.qualifier, refName(*base)) || lookupFor(lookups, e) != nullptr);
    };
    // WHERE stays on the base table after the rewrite, so it may name only base columns.
    if (!everyExpr(core.where.get(), qualifiedBaseOnly))
        return false;
    for (const auto& item : core.items)
        if (!everyExpr(item.expr.get(), qualified))
            return false;

    for (auto& item : core.items) {
        // Unaliased plain columns keep their output name: `Currency.Name_Currency` gets the alias
        // `Name_Currency` before it becomes a subquery.
        if (item.alias.empty() && item.expr->kind == ExprKind::Column)
            item.alias = item.expr->text;
        replaceColumns(item.expr, lookups);
    }
    // `from` takes ownership of the whole chain; the loop stops at the innermost join, whose left
    // side is the base table.
    TableRefPtr from = std::move(core.from[0]);
    TableRef* node = from.get();
    while (node->left->kind == TableRef::Kind::Join)
        node = node->left.get();
    // The base is moved out before `from` is destroyed at return, which frees the join nodes and
    // their ON expressions and leaves only the base table.
    core.from[0] = std::move(node->left);
    return true;
}

}  // namespace jet
