// Lookup fields of a dataset (see Dataset::addLookupField).

#include <cctype>

#include "data/Compare.h"
#include "data/Dataset.h"
#include "data/RowStore.h"
#include "data/StatementText.h"
#include "data/ValueText.h"

namespace data {

namespace {

// Splits on ';', trims each part and drops empty ones; the appended ';' flushes the last part. For
// example, "a; b;;c" gives a, b, c.
std::vector<std::string> names(const std::string& list) {
    std::vector<std::string> out;
    std::string part;
    for (char c : list + ";") {
        if (c != ';') {
            part += c;
            continue;
        }
        part = trim(part);
        if (!part.empty())
            out.push_back(part);
        part.clear();
    }
    return out;
}

// Same case-insensitive first match as fieldIndex, but over any list of definitions, such as one
// being built before it becomes fields_.
int indexIn(const std::vector<FieldDef>& defs, std::string_view name) {
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (sameNameNoCase(defs[i].name, name))
            return static_cast<int>(i);
    return -1;
}

}  // namespace

// Key lists must be non-empty and equal in length, so "A;B" against "X" throws. The source is held
// through a QPointer that becomes null if the source is deleted. Each of its row signals makes
// this dataset refresh its lookups.
void Dataset::addLookupField(LookupField field) {
    if (field.lookup == this)
        throw Error("lookup: a dataset cannot look up in itself");
    if (names(field.keyFields).size() != names(field.lookupKeyFields).size() ||
        names(field.keyFields).empty())
        throw Error("lookup " + field.name + ": key fields and lookup key fields do not pair");
    QPointer<Dataset> source(field.lookup);
    lookups_.push_back({std::move(field), source});
    if (!source)
        return;
    auto refresh = [this] { refreshLookups(); };
    connect(source, &Dataset::rowsReset, this, refresh);
    connect(source, &Dataset::rowChanged, this, refresh);
    connect(source, &Dataset::rowInserted, this, refresh);
    connect(source, &Dataset::rowRemoved, this, refresh);
}

void Dataset::clearLookupFields() {
    for (const LookupLink& l : lookups_)
        if (l.source)
            disconnect(l.source, nullptr, this, nullptr);
    lookups_.clear();
}

void Dataset::appendLookupDefs(std::vector<FieldDef>& defs) const {
    for (const LookupLink& l : lookups_) {
        FieldDef d;
        d.name = l.field.name;
        d.type = l.field.type;
        d.size = l.field.size;
        // planLookups uses only definitions with this flag set.
        d.lookup = true;
        defs.push_back(std::move(d));
    }
}

// For each link, this finds the lookup column and its key columns in defs; a missing key field
// throws. It builds an index over the source's rows. Links whose name is absent or not a lookup
// definition are skipped. A source without a source pointer keeps a default index.
std::vector<LookupPlan> Dataset::planLookups(const std::vector<FieldDef>& defs, bool strict) const {
    std::vector<LookupPlan> plans;
    for (const LookupLink& l : lookups_) {
        LookupPlan p;
        p.column = indexIn(defs, l.field.name);
        if (p.column < 0 || !defs[static_cast<std::size_t>(p.column)].lookup)
            continue;
        for (const std::string& key : names(l.field.keyFields)) {
            const int i = indexIn(defs, key);
            if (i < 0)
                throw Error("lookup " + l.field.name + ": no key field " + key);
            p.keyColumns.push_back(i);
        }
        if (l.source) {
            try {
                p.index = LookupIndex(*l.source, l.field.lookupKeyFields, l.field.resultField);
            } catch (const Error&) {
                // The lookup dataset was opened on other fields: it finds nothing
                // until it has them again; an open of this dataset says so.
                if (strict)
                    throw;
            }
        }
        plans.push_back(std::move(p));
    }
    return plans;
}

// The lookup dataset's rows changed: every row takes its values anew.
void Dataset::refreshLookups() {
    if (!isActive() || !store_ || lookups_.empty())
        return;
    // Non-strict, so a source opened on other fields does not throw here.
    const std::vector<LookupPlan> plans = planLookups(fields_, false);
    if (plans.empty())
        return;
    std::vector<jet::Value> row;
    for (int id = 0; id < store_->size(); ++id) {
        if (store_->isDeleted(id))
            continue;
        row = rowValues(id);
        // The copy lets unchanged rows skip the write back to the store.
        const std::vector<jet::Value> before = row;
        fillLookups(plans, row.data());
        if (row != before)
            store_->replace(id, row.data());
    }
    // While editing, the buffer is refilled and a reset sent instead of reordering under the
    // edited row.
    if (state_ == State::Edit || state_ == State::Insert) {
        fillLookups(plans, buffer_.data());
        emitReset();
        return;
    }
    // A filter or sort on a lookup field sees the new values.
    reapplyOrder(currentRowId());
}

// A lookup field or one of its keys was set in the edit buffer.
void Dataset::lookupEdited(int column) {
    // Setting a lookup field maps its value back to a key through keyOf. The matching key fields
    // are written, coerced to their types, and marked changed; with no match or no source they
    // become null. Setting a key field needs no mapping. Either way, every lookup in the buffer is
    // then refilled.
    const FieldDef& def = fields_[static_cast<std::size_t>(column)];
    if (def.lookup) {
        for (const LookupLink& l : lookups_) {
            if (!sameNameNoCase(l.field.name, def.name))
                continue;
            std::vector<jet::Value> key;
            if (l.source)
                key = LookupIndex(*l.source, l.field.lookupKeyFields, l.field.resultField)
                          .keyOf(buffer_[static_cast<std::size_t>(column)]);
            const std::vector<std::string> keys = names(l.field.keyFields);
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const int i = fieldIndex(keys[k]);
                if (i < 0)
                    continue;
                const auto at = static_cast<std::size_t>(i);
                buffer_[at] = key.empty() ? jet::Value() : coerce(fields_[at], key[k]);
                changed_[at] = true;
            }
        }
    } else {
        bool isKey = false;
        for (const LookupLink& l : lookups_)
            for (const std::string& key : names(l.field.keyFields))
                isKey = isKey || sameNameNoCase(key, def.name);
        if (!isKey)
            return;
    }
    fillLookups(planLookups(fields_, false), buffer_.data());
}

}  // namespace data
