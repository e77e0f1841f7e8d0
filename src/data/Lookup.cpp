/*
 * Turns composite key values into one text so a lookup dataset's rows can be found by key in a
 * hash map. LookupIndex reads the lookup dataset's shown rows once when it is built. It keeps a
 * map from key text to result for find, and a list of result and key pairs in row order for keyOf.
 * fillLookups runs each plan's index over one row's values, so results reflect the lookup dataset
 * only as it was when the index was made.
 */
#include "data/Lookup.h"

#include <cmath>

#include "data/Compare.h"
#include "data/Dataset.h"

namespace data {

// Each part is a type letter, its text and a 0x1f end mark: {Int 3, Text "ab"} gives "i3", 0x1f,
// "tab", 0x1f. The end mark keeps ("a","bc") and ("ab","c") apart.
bool lookupKeyText(const std::vector<jet::Value>& key, std::string& out) {
    out.clear();
    for (const jet::Value& v : key) {
        if (v.isNull())
            return false;
        switch (v.type()) {
            case jet::Value::Type::Text:
            case jet::Value::Type::Blob:
                out += 't';
                out += v.toText();
                break;
            case jet::Value::Type::Int:
            case jet::Value::Type::Bool:
                out += 'i' + std::to_string(v.toInt());
                break;
            default: {
                const double d = v.toDouble();
                // Whole doubles below 9e15 are written as integers, so 1.0 and Int 1 both give
                // "i1"; the bound keeps the cast to long long exact.
                if (std::floor(d) == d && std::fabs(d) < 9e15)
                    out += 'i' + std::to_string(static_cast<long long>(d));
                else
                    out += 'd' + std::to_string(d);
            }
        }
        out += '\x1f';
    }
    return true;
}

LookupIndex::LookupIndex(const Dataset& lookup, const std::string& keyFields,
                         const std::string& resultField) {
    if (!lookup.isActive())
        return;
    std::vector<int> keys;
    std::size_t b = 0;
    // Splits on ';', trims spaces and skips empty names, so " A ; B;" names two fields.
    for (;;) {
        const std::size_t e = keyFields.find(';', b);
        std::string name = keyFields.substr(b, e == std::string::npos ? e : e - b);
        while (!name.empty() && name.front() == ' ')
            name.erase(0, 1);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (!name.empty()) {
            const int i = lookup.fieldIndex(name);
            if (i < 0)
                throw Error("lookup: no field " + name + " in the lookup dataset");
            keys.push_back(i);
        }
        if (e == std::string::npos)
            break;
        b = e + 1;
    }
    const int result = lookup.fieldIndex(resultField);
    if (result < 0)
        throw Error("lookup: no field " + resultField + " in the lookup dataset");
    std::string text;
    std::vector<jet::Value> key(keys.size());
    for (int r = 0; r < lookup.rowCount(); ++r) {
        for (std::size_t k = 0; k < keys.size(); ++k)
            key[k] = lookup.valueAt(r, keys[k]);
        jet::Value value = lookup.valueAt(r, result);
        rows_.emplace_back(value, key);
        // Every row goes into rows_ for keyOf, but only rows whose key holds no null enter the
        // map. emplace leaves an existing entry in place, so the first row of a key wins.
        if (lookupKeyText(key, text))
            results_.emplace(text, std::move(value));
    }
}

jet::Value LookupIndex::find(const std::vector<jet::Value>& key) const {
    std::string text;
    if (!lookupKeyText(key, text))
        return {};
    auto it = results_.find(text);
    return it == results_.end() ? jet::Value() : it->second;
}

std::vector<jet::Value> LookupIndex::keyOf(const jet::Value& result) const {
    if (result.isNull())
        return {};
    const std::string want = result.toText();
    for (const auto& [value, key] : rows_)
        if (!value.isNull() && compareTextNoCase(value.toText(), want) == 0)
            return key;
    return {};
}

void fillLookups(const std::vector<LookupPlan>& plans, jet::Value* row) {
    std::vector<jet::Value> key;
    for (const LookupPlan& p : plans) {
        key.clear();
        for (int k : p.keyColumns)
            key.push_back(row[k]);
        // The row is written in place, so a later plan whose key column is an earlier plan's
        // lookup column sees the filled value.
        row[p.column] = p.index.find(key);
    }
}

}  // namespace data
