#pragma once
// The private parts of data::Dataset its files share.

#include <QString>

#include <string>

#include "data/Dataset.h"

namespace data {

// Presentation of one field, kept by name.
struct Dataset::FieldLook {
    std::string name;
    QString label;
    QString format;
    bool visible = true;
    bool readOnly = false;
};

struct Dataset::ColumnFilter {
    std::string field;
    std::string expression;
};

struct Dataset::SortKey {
    int column = -1;
    bool descending = false;
};

}  // namespace data
