#pragma once

#include <string>

namespace jet {

// The declared type of a column as the schema writes it in Jet DDL.
enum class ColumnType {
    Unknown,
    Counter,
    Integer,
    SmallInt,
    Text,
    Memo,
    Decimal,
    Double,
    Bool,
    DateTime,
    Blob
};

// A column of a table or of a statement's result.
struct Column {
    std::string name;   // as the statement or table names it
    std::string table;  // base table when the column reads one directly, else empty
    ColumnType type = ColumnType::Unknown;
    int size = 0;       // width of text columns
    int precision = 0;  // decimal(p, s)
    int scale = 0;
    bool autoIncrement = false;
    bool primaryKey = false;
};

}  // namespace jet
