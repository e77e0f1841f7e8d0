/*
 * Reads the tables and rows of a Jet or ACE file through libmdb, for the importer. The constructor
 * checks the file's head and size and sets the Jet 3 code page before opening the file. It then
 * compares the catalog with the row count of MSysObjects, so a catalog that was cut short is
 * caught. tables() lists the user tables with their column kinds, text widths and decimal
 * precision and scale. readRows() reads one table again by name and binds a buffer to each column.
 * It turns each fetched row into jet::Values: some kinds come from the text buffers, others
 * straight from libmdb's current page. Columns are matched by position, so the SourceTable passed
 * to readRows must come from tables().
 */
#include "legacy/MdbSource.h"

#include <mdbtools.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace legacy {

namespace {

// The size of the buffer libmdb copies each value into; a memo longer than
// this (in UTF-8 bytes) would be cut, so it is far above what a memo field
// of the program ever held.
constexpr std::size_t kBindSize = 256 * 1024;

// jet stays false when the file is too short or has neither signature.
struct FileHead {
    bool jet = false;
    int version = 0;  // byte 0x14: 0 Jet 3, 1 Jet 4, 2.. ACE
};

// Reads the first 0x20 bytes. A shorter file returns jet false rather than throwing, so the caller
// reports it as not a Jet database. The memcmp over 16 bytes also compares the literal's
// terminating zero after its 15 characters.
FileHead readHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ImportError("cannot open " + path + " for reading");
    }
    char head[0x20] = {};
    in.read(head, sizeof head);
    FileHead out;
    if (in.gcount() < std::streamsize(sizeof head)) {
        return out;
    }
    const char* jet = "Standard Jet DB";
    const char* ace = "Standard ACE DB";
    out.jet = std::memcmp(head + 4, jet, 16) == 0 || std::memcmp(head + 4, ace, 16) == 0;
    out.version = static_cast<unsigned char>(head[0x14]);
    return out;
}

// A long integer that libmdb marks as auto-numbered becomes a Counter. Any type not listed throws
// with the column's name and its type number.
ColumnKind kindOf(const MdbColumn* col) {
    switch (col->col_type) {
        case MDB_BOOL:
            return ColumnKind::YesNo;
        case MDB_BYTE:
            return ColumnKind::Byte;
        case MDB_INT:
            return ColumnKind::Integer;
        case MDB_LONGINT:
            return col->is_long_auto ? ColumnKind::Counter : ColumnKind::Long;
        case MDB_MONEY:
            return ColumnKind::Currency;
        case MDB_FLOAT:
            return ColumnKind::Single;
        case MDB_DOUBLE:
            return ColumnKind::Double;
        case MDB_DATETIME:
            return ColumnKind::DateTime;
        case MDB_BINARY:
            return ColumnKind::Binary;
        case MDB_TEXT:
            return ColumnKind::Text;
        case MDB_OLE:
            return ColumnKind::Ole;
        case MDB_MEMO:
            return ColumnKind::Memo;
        case MDB_REPID:
            return ColumnKind::Guid;
        case MDB_NUMERIC:
            return ColumnKind::Decimal;
        default:
            throw ImportError(std::string("column ") + col->name + " has a type (" +
                              std::to_string(col->col_type) + ") that cannot be imported");
    }
}

// from_chars must use up the whole text. "12" gives 12; "12.0" stops at the point and throws, and
// a value beyond 64 bits gives out_of_range and throws.
std::int64_t toInteger(const char* text, const std::string& where) {
    std::int64_t v = 0;
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || p != end) {
        throw ImportError(where + ": \"" + text + "\" is not a whole number");
    }
    return v;
}

// For example "1234.5" gives 1234.5, while "1234.5x" leaves text unread and throws.
double toReal(const char* text, const std::string& where) {
    // libmdb writes numbers with a point whatever the locale is.
    double v = 0;
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || p != end) {
        throw ImportError(where + ": \"" + text + "\" is not a number");
    }
    return v;
}

// A decimal of scale 0 that fits 64 bits stays a whole number; any other a real.
jet::Value decimalValue(const char* text, int scale, const std::string& where) {
    // With scale 0, "12345" gives the integer 12345, while "99999999999999999999" overflows 64
    // bits and falls through to the real 1e20. With scale 2, "12.50" gives the real 12.5.
    if (scale == 0) {
        std::int64_t v = 0;
        const char* end = text + std::strlen(text);
        auto [p, ec] = std::from_chars(text, end, v);
        if (ec == std::errc() && p == end) {
            return jet::Value::integer(v);
        }
    }
    return jet::Value::real(toReal(text, where));
}

// A single is taken as the shortest decimal that reads back as the same
// single: 0.1 stays 0.1 rather than 0.100000001490116.
jet::Value singleValue(float f) {
    // to_chars with no precision writes the shortest text that reads back as the same float, and
    // from_chars reads that text as a double. If to_chars fails, d keeps the plain widened float.
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    if (ec == std::errc()) {
        std::from_chars(buf, p, d);
    }
    return jet::Value::real(d);
}

// Owns a table definition and frees it when it leaves scope, including during an exception.
// Copying is deleted so the definition is never freed twice.
struct TableDef {
    MdbTableDef* def = nullptr;
    explicit TableDef(MdbTableDef* d) : def(d) {}
    ~TableDef() {
        if (def) {
            mdb_free_tabledef(def);
        }
    }
    TableDef(const TableDef&) = delete;
    TableDef& operator=(const TableDef&) = delete;
};

}  // namespace

// path is kept for messages, mdb is closed by the destructor, and version is the head byte that
// format() and the text widths use.
struct MdbSource::Impl {
    std::string path;
    MdbHandle* mdb = nullptr;
    int version = 0;

    ~Impl() {
        if (mdb) {
            mdb_close(mdb);
        }
    }

    // A linear search of the catalog by exact, case-sensitive name, limited to tables. It throws
    // when the name is not found.
    MdbCatalogEntry* entryOf(const std::string& name) {
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && name == entry->object_name) {
                return entry;
            }
        }
        throw ImportError("no table " + name + " in " + path);
    }

    // A table with no readable columns counts as damaged. If reading the columns fails, the
    // definition is freed here because the caller has not taken it yet.
    MdbTableDef* readTable(MdbCatalogEntry* entry) {
        MdbTableDef* def = mdb_read_table(entry);
        if (!def) {
            throw ImportError("the table " + std::string(entry->object_name) + " of " + path +
                              " cannot be read: the file is damaged");
        }
        if (!mdb_read_columns(def) || def->num_cols == 0) {
            mdb_free_tabledef(def);
            throw ImportError("the columns of " + std::string(entry->object_name) + " in " + path +
                              " cannot be read: the file is damaged");
        }
        return def;
    }
};

MdbSource::MdbSource(const std::string& path, const std::string& jet3Charset)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw ImportError(path + " does not exist or is not a file");
    }
    FileHead head = readHead(path);
    if (!head.jet) {
        throw ImportError(path + " is not a Jet database file");
    }
    impl_->version = head.version;
    // Jet 3 pages are 2048 bytes and later formats use 4096. The file must be at least three whole
    // pages: a Jet 4 file of 409600 bytes is 100 pages and passes, while 409601 bytes fails.
    const auto pageSize = static_cast<std::uintmax_t>(head.version == 0 ? 2048 : 4096);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size < 3 * pageSize || size % pageSize != 0) {
        throw ImportError(path + " is damaged: its size (" + std::to_string(size) +
                          " bytes) is not a whole number of pages");
    }
    if (head.version == 0) {
        // libmdb takes a Jet 3 file's code page from the environment when it
        // opens the file.
        std::string charset = jet3Charset;
        // The argument comes first, then a non-empty MDB_JET3_CHARSET, then CP1251. setenv changes
        // the variable for the whole process, because libmdb reads it when mdb_open runs just
        // below.
        if (charset.empty()) {
            const char* env = std::getenv("MDB_JET3_CHARSET");
            charset = env && *env ? env : "CP1251";
        }
        setenv("MDB_JET3_CHARSET", charset.c_str(), 1);
    }
    impl_->mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!impl_->mdb) {
        throw ImportError(path + " cannot be opened as a Jet database: the file is damaged");
    }
    // Sets larger value buffers, and writes booleans as digits so readRows can test a YesNo for
    // '1'.
    mdb_set_bind_size(impl_->mdb, kBindSize);
    mdb_set_boolean_fmt_numbers(impl_->mdb);
    if (!mdb_read_catalog(impl_->mdb, MDB_ANY)) {
        throw ImportError("the list of tables of " + path + " cannot be read: the file is damaged");
    }
    // The list of objects (the table MSysObjects, whose definition is always
    // on page 2) ends quietly at a page libmdb cannot read: its own row count
    // tells whether the whole list came.
    MdbCatalogEntry objects{};
    // A catalog entry built by hand pointing at page 2 lets mdb_read_table read MSysObjects
    // directly. If it has 180 rows but only 120 catalog entries were read, the error says "120 of
    // its 180"; a definition that cannot be read fails too.
    objects.mdb = impl_->mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::strcpy(objects.object_name, "MSysObjects");
    TableDef list(mdb_read_table(&objects));
    if (!list.def || impl_->mdb->num_catalog < list.def->num_rows) {
        throw ImportError("the list of tables of " + path +
                          " is damaged: " + std::to_string(impl_->mdb->num_catalog) + " of its " +
                          std::to_string(list.def ? list.def->num_rows : 0) +
                          " entries can be read");
    }
}

// Defined here, where Impl is complete, as std::unique_ptr needs for its deleter.
MdbSource::~MdbSource() = default;

std::string MdbSource::format() const {
    switch (impl_->version) {
        case 0:
            return "Jet 3";
        case 1:
            return "Jet 4";
        default:
            return "ACE " + std::to_string(impl_->version);
    }
}

// Skips anything that is not a table, not a user table, or is a system table. Each remaining table
// is read with readTable, and the TableDef wrapper frees it after its columns are copied.
std::vector<SourceTable> MdbSource::tables() {
    std::vector<SourceTable> out;
    MdbHandle* mdb = impl_->mdb;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry) ||
            mdb_is_system_table(entry)) {
            continue;
        }
        TableDef def(impl_->readTable(entry));
        SourceTable table;
        table.name = entry->object_name;
        for (unsigned c = 0; c < def.def->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def.def->columns, c));
            SourceColumn column;
            column.name = col->name;
            column.kind = kindOf(col);
            if (column.kind == ColumnKind::Text) {
                // Jet 4 counts the width of a text in bytes of UCS-2.
                column.size = impl_->version == 0 ? col->col_size : col->col_size / 2;
            } else if (column.kind == ColumnKind::Binary) {
                column.size = col->col_size;
            } else if (column.kind == ColumnKind::Decimal) {
                // libmdb keeps a numeric's precision in col_scale and its
                // scale in col_prec (its own schema writer reads them so).
                column.precision = col->col_scale;
                column.scale = col->col_prec;
                // Precision must be 1 to 28 and scale 0 to the precision. (18, 4) passes; (10, 12)
                // throws.
                if (column.precision <= 0 || column.precision > 28 ||
                    column.scale > column.precision || column.scale < 0) {
                    throw ImportError("column " + column.name + " has a numeric type (" +
                                      std::to_string(column.precision) + ", " +
                                      std::to_string(column.scale) + ") that cannot be right");
                }
            }
            table.columns.push_back(std::move(column));
        }
        out.push_back(std::move(table));
    }
    return out;
}

void MdbSource::readRows(const SourceTable& table, const RowSink& row) {
    MdbHandle* mdb = impl_->mdb;
    TableDef def(impl_->readTable(impl_->entryOf(table.name)));
    const unsigned n = def.def->num_cols;
    // Only the column count is compared with the SourceTable from tables(); the columns are then
    // taken by position.
    if (n != table.columns.size()) {
        throw ImportError("the table " + table.name + " changed while it was read");
    }
    // Each column gets a buffer one byte longer than the bind size, and libmdb writes the value's
    // length into lengths on every fetch. libmdb numbers columns from 1.
    std::vector<std::vector<char>> bound(n, std::vector<char>(kBindSize + 1));
    std::vector<int> lengths(n, 0);
    std::vector<MdbColumn*> cols(n);
    for (unsigned c = 0; c < n; ++c) {
        cols[c] = static_cast<MdbColumn*>(g_ptr_array_index(def.def->columns, c));
        mdb_bind_column(def.def, int(c + 1), bound[c].data(), &lengths[c]);
    }
    // Starts reading at the table's first row.
    mdb_rewind_table(def.def);
    std::vector<jet::Value> values(n);
    unsigned rows = 0;
    while (mdb_fetch_row(def.def)) {
        ++rows;
        for (unsigned c = 0; c < n; ++c) {
            const SourceColumn& column = table.columns[c];
            MdbColumn* col = cols[c];
            const char* text = bound[c].data();
            const int len = lengths[c];
            const std::string where = table.name + "." + column.name;
            // Handled before the null check, so a YesNo is never null: an empty value or anything
            // other than '1' is false.
            if (column.kind == ColumnKind::YesNo) {
                values[c] = jet::Value::boolean(len > 0 && text[0] == '1');
                continue;
            }
            // libmdb gives a null and an empty text alike: no value.
            if (len <= 0) {
                values[c] = jet::Value::null();
                continue;
            }
            // Single, Double, DateTime and Binary are read at the column's offset in libmdb's
            // current page buffer rather than from their text, so the stored binary value is used
            // as it is.
            const auto* page = mdb->pg_buf;
            switch (column.kind) {
                case ColumnKind::Byte:
                case ColumnKind::Integer:
                case ColumnKind::Long:
                case ColumnKind::Counter:
                    values[c] = jet::Value::integer(toInteger(text, where));
                    break;
                case ColumnKind::Currency:
                    values[c] = jet::Value::real(toReal(text, where));
                    break;
                case ColumnKind::Decimal:
                    values[c] = decimalValue(text, column.scale, where);
                    break;
                case ColumnKind::Single:
                    values[c] = singleValue(
                        mdb_get_single(const_cast<unsigned char*>(page), col->cur_value_start));
                    break;
                case ColumnKind::Double:
                    values[c] = jet::Value::real(
                        mdb_get_double(const_cast<unsigned char*>(page), col->cur_value_start));
                    break;
                case ColumnKind::DateTime:
                    values[c] = jet::Value::date(jet::DateTime::fromSerial(
                        mdb_get_double(const_cast<unsigned char*>(page), col->cur_value_start)));
                    break;
                case ColumnKind::Binary:
                    values[c] = jet::Value::blob(
                        std::string(reinterpret_cast<const char*>(page) + col->cur_value_start,
                                    std::size_t(col->cur_value_len)));
                    break;
                case ColumnKind::Ole: {
                    std::size_t size = 0;
                    // The whole OLE value is copied into a blob, then libmdb's buffer is freed
                    // with g_free. No data gives null.
                    void* data = mdb_ole_read_full(mdb, col, &size);
                    values[c] = data ? jet::Value::blob(std::string(static_cast<char*>(data), size))
                                     : jet::Value::null();
                    g_free(data);
                    break;
                }
                case ColumnKind::Memo:
                    // A memo that fills the buffer to within 8 bytes may have been cut, so it
                    // throws. With the 262144-byte bind size, a length of 262136 or more throws.
                    if (std::size_t(len) + 8 >= kBindSize) {
                        throw ImportError(where + ": a memo of more than " +
                                          std::to_string(kBindSize / 1024) +
                                          " KB cannot be read whole");
                    }
                    values[c] = jet::Value::text(std::string(text, std::size_t(len)));
                    break;
                case ColumnKind::Text:
                case ColumnKind::Guid:
                    values[c] = jet::Value::text(std::string(text, std::size_t(len)));
                    break;
                // Already handled before the switch; listed only so the switch covers every kind.
                case ColumnKind::YesNo:
                    break;
            }
        }
        // When the sink returns false, reading stops early and the damage check below is skipped.
        if (!row(values)) {
            return;
        }
    }
    // libmdb ends a table quietly at a page it cannot read; the row count the
    // table's definition keeps tells that rows are missing.
    if (rows < def.def->num_rows) {
        // For example, a definition that says 1000 rows with only 640 fetched gives "only 640 of
        // its 1000 rows".
        throw ImportError("the table " + table.name + " of " + impl_->path + " is damaged: only " +
                          std::to_string(rows) + " of its " + std::to_string(def.def->num_rows) +
                          " rows can be read");
    }
}

}  // namespace legacy
