#pragma once

// The rows a dataset holds, packed: one record per row in large blocks. A row
// is [offset width][one tag per column][end offset per column, of 1, 2 or 4
// bytes as the row's size needs][payload]; numbers take 4 or 8 bytes, texts
// their UTF-8 bytes, nulls and yes/no values nothing. Rows are numbered in the order they were
// added and keep their number until the store is dropped; a changed row is written anew and its
// number points to the new record.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jet/Value.h"

namespace data {

enum class Tag : std::uint8_t { Null, False, True, Int32, Int64, Double, Date, Text, Blob };

// One value read in place from a row (text views point into the store).
struct Cell {
    Tag tag = Tag::Null;
    std::int64_t i = 0;
    double d = 0;
    std::string_view bytes;

    bool isNull() const { return tag == Tag::Null; }
    bool isText() const { return tag == Tag::Text || tag == Tag::Blob; }
    bool isNumber() const { return tag >= Tag::False && tag <= Tag::Date; }
    double number() const;  // numbers, yes/no (-1/0) and dates (serial); texts read as numbers
    jet::Value toValue() const;
};

class RowStore {
public:
    explicit RowStore(int columns) : columns_(columns) {}
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    int columns() const { return columns_; }
    int size() const { return static_cast<int>(rows_.size()); }
    void reserve(std::size_t rows) { rows_.reserve(rows); }

    int append(const jet::Value* values);  // returns the new row's number
    void replace(int id, const jet::Value* values);
    Cell cell(int id, int column) const;
    jet::Value value(int id, int column) const { return cell(id, column).toValue(); }

    // Rows removed from a dataset stay stored (a clone may still show them) but
    // are no longer taken when the rows are filtered or sorted again.
    void markDeleted(int id);
    bool isDeleted(int id) const {
        return !deleted_.empty() && deleted_[static_cast<std::size_t>(id)];
    }

    std::size_t bytes() const;      // blocks and row table
    std::size_t usedBytes() const;  // row records and row table

private:
    const std::uint8_t* encode(const jet::Value* values);
    std::uint8_t* allocate(std::size_t n);

    int columns_;
    std::vector<const std::uint8_t*> rows_;
    std::vector<bool> deleted_;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::size_t blockBytes_ = 0;  // total size of the blocks
    std::size_t usedBytes_ = 0;   // bytes taken by rows in them
    std::uint8_t* free_ = nullptr;
    std::size_t freeLeft_ = 0;
    std::vector<Tag> tags_;
    std::vector<std::uint32_t> ends_;
};

}  // namespace data
