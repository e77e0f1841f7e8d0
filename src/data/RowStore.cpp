/*
 * Keeps rows as packed byte records carved from large blocks and reads single cells back without
 * decoding the whole row. Each record is a width byte, one tag byte per column, one end offset per
 * column in that width, then the payloads. encode builds a record in two passes, allocate finds
 * its bytes, and cell finds a column's start from the previous column's end. The shown code only
 * adds blocks, so a text Cell's view into a block is not moved by later appends. Replaced rows
 * leave their old bytes behind.
 */
#include "data/RowStore.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace data {

namespace {

constexpr std::size_t kBlockSize = 256 * 1024;

// Null, False and True live only in the tag, so their payload is empty; text sizes are counted in
// encode.
std::size_t payloadSize(Tag tag) {
    switch (tag) {
        case Tag::Int32:
            return 4;
        case Tag::Int64:
        case Tag::Double:
        case Tag::Date:
            return 8;
        default:
            return 0;
    }
}

}  // namespace

double Cell::number() const {
    switch (tag) {
        case Tag::Null:
        case Tag::False:
            return 0;
        case Tag::True:
            // True reads as -1, matching the -1 that cell() gives a True cell.
            return -1;
        case Tag::Int32:
        case Tag::Int64:
            return double(i);
        case Tag::Double:
        case Tag::Date:
            return d;
        case Tag::Text:
        case Tag::Blob:
            // Text is parsed as a number through jet::Value, copying the bytes first.
            return jet::Value::text(std::string(bytes)).toDouble();
    }
    return 0;
}

jet::Value Cell::toValue() const {
    switch (tag) {
        case Tag::Null:
            return jet::Value();
        case Tag::False:
            return jet::Value::boolean(false);
        case Tag::True:
            return jet::Value::boolean(true);
        case Tag::Int32:
        case Tag::Int64:
            return jet::Value::integer(i);
        case Tag::Double:
            return jet::Value::real(d);
        case Tag::Date:
            return jet::Value::date(jet::DateTime::fromSerial(d));
        case Tag::Text:
            return jet::Value::text(std::string(bytes));
        case Tag::Blob:
            return jet::Value::blob(std::string(bytes));
    }
    return jet::Value();
}

// usedBytes_ counts what rows ask for, blockBytes_ what is allocated. A row over a quarter block
// (65,536 bytes) gets an exact block of its own and leaves free_ alone, so smaller rows keep
// filling the current block. A smaller row that does not fit starts a fresh block: with 100 bytes
// left and n 200, the row opens a new 262,144-byte block, and the old 100 bytes stay unused.
std::uint8_t* RowStore::allocate(std::size_t n) {
    usedBytes_ += n;
    if (n > freeLeft_) {
        std::size_t size = n > kBlockSize / 4 ? n : kBlockSize;
        // every byte of a row is written when it is added: the block needs no clearing
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(size));
        blockBytes_ += size;
        if (size == kBlockSize) {
            free_ = blocks_.back().get();
            freeLeft_ = size;
        } else {
            return blocks_.back().get();  // a big row gets a block of its own
        }
    }
    std::uint8_t* p = free_;
    free_ += n;
    freeLeft_ -= n;
    return p;
}

// tags_ and ends_ are member scratch vectors reused for every row. ends_[c] is where column c's
// payload ends, counted from the payload start, so column c spans ends_[c-1] to ends_[c].
const std::uint8_t* RowStore::encode(const jet::Value* values) {
    const std::size_t n = static_cast<std::size_t>(columns_);
    tags_.resize(n);
    ends_.resize(n);
    std::size_t payload = 0;
    // First pass: tags and sizes.
    for (std::size_t c = 0; c < n; ++c) {
        const jet::Value& v = values[c];
        Tag tag = Tag::Null;
        switch (v.type()) {
            case jet::Value::Type::Null:
                tag = Tag::Null;
                break;
            case jet::Value::Type::Bool:
                tag = v.toBool() ? Tag::True : Tag::False;
                break;
            case jet::Value::Type::Int: {
                std::int64_t i = v.toInt();
                tag = (i >= std::numeric_limits<std::int32_t>::min() &&
                       i <= std::numeric_limits<std::int32_t>::max())
                          ? Tag::Int32
                          : Tag::Int64;
                break;
            }
            case jet::Value::Type::Double:
                tag = Tag::Double;
                break;
            case jet::Value::Type::Date:
                tag = Tag::Date;
                break;
            case jet::Value::Type::Text:
            case jet::Value::Type::Blob: {
                tag = v.type() == jet::Value::Type::Text ? Tag::Text : Tag::Blob;
                payload += v.bytes().size();
                ends_[c] = static_cast<std::uint32_t>(payload);
                tags_[c] = tag;
                // A text's payload size is its byte count, so the fixed-size step below is
                // skipped.
                continue;
            }
        }
        tags_[c] = tag;
        payload += payloadSize(tag);
        ends_[c] = static_cast<std::uint32_t>(payload);
    }
    // Offsets take 1 byte when the whole payload fits in 255 bytes, 2 up to 65535, else 4.
    // Example: Int32 5, Null and Text "abc" give ends 4, 4, 7, width 1, header 1+3+3 = 7, a
    // 14-byte record.
    const std::size_t width = payload <= 0xFF ? 1 : (payload <= 0xFFFF ? 2 : 4);
    const std::size_t header = 1 + n + n * width;
    std::uint8_t* row = allocate(header + payload);
    row[0] = static_cast<std::uint8_t>(width);
    std::uint8_t* tagp = row + 1;
    std::uint8_t* endp = row + 1 + n;
    std::uint8_t* data = row + header;
    std::size_t begin = 0;
    for (std::size_t c = 0; c < n; ++c) {
        tagp[c] = static_cast<std::uint8_t>(tags_[c]);
        if (width == 1) {
            endp[c] = static_cast<std::uint8_t>(ends_[c]);
        } else if (width == 2) {
            std::uint16_t e = static_cast<std::uint16_t>(ends_[c]);
            std::memcpy(endp + c * 2, &e, 2);
        } else {
            std::memcpy(endp + c * 4, &ends_[c], 4);
        }
        std::uint8_t* at = data + begin;
        const jet::Value& v = values[c];
        switch (tags_[c]) {
            case Tag::Int32: {
                std::int32_t i = static_cast<std::int32_t>(v.toInt());
                std::memcpy(at, &i, 4);
                break;
            }
            case Tag::Int64: {
                std::int64_t i = v.toInt();
                std::memcpy(at, &i, 8);
                break;
            }
            case Tag::Double:
            case Tag::Date: {
                double d = v.toDouble();
                std::memcpy(at, &d, 8);
                break;
            }
            case Tag::Text:
            case Tag::Blob: {
                // The length comes back from the offsets; an empty text copies nothing.
                const std::size_t len = ends_[c] - begin;
                if (len)
                    std::memcpy(at, v.bytes().data(), len);
                break;
            }
            default:
                break;
        }
        begin = ends_[c];
    }
    return row;
}

int RowStore::append(const jet::Value* values) {
    rows_.push_back(encode(values));
    // deleted_ stays empty until the first markDeleted; once it holds flags, each new row needs
    // one so that flag indexes keep matching row ids.
    if (!deleted_.empty())
        deleted_.push_back(false);
    return static_cast<int>(rows_.size()) - 1;
}

void RowStore::replace(int id, const jet::Value* values) {
    // The old record stays in its block and still counts in usedBytes_; at throws
    // std::out_of_range for an id outside the rows.
    rows_.at(static_cast<std::size_t>(id)) = encode(values);
}

Cell RowStore::cell(int id, int column) const {
    const std::uint8_t* row = rows_[static_cast<std::size_t>(id)];
    const std::size_t n = static_cast<std::size_t>(columns_);
    const std::size_t width = row[0];
    const std::size_t c = static_cast<std::size_t>(column);
    Cell cell;
    cell.tag = static_cast<Tag>(row[1 + c]);
    if (cell.tag == Tag::Null)
        return cell;
    const std::uint8_t* endp = row + 1 + n;
    auto endOf = [&](std::size_t k) -> std::size_t {
        if (width == 1)
            return endp[k];
        if (width == 2) {
            std::uint16_t e;
            std::memcpy(&e, endp + k * 2, 2);
            return e;
        }
        std::uint32_t e;
        std::memcpy(&e, endp + k * 4, 4);
        return e;
    };
    // The payload starts at the previous column's end, 0 for the first. In the example above,
    // "abc" starts at 4 and is 7 - 4 = 3 bytes long.
    const std::size_t begin = c == 0 ? 0 : endOf(c - 1);
    const std::uint8_t* at = row + 1 + n + n * width + begin;
    switch (cell.tag) {
        case Tag::False:
            cell.i = 0;
            break;
        case Tag::True:
            cell.i = -1;
            break;
        case Tag::Int32: {
            std::int32_t i;
            std::memcpy(&i, at, 4);
            cell.i = i;
            break;
        }
        case Tag::Int64:
            std::memcpy(&cell.i, at, 8);
            break;
        case Tag::Double:
        case Tag::Date:
            std::memcpy(&cell.d, at, 8);
            break;
        case Tag::Text:
        case Tag::Blob:
            cell.bytes = std::string_view(reinterpret_cast<const char*>(at), endOf(c) - begin);
            break;
        default:
            break;
    }
    return cell;
}

std::size_t RowStore::bytes() const {
    // Memory held: every block, including unused block ends, plus the pointer vector's capacity.
    return blockBytes_ + rows_.capacity() * sizeof(const std::uint8_t*);
}

}  // namespace data

namespace data {

void RowStore::markDeleted(int id) {
    // Flags grow to cover all rows. The row itself stays in rows_, so ids of later rows do not
    // shift.
    if (deleted_.size() < rows_.size())
        deleted_.resize(rows_.size(), false);
    deleted_[static_cast<std::size_t>(id)] = true;
}

std::size_t RowStore::usedBytes() const {
    // Bytes that rows asked for, including records left behind by replace, plus one pointer per
    // row.
    return usedBytes_ + rows_.size() * sizeof(const std::uint8_t*);
}

}  // namespace data
