/*
 * Rewrites a grouped select whose columns name sibling columns by alias into a grouping derived
 * table aliased `_jet_groups`, wrapped by a select that works out the naming columns from the
 * grouping's results. walk descends through the derived tables in FROM, join sides included,
 * before trying rewrite on the select that holds them. rewrite runs every check and collects the
 * names in Names first, and only then moves FROM, WHERE, GROUP BY and HAVING into the grouping, so
 * a refusal leaves the select as it was. around writes out alias chains and gives null when one
 * runs deeper than kMaxDepth.
 */
#include "jet/GroupedAliases.h"

#include <algorithm>
#include <string>
#include <vector>

#include "jet/AstTools.h"
#include "jet/Emitter.h"
#include "jet/Lexer.h"

namespace jet {

namespace {

using namespace sql;

// Bounds both the nesting walk descends and the alias chains around writes out; past it nothing is
// rewritten.
constexpr int kMaxDepth = 16;
const char* const kGroups = "_jet_groups";

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return iequals(n, name); });
}

int indexOf(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (iequals(names[i], name))
            return static_cast<int>(i);
    return -1;
}

// The name a select item gives its column, or empty when it has none of its own.
std::string itemName(const SelectItem& item) {
    if (!item.alias.empty())
        return item.alias;
    if (item.expr && item.expr->kind == ExprKind::Column)
        return item.expr->text;
    return {};
}

struct Names {
    std::vector<std::string> source;  // columns of the derived table read
    std::vector<std::string> items;   // columns of the select

    // A source column wins over an item of the same name: with `Amount` in both lists, `Amount`
    // reads the source and is no alias.
    bool isAlias(const Expr& e) const {
        return e.kind == ExprKind::Column && e.qualifier.empty() && !contains(source, e.text) &&
               contains(items, e.text);
    }
};

// Visits `e` and its args depth-first; subqueries hang on `select`, not `args`, so they are not
// entered.
bool anyExpr(const Expr* e, const auto& f) {
    if (!e)
        return false;
    if (f(*e))
        return true;
    for (const auto& a : e->args)
        if (anyExpr(a.get(), f))
            return true;
    return false;
}

// Made of aliases, constants and plain functions and operators: no column of the source,
// no aggregate, no subquery, no star.
bool ofAliasesOnly(const Expr& e, const Names& names) {
    return !anyExpr(&e, [&](const Expr& x) {
        if (x.select || x.kind == ExprKind::Star || x.kind == ExprKind::Param)
            return true;
        if (x.kind == ExprKind::Func && emit::isAggregateName(lower(x.text)))
            return true;
        return x.kind == ExprKind::Column && !names.isAlias(x);
    });
}

// `e` around the grouping: an alias of a column that names none is read from the
// grouping's results, one that names others is written out in turn. Null on a loop.
ExprPtr around(const Expr& e, const std::vector<SelectItem>& items, const Names& names,
               const std::vector<bool>& naming, int depth) {
    // Catches loops such as `B + 1 AS A, A + 1 AS B`, which would otherwise recurse without end;
    // the null makes rewrite refuse.
    if (depth > kMaxDepth)
        return nullptr;
    if (names.isAlias(e)) {
        const int target = indexOf(names.items, e.text);
        // target is never -1 here, because isAlias already found the name among the items.
        if (!naming[static_cast<std::size_t>(target)])
            return columnRef(kGroups, names.items[static_cast<std::size_t>(target)]);
        return around(*items[static_cast<std::size_t>(target)].expr, items, names, naming,
                      depth + 1);
    }
    // The children are rebuilt one by one through around, so each alias leaf below is replaced.
    ExprPtr c = copyNode(e);
    for (const auto& a : e.args) {
        ExprPtr arg = around(*a, items, names, naming, depth + 1);
        if (!arg)
            return nullptr;
        c->args.push_back(std::move(arg));
    }
    return c;
}

bool rewrite(Select& select) {
    // Compound selects and ORDER BY are left alone; ORDER BY could name aliases the outer select
    // would have to carry.
    if (select.cores.size() != 1 || !select.orderBy.empty())
        return false;
    SelectCore& core = select.cores[0];
    if (core.groupBy.empty() || core.distinct || core.top >= 0 || core.from.size() != 1 ||
        core.from[0]->kind != TableRef::Kind::Derived || !core.from[0]->sub ||
        core.from[0]->sub->cores.empty())
        return false;
    Names names;
    for (const auto& item : core.from[0]->sub->cores[0].items) {
        const std::string n = itemName(item);
        if (n.empty() || item.expr->kind == ExprKind::Star)
            return false;
        names.source.push_back(n);
    }
    for (const auto& item : core.items) {
        const std::string n = itemName(item);
        // Duplicate item names are refused, since indexOf would always resolve to the first.
        if (n.empty() || contains(names.items, n) || item.expr->kind == ExprKind::Star)
            return false;
        names.items.push_back(n);
    }
    auto namesAlias = [&](const Expr* e) {
        return anyExpr(e, [&](const Expr& x) { return names.isAlias(x); });
    };
    // These clauses move into the grouping, where the aliases do not exist yet.
    if (namesAlias(core.where.get()) || namesAlias(core.having.get()))
        return false;
    for (const auto& g : core.groupBy)
        if (namesAlias(g.get()))
            return false;
    std::vector<bool> naming;
    bool any = false;
    for (std::size_t i = 0; i < core.items.size(); ++i) {
        const Expr& e = *core.items[i].expr;
        const bool n = namesAlias(&e);
        if (n && !ofAliasesOnly(e, names))
            return false;
        naming.push_back(n);
        any = any || n;
    }
    // Without a naming column the rewrite would only add a layer.
    if (!any)
        return false;

    std::vector<ExprPtr> outer;
    for (std::size_t i = 0; i < core.items.size(); ++i) {
        // Example: `Sum(Amount) AS Done, Sum(Paid) AS Given, Done - Given AS Rest` gives outer
        // items `_jet_groups.Done`, `_jet_groups.Given` and `_jet_groups.Done -
        // _jet_groups.Given`.
        ExprPtr e = naming[i] ? around(*core.items[i].expr, core.items, names, naming, 0)
                              : columnRef(kGroups, names.items[i]);
        if (!e)
            return false;
        outer.push_back(std::move(e));
    }

    SelectCore grouping;
    grouping.from = std::move(core.from);
    grouping.where = std::move(core.where);
    grouping.groupBy = std::move(core.groupBy);
    grouping.having = std::move(core.having);
    // Naming items stay out of the grouping; the others keep their item names as aliases, so the
    // outer references resolve.
    for (std::size_t i = 0; i < core.items.size(); ++i) {
        if (naming[i])
            continue;
        SelectItem item;
        item.expr = std::move(core.items[i].expr);
        item.alias = names.items[i];
        grouping.items.push_back(std::move(item));
    }
    auto sub = std::make_unique<Select>();
    sub->cores.push_back(std::move(grouping));
    auto derived = std::make_unique<TableRef>();
    derived->kind = TableRef::Kind::Derived;
    derived->alias = kGroups;
    derived->sub = std::move(sub);

    SelectCore around;
    around.from.push_back(std::move(derived));
    for (std::size_t i = 0; i < outer.size(); ++i) {
        SelectItem item;
        item.expr = std::move(outer[i]);
        item.alias = names.items[i];
        around.items.push_back(std::move(item));
    }
    select.cores[0] = std::move(around);
    return true;
}

bool walk(Select& select, int depth);

void walkRef(TableRef& r, int depth, bool& changed) {
    if (r.kind == TableRef::Kind::Derived && r.sub)
        changed = walk(*r.sub, depth + 1) || changed;
    if (r.kind == TableRef::Kind::Join) {
        walkRef(*r.left, depth, changed);
        walkRef(*r.right, depth, changed);
    }
}

bool walk(Select& select, int depth) {
    if (depth > kMaxDepth)
        return false;
    bool changed = false;
    for (SelectCore& core : select.cores)
        for (auto& r : core.from)
            walkRef(*r, depth, changed);
    // Inner derived tables are rewritten first; rewrite is still tried on this select whatever
    // they returned.
    return rewrite(select) || changed;
}

}  // namespace

bool computeGroupedAliasesOnce(Select& select) {
    return walk(select, 0);
}

}  // namespace jet
