#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "jet/Connection.h"
#include "output/report/ReportModel.h"
#include "output/report/data/ReportStatements.h"

namespace db {
class Texts;
}
namespace words {
class TInWord;
}

namespace report {

// The rows a grid has marked, in marking order, and the view they came from.
struct MarkedRows {
    QString table;  // "SupplyView", "PersonWorkView"...
    std::vector<int> keys;
};

// The report function Propis over these words: the amount in words of the number in
// its text ("1234-5" is 1234.5); a text that is no number gives "". No words: the
// built-in table.
std::function<QString(const QString&)> propisFunction(std::shared_ptr<words::TInWord> words);

// The report data module: the datasets of the three reports read through the
// connection and handed to the layouts as tables under their report names
// (frxWork ... frxExplication, frxExplicParam, frxObject, frxWayBill), with the
// report variables and the function Propis.
class TDMReport {
public:
    // `words` writes Propis's amounts; none: a table of the built-in words.
    TDMReport(jet::Connection& connection, const db::Texts& texts,
              std::shared_ptr<words::TInWord> words = nullptr);

    // The common report of the object `objectId` (its path in the request): the
    // ticked sections' rows, each explication element's parameter lines, the object's
    // row, and the variables labPeriod, labTabel, TotalUE, TotalDoll, TotalEuro,
    // CourseUSD and CourseEURO.
    ReportData common(const CommonReportRequest& request, std::int64_t objectId) const;

    // The waybill of the marked supply rows: refused (TNS_MATERIALS_NOT SELECTED)
    // unless rows of the supply view are marked, and (TNS_WAYBILL_ONE_CURRENCY) when
    // their currencies differ; otherwise WayBillTemp is filled anew (a row that
    // cannot be copied is left out) and read in the sort order.
    ReportData wayBill(const MarkedRows& marked, int sort) const;
    // The waybill from WayBillTemp as last filled.
    ReportData wayBillAsFilled(int sort) const;

    // The function Propis of the reports: the amount in words of the number in its
    // text ("1234-5" is 1234.5); a text that is no number gives "".
    std::function<QString(const QString&)> propis() const;

    // The sum of a numeric field over a table's rows (null and text count 0).
    static double sum(const DataTable& table, const QString& field);
    // The rows of a statement as a table.
    DataTable read(std::string_view statement, const jet::Params& params = {}) const;

private:
    jet::Connection& connection_;
    const db::Texts& texts_;
    std::shared_ptr<words::TInWord> words_;
};

}  // namespace report
