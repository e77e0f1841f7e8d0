/*
 * Builds the pay sheet's data from marked work-assignment rows. MarkingOrder follows the grid's
 * selection in marking order, and readPaySheetRows fetches those keys' rows with one query per
 * key. PaySheetTables::rebuild stores the rows and lists each worker once. paySheetData then
 * checks the stored rows, sorts a copy and hands frxPaySheet, frxPersonPaySheet and Propis to the
 * layout. The tables must be rebuilt before paySheetData is called, and it reports a bad choice by
 * throwing ReportRefused instead of returning data.
 */
#include "output/report/data/PaySheetData.h"

#include <algorithm>

#include "data/ValueText.h"
#include "output/report/data/ReportRefused.h"

namespace report {

namespace {

// The names must follow the same order as the nine cells pushed per row in paySheetData; changing
// one list without the other puts values under the wrong field names.
const QStringList& paySheetFields() {
    static const QStringList fields{
        QStringLiteral("Title"),  QStringLiteral("Name_Post"), QStringLiteral("FIO"),
        QStringLiteral("Amount"), QStringLiteral("Unit"),      QStringLiteral("Cost"),
        QStringLiteral("Summa"),  QStringLiteral("NDate"),     QStringLiteral("ID_Currency")};
    return fields;
}

// Ordering for the sort: an invalid or null value comes before any other value, and two nulls are
// not less than each other, so the stable sort keeps their marking order. Values QVariant::compare
// cannot order give Unordered, which counts as not less.
bool lessVariant(const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an && !bn;  // nulls first
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

}  // namespace

// Workers are deduplicated by their FIO text with a linear contains: marked rows for W1, W2, W1
// leave three rows and the worker list W1, W2.
void PaySheetTables::rebuild(const std::vector<PaySheetRow>& marked) {
    rows.clear();
    persons.clear();
    for (const PaySheetRow& r : marked) {
        rows.push_back(r);
        const QString fio = r.FIO.toString();
        if (!persons.contains(fio))
            persons << fio;
    }
}

// Keys of the old order that are still selected keep their relative place, then selected keys not
// yet placed are appended in the given order. For example, order 5,3,8 and selection 8,2,5 give
// 5,8,2. A key repeated in the selection is added once.
const std::vector<int>& MarkingOrder::update(const std::vector<int>& selected) {
    std::vector<int> next;
    next.reserve(selected.size());
    for (int key : order_)
        if (std::find(selected.begin(), selected.end(), key) != selected.end())
            next.push_back(key);
    for (int key : selected)
        if (std::find(next.begin(), next.end(), key) == next.end())
            next.push_back(key);
    order_ = std::move(next);
    return order_;
}

std::vector<PaySheetRow> readPaySheetRows(jet::Connection& connection,
                                          const std::vector<int>& keys) {
    std::vector<PaySheetRow> out;
    for (int key : keys) {
        const jet::Result r = connection.query(
            "select Title, Name_Post, FIO, Amount, Unit, Cost, Summa, NDate, ID_Currency from "
            "PersonWorkView where ID_PersonWork = :ID;",
            {{"ID", jet::Value::integer(key)}});
        // A key with no row adds nothing, and a key with several rows adds all of them.
        for (const auto& row : r.rows) {
            PaySheetRow p;
            QVariant* cells[] = {&p.Title, &p.Name_Post, &p.FIO,   &p.Amount,     &p.Unit,
                                 &p.Cost,  &p.Summa,     &p.NDate, &p.ID_Currency};
            // The cells follow the select's column order, which row[i] relies on.
            for (int i = 0; i < 9; ++i)
                *cells[i] = data::valueVariant(row[i]);
            out.push_back(std::move(p));
        }
    }
    return out;
}

ReportData paySheetData(const PaySheetTables& tables, int sort,
                        std::function<QString(const QString&)> propis) {
    if (tables.rows.empty())
        throw ReportRefused(QStringLiteral("TNS_PERSONWORK_NOT SELECTED"));
    // Currencies are compared by QVariant equality, so a null currency differs from any non-null
    // one.
    const QVariant first = tables.rows.front().ID_Currency;
    for (const PaySheetRow& r : tables.rows)
        if (r.ID_Currency != first)
            throw ReportRefused(QStringLiteral("TNS_CONVERT_ONE_CURRENCY"));
    std::vector<PaySheetRow> rows = tables.rows;
    // stable_sort keeps marking order among equal keys; any sort other than 1 sorts by NDate.
    std::stable_sort(rows.begin(), rows.end(), [sort](const PaySheetRow& a, const PaySheetRow& b) {
        return sort == 1 ? lessVariant(a.Name_Post, b.Name_Post) : lessVariant(a.NDate, b.NDate);
    });
    ReportData out;
    DataTable& sheet = out.tables[QStringLiteral("frxPaySheet")];
    sheet.fields = paySheetFields();
    for (const PaySheetRow& r : rows)
        sheet.rows.push_back({r.Title, r.Name_Post, r.FIO, r.Amount, r.Unit, r.Cost, r.Summa,
                              r.NDate, r.ID_Currency});
    // The worker table is not sorted; it keeps first-marking order whatever the sort.
    DataTable& people = out.tables[QStringLiteral("frxPersonPaySheet")];
    people.fields = QStringList{QStringLiteral("FIO")};
    for (const QString& fio : tables.persons)
        people.rows.push_back({fio});
    // An empty function is not stored, so the layout then has no Propis.
    if (propis)
        out.functions[QStringLiteral("Propis")] = std::move(propis);
    return out;
}

}  // namespace report
