#include "jet/JoinedViews.h"

#include <algorithm>
#include <optional>

#include "jet/AstTools.h"
#include "jet/KeyLookups.h"
#include "jet/Lexer.h"

namespace jet {

namespace {

using namespace sql;

constexpr int kMaxDepth = 8;  // views inside views read in place

// Calls `f` on every expression under `e`, itself included; false when `f` is false for
// one, when one is a star or when one holds a subquery.
template <typename F>
bool everyExpr(const Expr* e, F&& f) {
    if (!e)
        return true;
    if (e->select || e->kind == ExprKind::Star || !f(*e))
        return false;
    for (const auto& a : e->args)
        if (!everyExpr(a.get(), f))
            return false;
    return true;
}

template <typename F>
void eachColumn(ExprPtr& e, F&& f) {
    if (!e)
        return;
    if (e->kind == ExprKind::Column) {
        f(e);
        return;
    }
    for (auto& a : e->args)
        eachColumn(a, f);
}

bool qualifiedColumns(const Expr* e) {
    return everyExpr(
        e, [](const Expr& x) { return x.kind != ExprKind::Column || !x.qualifier.empty(); });
}

// `a = b` of two qualified columns.
bool columnEquality(const Expr* on) {
    return on && on->kind == ExprKind::Binary && on->text == "=" && on->args.size() == 2 &&
           on->args[0]->kind == ExprKind::Column && on->args[1]->kind == ExprKind::Column &&
           !on->args[0]->qualifier.empty() && !on->args[1]->qualifier.empty();
}

// The expressions of a select core a rewrite must see, ORDER BY of the select included.
template <typename F>
bool everyTopExpr(SelectCore& core, Select& select, F&& f) {
    for (auto& item : core.items)
        if (!f(item.expr))
            return false;
    if (!f(core.where) || !f(core.having))
        return false;
    for (auto& g : core.groupBy)
        if (!f(g))
            return false;
    for (auto& o : select.orderBy)
        if (!f(o.expr))
            return false;
    std::vector<TableRef*> pending{core.from.empty() ? nullptr : core.from[0].get()};
    while (!pending.empty()) {
        TableRef* t = pending.back();
        pending.pop_back();
        if (!t || t->kind != TableRef::Kind::Join)
            continue;
        if (!f(t->on))
            return false;
        pending.push_back(t->left.get());
        pending.push_back(t->right.get());
    }
    return true;
}

bool inlineInto(Select& select, Catalog& catalog, int depth, bool everything);

// A view SQLite merges into a statement that left-joins it: one table without a condition
// or grouping, or one whose joins are all made key lookups. It is joined as it is (read
// in its place its lookups would become joins, read for every row whether used or not).
bool mergedBySqlite(Catalog& catalog, const std::string& view) {
    const SelectPtr select = viewSelect(catalog, view);
    if (!select || select->cores.size() != 1)
        return false;
    const SelectCore& core = select->cores[0];
    if (core.from.size() != 1 || core.distinct || core.top >= 0 || core.where ||
        !core.groupBy.empty() || core.having)
        return false;
    if (core.from[0]->kind == TableRef::Kind::Table)
        return catalog.kind(core.from[0]->name) == Catalog::Kind::Table;
    return joinsToLookups(*select, catalog);
}

// A view read in its place: its tables under new aliases (its first table first), the
// conditions joining the others, and its columns by name.
struct InlinedView {
    std::vector<TableRefPtr> tables;
    std::vector<ExprPtr> ons;  // ons[i] joins tables[i + 1]
    std::vector<std::pair<std::string, ExprPtr>> columns;
    std::string firstAlias;

    const Expr* column(const std::string& name) const {
        for (const auto& [n, e] : columns)
            if (iequals(n, name))
                return e.get();
        return nullptr;
    }
};

bool taken(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return iequals(n, name); });
}

std::optional<InlinedView> readView(Catalog& catalog, const std::string& view,
                                    const std::string& prefix, int depth,
                                    const std::vector<std::string>& names) {
    const SelectPtr select = viewSelect(catalog, view);
    if (!select)
        return std::nullopt;
    Select& s = *select;
    inlineInto(s, catalog, depth + 1, true);
    if (s.cores.size() != 1 || !s.orderBy.empty())
        return std::nullopt;
    SelectCore& core = s.cores[0];
    if (core.distinct || core.top >= 0 || core.where || !core.groupBy.empty() || core.having ||
        core.from.size() != 1)
        return std::nullopt;

    // A chain of left joins of tables, each on an equality of columns.
    std::vector<TableRef*> joins;
    TableRef* node = core.from[0].get();
    while (node->kind == TableRef::Kind::Join) {
        if (node->join != JoinKind::Left || !columnEquality(node->on.get()) ||
            node->right->kind != TableRef::Kind::Table)
            return std::nullopt;
        const Catalog::Kind kind = catalog.kind(node->right->name);
        if (kind != Catalog::Kind::Table &&
            !(kind == Catalog::Kind::View && mergedBySqlite(catalog, node->right->name)))
            return std::nullopt;
        joins.push_back(node);
        node = node->left.get();
    }
    if (node->kind != TableRef::Kind::Table || catalog.kind(node->name) != Catalog::Kind::Table)
        return std::nullopt;
    std::reverse(joins.begin(), joins.end());

    // Its tables' new names: the view's name in the statement, then the table's own.
    std::vector<std::pair<std::string, std::string>> renamed;
    std::vector<TableRef*> tables{node};
    for (TableRef* j : joins)
        tables.push_back(j->right.get());
    for (TableRef* t : tables) {
        const std::string alias = prefix + "_" + refName(*t);
        for (const auto& r : renamed)
            if (iequals(r.first, refName(*t)) || iequals(r.second, alias))
                return std::nullopt;
        if (taken(names, alias))
            return std::nullopt;
        renamed.emplace_back(refName(*t), alias);
    }
    auto requalified = [&](const Expr& e) -> ExprPtr {
        if (!qualifiedColumns(&e))
            return nullptr;
        ExprPtr c = copyExpr(e);
        if (!c)
            return nullptr;
        bool known = true;
        eachColumn(c, [&](ExprPtr& col) {
            auto r = std::find_if(renamed.begin(), renamed.end(),
                                  [&](const auto& p) { return iequals(p.first, col->qualifier); });
            if (r == renamed.end())
                known = false;
            else
                col->qualifier = r->second;
        });
        return known ? std::move(c) : nullptr;
    };

    InlinedView v;
    v.firstAlias = renamed.front().second;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        auto t = std::make_unique<TableRef>();
        t->kind = TableRef::Kind::Table;
        t->pos = tables[i]->pos;
        t->name = tables[i]->name;
        t->alias = renamed[i].second;
        v.tables.push_back(std::move(t));
    }
    for (TableRef* j : joins) {
        ExprPtr on = requalified(*j->on);
        if (!on)
            return std::nullopt;
        v.ons.push_back(std::move(on));
    }
    for (const auto& item : core.items) {
        if (!item.expr)
            return std::nullopt;
        std::string name = item.alias;
        if (name.empty()) {
            if (item.expr->kind != ExprKind::Column)
                return std::nullopt;
            name = item.expr->text;
        }
        ExprPtr e = requalified(*item.expr);
        if (!e)
            return std::nullopt;
        v.columns.emplace_back(std::move(name), std::move(e));
    }
    return v;
}

// The join nodes of a left-deep chain, each as the pointer that holds it, outermost first.
std::vector<TableRefPtr*> joinSlots(TableRefPtr& from) {
    std::vector<TableRefPtr*> slots;
    TableRefPtr* slot = &from;
    while ((*slot)->kind == TableRef::Kind::Join) {
        slots.push_back(slot);
        slot = &(*slot)->left;
    }
    return slots;
}

std::vector<std::string> tableNames(const TableRef& from) {
    std::vector<std::string> names;
    std::vector<const TableRef*> pending{&from};
    while (!pending.empty()) {
        const TableRef* t = pending.back();
        pending.pop_back();
        if (t->kind == TableRef::Kind::Join) {
            pending.push_back(t->left.get());
            pending.push_back(t->right.get());
        } else {
            names.push_back(refName(*t));
        }
    }
    return names;
}

// Reads the view joined at `slot` in its place; false when it cannot be.
bool inlineJoin(TableRefPtr& slot, SelectCore& core, Select& select, Catalog& catalog, int depth,
                bool everything) {
    TableRef& join = *slot;
    if (join.join != JoinKind::Left || join.right->kind != TableRef::Kind::Table ||
        catalog.kind(join.right->name) != Catalog::Kind::View || !columnEquality(join.on.get()) ||
        (!everything && mergedBySqlite(catalog, join.right->name)))
        return false;
    const std::string view = refName(*join.right);
    const Expr* mine = join.on->args[0].get();
    const Expr* other = join.on->args[1].get();
    if (!iequals(mine->qualifier, view))
        std::swap(mine, other);
    if (!iequals(mine->qualifier, view) || iequals(other->qualifier, view))
        return false;

    std::optional<InlinedView> v =
        readView(catalog, join.right->name, view, depth, tableNames(*core.from[0]));
    if (!v)
        return false;
    // The view is joined on a column of its first table.
    const Expr* key = v->column(mine->text);
    if (!key || key->kind != ExprKind::Column || !iequals(key->qualifier, v->firstAlias))
        return false;
    // Every column the statement reads of the view is one of the view's.
    bool known = true;
    everyTopExpr(core, select, [&](ExprPtr& e) {
        eachColumn(e, [&](ExprPtr& col) {
            if (iequals(col->qualifier, view) && !v->column(col->text))
                known = false;
        });
        return true;
    });
    if (!known)
        return false;

    auto on = std::make_unique<Expr>();
    on->kind = ExprKind::Binary;
    on->pos = join.on->pos;
    on->text.push_back('=');  // (assigning "=" trips a false -Wrestrict in GCC 12)
    on->args.push_back(copyExpr(*key));
    on->args.push_back(copyExpr(*other));
    auto first = std::make_unique<TableRef>();
    first->kind = TableRef::Kind::Join;
    first->join = JoinKind::Left;
    first->pos = join.pos;
    first->left = std::move(join.left);
    first->right = std::move(v->tables[0]);
    first->on = std::move(on);
    TableRefPtr chain = std::move(first);
    for (std::size_t i = 1; i < v->tables.size(); ++i) {
        auto next = std::make_unique<TableRef>();
        next->kind = TableRef::Kind::Join;
        next->join = JoinKind::Left;
        next->pos = v->tables[i]->pos;
        next->left = std::move(chain);
        next->right = std::move(v->tables[i]);
        next->on = std::move(v->ons[i - 1]);
        chain = std::move(next);
    }
    slot = std::move(chain);

    // The statement's own names of the view's columns stay the names of its results.
    for (auto& item : core.items)
        if (item.alias.empty() && item.expr->kind == ExprKind::Column &&
            iequals(item.expr->qualifier, view))
            item.alias = item.expr->text;
    everyTopExpr(core, select, [&](ExprPtr& e) {
        eachColumn(e, [&](ExprPtr& col) {
            if (iequals(col->qualifier, view))
                col = copyExpr(*v->column(col->text));
        });
        return true;
    });
    return true;
}

bool inlineInto(Select& select, Catalog& catalog, int depth, bool everything) {
    if (depth > kMaxDepth || select.cores.size() != 1)
        return false;
    SelectCore& core = select.cores[0];
    if (core.from.size() != 1 || core.from[0]->kind != TableRef::Kind::Join)
        return false;
    if (!everything) {
        // Only where a joined view would be built in full; then the views SQLite would
        // merge are read in place too, their lookups as the joins they are.
        bool needed = false;
        for (TableRefPtr* slot : joinSlots(core.from[0])) {
            const TableRef& j = **slot;
            needed =
                needed || (j.join == JoinKind::Left && j.right->kind == TableRef::Kind::Table &&
                           catalog.kind(j.right->name) == Catalog::Kind::View &&
                           !mergedBySqlite(catalog, j.right->name));
        }
        if (!needed)
            return false;
    }
    if (!everyTopExpr(core, select, [](ExprPtr& e) { return qualifiedColumns(e.get()); }))
        return false;
    bool changed = false;
    // Innermost joins first; each replacement makes the chain anew.
    for (bool again = true; again;) {
        again = false;
        std::vector<TableRefPtr*> slots = joinSlots(core.from[0]);
        for (auto s = slots.rbegin(); s != slots.rend() && !again; ++s)
            again = inlineJoin(**s, core, select, catalog, depth, true);
        changed = changed || again;
    }
    return changed;
}

}  // namespace

bool inlineJoinedViews(Select& select, Catalog& catalog, bool everyView) {
    return inlineInto(select, catalog, 0, everyView);
}

}  // namespace jet
