#pragma once
// The parts of the translator that turn clauses and expressions into SQLite text;
// shared by the translator's files only.

#include <deque>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "jet/Ast.h"
#include "jet/Catalog.h"
#include "jet/Column.h"
#include "jet/Error.h"
#include "jet/Lexer.h"
#include "jet/Translator.h"
#include "jet/Types.h"

namespace jet::emit {

using namespace sql;
using types::isIntegral;
using types::isNumeric;
using types::isText;

inline constexpr const char* kCollate = " COLLATE JETNOCASE";
// Against a text constant of plain ASCII, SQLite's own NOCASE orders and matches exactly as
// JETNOCASE does (letters outside ASCII fold to letters outside ASCII), and is faster.
inline constexpr const char* kCollateAscii = " COLLATE NOCASE";

inline bool asciiLiteral(const Expr& e) {
    if (e.kind != ExprKind::String)
        return false;
    for (unsigned char c : e.text)
        if (c >= 0x80)
            return false;
    return true;
}
inline constexpr const char* kTargetAlias = "_jet_t";
inline constexpr const char* kTargetRowid = "_jet_rowid";

[[noreturn]] inline void fail(Error::Kind k, const std::string& what, int pos) {
    throw Error(k, what + " at position " + std::to_string(pos + 1));
}

inline Column typed(ColumnType t, int scale = 0) {
    Column c;
    c.type = t;
    c.scale = scale;
    if (t == ColumnType::Decimal)
        c.precision = 18;
    return c;
}

inline bool isBoolKind(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Between:
        case ExprKind::InList:
        case ExprKind::InSelect:
        case ExprKind::Exists:
        case ExprKind::IsNull:
        case ExprKind::Like:
            return true;
        case ExprKind::Unary:
            return e.text == "not";
        case ExprKind::Binary:
            return e.text == "and" || e.text == "or" || e.text == "xor" || e.text == "=" ||
                   e.text == "<>" || e.text == "<" || e.text == ">" || e.text == "<=" ||
                   e.text == ">=";
        case ExprKind::Func:
            return iequals(e.text, "isnull");
        default:
            return false;
    }
}

inline bool isAggregateName(const std::string& l) {
    return l == "sum" || l == "avg" || l == "count" || l == "min" || l == "max" || l == "first" ||
           l == "last" || l == "stdev" || l == "stdevp" || l == "var" || l == "varp";
}

struct Source {
    std::string match;  // the name the Jet text qualifies with
    std::string emit;   // the name printed as qualifier
    const std::vector<Column>* cols = nullptr;
    bool qualify = false;  // print unqualified references to it with its emit name
};

struct Scope {
    std::vector<Source> sources;
    Scope* parent = nullptr;
    const SelectCore* core = nullptr;
    bool allowAliases = true;
};

inline const Column* findColumn(const std::vector<Column>& cols, std::string_view name) {
    for (const auto& c : cols)
        if (iequals(c.name, name))
            return &c;
    return nullptr;
}

struct OutCols {
    std::vector<Column> cols;
    bool known = true;
};

struct FunctionCall;

class Emitter {
public:
    explicit Emitter(Catalog& cat) : cat_(cat) {}

    std::vector<std::string> params;

    OutCols select(const Select& s, Scope* parent, std::string& out);
    Column expr(const Expr& e, Scope& sc, bool pred, std::string& out);
    void tableRef(const TableRef& r, Scope& sc, std::string& out, const std::string* targetMatch);
    // The target of an update over several tables shows its rowid as _jet_rowid (for a
    // target without an integer key: SQLite gives no rowid of a from-clause table).
    bool targetRowid = false;

    const std::vector<Column>* store(std::vector<Column> cols) {
        stored_.push_back(std::move(cols));
        return &stored_.back();
    }
    Catalog& catalog() { return cat_; }

private:
    friend struct FunctionCall;

    Catalog& cat_;
    std::deque<std::vector<Column>> stored_;
    std::unordered_set<std::string> paramSet_;
    std::vector<const Expr*> expanding_;
    int exprCounter_ = 1000;

    OutCols core(const SelectCore& c, Scope* parent, std::string& out, bool limit,
                 bool distinctRows);
    Column column(const Expr& e, Scope& sc, std::string& out);
    // The select-list expression a name stands for, written in brackets; nothing when the
    // name is met inside its own expression.
    std::optional<Column> expandAlias(const Expr& target, Scope& sc, std::string& out);
    Column function(const Expr& e, Scope& sc, std::string& out);
    Column binary(const Expr& e, Scope& sc, std::string& out);
    Column boolExpr(const Expr& e, Scope& sc, std::string& out);
    Column arg(const Expr& e, Scope& sc, std::string& out) { return expr(e, sc, false, out); }
    void param(const Expr& e, std::string& out);
};

}  // namespace jet::emit
