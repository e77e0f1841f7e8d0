#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "jet/Value.h"

namespace legacy {

// The column types of a Jet file, as the file declares them.
enum class ColumnKind {
    YesNo,     // yes/no: -1 or 0
    Byte,      // 0..255
    Integer,   // 16 bits
    Long,      // 32 bits
    Counter,   // a long filled by the file itself (auto-number)
    Currency,  // fixed point, 4 decimals
    Single,
    Double,
    DateTime,
    Binary,  // fixed binary(n)
    Text,    // text(n)
    Ole,     // OLE object / long binary
    Memo,
    Guid,     // replication id, as "{...}" text
    Decimal,  // decimal(precision, scale)
};

struct SourceColumn {
    std::string name;
    ColumnKind kind = ColumnKind::Text;
    int size = 0;       // characters of a text, bytes of a binary
    int precision = 0;  // decimals only
    int scale = 0;      // decimals only
};

struct SourceTable {
    std::string name;
    std::vector<SourceColumn> columns;
};

// The Jet DDL type of a column ("text(50)", "decimal(18,2)", "counter", ...).
std::string jetTypeOf(const SourceColumn& column);

// A file (or anything else) that can be read as Jet tables. Values come in the
// forms of our SQL layer: yes/no as Value::boolean, dates as Value::date,
// texts as UTF-8, OLE and binary data as blobs, decimals and currency as
// numbers.
class TableSource {
public:
    virtual ~TableSource() = default;
    // The user tables (no system tables, no stored queries), in the file's order.
    virtual std::vector<SourceTable> tables() = 0;
    // Calls `row` with each row of the table, values in column order. When
    // `row` returns false the reading stops there.
    using RowSink = std::function<bool(const std::vector<jet::Value>& values)>;
    virtual void readRows(const SourceTable& table, const RowSink& row) = 0;
};

// A file that cannot be read as a Jet database, or an import that cannot go on.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace legacy
