// Bookmarks and locate of a dataset.
#include <algorithm>
#include <unordered_set>

#include "data/Compare.h"
#include "data/DatasetParts.h"
#include "data/RowStore.h"
#include "data/StatementText.h"
#include "data/ValueText.h"

namespace data {

namespace {

// A locate value prepared once for comparing with many rows.
struct Probe {
    jet::Value value;
    bool null = false;
    bool text = false;
    std::string str;
    bool numeric = false;  // the value, or its text, reads as a number
    double number = 0;
    bool integral = false;
    std::int64_t integer = 0;

    explicit Probe(const jet::Value& v) : value(v) {
        null = v.isNull();
        if (null)
            return;
        switch (v.type()) {
            case jet::Value::Type::Text:
            case jet::Value::Type::Blob:
                text = true;
                str = v.toText();
                numeric = parseNumber(str, number);
                break;
            case jet::Value::Type::Int:
            case jet::Value::Type::Bool:
                integral = true;
                integer = v.toInt();
                numeric = true;
                number = double(integer);
                break;
            default:
                numeric = true;
                number = v.toDouble();
                break;
        }
    }

    // A null probe matches only a null cell. A text cell is compared as text, using the probe's
    // own text form when it is numeric. A non-text cell needs a numeric probe. For example, the
    // text "12" against an Int32 cell holding 12 parses to 12.0, is not integral, and matches
    // through cell.number().
    bool matches(const Cell& cell, const LocateOptions& o) const {
        if (null)
            return cell.isNull();
        if (cell.isNull())
            return false;
        if (cell.isText()) {
            const std::string_view want =
                text ? std::string_view(str) : std::string_view(textOfNumber());
            if (o.partialKey) {
                if (o.caseInsensitive)
                    return startsWithNoCase(cell.bytes, want);
                // substr clamps to the cell's length, so a cell shorter than the wanted prefix
                // cannot compare equal.
                return cell.bytes.substr(0, want.size()) == want;
            }
            if (o.caseInsensitive)
                return compareTextNoCase(cell.bytes, want) == 0;
            return cell.bytes == want;
        }
        if (!numeric)
            return false;
        // Integer cells compare exactly with an integral probe, since doubles lose precision past
        // 2^53 for large 64-bit values.
        if (integral && (cell.tag == Tag::Int32 || cell.tag == Tag::Int64))
            return cell.i == integer;
        return cell.number() == number;
    }

    // The text form is built on first use and kept in the mutable member, so a const probe can
    // cache it.
    const std::string& textOfNumber() const {
        if (numberText.empty())
            numberText = value.toText();
        return numberText;
    }
    mutable std::string numberText;
};

}  // namespace

void Dataset::setKeyFields(std::string fields) {
    keyFields_ = std::move(fields);
    // Clears the cache so the next keyFieldIndexes call rebuilds from the new list.
    keyCacheValid_ = false;
}

// Fallbacks run in order. First come the named key fields, with unknown names skipped. Next come
// the fields flagged as key, then the ID-named fields narrowed as below, and last every field.
std::vector<int> Dataset::keyFieldIndexes() const {
    if (keyCacheValid_)
        return keyCache_;
    std::vector<int> out;
    if (!keyFields_.empty()) {
        for (const std::string& n : splitNames(keyFields_, ';')) {
            int i = fieldIndex(n);
            if (i >= 0)
                out.push_back(i);
        }
    }
    if (out.empty())
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].key)
                out.push_back(static_cast<int>(i));
    if (out.empty()) {
        std::vector<int> ids;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const std::string& n = fields_[i].name;
            // For example, "id" and "ID_Work" qualify, while "idx" and a bare "id_" do not.
            if (sameNameNoCase(n, "id") || (n.size() > 3 && sameNameNoCase(n.substr(0, 3), "id_")))
                ids.push_back(static_cast<int>(i));
        }
        // A view's own key: the first "ID" field whose values are all present
        // and all different (WorkView: ID_Work; PersonWorkView: ID_PersonWork).
        // With fewer than two rows nothing tells, and all of them are used.
        if (store_ && order_.size() > 1) {
            for (int column : ids) {
                std::unordered_set<std::int64_t> seen;
                seen.reserve(order_.size());
                bool unique = true;
                for (std::int32_t id : order_) {
                    const Cell c = store_->cell(id, column);
                    // A non-integer or null cell, or a repeated value, disqualifies the column at
                    // once.
                    if ((c.tag != Tag::Int32 && c.tag != Tag::Int64) || !seen.insert(c.i).second) {
                        unique = false;
                        break;
                    }
                }
                if (unique) {
                    out.push_back(column);
                    break;
                }
            }
        }
        if (out.empty())
            out = ids;
    }
    if (out.empty())
        for (std::size_t i = 0; i < fields_.size(); ++i)
            out.push_back(static_cast<int>(i));
    // The result is kept only while the dataset is active; a result computed while inactive is
    // returned but rebuilt next time.
    if (isActive()) {
        keyCache_ = out;
        keyCacheValid_ = true;
    }
    return out;
}

// Used when the bookmark's store is no longer this one. Each saved key name must still exist, and
// values are compared with default-constructed options. The saved position is tried first, then
// every row in view order.
int Dataset::findByKey(const Bookmark& b) const {
    if (b.key_.empty() || b.key_.size() != b.keyNames_.size())
        return -1;
    std::vector<int> columns;
    for (const std::string& n : b.keyNames_) {
        const int i = fieldIndex(n);
        if (i < 0)
            return -1;
        columns.push_back(i);
    }
    std::vector<Probe> probes;
    for (const auto& v : b.key_)
        probes.emplace_back(v);
    const int size = static_cast<int>(order_.size());
    auto matches = [&](int r) {
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (!probes[k].matches(store_->cell(order_[static_cast<std::size_t>(r)], columns[k]),
                                   {}))
                return false;
        return true;
    };
    if (b.position_ >= 0 && b.position_ < size && matches(b.position_))
        return b.position_;
    for (int r = 0; r < size; ++r)
        if (matches(r))
            return r;
    return -1;
}

// A bookmark holds a weak reference to the store, the row id, the position and, except in Insert
// state, the key values by field name. An unposted inserted row can therefore be found only in the
// same store.
Bookmark Dataset::bookmark() const {
    Bookmark b;
    if (!isActive() || pos_ < 0)
        return b;
    const int id = order_[static_cast<std::size_t>(pos_)];
    b.store_ = std::weak_ptr<const void>(std::static_pointer_cast<const void>(store_));
    b.rowId_ = id;
    b.position_ = pos_;
    if (state_ != State::Insert) {
        for (int i : keyFieldIndexes()) {
            b.keyNames_.push_back(fields_[static_cast<std::size_t>(i)].name);
            b.key_.push_back(store_->value(id, i));
        }
    }
    return b;
}

// While the bookmark's store is still alive and is this dataset's store, the row id decides, with
// the saved position tried first. If that row is gone, the result is -1 with no key search. Any
// other store falls back to the keys.
int Dataset::findBookmark(const Bookmark& b) const {
    if (b.isNull() || !isActive())
        return -1;
    const int size = static_cast<int>(order_.size());
    // Locking fails once the old store is released, so a new store at the same address is not
    // taken for it.
    std::shared_ptr<const void> taken = b.store_.lock();
    if (taken && taken.get() == static_cast<const void*>(store_.get())) {
        if (b.position_ >= 0 && b.position_ < size &&
            order_[static_cast<std::size_t>(b.position_)] == b.rowId_)
            return b.position_;
        for (int r = 0; r < size; ++r)
            if (order_[static_cast<std::size_t>(r)] == b.rowId_)
                return r;
        return -1;
    }
    return findByKey(b);
}

bool Dataset::bookmarkValid(const Bookmark& bookmark) const {
    return findBookmark(bookmark) >= 0;
}

// The first search avoids leaving edit mode for a bookmark that cannot be found. On the second
// failure, endScroll(pos_) keeps the current row.
bool Dataset::gotoBookmark(const Bookmark& bookmark) {
    const int row = findBookmark(bookmark);
    if (row < 0)
        return false;
    if (!beginScroll())
        return false;
    // Posting a pending row may have moved rows; look again.
    const int again = findBookmark(bookmark);
    if (again < 0) {
        endScroll(pos_);
        return false;
    }
    bof_ = eof_ = false;
    endScroll(again);
    return true;
}

// Field count, value count and names are checked, and throw, before the dataset leaves edit mode.
// An Abort from checkBrowseMode becomes false. The first row in view order whose cells all match
// becomes current. For example, "A;B" with one value throws "locate: 2 fields but 1 values".
bool Dataset::locate(std::string_view fields, const std::vector<jet::Value>& values,
                     LocateOptions options) {
    requireActive();
    const std::vector<std::string> names = splitNames(fields, ';');
    if (names.empty() || names.size() != values.size())
        throw Error("locate: " + std::to_string(names.size()) + " fields but " +
                    std::to_string(values.size()) + " values");
    std::vector<int> columns;
    for (const auto& n : names) {
        int i = fieldIndex(n);
        if (i < 0)
            throw Error("locate: unknown field " + n);
        columns.push_back(i);
    }
    try {
        checkBrowseMode();
    } catch (const Abort&) {
        return false;
    }
    std::vector<Probe> probes;
    probes.reserve(values.size());
    for (const auto& v : values)
        probes.emplace_back(v);
    const RowStore& rows = *store_;
    const std::size_t size = order_.size();
    for (std::size_t r = 0; r < size; ++r) {
        const int id = order_[r];
        bool all = true;
        // Stops at the first column that fails.
        for (std::size_t k = 0; k < columns.size() && all; ++k)
            all = probes[k].matches(rows.cell(id, columns[k]), options);
        if (all) {
            if (!beginScroll())
                return false;
            bof_ = eof_ = false;
            endScroll(static_cast<int>(r));
            return true;
        }
    }
    return false;
}

bool Dataset::locate(std::string_view field, const jet::Value& value, LocateOptions options) {
    return locate(field, std::vector<jet::Value>{value}, options);
}

// Each QVariant is turned into a jet::Value first, then located like the vector form.
bool Dataset::locate(std::string_view fields, const QVariantList& values, LocateOptions options) {
    std::vector<jet::Value> v;
    v.reserve(static_cast<std::size_t>(values.size()));
    for (const QVariant& q : values)
        v.push_back(variantValue(q));
    return locate(fields, v, options);
}

}  // namespace data
