/*
 * Turns one Jet SQL statement into a Translation: the SQLite statements to run in order, plus
 * index save and restore steps, an action kind, a schema-change flag, result columns and parameter
 * names. run parses the text and dispatches on the statement kind; each handler appends SQL
 * through t_.add. The Emitter renders expressions, table references and selects, and it collects
 * parameter names. Every value written into a column is wrapped by storeAs. Stored views and
 * procedures keep their Jet text in jet_catalog, and EXECUTE translates that text again.
 */
#include "jet/Translator.h"

#include <algorithm>

#include "jet/Emitter.h"
#include "jet/GroupedAliases.h"
#include "jet/JoinedViews.h"
#include "jet/KeyLookups.h"
#include "jet/Parser.h"
#include "jet/ViewFilters.h"

namespace jet {

// Embedded double quotes are doubled, so a"b becomes "a""b".
std::string quoteName(std::string_view name) {
    std::string r;
    r.reserve(name.size() + 2);
    r += '"';
    for (char c : name) {
        if (c == '"')
            r += '"';
        r += c;
    }
    r += '"';
    return r;
}

// Embedded single quotes are doubled, so O'Neil becomes 'O''Neil'.
std::string quoteText(std::string_view text) {
    std::string r;
    r.reserve(text.size() + 2);
    r += '\'';
    for (char c : text) {
        if (c == '\'')
            r += '\'';
        r += c;
    }
    r += '\'';
    return r;
}

namespace {

using namespace emit;
using namespace sql;
using types::isIntegral;
using types::isNumeric;
using types::isText;

// Declared ahead because storeAs needs it, and columnSql uses it alone.
std::string storeInStorageForm(const Column& target, const Column& valueType, const Expr& value,
                               const std::string& v);

// The value written into a column of the given type, brought to its storage form and
// refused where Jet refuses it (too long, too large: jet_fit* of StoreChecks.cpp).
std::string storeAs(const Column& target, const Column& valueType, const Expr& value,
                    const std::string& v) {
    // A literal null is written as is, with no conversion or check around it.
    if (value.kind == ExprKind::Null)
        return v;
    const std::string stored = storeInStorageForm(target, valueType, value, v);
    // The column name is passed as a text literal, only for the error message of the check.
    const std::string column = quoteText(target.name);
    switch (target.type) {
        case ColumnType::Text:
            return "jet_fittext(" + stored + ", " + std::to_string(target.size) + ", " + column +
                   ")";
        case ColumnType::Integer:
        case ColumnType::Counter:
            // Integer and Counter columns take the signed 32-bit range; SmallInt, next, takes the
            // 16-bit range.
            return "jet_fitint(" + stored + ", -2147483648, 2147483647, " + column + ")";
        case ColumnType::SmallInt:
            return "jet_fitint(" + stored + ", -32768, 32767, " + column + ")";
        case ColumnType::Decimal:
            // For decimal(5,2) named Price this gives jet_fitdecimal(<stored>, 5, 2, 'Price').
            return "jet_fitdecimal(" + stored + ", " + std::to_string(target.precision) + ", " +
                   std::to_string(target.scale) + ", " + column + ")";
        // Other column types get only their storage conversion, with no range check.
        default:
            return stored;
    }
}

std::string storeInStorageForm(const Column& target, const Column& valueType, const Expr& value,
                               const std::string& v) {
    switch (target.type) {
        case ColumnType::Decimal:
            // Bool is kept out of the integral shortcut, so a yes/no value is still converted by
            // jet_decimal.
            if (isIntegral(valueType.type) && valueType.type != ColumnType::Bool)
                return v;
            // A decimal value with no more fraction digits than the target is kept; a parameter is
            // always converted, whatever type it was given.
            if (valueType.type == ColumnType::Decimal && valueType.scale <= target.scale &&
                value.kind != ExprKind::Param)
                return v;
            return "jet_decimal(" + v + ", " + std::to_string(target.scale) + ")";
        case ColumnType::DateTime:
            if (valueType.type == ColumnType::DateTime)
                return v;
            return "jet_cdate(" + v + ")";
        case ColumnType::Bool:
            if (valueType.type == ColumnType::Bool)
                return v;
            return "jet_cbool(" + v + ")";
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::Counter:
            // Any integral value, Bool included, goes into an integer column as is; anything else
            // goes through jet_cint.
            if (isIntegral(valueType.type))
                return v;
            return "jet_cint(" + v + ")";
        case ColumnType::Double:
            // Double accepts every numeric type unchanged.
            if (isNumeric(valueType.type))
                return v;
            return "jet_cdbl(" + v + ")";
        // Text and any type not listed are written unchanged.
        default:
            return v;
    }
}

// One instance per statement text. em_ gathers parameter names over everything it renders, and t_
// is filled by the handler that run chooses.
class StatementTranslator {
public:
    StatementTranslator(Catalog& cat, std::string_view text) : cat_(cat), em_(cat), text_(text) {}

    Translation run();

private:
    Catalog& cat_;
    Emitter em_;
    std::string_view text_;
    Translation t_;

    void selectStmt(Statement& s);
    void insert(const Statement& s);
    void update(const Statement& s);
    void deleteStmt(const Statement& s);
    void createTable(const Statement& s);
    void alterTable(const Statement& s);
    void createView(const Statement& s);
    void dropView(const Statement& s);
    void procedure(const Statement& s);
    void execute(const Statement& s);

    // Views are refused first with their own message. Names the catalog does not know, or knows as
    // something other than a table, fail next. pos places the error in the text, and 0 is used
    // where the statement gives no position.
    const std::vector<Column>& tableColumns(const std::string& name, int pos) {
        if (cat_.kind(name) == Catalog::Kind::View)
            fail(Error::Kind::Engine, "'" + name + "' is a view; only tables can be changed", pos);
        const auto* cols = cat_.columns(name);
        if (!cols || cat_.kind(name) != Catalog::Kind::Table)
            fail(Error::Kind::Engine, "No such table: " + name, pos);
        return *cols;
    }
    std::string columnSql(const ColumnDef& d, Column& c, bool& autoPk);
    // Added as a statement in front of the writes to jet_catalog, so the first view or procedure
    // creates the table. Names are case-insensitive, and a name is the key of its row.
    void ensureCatalog() {
        t_.add(
            "CREATE TABLE IF NOT EXISTS jet_catalog (name TEXT PRIMARY KEY COLLATE NOCASE, kind "
            "TEXT NOT "
            "NULL, jet_text TEXT NOT NULL)");
    }
};

void StatementTranslator::selectStmt(Statement& s) {
    // Both rewrites change the tree in place before it is rendered, which is why this handler
    // takes a non-const statement.
    pushConditionsIntoViews(*s.select, cat_);
    computeGroupedAliasesOnce(*s.select);
    std::string out;
    OutCols oc = em_.select(*s.select, nullptr, out);
    t_.action = Translation::Action::Query;
    t_.add(std::move(out));
    t_.columns = std::move(oc.cols);
    t_.columnsKnown = oc.known;
}

void StatementTranslator::insert(const Statement& s) {
    const auto& cols = tableColumns(s.name, 0);
    const std::string table = cat_.canonicalName(s.name);
    std::vector<std::string> names = s.columns;
    std::string out = "INSERT INTO " + quoteName(table);
    Scope sc;
    // Insert-select: column names come from the statement, from matching the select's names, or
    // are left out so SQLite matches by position.
    if (s.select) {
        std::string sel;
        OutCols oc = em_.select(*s.select, nullptr, sel);
        if (names.empty() && oc.known) {
            // Jet matches an insert-select without a column list by the names of the select
            // ("select ... as Col", "select *"); names that do not all fit fall back to order
            std::vector<std::string> byName;
            // For a table (Id, Name), "select X as id, Y as name" gives the list (Id, Name) in the
            // table's spelling. A name the table lacks, or a repeated one, clears the list.
            for (const auto& c : oc.cols) {
                const Column* t = findColumn(cols, c.name);
                bool repeated = false;
                for (const auto& n : byName)
                    repeated = repeated || iequals(n, c.name);
                if (!t || repeated) {
                    byName.clear();
                    break;
                }
                byName.push_back(t->name);
            }
            names = std::move(byName);
        }
        std::vector<const Column*> targets;
        for (const auto& n : names) {
            const Column* c = findColumn(cols, n);
            if (!c)
                fail(Error::Kind::Engine, "Unknown column '" + n + "' in table " + table, 0);
            targets.push_back(c);
        }
        if (!names.empty()) {
            out += " (";
            for (size_t i = 0; i < names.size(); ++i)
                out += (i ? ", " : "") + quoteName(targets[i]->name);
            out += ")";
        }
        out += " ";
        // The counts can only be compared when the select's columns are known.
        if (!targets.empty() && oc.known && oc.cols.size() != targets.size())
            fail(Error::Kind::Engine,
                 "The number of selected columns does not match the insert columns", 0);
        // Wrapping is done only for a select with a single core whose columns are known. The
        // result is SELECT <checks over "_jet_s".<col>> FROM (<select>) AS "_jet_s".
        if (!targets.empty() && s.select->cores.size() == 1 && oc.known) {
            // bring every value to the storage form of its column
            std::string wrapped = "SELECT ";
            for (size_t i = 0; i < targets.size(); ++i) {
                if (i)
                    wrapped += ", ";
                // A column-kind expression, so storeAs neither skips the value as a null nor
                // treats it as a parameter.
                Expr dummy;
                dummy.kind = ExprKind::Column;
                wrapped += storeAs(*targets[i], oc.cols[i], dummy,
                                   "\"_jet_s\"." + quoteName(oc.cols[i].name));
            }
            // storeAs on the placeholder "x" returns "x" only when nothing wraps it. If every
            // column stays unwrapped the select is used as it is.
            bool plain = true;
            for (size_t i = 0; i < targets.size(); ++i) {
                Expr dummy;
                dummy.kind = ExprKind::Column;
                if (storeAs(*targets[i], oc.cols[i], dummy, "x") != "x")
                    plain = false;
            }
            // With two select columns of the same name, "_jet_s".<name> could not tell them apart,
            // so the wrapping is dropped.
            std::vector<std::string> seen;
            for (const auto& c : oc.cols) {
                for (const auto& p : seen)
                    if (iequals(p, c.name))
                        plain = true;  // duplicate names: leave the select alone
                seen.push_back(c.name);
            }
            if (!plain)
                sel = wrapped + " FROM (" + sel + ") AS \"_jet_s\"";
        }
        out += sel;
    } else {
        // Without a column list every table column is a target, in catalog order, and the list is
        // always written out.
        std::vector<const Column*> targets;
        if (names.empty())
            for (const auto& c : cols)
                targets.push_back(&c);
        else
            for (const auto& n : names) {
                const Column* c = findColumn(cols, n);
                if (!c)
                    fail(Error::Kind::Engine, "Unknown column '" + n + "' in table " + table, 0);
                targets.push_back(c);
            }
        out += " (";
        for (size_t i = 0; i < targets.size(); ++i)
            out += (i ? ", " : "") + quoteName(targets[i]->name);
        out += ") VALUES ";
        // Each VALUES row must have exactly one value per target. The error points at the row's
        // first value, or at 0 for an empty row.
        for (size_t r = 0; r < s.values.size(); ++r) {
            const auto& row = s.values[r];
            if (row.size() != targets.size())
                fail(Error::Kind::Engine,
                     "The number of values does not match the number of columns",
                     row.empty() ? 0 : row[0]->pos);
            out += r ? ", (" : "(";
            for (size_t i = 0; i < row.size(); ++i) {
                if (i)
                    out += ", ";
                std::string v;
                // Rendered in an empty scope. The returned type decides which conversion and check
                // storeAs adds.
                Column tv = em_.expr(*row[i], sc, false, v);
                out += storeAs(*targets[i], tv, *row[i], v);
            }
            out += ")";
        }
    }
    t_.add(std::move(out));
}

// Flattens a join tree, left side first, into its leaves: tables and subqueries.
void collectTables(const TableRef& r, std::vector<const TableRef*>& out) {
    if (r.kind == TableRef::Kind::Join) {
        collectTables(*r.left, out);
        collectTables(*r.right, out);
    } else {
        out.push_back(&r);
    }
}

void StatementTranslator::update(const Statement& s) {
    std::vector<const TableRef*> tables;
    collectTables(*s.target, tables);
    for (const auto& x : s.extraTargets)
        collectTables(*x, tables);
    // A single table that is not a join: plain UPDATE ... WHERE, with no from clause.
    const bool simple = tables.size() == 1 && s.target->kind == TableRef::Kind::Table;
    // which table is written: the one the assignments name
    const TableRef* target = simple ? tables[0] : nullptr;
    // In a joined update, each assignment names its table. A qualifier is matched against aliases,
    // or names where there is no alias, and the last match wins. An unqualified column goes to the
    // first table whose catalog columns contain it. All assignments must land on the same table.
    for (const auto& a : s.sets) {
        if (simple)
            break;
        const TableRef* t = nullptr;
        for (const auto* r : tables) {
            if (r->kind != TableRef::Kind::Table)
                continue;
            const std::string& m = r->alias.empty() ? r->name : r->alias;
            if (!a.qualifier.empty() ? iequals(a.qualifier, m) : false)
                t = r;
        }
        if (!t && a.qualifier.empty()) {
            for (const auto* r : tables) {
                if (r->kind != TableRef::Kind::Table)
                    continue;
                const auto* cols = cat_.columns(r->name);
                if (cols && findColumn(*cols, a.column)) {
                    t = r;
                    break;
                }
            }
        }
        if (!t)
            fail(Error::Kind::Engine,
                 "Cannot tell which table '" +
                     (a.qualifier.empty() ? a.column : a.qualifier + "." + a.column) +
                     "' belongs to",
                 a.pos);
        if (target && target != t)
            fail(Error::Kind::Unsupported, "An update may change only one table", a.pos);
        target = t;
    }
    // A joined update whose assignments all matched nothing cannot reach this point, so only an
    // update without assignments is left with no target.
    if (!target)
        fail(Error::Kind::Syntax, "Nothing to update", 0);
    const auto& cols = tableColumns(target->name, target->pos);
    const std::string table = cat_.canonicalName(target->name);
    const std::string targetMatch = target->alias.empty() ? target->name : target->alias;

    std::string out = "UPDATE " + quoteName(table);
    if (!target->alias.empty())
        out += " AS " + quoteName(target->alias);
    out += " SET ";

    Scope setScope;  // the target as itself, the other tables as the from clause names them
    std::string from;
    Scope fromScope;
    // SQLite reads the from-clause of an update as a subquery without rowids: the
    // target's copy in it is matched by its integer key, or by its rowid shown as a
    // column when it has no such key
    const Column* key = nullptr;
    // The last integer or counter primary-key column, if any, links the updated row to its copy in
    // the from clause.
    for (const auto& c : cols)
        if (c.primaryKey && (c.type == ColumnType::Counter || c.type == ColumnType::Integer))
            key = &c;
    if (!simple) {
        // Set only while the from clause is rendered, so that when there is no such key the
        // target's copy there exposes its rowid.
        em_.targetRowid = key == nullptr;
        for (size_t i = 0; i < 1 + s.extraTargets.size(); ++i) {
            if (i)
                from += ", ";
            em_.tableRef(i == 0 ? *s.target : *s.extraTargets[i - 1], fromScope, from,
                         &targetMatch);
        }
        em_.targetRowid = false;
        for (const auto& src : fromScope.sources) {
            Source x = src;
            // The target is referred to by its own name in SET, rather than through its copy in
            // the from clause, so the values read the row being updated.
            if (iequals(src.match, targetMatch)) {
                x.emit = targetMatch;
                x.qualify = true;
            }
            setScope.sources.push_back(x);
        }
    } else {
        std::string ignored;
        // Only the scope is needed here; the rendered table text is dropped.
        em_.tableRef(*s.target, setScope, ignored, nullptr);
    }
    for (size_t i = 0; i < s.sets.size(); ++i) {
        const auto& a = s.sets[i];
        const Column* c = findColumn(cols, a.column);
        if (!c)
            fail(Error::Kind::Engine, "Unknown column '" + a.column + "' in table " + table, a.pos);
        if (i)
            out += ", ";
        std::string v;
        // SET values use setScope. A joined WHERE, below, uses fromScope, and so reads the
        // target's copy.
        Column tv = em_.expr(*a.value, setScope, false, v);
        out += quoteName(c->name) + " = " + storeAs(*c, tv, *a.value, v);
    }
    if (simple) {
        if (s.where) {
            out += " WHERE ";
            em_.expr(*s.where, setScope, true, out);
        }
    } else {
        // UPDATE "T" AS "o" SET ... FROM <tables> WHERE "o"."Id" = <copy>."Id". With no key, the
        // same is done with rowid and the exposed rowid column.
        if (key)
            out += " FROM " + from + " WHERE " + quoteName(targetMatch) + "." +
                   quoteName(key->name) + " = " + quoteName(kTargetAlias) + "." +
                   quoteName(key->name);
        else
            out += " FROM " + from + " WHERE " + quoteName(targetMatch) +
                   ".rowid = " + quoteName(kTargetAlias) + "." + quoteName(kTargetRowid);
        if (s.where) {
            out += " AND (";
            em_.expr(*s.where, fromScope, true, out);
            out += ")";
        }
    }
    t_.add(std::move(out));
}

void StatementTranslator::deleteStmt(const Statement& s) {
    std::vector<const TableRef*> tables;
    collectTables(*s.target, tables);
    const TableRef* target = nullptr;
    // "delete T.* from ..." names the table by alias, or by name where there is no alias. The last
    // match wins.
    if (!s.deleteQualifier.empty()) {
        for (const auto* r : tables)
            if (r->kind == TableRef::Kind::Table &&
                iequals(r->alias.empty() ? r->name : r->alias, s.deleteQualifier))
                target = r;
        if (!target)
            fail(Error::Kind::Engine, "Unknown table '" + s.deleteQualifier + "' in delete", 0);
    } else {
        // A join always has at least two leaves, so an unqualified delete is refused only for a
        // join.
        if (tables.size() != 1 && s.target->kind == TableRef::Kind::Join)
            fail(Error::Kind::Syntax, "Name the table to delete from: delete T.* from ...", 0);
        target = tables[0];
    }
    if (target->kind != TableRef::Kind::Table)
        fail(Error::Kind::Syntax, "Cannot delete from a subquery", 0);
    // Called only for its checks that the target is a table and not a view.
    tableColumns(target->name, target->pos);
    const std::string table = cat_.canonicalName(target->name);
    std::string out = "DELETE FROM " + quoteName(table);
    // A plain table gets a plain DELETE with its WHERE.
    if (s.target->kind == TableRef::Kind::Table) {
        if (!target->alias.empty())
            out += " AS " + quoteName(target->alias);
        Scope sc;
        std::string ignored;
        em_.tableRef(*s.target, sc, ignored, nullptr);
        if (s.where) {
            out += " WHERE ";
            em_.expr(*s.where, sc, true, out);
        }
    } else {
        // From a join, the target's rows are chosen by rowid through a select over the whole join,
        // in which the target is rendered under kTargetAlias.
        const std::string targetMatch = target->alias.empty() ? target->name : target->alias;
        Scope sc;
        std::string from;
        em_.tableRef(*s.target, sc, from, &targetMatch);
        out += " WHERE rowid IN (SELECT " + quoteName(kTargetAlias) + ".rowid FROM " + from;
        if (s.where) {
            out += " WHERE ";
            em_.expr(*s.where, sc, true, out);
        }
        out += ")";
    }
    t_.add(std::move(out));
}

std::string StatementTranslator::columnSql(const ColumnDef& d, Column& c, bool& autoPk) {
    // declaredFor fills c's type, size and scale, and returns the SQLite declaration.
    std::string decl = types::declaredFor(d.typeName, d.size, d.scale, c);
    c.name = d.name;
    std::string out = quoteName(d.name) + " ";
    // A counter becomes SQLite's autoincrement key, and the column's NOT NULL, UNIQUE and DEFAULT
    // are not written. autoPk is shared across one table's columns, so a second counter fails.
    if (d.identity || c.type == ColumnType::Counter) {
        if (autoPk)
            fail(Error::Kind::Unsupported, "A table may have only one counter column", d.pos);
        autoPk = true;
        c.type = ColumnType::Counter;
        c.autoIncrement = true;
        return out + "INTEGER PRIMARY KEY AUTOINCREMENT";
    }
    out += decl;
    if (d.notNull)
        out += " NOT NULL";
    if (d.primaryKey)
        out += " PRIMARY KEY";
    if (d.unique && !d.primaryKey)
        out += " UNIQUE";
    if (d.defaultValue) {
        std::string v;
        Scope sc;
        Column tv = em_.expr(*d.defaultValue, sc, false, v);
        // a default is part of the schema that other SQLite clients read: its storage
        // form only, without the layer's checks
        out += " DEFAULT (" + storeInStorageForm(c, tv, *d.defaultValue, v) + ")";
    } else if (c.type == ColumnType::Bool) {
        out += " DEFAULT 0";  // a yes/no column is No until set
    }
    return out;
}

void StatementTranslator::createTable(const Statement& s) {
    std::string out = "CREATE TABLE " + quoteName(s.name) + " (";
    bool autoPk = false;
    for (size_t i = 0; i < s.columnDefs.size(); ++i) {
        Column c;
        out += (i ? ", " : "") + columnSql(s.columnDefs[i], c, autoPk);
    }
    // A single-column primary key that names the counter column is skipped, because the counter
    // already declares itself the key; SQLite refuses a table with two primary keys. The test goes
    // by the column's written type name or identity.
    for (const auto& tc : s.constraints) {
        if (tc.kind == TableConstraint::Kind::ForeignKey)
            continue;  // references are kept by the program
        bool isCounterPk = false;
        if (tc.kind == TableConstraint::Kind::PrimaryKey && tc.columns.size() == 1 && autoPk) {
            for (const auto& d : s.columnDefs)
                if (iequals(d.name, tc.columns[0]) &&
                    (d.identity || iequals(d.typeName, "counter") ||
                     iequals(d.typeName, "autoincrement")))
                    isCounterPk = true;
        }
        if (isCounterPk)
            continue;
        out += tc.kind == TableConstraint::Kind::PrimaryKey ? ", PRIMARY KEY (" : ", UNIQUE (";
        for (size_t i = 0; i < tc.columns.size(); ++i)
            out += (i ? ", " : "") + quoteName(tc.columns[i]);
        out += ")";
    }
    out += ")";
    t_.add(std::move(out));
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
}

void StatementTranslator::alterTable(const Statement& s) {
    const auto& cols = tableColumns(s.name, 0);
    const std::string table = cat_.canonicalName(s.name);
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
    switch (s.alter) {
        case Statement::Alter::AddColumns: {
            // Starting as true makes columnSql refuse any counter-typed column with its own
            // message. The check just below already catches identity and "counter".
            bool autoPk = true;  // a counter cannot be added to an existing table here
            for (const auto& d : s.columnDefs) {
                if (findColumn(cols, d.name))
                    fail(Error::Kind::Engine,
                         "Column '" + d.name + "' already exists in table " + table, d.pos);
                Column c;
                if (d.identity || iequals(d.typeName, "counter"))
                    fail(Error::Kind::Unsupported,
                         "A counter column cannot be added to an existing table", d.pos);
                t_.add("ALTER TABLE " + quoteName(table) + " ADD COLUMN " +
                       columnSql(d, c, autoPk));
            }
            return;
        }
        case Statement::Alter::DropColumn:
            if (!findColumn(cols, s.name2))
                fail(Error::Kind::Engine, "No such column: " + s.name2, 0);
            t_.add("ALTER TABLE " + quoteName(table) + " DROP COLUMN " + quoteName(s.name2));
            return;
        case Statement::Alter::AlterColumn: {
            // SQLite cannot change a column's type: the table is rebuilt with the new
            // declaration and its rows copied over.
            const ColumnDef& d = s.columnDefs[0];
            const Column* old = findColumn(cols, d.name);
            if (!old)
                fail(Error::Kind::Engine, "No such column: " + d.name, d.pos);
            // The column is redeclared in a copy of the table. Rows are copied by name, indexes
            // are saved before the drop removes them, the copy is renamed to the old name, and the
            // indexes are restored. These steps must keep this order.
            const std::string tmp = "_jet_rebuild_" + table;
            const Catalog::TableShape shape = cat_.tableShape(table);
            std::string create = "CREATE TABLE " + quoteName(tmp) + " (";
            std::string list;
            bool autoPk = false;
            for (size_t i = 0; i < shape.columns.size(); ++i) {
                // Each entry pairs a column name with its SQLite definition text.
                const auto& [name, def] = shape.columns[i];
                if (i) {
                    create += ", ";
                    list += ", ";
                }
                list += quoteName(name);
                if (iequals(name, d.name)) {
                    Column nc;
                    create += columnSql(d, nc, autoPk);
                    // the column keeps its key, if it was the key
                    if (def.find(" PRIMARY KEY") != std::string::npos &&
                        nc.type != ColumnType::Counter)
                        create += " PRIMARY KEY";
                } else {
                    create += def;
                }
            }
            for (const auto& c : shape.constraints)
                create += ", " + c;
            create += ")";
            // With legacy_alter_table on, SQLite's rename neither checks nor rewrites references
            // to the table in views and triggers.
            t_.add("PRAGMA legacy_alter_table = ON");
            t_.add(create);
            t_.add("INSERT INTO " + quoteName(tmp) + " (" + list + ") SELECT " + list + " FROM " +
                   quoteName(table));
            t_.steps.push_back({Step::Kind::SaveIndexes, table});
            t_.add("DROP TABLE " + quoteName(table));
            t_.add("ALTER TABLE " + quoteName(tmp) + " RENAME TO " + quoteName(table));
            t_.add("PRAGMA legacy_alter_table = OFF");
            t_.steps.push_back({Step::Kind::RestoreIndexes, table});
            return;
        }
        case Statement::Alter::AddConstraint: {
            const auto& tc = s.constraints[0];
            if (tc.kind == TableConstraint::Kind::ForeignKey)
                return;  // nothing to enforce
            // A primary key or unique constraint becomes a unique index. Without a name it is
            // called _jet_<table>_<first column>, and that name is also what DropConstraint drops.
            std::string name = tc.name.empty() ? "_jet_" + table + "_" + tc.columns[0] : tc.name;
            std::string out =
                "CREATE UNIQUE INDEX " + quoteName(name) + " ON " + quoteName(table) + " (";
            for (size_t i = 0; i < tc.columns.size(); ++i)
                out += (i ? ", " : "") + quoteName(tc.columns[i]);
            t_.add(out + ")");
            return;
        }
        case Statement::Alter::DropConstraint:
            t_.add("DROP INDEX IF EXISTS " + quoteName(s.name2));
            return;
        case Statement::Alter::None:
            break;
    }
    // Alter::None falls through to this error.
    fail(Error::Kind::Syntax, "Unsupported alter table", 0);
}

void StatementTranslator::createView(const Statement& s) {
    if (!s.columns.empty())
        fail(Error::Kind::Unsupported, "A view with a column list is not supported", 0);
    // These rewrites change the view's tree before it is rendered; a plain select in selectStmt
    // uses different ones.
    inlineJoinedViews(*s.select, cat_);
    joinsToLookups(*s.select, cat_);
    computeGroupedAliasesOnce(*s.select);
    std::string sel;
    em_.select(*s.select, nullptr, sel);
    if (!em_.params.empty())
        fail(Error::Kind::Engine, "A view cannot have parameters (:" + em_.params[0] + ")", 0);
    if (cat_.kind(s.name) == Catalog::Kind::Procedure)
        fail(Error::Kind::Engine, "A procedure named '" + s.name + "' already exists", 0);
    ensureCatalog();
    t_.add("CREATE VIEW " + quoteName(s.name) + " AS " + sel);
    // The row keeps the Jet text, so EXECUTE can translate it again; any row under that name is
    // replaced.
    t_.add("INSERT OR REPLACE INTO jet_catalog (name, kind, jet_text) VALUES (" +
           quoteText(s.name) + ", 'view', " + quoteText(s.bodyText) + ")");
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
}

void StatementTranslator::dropView(const Statement& s) {
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
    Catalog::Kind k = cat_.kind(s.name);
    const std::string name = cat_.canonicalName(s.name);
    // A view loses its catalog row only when the catalog holds Jet text for it. A procedure has
    // nothing but its catalog row, and DROP TABLE never removes one.
    if (k == Catalog::Kind::View) {
        t_.add("DROP VIEW " + quoteName(name));
        if (cat_.jetText(name))
            t_.add("DELETE FROM jet_catalog WHERE name = " + quoteText(name));
        return;
    }
    if (k == Catalog::Kind::Procedure && s.kind != StmtKind::DropTable) {
        t_.add("DELETE FROM jet_catalog WHERE name = " + quoteText(name));
        return;
    }
    fail(Error::Kind::Engine, "No such view or procedure: " + s.name, 0);
}

void StatementTranslator::procedure(const Statement& s) {
    Catalog::Kind k = cat_.kind(s.name);
    // Any existing table, view or procedure of that name blocks the procedure.
    if (k != Catalog::Kind::None)
        fail(Error::Kind::Engine, "An object named '" + s.name + "' already exists", 0);
    ensureCatalog();
    t_.add("INSERT INTO jet_catalog (name, kind, jet_text) VALUES (" + quoteText(s.name) +
           ", 'procedure', " + quoteText(s.bodyText) + ")");
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
}

void StatementTranslator::execute(const Statement& s) {
    Catalog::Kind k = cat_.kind(s.name);
    auto text = cat_.jetText(s.name);
    if ((k != Catalog::Kind::Procedure && k != Catalog::Kind::View) || !text)
        fail(Error::Kind::Engine, "No such procedure: " + s.name, 0);
    if (!s.args.empty())
        fail(Error::Kind::Unsupported, "Procedure arguments are not supported", 0);
    // The stored text is translated by a fresh translator, and its whole translation replaces this
    // one, parameters included. A stored EXECUTE recurses the same way.
    StatementTranslator inner(cat_, *text);
    t_ = inner.run();
}

Translation StatementTranslator::run() {
    // parse throws Syntax errors before anything is added.
    Statement s = parse(text_);
    switch (s.kind) {
        case StmtKind::Select:
            selectStmt(s);
            break;
        case StmtKind::Insert:
            insert(s);
            break;
        case StmtKind::Update:
            update(s);
            break;
        case StmtKind::Delete:
            deleteStmt(s);
            break;
        case StmtKind::CreateTable:
            createTable(s);
            break;
        case StmtKind::AlterTable:
            alterTable(s);
            break;
        case StmtKind::DropTable:
            if (cat_.kind(s.name) != Catalog::Kind::Table)
                fail(Error::Kind::Engine, "No such table: " + s.name, 0);
            t_.add("DROP TABLE " + quoteName(cat_.canonicalName(s.name)));
            t_.action = Translation::Action::Schema;
            t_.changesSchema = true;
            break;
        case StmtKind::CreateView:
            createView(s);
            break;
        case StmtKind::DropView:
        case StmtKind::DropProcedure:
            dropView(s);
            break;
        case StmtKind::CreateProcedure:
            procedure(s);
            break;
        case StmtKind::Execute:
            execute(s);
            // Returns at once so that the outer emitter, which rendered nothing, does not
            // overwrite the inner parameters.
            return t_;
        case StmtKind::CreateIndex: {
            std::string out = std::string(s.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                              quoteName(s.name) + " ON " + quoteName(s.name2) + " (";
            for (size_t i = 0; i < s.columns.size(); ++i)
                out += (i ? ", " : "") + quoteName(s.columns[i]);
            t_.add(out + ")");
            t_.action = Translation::Action::Schema;
            t_.changesSchema = true;
            break;
        }
        case StmtKind::DropIndex:
            t_.add("DROP INDEX " + quoteName(s.name));
            t_.action = Translation::Action::Schema;
            t_.changesSchema = true;
            break;
        case StmtKind::Transaction:
            // s.name holds "begin" or "commit"; any other name becomes ROLLBACK.
            t_.add(s.name == "begin" ? "BEGIN" : s.name == "commit" ? "COMMIT" : "ROLLBACK");
            t_.action = Translation::Action::Transaction;
            t_.changesSchema = s.name == "rollback";  // what the catalogue knew may be undone
            break;
    }
    // The names the emitter gathered while rendering this statement.
    t_.parameters = em_.params;
    return t_;
}

}  // namespace

Translation Translator::translate(std::string_view jetSql) {
    // A new translator per call; only the catalog is shared between calls.
    StatementTranslator st(catalog_, jetSql);
    return st.run();
}

std::vector<Column> Translator::analyzeSelect(std::string_view jetSelect) {
    // None of the view rewrites are applied here. The rendered SQL is dropped and only its columns
    // are kept; a non-select gives an empty list.
    Statement s = parse(jetSelect);
    if (s.kind != StmtKind::Select)
        return {};
    Emitter em(catalog_);
    std::string out;
    OutCols oc = em.select(*s.select, nullptr, out);
    if (!oc.known)
        throw Error(Error::Kind::Engine, "columns unknown");
    return oc.cols;
}

}  // namespace jet
