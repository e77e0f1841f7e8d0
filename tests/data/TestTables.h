#pragma once

// Small memory tables the tests build their cases on.

#include <memory>
#include <string>
#include <vector>

#include "data/MemTable.h"

namespace testdata {

using jet::ColumnType;
using jet::Value;

inline Value I(long long v) {
    return Value::integer(v);
}
inline Value D(double v) {
    return Value::real(v);
}
inline Value T(const char* s) {
    return Value::text(s);
}
inline Value N() {
    return Value();
}
inline Value Day(int d, int m, int y, int hh = 0, int mm = 0) {
    jet::DateTime t;
    t.day = d;
    t.month = m;
    t.year = y;
    t.hour = hh;
    t.minute = mm;
    return Value::date(t);
}

// A table with the given fields (name, type) and rows, open.
inline std::unique_ptr<data::MemTable> table(
    const std::vector<std::pair<std::string, ColumnType>>& fields,
    const std::vector<std::vector<Value>>& rows) {
    auto t = std::make_unique<data::MemTable>();
    for (const auto& [name, type] : fields)
        t->addField(name, type, type == ColumnType::Text ? 50 : 0);
    t->createTable();
    for (const auto& r : rows)
        t->appendRecord(r);
    t->first();
    return t;
}

// The values of one field over all rows, in order, as text.
inline std::vector<std::string> column(data::Dataset& ds, const char* field) {
    std::vector<std::string> out;
    const int c = ds.fieldIndex(field);
    for (int r = 0; r < ds.rowCount(); ++r)
        out.push_back(ds.valueAt(r, c).toText());
    return out;
}

}  // namespace testdata
