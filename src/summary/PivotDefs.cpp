/*
 * Holds fixed definitions of the three pivots: sheet, dataset, grid and view names, the grid
 * columns with their title text keys, the summed fields and the optional rest field. The helpers
 * find a definition by kind or by command-line name, build the view statement, compose column
 * titles and compute footer cells. Footer rows 0 to 2 stand for currency codes 2 to 4. Summed
 * fields get a per-currency sum in each footer row, and the rest field gets a single total in row
 * 0 only.
 */
#include "summary/PivotDefs.h"

#include "data/Dataset.h"
#include "data/Helpers.h"
#include "db/Texts.h"

namespace summary {

namespace {

// The Title column starts hidden. Both sums are footed per currency, Rest is footed in row 0, and
// rows get the shared inactive and uncommitted marks.
const PivotDef kWork{PivotKind::Work,
                     "TabSheetPivotWork",
                     "dsPivotWork",
                     "GridPivotWork",
                     "PivotWorkRest",
                     {{"Title", "TNS_KIT", "", true},
                      {"Name_Post", "TNS_WORK", ""},
                      {"Unit", "TNS_UNIT", ""},
                      {"Name_Currency", "TNS_CURRENCY", ""},
                      {"WorkAmountSum", "TNS_WORK", "TNS_AMOUNT"},
                      {"WorkCostAvg", "TNS_WORK", "TNS_AVGCOST"},
                      {"WorkSumma", "TNS_WORK", "TNS_SUMMA"},
                      {"PersonWorkAmountSum", "TNS_GIVINGWORK", "TNS_AMOUNT"},
                      {"PersonWorkCostAvg", "TNS_GIVINGWORK", "TNS_AVGCOST"},
                      {"PersonWorkSumma", "TNS_GIVINGWORK", "TNS_SUMMA"},
                      {"Rest", "TNS_REST", ""},
                      {"MarkUp", "TNS_COSTUP", ""}},
                     {"WorkSumma", "PersonWorkSumma"},
                     "Rest",
                     true};

// There is no rest field, so the Rest column gets no footer, and row marks are off.
const PivotDef kMaterial{PivotKind::Material,
                         "TabSheetPivotMaterial",
                         "dsPivotMaterial",
                         "GridPivotMaterial",
                         "PivotMaterialRest",
                         {{"Title", "TNS_KIT", "", true},
                          {"Name_Post", "TNS_MATERIAL_NAME", ""},
                          {"Unit", "TNS_UNIT", ""},
                          {"Rest", "TNS_REST", ""},
                          {"SupplyAmountSum", "TNS_SUPPLY", "TNS_AMOUNT"},
                          {"SupplySumma", "TNS_SUPPLY", "TNS_SUMMA"},
                          {"SupplyCostAvg", "TNS_SUPPLY", "TNS_AVGCOST"},
                          {"RasMatAmountSum", "TNS_RASMAT", "TNS_AMOUNT"},
                          {"RasMatSumma", "TNS_RASMAT", "TNS_SUMMA"},
                          {"RasMatCostAvg", "TNS_RASMAT", "TNS_AVGCOST"},
                          {"MarkUp", "TNS_MARKUP", ""},
                          {"Name_Currency", "TNS_CURRENCY", ""}},
                         {"SupplySumma", "RasMatSumma"},
                         nullptr,
                         false};

// Only Summa is footed. There is no rest field.
const PivotDef kBalance{PivotKind::Balance,
                        "TabSheetBalance",
                        "dsBalance",
                        "GridBalance",
                        "PivotPaysRest",
                        {{"Title", "TNS_KIT", "", true},
                         {"Name_Post", "TNS_TAXKIND", ""},
                         {"Name_PersonStatus", "TNS_STATUS", ""},
                         {"FIO", "TNS_FIO", ""},
                         {"Summa", "TNS_SUMMA", ""},
                         {"Name_Currency", "TNS_CURRENCY", ""},
                         {"Comments", "TNS_COMMENTS", ""},
                         {"NDate", "TNS_DATE", ""},
                         {"Active", "TNS_ACTIVE", ""},
                         {"Commited", "TNS_COMMITED", ""}},
                        {"Summa"},
                        nullptr,
                        true};

// The name key of each footer row's currency, indexed by footer row.
constexpr const char* kCurrencyKeys[kPivotFooterRows] = {"TNS_DOLL", "TNS_EURO", "TNS_UE"};

}  // namespace

// Any kind other than Work or Material falls through to the Balance definition.
const PivotDef& pivotDef(PivotKind kind) {
    switch (kind) {
        case PivotKind::Work:
            return kWork;
        case PivotKind::Material:
            return kMaterial;
        case PivotKind::Balance:
            break;
    }
    return kBalance;
}

// Names match exactly and are case-sensitive. Any other name gives nullopt.
std::optional<PivotKind> pivotKindNamed(std::string_view name) {
    if (name == "work")
        return PivotKind::Work;
    if (name == "material")
        return PivotKind::Material;
    if (name == "balance")
        return PivotKind::Balance;
    return std::nullopt;
}

QString pivotStatement(const PivotDef& def) {
    return QStringLiteral("select  *  from ") + QString::fromLatin1(def.viewName) +
           QStringLiteral("\r\nwhere ID_Object =:ID_Object and\r\n1=1\r\n;");
}

// Both keys must be non-null because they are dereferenced. An empty subtitle key gives a
// single-level title. For example, WorkSumma gives the text of TNS_WORK, then "|", then the text
// of TNS_SUMMA.
QString pivotColumnTitle(const PivotColumn& column, const db::Texts& texts) {
    QString title = texts.text(QString::fromLatin1(column.titleKey));
    if (*column.subtitleKey)
        title += QLatin1Char('|') + texts.text(QString::fromLatin1(column.subtitleKey));
    return title;
}

// Footer row 0 maps to currency 2 and row 2 to currency 4.
int footerCurrency(int footerRow) {
    return footerRow + 2;
}

// The checks run in order. First the row range, then the currency name column, which is answered
// even when the dataset is closed. Then a closed dataset gives empty, then the summed fields, then
// the rest field.
QString pivotFooterText(const PivotDef& def, const data::Dataset& dataset, std::string_view field,
                        int footerRow, const db::Texts& texts) {
    if (footerRow < 0 || footerRow >= kPivotFooterRows)
        return {};
    if (field == "Name_Currency")
        return texts.text(QString::fromLatin1(kCurrencyKeys[footerRow]));
    if (!dataset.isActive())
        return {};
    for (const char* summed : def.summedFields)
        if (field == summed)
            return data::CurrencySumText(dataset, field, footerCurrency(footerRow));
    // The rest total is asked for with currency argument 0 and appears only in footer row 0.
    if (def.restField && field == def.restField && footerRow == 0)
        return data::CurrencySumText(dataset, field, 0);
    return {};
}

}  // namespace summary
