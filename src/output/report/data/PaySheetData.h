#pragma once

#include <QStringList>
#include <QVariant>
#include <vector>

#include "output/report/ReportModel.h"
#include "output/report/data/DMReport.h"

namespace report {

// One marked work assignment as the pay sheet lists it.
struct PaySheetRow {
    QVariant Title, Name_Post, FIO, Amount, Unit, Cost, Summa, NDate, ID_Currency;
};

// The pay sheet's two tables: the marked assignments in marking order and each
// worker once, in the order of first marking.
struct PaySheetTables {
    std::vector<PaySheetRow> rows;
    QStringList persons;

    // Empties both tables, then appends the rows one by one (a worker not yet
    // listed goes into the worker table too).
    void rebuild(const std::vector<PaySheetRow>& marked);
};

// The order in which rows were marked, followed over the grid's successive
// selections: rows still marked keep their place, newly marked ones come last (in the
// order given), unmarked ones leave.
class MarkingOrder {
public:
    const std::vector<int>& update(const std::vector<int>& selected);
    const std::vector<int>& keys() const { return order_; }

private:
    std::vector<int> order_;
};

// The assignments of these keys from the work-assignment view, in the order given
// (a key with no row is left out).
std::vector<PaySheetRow> readPaySheetRows(jet::Connection& connection,
                                          const std::vector<int>& keys);

// The pay sheet's data: refused (TNS_PERSONWORK_NOT SELECTED) without rows and
// (TNS_CONVERT_ONE_CURRENCY) when a row's currency differs from the first one's;
// otherwise frxPaySheet sorted by Name_Post (sort 1) or NDate (sort 0), frxPersonPaySheet,
// and the function Propis.
ReportData paySheetData(const PaySheetTables& tables, int sort,
                        std::function<QString(const QString&)> propis);

}  // namespace report
