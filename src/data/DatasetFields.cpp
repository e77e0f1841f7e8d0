// Fields of a dataset and their presentation.
#include <algorithm>

#include "data/Compare.h"
#include "data/DatasetParts.h"
#include "data/RowStore.h"
#include "data/StatementText.h"
#include "data/ValueText.h"

namespace data {

// Names match case-insensitively and the first matching field wins, so with two fields named "Id"
// and "ID" the one with the lower index is returned; -1 means no match.
int Dataset::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (sameNameNoCase(fields_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

Field Dataset::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw Error("field index out of range");
    return Field(this, index);
}

// Same lookup as findField, except an unknown name throws instead of yielding an empty optional.
Field Dataset::field(std::string_view name) {
    int i = fieldIndex(name);
    if (i < 0)
        throw Error("Field '" + std::string(name) + "' not found");
    return Field(this, i);
}

std::optional<Field> Dataset::findField(std::string_view name) {
    int i = fieldIndex(name);
    if (i < 0)
        return std::nullopt;
    return Field(this, i);
}

// A look is reused if one exists under the same case-insensitive name. Otherwise one is appended,
// and its index is written into lookOfField_ for every current field with that name, so same-named
// fields share it.
Dataset::FieldLook& Dataset::look(std::string_view field) {
    for (auto& l : looks_)
        if (sameNameNoCase(l.name, field))
            return l;
    looks_.push_back(FieldLook{std::string(field), {}, {}, true, false});
    const int k = static_cast<int>(looks_.size()) - 1;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (sameNameNoCase(fields_[i].name, field))
            lookOfField_[i] = k;
    return looks_.back();
}

// Yields null both for an index outside lookOfField_ and for a field whose entry is negative,
// which is why each getter below falls back to its default.
const Dataset::FieldLook* Dataset::lookOf(int index) const {
    if (index < 0 || index >= static_cast<int>(lookOfField_.size()))
        return nullptr;
    const int k = lookOfField_[static_cast<std::size_t>(index)];
    return k < 0 ? nullptr : &looks_[static_cast<std::size_t>(k)];
}

QString Dataset::displayLabel(int index) const {
    const FieldLook* l = lookOf(index);
    // An empty label counts as unset, so the field name shows; fields_.at throws for a bad index.
    if (l && !l->label.isEmpty())
        return l->label;
    return QString::fromStdString(fields_.at(static_cast<std::size_t>(index)).name);
}

void Dataset::setDisplayLabel(std::string_view field, const QString& label) {
    look(field).label = label;
    // A label only affects the header, so a header signal is enough; a format changes cell text
    // and therefore resets.
    emitHeader();
}

QString Dataset::displayFormat(int index) const {
    const FieldLook* l = lookOf(index);
    if (l && !l->format.isEmpty())
        return l->format;
    const FieldDef& d = fields_.at(static_cast<std::size_t>(index));
    // For example, with a float format set and no own format, a float field or an expression of
    // Unknown type gets floatFormat_, while an integer field gets an empty format.
    if (!floatFormat_.isEmpty() && (d.isFloat() || d.type == jet::ColumnType::Unknown))
        return floatFormat_;
    return {};
}

void Dataset::setDisplayFormat(std::string_view field, const QString& format) {
    look(field).format = format;
    emitReset();
}

bool Dataset::isFieldVisible(int index) const {
    const FieldLook* l = lookOf(index);
    // A field without a look is visible, and (below) not read-only.
    return !l || l->visible;
}

void Dataset::setFieldVisible(std::string_view field, bool visible) {
    look(field).visible = visible;
    emitHeader();
}

bool Dataset::isFieldReadOnly(int index) const {
    const FieldLook* l = lookOf(index);
    return l && l->readOnly;
}

void Dataset::setFieldReadOnly(std::string_view field, bool readOnly) {
    // No signal is sent; the flag takes effect only when isFieldReadOnly is next asked.
    look(field).readOnly = readOnly;
}

void Dataset::setFloatDisplayFormat(const QString& format) {
    floatFormat_ = format;
    emitReset();
}

}  // namespace data
