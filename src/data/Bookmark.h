#pragma once

#include <memory>
#include <string>
#include <vector>

#include "jet/Value.h"

namespace data {

// A remembered row of a dataset. It stays usable across a close and reopen:
// the row is then found again by its key values (see Dataset::keyFields), so
// the bookmark of a row that is gone is no longer valid.
class Bookmark {
public:
    Bookmark() = default;
    bool isNull() const { return rowId_ < 0 && key_.empty(); }

private:
    friend class Dataset;
    std::weak_ptr<const void> store_;    // the row store the bookmark was taken in
    int rowId_ = -1;                     // the row's number in that store
    int position_ = -1;                  // where the row stood (0-based), a search hint
    std::vector<std::string> keyNames_;  // the fields that identify the row
    std::vector<jet::Value> key_;        // their values
};

}  // namespace data
