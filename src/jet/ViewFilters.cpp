#include "jet/ViewFilters.h"

#include <algorithm>

#include "jet/AstTools.h"
#include "jet/Emitter.h"
#include "jet/JoinedViews.h"
#include "jet/UnusedJoins.h"

namespace jet {

namespace {

using namespace sql;

// Views read inside views read inside ... are followed this deep at most.
constexpr int kMaxDepth = 8;

// A value the same for every row: a number, a date, a truth value or a parameter.
bool isConstant(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Integer:
        case ExprKind::Real:
        case ExprKind::Date:
        case ExprKind::Bool:
        case ExprKind::Param:
            return true;
        case ExprKind::Unary:
            return e.text == "-" && e.args.size() == 1 && isConstant(*e.args[0]);
        default:
            return false;
    }
}

// The terms of a condition joined by AND.
void andTerms(Expr* e, std::vector<Expr*>& out) {
    if (!e)
        return;
    if (e->kind == ExprKind::Binary && e->text == "and") {
        andTerms(e->args[0].get(), out);
        andTerms(e->args[1].get(), out);
        return;
    }
    out.push_back(e);
}

bool hasAggregate(const Expr* e) {
    if (!e)
        return false;
    if (e->kind == ExprKind::Func && emit::isAggregateName(lower(e->text)))
        return true;
    for (const auto& a : e->args)
        if (hasAggregate(a.get()))
            return true;
    return false;
}

// Adds `term` to a WHERE with AND.
void andWith(ExprPtr& where, ExprPtr term) {
    if (!where) {
        where = std::move(term);
        return;
    }
    auto both = std::make_unique<Expr>();
    both->kind = ExprKind::Binary;
    both->text = "and";
    both->args.push_back(std::move(where));
    both->args.push_back(std::move(term));
    where = std::move(both);
}

void addCondition(SelectCore& core, const std::string& qualifier, const std::string& name,
                  const Expr& value) {
    auto equal = std::make_unique<Expr>();
    equal->kind = ExprKind::Binary;
    equal->text.push_back('=');
    equal->args.push_back(columnRef(qualifier, name));
    equal->args.push_back(copyExpr(value));
    andWith(core.where, std::move(equal));
}

// The name of the result column an item gives, or empty for a star.
std::string itemName(const SelectItem& item) {
    if (!item.alias.empty())
        return item.alias;
    if (item.expr->kind == ExprKind::Column)
        return item.expr->text;
    return {};
}

// The position of the item named `name` in a core; -1 when there is none, or more than one,
// or a star might give it too.
int itemIndex(const SelectCore& core, const std::string& name) {
    int found = -1;
    for (size_t i = 0; i < core.items.size(); ++i) {
        const SelectItem& item = core.items[i];
        if (item.expr->kind == ExprKind::Star)
            return -1;
        if (!iequals(itemName(item), name))
            continue;
        if (found >= 0)
            return -1;
        found = static_cast<int>(i);
    }
    return found;
}

bool groupsBy(const SelectCore& core, const Expr& column) {
    const bool oneSource = core.from.size() == 1 && core.from[0]->kind != TableRef::Kind::Join;
    for (const auto& g : core.groupBy) {
        if (g->kind != ExprKind::Column || !iequals(g->text, column.text))
            continue;
        if (iequals(g->qualifier, column.qualifier) ||
            (oneSource && (g->qualifier.empty() || column.qualifier.empty())))
            return true;
    }
    return false;
}

enum class Placed { No, Yes, PastGroupingOrUnion };

Placed placeInSelect(Select& s, const std::string& name, const Expr* value, int depth);

// Places `column = value` in one core, or below it in its derived table. Nothing is
// changed while `value` is null (a trial).
Placed placeInCore(SelectCore& core, const Expr& column, const Expr* value, bool inUnion,
                   int depth) {
    if (core.top >= 0 || core.distinct || column.kind != ExprKind::Column)
        return Placed::No;
    if (core.groupBy.empty()) {
        if (core.having)
            return Placed::No;
        for (const auto& item : core.items)
            if (hasAggregate(item.expr.get()))
                return Placed::No;
    } else if (!groupsBy(core, column)) {
        return Placed::No;
    }
    const bool past = inUnion || !core.groupBy.empty();
    if (core.from.size() == 1 && core.from[0]->kind == TableRef::Kind::Derived &&
        (column.qualifier.empty() || iequals(column.qualifier, core.from[0]->alias))) {
        Select& sub = *core.from[0]->sub;
        const Placed below = placeInSelect(sub, column.text, nullptr, depth + 1);
        if (below != Placed::No) {
            if (value)
                placeInSelect(sub, column.text, value, depth + 1);
            return past ? Placed::PastGroupingOrUnion : below;
        }
    }
    if (value)
        addCondition(core, column.qualifier, column.text, *value);
    return past ? Placed::PastGroupingOrUnion : Placed::Yes;
}

// Places `name = value` in every core of `s` that the result column `name` comes from.
Placed placeInSelect(Select& s, const std::string& name, const Expr* value, int depth) {
    if (depth > kMaxDepth || s.cores.empty())
        return Placed::No;
    const int index = itemIndex(s.cores[0], name);
    if (index < 0)
        return Placed::No;
    const bool inUnion = s.cores.size() > 1;
    Placed result = Placed::Yes;
    // A trial for every core first: the condition goes into all of them or none.
    for (int pass = value ? 0 : 1; pass < 2; ++pass) {
        const Expr* placing = pass == 0 ? nullptr : value;
        for (SelectCore& core : s.cores) {
            if (core.items.size() != s.cores[0].items.size() ||
                (inUnion && core.items[index].expr->kind == ExprKind::Star))
                return Placed::No;
            const Placed p = placeInCore(core, *core.items[index].expr, placing, inUnion, depth);
            if (p == Placed::No)
                return Placed::No;
            if (p == Placed::PastGroupingOrUnion)
                result = p;
        }
    }
    return result;
}

bool pushInto(Select& select, Catalog& catalog, int depth, bool grouped);

// The column a left-join chain's join compares `X.c` with in `ON Y.f = X.c`, or null.
const Expr* joinedBy(const TableRef& from, const Expr& column) {
    for (const TableRef* j = &from; j->kind == TableRef::Kind::Join; j = j->left.get()) {
        const Expr* on = j->on.get();
        if (j->join == JoinKind::Right || j->right->kind != TableRef::Kind::Table || !on ||
            on->kind != ExprKind::Binary || on->text != "=" ||
            !iequals(column.qualifier, refName(*j->right)))
            continue;
        for (int side = 0; side < 2; ++side) {
            const Expr* mine = on->args[side].get();
            const Expr* other = on->args[1 - side].get();
            if (mine->kind == ExprKind::Column && other->kind == ExprKind::Column &&
                iequals(mine->qualifier, column.qualifier) && iequals(mine->text, column.text) &&
                !other->qualifier.empty() && !iequals(other->qualifier, column.qualifier))
                return other;
        }
    }
    return nullptr;
}

// A view that is a chain of joins, read with `X.c = value` where its table X is joined
// `ON Y.f = X.c`: the condition also holds for Y.f (a row where X was not found has a
// null X.c and is not kept anyway), written out so that SQLite may start from Y by an
// index on Y.f instead of reading every row of the chain's first table. True when such
// a condition was added to the view's text `s`.
bool addImpliedConditions(Select& s, Catalog& catalog) {
    inlineJoinedViews(s, catalog, true);
    if (s.cores.size() != 1 || s.cores[0].from.size() != 1 ||
        s.cores[0].from[0]->kind != TableRef::Kind::Join)
        return false;
    SelectCore& core = s.cores[0];
    bool added = false;
    for (int round = 0; round < kMaxDepth; ++round) {
        std::vector<Expr*> terms;
        andTerms(core.where.get(), terms);
        bool more = false;
        for (Expr* t : terms) {
            if (t->kind != ExprKind::Binary || t->text != "=")
                continue;
            const Expr* column = t->args[0].get();
            const Expr* value = t->args[1].get();
            if (column->kind != ExprKind::Column)
                std::swap(column, value);
            if (column->kind != ExprKind::Column || column->qualifier.empty() ||
                !isConstant(*value))
                continue;
            const Expr* implied = joinedBy(*core.from[0], *column);
            if (!implied)
                continue;
            const bool known = std::any_of(terms.begin(), terms.end(), [&](const Expr* u) {
                return u->kind == ExprKind::Binary && u->text == "=" &&
                       u->args[0]->kind == ExprKind::Column &&
                       iequals(u->args[0]->qualifier, implied->qualifier) &&
                       iequals(u->args[0]->text, implied->text);
            });
            if (known)
                continue;
            const std::string qualifier = implied->qualifier;
            const std::string name = implied->text;
            addCondition(core, qualifier, name, *value);
            more = added = true;
            break;  // the terms are read anew
        }
        if (!more)
            break;
    }
    return added;
}

// A core reading one view with `Column = constant` terms: reads the view's text with the
// terms placed in it, when one of them gets past a grouping or a union.
// The names of the view's columns a core reads; false when a star or a subquery might
// read any of them.
bool columnsRead(const SelectCore& core, const std::string& view, std::vector<std::string>& out) {
    bool all = false;
    auto walk = [&](const Expr* e, const auto& self) -> void {
        if (!e)
            return;
        if (e->select || e->kind == ExprKind::Star)
            all = true;
        if (e->kind == ExprKind::Column && (e->qualifier.empty() || iequals(e->qualifier, view)))
            out.push_back(e->text);
        for (const auto& a : e->args)
            self(a.get(), self);
    };
    for (const auto& item : core.items)
        walk(item.expr.get(), walk);
    walk(core.where.get(), walk);
    walk(core.having.get(), walk);
    for (const auto& g : core.groupBy)
        walk(g.get(), walk);
    return !all;
}

bool plainCondition(const Expr& e) {
    if (e.select || e.kind == ExprKind::Star || e.kind == ExprKind::Param ||
        (e.kind == ExprKind::Func && emit::isAggregateName(lower(e.text))))
        return false;
    for (const auto& a : e.args)
        if (!plainCondition(*a))
            return false;
    return true;
}

// `Flag = "+"` on a view's column `IIf(cond, "+", "-") AS Flag` (the records' "Active" and
// "Commited") is `cond` itself: written into the view's text, where SQLite tests the flag
// of the posting as it reads it instead of making and comparing a text for every row.
// The arm's term becomes true. Only for the first of two different texts.
void moveFlagTests(SelectCore& arm, const std::string& view, Select& body) {
    if (body.cores.size() != 1)
        return;
    SelectCore& inner = body.cores[0];
    std::vector<Expr*> terms;
    andTerms(arm.where.get(), terms);
    for (Expr* t : terms) {
        if (t->kind != ExprKind::Binary || t->text != "=" || t->args.size() != 2)
            continue;
        const Expr* column = t->args[0].get();
        const Expr* text = t->args[1].get();
        if (column->kind != ExprKind::Column)
            std::swap(column, text);
        if (column->kind != ExprKind::Column || text->kind != ExprKind::String ||
            !(column->qualifier.empty() || iequals(column->qualifier, view)))
            continue;
        const int index = itemIndex(inner, column->text);
        if (index < 0)
            continue;
        const Expr& flag = *inner.items[static_cast<std::size_t>(index)].expr;
        if (flag.kind != ExprKind::Func || !iequals(flag.text, "iif") || flag.args.size() != 3 ||
            flag.args[1]->kind != ExprKind::String || flag.args[2]->kind != ExprKind::String ||
            iequals(flag.args[1]->text, flag.args[2]->text) ||
            !iequals(flag.args[1]->text, text->text) || !plainCondition(*flag.args[0]))
            continue;
        andWith(inner.where, copyExpr(*flag.args[0]));
        t->kind = ExprKind::Bool;
        t->ival = -1;
        t->text.clear();
        t->args.clear();
    }
}

// Whether a select or one it reads from groups its rows.
bool groups(const Select& s) {
    for (const SelectCore& core : s.cores) {
        if (!core.groupBy.empty())
            return true;
        for (const auto& r : core.from)
            if (r->kind == TableRef::Kind::Derived && r->sub && groups(*r->sub))
                return true;
    }
    return false;
}

bool inlineView(SelectCore& core, Catalog& catalog, int depth, bool grouped, bool ordered) {
    if (core.from.size() != 1 || core.from[0]->kind != TableRef::Kind::Table || !core.where)
        return false;
    TableRef& view = *core.from[0];
    if (catalog.kind(view.name) != Catalog::Kind::View)
        return false;
    const auto* columns = catalog.columns(view.name);
    if (!columns)
        return false;

    std::vector<std::pair<std::string, const Expr*>> conditions;
    std::vector<Expr*> terms;
    andTerms(core.where.get(), terms);
    for (const Expr* t : terms) {
        if (t->kind != ExprKind::Binary || t->text != "=")
            continue;
        const Expr* a = t->args[0].get();
        const Expr* b = t->args[1].get();
        if (a->kind != ExprKind::Column)
            std::swap(a, b);
        if (a->kind != ExprKind::Column || !isConstant(*b) ||
            !(a->qualifier.empty() || iequals(a->qualifier, refName(view))))
            continue;
        const Column* c = emit::findColumn(*columns, a->text);
        // Texts group and compare by rules of their own; numbers, dates and keys do not.
        if (!c || c->type == ColumnType::Unknown || types::isText(c->type))
            continue;
        conditions.emplace_back(a->text, b);
    }
    if (conditions.empty())
        return false;

    SelectPtr select = viewSelect(catalog, view.name);
    if (!select)
        return false;
    bool past = false;
    for (const auto& [name, value] : conditions) {
        const Placed p = placeInSelect(*select, name, nullptr, depth);
        if (p == Placed::No)
            continue;
        placeInSelect(*select, name, value, depth);
        past = past || p == Placed::PastGroupingOrUnion;
    }
    // Only where the rows are grouped above: read from another table first, the rows of
    // a plain view would come in another order.
    if (!past) {
        if (!(grouped && addImpliedConditions(*select, catalog)))
            return false;
        moveFlagTests(core, refName(view), *select);
        std::vector<std::string> used;
        if (!ordered && columnsRead(core, refName(view), used))
            dropUnusedJoins(*select, used, catalog);
    }
    // Views the conditions reached inside this one, in turn.
    pushInto(*select, catalog, depth + 1, grouped || groups(*select));
    auto derived = std::make_unique<TableRef>();
    derived->kind = TableRef::Kind::Derived;
    derived->pos = view.pos;
    derived->alias = refName(view);
    derived->viewText = true;
    derived->sub = std::move(select);
    core.from[0] = std::move(derived);
    return true;
}

void pushIntoRef(TableRef& r, Catalog& catalog, int depth, bool grouped, bool& changed) {
    if (r.kind == TableRef::Kind::Derived)
        changed = pushInto(*r.sub, catalog, depth + 1, grouped) || changed;
    if (r.kind == TableRef::Kind::Join) {
        pushIntoRef(*r.left, catalog, depth, grouped, changed);
        pushIntoRef(*r.right, catalog, depth, grouped, changed);
    }
}

bool pushInto(Select& select, Catalog& catalog, int depth, bool grouped) {
    if (depth > kMaxDepth)
        return false;
    bool changed = false;
    for (SelectCore& core : select.cores) {
        if (inlineView(core, catalog, depth, grouped, !select.orderBy.empty())) {
            changed = true;
            continue;
        }
        for (auto& r : core.from)
            pushIntoRef(*r, catalog, depth, grouped, changed);
    }
    return changed;
}

}  // namespace

bool pushConditionsIntoViews(Select& select, Catalog& catalog) {
    return pushInto(select, catalog, 0, false);
}

}  // namespace jet
