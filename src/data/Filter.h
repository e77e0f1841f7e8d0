#pragma once

// The one filter engine of the program: the dataset's own filter expression and the
// filter cells' expressions, compiled once and tested against stored rows (a dataset) or
// against single values (a grid over any item model, through ValueFilter).
//
// A filter cell's expression, applied to the value of its column:
//   'text'            equal to the text (case does not matter); a quote inside is
//                     doubled, though a quote that does not end the term is taken as is
//   ='' / =NULL       empty text / no value; <>NULL any value
//   = < > <= >= <>    followed by a quoted text, a number, a date (1.3.2006, 2006-03-01
//                     or #3/1/2006#, each with an optional time) or NULL
//   like 'ab*'        the Jet LIKE: * or % any text, ? or _ one character, # a digit,
//                     [abc] [!a-z]
//   text or 12.5      typed without quotes: a number or a date equals, a text is found
//                     anywhere in the value
// Terms join with "and", "or", "not" and brackets ("and" binds first). A date without a
// time compares with the day of the value. A null value passes only tests of NULL. A
// date that does not exist (29.2.2023) makes the expression unreadable, and a cell whose
// expression cannot be read lets no row through.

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

// One filter cell's expression over single values.
class ValueFilter {
public:
    explicit ValueFilter(std::string_view text);
    ~ValueFilter();
    ValueFilter(ValueFilter&&) noexcept;
    ValueFilter& operator=(ValueFilter&&) noexcept;

    bool empty() const { return !node_ && error_.empty(); }
    // Empty when the text was read; else why not (and no value passes).
    const std::string& error() const { return error_; }
    bool accepts(const Cell& cell) const;

private:
    std::unique_ptr<FilterNode> node_;
    std::string error_;
};

// The filter cell expression that keeps exactly the rows holding this text: the text in
// single quotes with each quote inside doubled.
std::string filterValueText(std::string_view value);

}  // namespace data
