#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The syntax tree of one Jet SQL statement.
namespace jet::sql {

struct Select;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using SelectPtr = std::unique_ptr<Select>;

enum class ExprKind : std::uint8_t {
    Null,
    Integer,   // ival
    Real,      // text holds the literal digits
    String,    // text
    Date,      // text holds the ISO form
    Bool,      // ival: -1 or 0
    Param,     // text: name
    Column,    // qualifier (may be empty), text: name
    Star,      // qualifier.* or * (inside count(*))
    Unary,     // text: "-", "+", "not"; args[0]
    Binary,    // text: operator in lower case; args[0], args[1]
    Func,      // text: name as written; args; distinct for aggregates
    Between,   // args: value, low, high; negated
    InList,    // args[0] value, args[1..] list; negated
    InSelect,  // args[0] value, select; negated
    Exists,    // select; negated
    Subquery,  // select (scalar)
    IsNull,    // args[0]; negated ("is not null")
    Like,      // args: value, pattern; negated
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    bool negated = false;
    bool distinct = false;  // count(distinct x)
    int pos = 0;
    std::int64_t ival = 0;
    std::string text;
    std::string qualifier;
    std::vector<ExprPtr> args;
    SelectPtr select;
};

enum class JoinKind : std::uint8_t { Inner, Left, Right, Cross };

struct TableRef {
    enum class Kind : std::uint8_t { Table, Derived, Join } kind = Kind::Table;
    int pos = 0;
    std::string name;       // table or view name
    std::string alias;      // empty when none
    SelectPtr sub;          // derived table
    bool viewText = false;  // a derived table that is a view's own text read in its place
    JoinKind join = JoinKind::Inner;
    std::unique_ptr<TableRef> left, right;
    ExprPtr on;
};
using TableRefPtr = std::unique_ptr<TableRef>;

struct SelectItem {
    ExprPtr expr;       // a Star expression for * and T.*
    std::string alias;  // empty when none
};

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
};

struct SelectCore {
    bool distinct = false;
    std::int64_t top = -1;
    bool topPercent = false;
    std::vector<SelectItem> items;
    std::vector<TableRefPtr> from;  // comma-separated sources
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct Select {
    std::vector<SelectCore> cores;  // more than one: joined by union
    std::vector<bool> unionAll;     // cores.size() - 1 entries
    std::vector<OrderItem> orderBy;
};

struct ColumnDef {
    std::string name;
    std::string typeName;  // lower case Jet type word
    int size = -1;         // text(n), decimal(p
    int scale = -1;        // decimal(p,s)
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    bool identity = false;
    ExprPtr defaultValue;
    int pos = 0;
};

struct TableConstraint {
    enum class Kind : std::uint8_t { PrimaryKey, Unique, ForeignKey } kind = Kind::PrimaryKey;
    std::string name;
    std::vector<std::string> columns;
    std::string refTable;
    std::vector<std::string> refColumns;
};

struct Assignment {
    std::string qualifier;
    std::string column;
    ExprPtr value;
    int pos = 0;
};

enum class StmtKind : std::uint8_t {
    Select,
    Insert,
    Update,
    Delete,
    CreateTable,
    AlterTable,
    DropTable,
    CreateView,
    DropView,
    CreateProcedure,
    DropProcedure,
    Execute,
    CreateIndex,
    DropIndex,
    Transaction,  // text: begin / commit / rollback
};

struct Statement {
    StmtKind kind = StmtKind::Select;
    SelectPtr select;   // select; insert source; view body
    std::string name;   // table / view / procedure / index
    std::string name2;  // index: table
    bool unique = false;
    // insert
    std::vector<std::string> columns;
    std::vector<std::vector<ExprPtr>> values;
    // update / delete
    TableRefPtr target;                     // table or join tree
    std::vector<TableRefPtr> extraTargets;  // comma-listed tables of "UPDATE A, B"
    std::vector<Assignment> sets;
    ExprPtr where;
    std::string deleteQualifier;  // "delete T.* from ..."
    // create / alter table
    std::vector<ColumnDef> columnDefs;
    std::vector<TableConstraint> constraints;
    enum class Alter : std::uint8_t {
        None,
        AddColumns,
        AlterColumn,
        DropColumn,
        AddConstraint,
        DropConstraint
    } alter = Alter::None;
    // create procedure / execute
    std::string bodyText;  // the statement text after "as"
    std::vector<ExprPtr> args;
    std::vector<std::string> paramNames;
};

}  // namespace jet::sql
