#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "db/SqlRunner.h"
#include "db/Texts.h"

namespace db {

// The rules of materials, supplies and consumption that need no window: the sheets
// and marvolin3-cli share them.

// The number a free text begins with ("12.5 m2" -> 12.5): "." is the only decimal
// point; when the text is no number as a whole, the part before the first character
// that breaks it is read ("0,3" -> 0, "1.5.2" -> 1.5). Nothing when no number leads
// the text (a word first, empty).
std::optional<double> leadingNumber(const QString& text);

// A value rounded to two decimals, halves away from zero, as the decimal columns keep
// it (3 x 0.7 gives 2.1, not 2.09).
double roundToCents(double value);

// The recommended quantity of a supply from its area and the material's rate, both
// free texts. On failure `failedLabelKey` names the field that holds no number
// ("TNS_AREA" or "TNS_CONSUMPTION").
struct RequiredQuantity {
    std::optional<double> value;
    QString failedLabelKey;
};
RequiredQuantity requiredQuantity(const QString& area, const QString& rate);

// The error text shown when a field holds no number: "TNS_DIGIT_NOT_FOUND" with the
// field's label in its "%s".
QString digitNotFoundText(const Texts& texts, const QString& label);

// Computes the supply's recommended quantity from SupplyView's S and Consumption and
// stores it in the posting's Required (checked). Nothing is written when a field holds
// no number or the write is refused; the result tells which.
struct StoredRequired {
    bool found = false;    // the supply exists
    bool written = false;  // Required was stored
    RequiredQuantity quantity;
};
StoredRequired storeRequired(SqlRunner& runner, std::int64_t supplyId);

// The list of the consumption's material box for one object: per material and unit
// the active supplies minus the active consumption of that object; a material never
// supplied or consumed there appears once, without unit and rest. Columns Mat,
// ID_Material, Unit, Rest.
std::string materialRestStatement(std::int64_t objectId);

// The same list in a fixed order: by Mat, then Unit (no unit first).
std::string materialRestOrderedStatement(std::int64_t objectId);

// The rest hint over the posting's quantity on the supply and consumption sheets: what
// is left of the material in that unit on the object ("TNS_REST", ": " and the rest),
// or the text of "TNS_NOT_SUPPLIED" when nothing is.
QString materialRestHint(SqlRunner& runner, const Texts& texts, std::int64_t materialId,
                         std::int64_t objectId, const jet::Value& unit);

// Every supply and consumption posting of the material, on every object, takes the
// material's display text (name, then " ," and the mark). Checked; false when a
// statement was refused.
bool renameMaterialPostings(SqlRunner& runner, std::int64_t materialId);

// A catalogue row made from a name typed in a lookup box (a material, a maker, a
// device type): the name is stored as typed, bound. Checked; returns the new key, 0
// when the insert was refused.
std::int64_t insertNamedRow(SqlRunner& runner, std::string_view table, std::string_view keyField,
                            std::string_view nameField, const QString& name);

}  // namespace db
