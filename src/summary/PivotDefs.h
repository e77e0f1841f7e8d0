#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>
#include <vector>

namespace data {
class Dataset;
}
namespace db {
class Texts;
}

namespace summary {

// The three read-only summaries of an object.
enum class PivotKind { Work, Material, Balance };

// One grid column: its field, the keys of its title levels (second level empty for a
// single-level title, both empty for the currency column's own name) and whether it
// starts hidden.
struct PivotColumn {
    const char* field;
    const char* titleKey;
    const char* subtitleKey;
    bool hidden = false;
};

// What a summary sheet and the command line share of one pivot.
struct PivotDef {
    PivotKind kind;
    const char* sheetName;    // "TabSheetPivotWork"
    const char* datasetName;  // "dsPivotWork"
    const char* gridName;     // "GridPivotWork"
    const char* viewName;     // "PivotWorkRest"
    std::vector<PivotColumn> columns;
    std::vector<const char*> summedFields;  // per currency in the footer rows
    const char* restField;                  // summed over all rows in footer row 1, or null
    bool rowMarks;                          // the shared row drawing (inactive, uncommitted)
};

const PivotDef& pivotDef(PivotKind kind);
// "work", "material", "balance".
std::optional<PivotKind> pivotKindNamed(std::string_view name);

// The four-line statement reading the view for the current object (:ID_Object).
QString pivotStatement(const PivotDef& def);

// The title of a column, its levels joined by "|".
QString pivotColumnTitle(const PivotColumn& column, const db::Texts& texts);

// The three footer rows: currency 2, 3, 4.
constexpr int kPivotFooterRows = 3;
int footerCurrency(int footerRow);

// The text of a footer cell of `field` in footer row 0..2: the currency's name in
// Name_Currency, the per-currency sum of a summed column, the rest over all rows in row
// 0; empty when the total is 0, the dataset is closed or the column sums nothing.
QString pivotFooterText(const PivotDef& def, const data::Dataset& dataset, std::string_view field,
                        int footerRow, const db::Texts& texts);

}  // namespace summary
