/*
 * Maps column types in both directions. `fromDeclared` reads a stored SQLite declaration such as
 * "decimal(10,2)" back into a Column's type, sizes and key flags. `declaredFor` turns a Jet type
 * name, with an optional width and scale, into the declaration text to write, and fills the Column
 * the same way. Both lowercase the name first and reset size, precision, scale and autoIncrement
 * before setting whichever of them apply.
 */
#include "jet/Types.h"

#include <cctype>
#include <charconv>

#include "jet/Error.h"
#include "jet/Lexer.h"

namespace jet::types {

namespace {

// Reads up to two numbers after the first '(', skipping spaces by hand because from_chars does
// not; each stays -1 when absent or unreadable, e.g. "decimal(10, 2)" gives 10 and 2, "char(5)"
// gives 5 and -1, "varchar(x)" gives -1 and -1.
void sizes(std::string_view decl, int& a, int& b) {
    a = b = -1;
    size_t p = decl.find('(');
    if (p == std::string_view::npos)
        return;
    const char* s = decl.data() + p + 1;
    const char* e = decl.data() + decl.size();
    while (s < e && *s == ' ')
        ++s;
    auto r = std::from_chars(s, e, a);
    // A failed first number returns early, so the second is never read and also stays -1.
    if (r.ec != std::errc()) {
        a = -1;
        return;
    }
    s = r.ptr;
    while (s < e && *s == ' ')
        ++s;
    if (s < e && *s == ',') {
        ++s;
        while (s < e && *s == ' ')
            ++s;
        if (std::from_chars(s, e, b).ec != std::errc())
            b = -1;
    }
}

}  // namespace

void fromDeclared(std::string_view decl, bool pk, Column& out) {
    std::string d = sql::lower(decl);
    // Takes the text before '(' (the whole string when there is none) and trims trailing spaces,
    // so "varchar (20)" matches as "varchar".
    std::string word = d.substr(0, d.find('('));
    while (!word.empty() && word.back() == ' ')
        word.pop_back();
    int a, b;
    sizes(d, a, b);
    out.size = out.precision = out.scale = 0;
    out.autoIncrement = false;
    // Tested before the plain integer branch, so only an INTEGER primary key becomes a counter,
    // which is the declaration `declaredFor` writes for counters; "int" as a primary key stays
    // Integer.
    if (word == "integer" && pk) {
        out.type = ColumnType::Counter;
        out.autoIncrement = true;
    } else if (word == "int" || word == "integer" || word == "long" || word == "bigint" ||
               word == "int4") {
        out.type = ColumnType::Integer;
    } else if (word == "smallint" || word == "tinyint" || word == "short" || word == "byte") {
        out.type = ColumnType::SmallInt;
    } else if (word == "varchar" || word == "char" || word == "nvarchar" || word == "nchar" ||
               word == "character varying") {
        out.type = ColumnType::Text;
        // A missing or zero width falls back to 255, the same default `declaredFor` writes.
        out.size = a > 0 ? a : 255;
    } else if (word == "longtext" || word == "text" || word == "clob" || word == "memo") {
        out.type = ColumnType::Memo;
    } else if (word == "decimal" || word == "numeric") {
        out.type = ColumnType::Decimal;
        out.precision = a > 0 ? a : 18;
        // A missing scale (-1) becomes 0, so "decimal(10)" reads as precision 10, scale 0.
        out.scale = b > 0 ? b : 0;
    } else if (word == "double" || word == "float" || word == "real" ||
               word == "double precision") {
        out.type = ColumnType::Double;
    } else if (word == "bit" || word == "boolean" || word == "bool" || word == "yesno") {
        out.type = ColumnType::Bool;
    } else if (word == "datetime" || word == "date" || word == "timestamp" || word == "time") {
        out.type = ColumnType::DateTime;
    } else if (word == "blob" || word == "longbinary" || word == "binary" || word == "varbinary") {
        out.type = ColumnType::Blob;
    } else {
        out.type = ColumnType::Unknown;
    }
    // Only ever set here, never cleared, so a non-key call keeps whatever primaryKey the Column
    // already held.
    if (pk)
        out.primaryKey = true;
}

std::string declaredFor(std::string_view jetType, int size, int scale, Column& out) {
    std::string w = sql::lower(jetType);
    out.size = out.precision = out.scale = 0;
    out.autoIncrement = false;
    if (w == "counter" || w == "autoincrement" || w == "identity") {
        out.type = ColumnType::Counter;
        out.autoIncrement = true;
        return "INTEGER";
    }
    if (w == "int" || w == "integer" || w == "long" || w == "int4" || w == "integer4") {
        out.type = ColumnType::Integer;
        return "INT";
    }
    if (w == "smallint" || w == "short" || w == "integer2" || w == "int2") {
        out.type = ColumnType::SmallInt;
        return "SMALLINT";
    }
    if (w == "byte" || w == "tinyint" || w == "integer1") {
        out.type = ColumnType::SmallInt;
        return "TINYINT";
    }
    if (w == "text" || w == "varchar" || w == "char" || w == "nvarchar" || w == "nchar" ||
        w == "string" || w == "alphanumeric" || w == "character") {
        if (w == "text" && size < 0) {  // Jet: text without a width is text(255)
            size = 255;
        }
        out.type = ColumnType::Text;
        // Any width of zero or below ends as 255, e.g. "text" with size -1 writes VARCHAR(255).
        out.size = size > 0 ? size : 255;
        return "VARCHAR(" + std::to_string(out.size) + ")";
    }
    if (w == "memo" || w == "longtext" || w == "longchar" || w == "note" || w == "ntext" ||
        w == "long text" || w == "long varchar") {
        out.type = ColumnType::Memo;
        return "LONGTEXT";
    }
    if (w == "decimal" || w == "numeric" || w == "dec") {
        out.type = ColumnType::Decimal;
        out.precision = size > 0 ? size : 18;
        out.scale = scale > 0 ? scale : 0;
        // Checked after the defaults apply, so scale 20 with no precision fails against the
        // default 18.
        if (out.scale > out.precision)
            throw Error(Error::Kind::Syntax, "Decimal scale larger than its precision");
        return "DECIMAL(" + std::to_string(out.precision) + "," + std::to_string(out.scale) + ")";
    }
    if (w == "money" || w == "currency") {
        out.type = ColumnType::Decimal;
        out.precision = 19;
        out.scale = 4;
        return "DECIMAL(19,4)";
    }
    if (w == "double" || w == "float" || w == "float8" || w == "ieeedouble" || w == "number") {
        out.type = ColumnType::Double;
        return "DOUBLE";
    }
    // Single-precision names write FLOAT but keep the Double column type; `fromDeclared` also
    // reads "float" back as Double.
    if (w == "real" || w == "single" || w == "float4" || w == "ieeesingle") {
        out.type = ColumnType::Double;
        return "FLOAT";
    }
    if (w == "bit" || w == "yesno" || w == "logical" || w == "logical1" || w == "boolean") {
        out.type = ColumnType::Bool;
        return "BIT";
    }
    if (w == "datetime" || w == "date" || w == "time" || w == "timestamp") {
        out.type = ColumnType::DateTime;
        return "DATETIME";
    }
    if (w == "longbinary" || w == "long binary" || w == "binary" || w == "varbinary" ||
        w == "image" || w == "oleobject" || w == "general") {
        out.type = ColumnType::Blob;
        return "BLOB";
    }
    // Stored as fixed-width text, so reading it back gives Text of size 38 with nothing marking it
    // as a GUID.
    if (w == "guid" || w == "uniqueidentifier") {
        out.type = ColumnType::Text;
        out.size = 38;
        return "VARCHAR(38)";
    }
    // Unknown names throw here, whereas `fromDeclared` accepts any declaration and yields Unknown.
    throw Error(Error::Kind::Unsupported, "Unknown column type '" + std::string(jetType) + "'");
}

}  // namespace jet::types
