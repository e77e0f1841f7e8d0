#pragma once

// Client filters of a dataset: the dataset's own filter expression and the
// grid's column filters, compiled once and tested against stored rows.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Field.h"
#include "data/RowStore.h"

namespace data {

struct FilterNode;

class RowFilter {
public:
    // Throws data::Error with the place of the fault when an expression cannot
    // be read or names an unknown field.
    RowFilter(const std::vector<FieldDef>& fields, std::string_view datasetFilter,
              const std::vector<std::pair<int, std::string>>& columnFilters);
    ~RowFilter();

    bool empty() const { return parts_.empty(); }
    bool accepts(const RowStore& store, int rowId) const;

private:
    std::vector<std::unique_ptr<FilterNode>> parts_;  // all must hold
};

}  // namespace data
