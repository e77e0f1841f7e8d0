#pragma once

#include <QString>
#include <array>
#include <functional>

#include "output/report/ReportModel.h"
#include "output/report/data/ReportStatements.h"

namespace report {

// The interface text of a key (the running language file).
using TextOf = std::function<QString(const QString& key)>;

// The common report: the title band (object path, period, currency headings), a
// section per data table with its header, data line and footer sums, and the summary
// with the grand totals and the object's exchange rates. A section is shown when its
// item is ticked; the summary when the totals or the rates are ticked, each part of it
// with its own item.
ReportLayout commonReportLayout(const std::array<bool, kAllSections>& sections, const TextOf& text);

// The waybill of frxWayBill: the delivery note's header to be filled in by hand, a
// boxed line per row, and the total, its VAT and the total in words right under the
// last row.
ReportLayout wayBillLayout();

// The pay sheet of frxPaySheet and frxPersonPaySheet: the object, the workers, a line
// per assignment, and the total with the settlement table right under the last row.
ReportLayout paySheetLayout();

}  // namespace report
