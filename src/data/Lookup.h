#pragma once

// Lookup fields: a column of a dataset that shows, for each row, a field of the
// row of another dataset (the lookup dataset) whose key fields equal the row's
// own key fields (the parameter's name for a measurement's IParameter).

#include <string>
#include <unordered_map>
#include <vector>

#include "jet/Column.h"
#include "jet/Value.h"

namespace data {

class Dataset;

struct LookupField {
    std::string name;             // the new field: "Parameter"
    std::string keyFields;        // the row's own fields: "IParameter" (several joined by ";")
    Dataset* lookup = nullptr;    // where the value is found: dsParameter
    std::string lookupKeyFields;  // its fields matched with keyFields: "ID_Parameter"
    std::string resultField;      // its field shown: "Name_Parameter"
    jet::ColumnType type = jet::ColumnType::Text;
    int size = 0;
};

// The rows of a lookup dataset by key, read once: the rows it shows (its filter
// applied), the first row of a key winning. A closed lookup dataset finds nothing.
class LookupIndex {
public:
    LookupIndex() = default;  // finds nothing
    LookupIndex(const Dataset& lookup, const std::string& keyFields,
                const std::string& resultField);

    // The result for a key; null when a key value is null or nothing matches.
    jet::Value find(const std::vector<jet::Value>& key) const;
    // The key of the first row showing this result (compared as text, without
    // regard to case); empty when there is none.
    std::vector<jet::Value> keyOf(const jet::Value& result) const;

private:
    std::unordered_map<std::string, jet::Value> results_;
    std::vector<std::pair<jet::Value, std::vector<jet::Value>>> rows_;  // result, key
};

// How one lookup column of a dataset is filled: its column, the columns of its
// key in the same row, and the lookup rows by key.
struct LookupPlan {
    int column = -1;
    std::vector<int> keyColumns;
    LookupIndex index;
};

// Sets the lookup columns of one row (values in field order) from its key columns.
void fillLookups(const std::vector<LookupPlan>& plans, jet::Value* row);

// The text a key is known by: numbers by value (1 and 1.0 alike), texts as
// they are; false when a part is null.
bool lookupKeyText(const std::vector<jet::Value>& key, std::string& out);

}  // namespace data
