/*
 * Removes left joins from a single-select view text when the joined table is matched on its
 * integer key and nothing else in the select reads that table. dropUnusedJoins first erases the
 * result items missing from `used`. It then walks the left-deep join chain from the outermost join
 * inward and drops one droppable join per pass, restarting the walk each time, because dropping
 * one join can leave another join unnamed. droppable checks the ON shape, and names conservatively
 * looks for any mention of the table in items, WHERE and the other joins' ON conditions.
 */
#include "jet/UnusedJoins.h"

#include <algorithm>

#include "jet/AstTools.h"
#include "jet/Lexer.h"

namespace jet {

namespace {

using namespace sql;

// True whenever `e` might read `table`: a subquery, a star or an unqualified column counts, since
// any of them could reach it.
bool names(const Expr* e, const std::string& table) {
    if (!e)
        return false;
    if (e->select ||
        (e->kind == ExprKind::Star && (e->qualifier.empty() || iequals(e->qualifier, table))))
        return true;  // a subquery or star might read it
    if (e->kind == ExprKind::Column && (e->qualifier.empty() || iequals(e->qualifier, table)))
        return true;  // an unqualified name might be its column
    for (const auto& a : e->args)
        if (names(a.get(), table))
            return true;
    return false;
}

bool isKey(Catalog& catalog, const std::string& table, const std::string& column) {
    const Column* key = integerKey(catalog, table);
    return key && iequals(key->name, column);
}

// The join at `slot` reads its table by key and nothing else of the select names it.
bool droppable(const TableRefPtr& slot, const SelectCore& core, Catalog& catalog) {
    const TableRef& j = *slot;
    if (j.join != JoinKind::Left || j.right->kind != TableRef::Kind::Table ||
        catalog.kind(j.right->name) != Catalog::Kind::Table || !j.on ||
        j.on->kind != ExprKind::Binary || j.on->text != "=" || j.on->args.size() != 2)
        return false;
    const std::string& table = refName(*j.right);
    const Expr* mine = j.on->args[0].get();
    const Expr* other = j.on->args[1].get();
    // The ON sides may come in either order; for `ON A.x = B.id` with B joined, the swap makes
    // `mine` B.id.
    if (mine->kind != ExprKind::Column || !iequals(mine->qualifier, table))
        std::swap(mine, other);
    // The other side must name a different, qualified table. Together with the key test, this
    // means each outer row finds at most one row of the joined table.
    if (mine->kind != ExprKind::Column || !iequals(mine->qualifier, table) ||
        other->kind != ExprKind::Column || other->qualifier.empty() ||
        iequals(other->qualifier, table) || !isKey(catalog, j.right->name, mine->text))
        return false;
    for (const auto& item : core.items)
        if (names(item.expr.get(), table))
            return false;
    if (names(core.where.get(), table))
        return false;
    // core.from[0] is the outermost join, and each join's `left` holds the rest of the chain. The
    // join being tested is skipped because its own ON always names the table.
    for (const TableRef* t = core.from[0].get(); t->kind == TableRef::Kind::Join; t = t->left.get())
        if (t != &j && names(t->on.get(), table))
            return false;
    return true;
}

}  // namespace

void dropUnusedJoins(Select& body, const std::vector<std::string>& used, Catalog& catalog) {
    if (body.cores.size() != 1 || !body.orderBy.empty())
        return;
    SelectCore& core = body.cores[0];
    if (core.distinct || core.top >= 0 || !core.groupBy.empty() || core.having ||
        core.from.size() != 1 || core.from[0]->kind != TableRef::Kind::Join)
        return;
    auto unused = [&](const SelectItem& item) {
        std::string name = item.alias;
        if (name.empty() && item.expr->kind == ExprKind::Column)
            name = item.expr->text;
        if (name.empty() || item.expr->kind == ExprKind::Star)
            return false;
        return std::none_of(used.begin(), used.end(),
                            [&](const std::string& u) { return iequals(u, name); });
    };
    // Erasing every item would leave an empty select.
    if (std::all_of(core.items.begin(), core.items.end(), unused))
        return;  // (the statement reads none of its columns: left as it is)
    // Items go first, so that droppable no longer sees the removed columns as reads of a joined
    // table.
    std::erase_if(core.items, unused);
    for (bool again = true; again;) {
        again = false;
        // `slot` points at the owning pointer so the join node can be replaced in place. The walk
        // stops at the chain's first table, which is never dropped.
        for (TableRefPtr* slot = &core.from[0]; (*slot)->kind == TableRef::Kind::Join;
             slot = &(*slot)->left) {
            if (droppable(*slot, core, catalog)) {
                // `left` is moved out first because assigning to *slot destroys the join node that
                // owns it.
                TableRefPtr left = std::move((*slot)->left);
                *slot = std::move(left);
                again = true;
                // The replacement invalidates the walk, so the chain is rescanned from the top.
                break;
            }
        }
    }
}

}  // namespace jet
