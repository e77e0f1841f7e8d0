/*
 * Collects the tables, variables and functions (ReportData) for two reports from database queries.
 * common() reads each ticked section and the parameter lines of the explication elements it found,
 * plus the object row, and derives grand totals and currency rates as text variables. wayBill()
 * checks the marked supply rows, copies them into WayBillTemp inside a transaction and then calls
 * wayBillAsFilled(), which reads that table back with a computed VAT column. Both reports register
 * "Propis", built by propisFunction, which writes amounts out in words.
 */
#include "output/report/data/DMReport.h"

#include <QSet>

#include "data/ValueText.h"
#include "db/Texts.h"
#include "jet/Error.h"
#include "jet/Transaction.h"
#include "output/report/data/ReportRefused.h"
#include "output/words/InWord.h"

namespace report {

namespace {

// The sections whose footers make the grand totals, in the order they are added.
constexpr int kTotalled[] = {SecWork, SecPersonWork, SecSupply, SecRasMat,  SecPerson,
                             SecPay,  SecIncoming,   SecDevice, SecBalance, SecExplication};

QString numberText(double value) {
    return data::formatNumber(value, QStringLiteral("0.##"));
}

// A rate prints with two decimals (27.5 gives "27.50"). A null or invalid value gives empty text.
QString courseText(const QVariant& value) {
    return value.isValid() && !value.isNull() ? QString::number(value.toDouble(), 'f', 2)
                                              : QString();
}

}  // namespace

TDMReport::TDMReport(jet::Connection& connection, const db::Texts& texts,
                     std::shared_ptr<words::TInWord> words)
    : connection_(connection), texts_(texts), words_(std::move(words)) {
    if (!words_)
        words_ = std::make_shared<words::TInWord>();
}

DataTable TDMReport::read(std::string_view statement, const jet::Params& params) const {
    const jet::Result result = connection_.query(statement, params);
    DataTable table;
    // Field names follow the query's column order, so fieldIndex matches the columns of each row
    // vector.
    for (const jet::Column& c : result.columns)
        table.fields << QString::fromStdString(c.name);
    table.rows.reserve(result.rows.size());
    for (const auto& row : result.rows) {
        std::vector<QVariant> out;
        out.reserve(row.size());
        for (const jet::Value& v : row)
            out.push_back(data::valueVariant(v));
        table.rows.push_back(std::move(out));
    }
    return table;
}

double TDMReport::sum(const DataTable& table, const QString& field) {
    const int i = table.fieldIndex(field);
    if (i < 0)
        return 0;
    double total = 0;
    for (const auto& row : table.rows) {
        const QVariant& v = row[i];
        // Null values and values of string type are left out, so the total counts only numeric
        // cells. A missing column gives 0.
        if (v.isValid() && !v.isNull() && v.typeId() != QMetaType::QString)
            total += v.toDouble();
    }
    return total;
}

std::function<QString(const QString&)> TDMReport::propis() const {
    return propisFunction(words_);
}

std::function<QString(const QString&)> propisFunction(std::shared_ptr<words::TInWord> words) {
    if (!words)
        words = std::make_shared<words::TInWord>();  // the built-in words
    // The lambda holds its own shared_ptr to the words, so it stays usable after the TDMReport is
    // gone. A conversion error gives empty text instead of an exception.
    return [words](const QString& amount) {
        try {
            return words::Propis(*words, amount);
        } catch (const words::InWordError&) {
            return QString();
        }
    };
}

ReportData TDMReport::common(const CommonReportRequest& request, std::int64_t objectId) const {
    ReportData out;
    const SectionStatements statements = commonStatements(request);
    for (int s = 0; s < kDataSections; ++s) {
        // An unticked section has no rows (and so counts nothing in the totals).
        out.tables[QString::fromLatin1(kSectionTables[s])] =
            request.sections[s] ? read(statements.sections[s].toStdString()) : DataTable{};
    }
    // Each element's parameter lines, read by its key as the detail of its row.
    DataTable params;
    params.fields =
        QStringList{QStringLiteral("Name_Parameter"), QStringLiteral("Name_Dimention"),
                    QStringLiteral("Value_ExplicParam"), QStringLiteral("ID_ExplicElem")};
    if (!statements.explicParam.isEmpty()) {
        const DataTable& elements = out.tables[QStringLiteral("frxExplication")];
        const int idField = elements.fieldIndex(QStringLiteral("ID"));
        const std::string statement = statements.explicParam.toStdString();
        QSet<qint64> done;
        // Each element ID is queried once, even when it appears in several rows. All lines go into
        // one table, and ID_ExplicElem links each line back to its element.
        for (const auto& row : elements.rows) {
            const qint64 id = row[idField].toLongLong();
            if (done.contains(id))
                continue;
            done.insert(id);
            DataTable lines = read(statement, {{"ID", jet::Value::integer(id)}});
            for (auto& line : lines.rows)
                params.rows.push_back(std::move(line));
        }
    }
    out.tables[QStringLiteral("frxExplicParam")] = std::move(params);
    DataTable object = read(
        "select ID, Title, Path, SpecCourseUSD, SpecCourseEURO from ObjectTree where ID = :ID;",
        {{"ID", jet::Value::integer(objectId)}});
    // Columns 3 and 4 are SpecCourseUSD and SpecCourseEURO, in the order of the select above. When
    // the object is missing, both rates are empty.
    const QVariant usd = object.rows.empty() ? QVariant() : object.rows[0][3];
    const QVariant euro = object.rows.empty() ? QVariant() : object.rows[0][4];
    out.tables[QStringLiteral("frxObject")] = std::move(object);

    out.variables[QStringLiteral("labPeriod")] = request.dateDescription;
    // The TNS_TABEL text, two spaces, then the month and four-digit year with a hyphen between
    // them. With no valid date, only the text and the spaces remain.
    out.variables[QStringLiteral("labTabel")] =
        texts_.text(QStringLiteral("TNS_TABEL")) + QStringLiteral("  ") +
        (request.tabelDate.isValid() ? request.tabelDate.toString(QStringLiteral("MM-yyyy"))
                                     : QString());
    double ue = 0, doll = 0, euroTotal = 0;
    for (int s : kTotalled) {
        if (!request.sections[s])
            continue;  // a hidden section's footer counts 0
        const DataTable& t = out.tables[QString::fromLatin1(kSectionTables[s])];
        ue += sum(t, QStringLiteral("SummaUE"));
        doll += sum(t, QStringLiteral("SummaDoll"));
        euroTotal += sum(t, QStringLiteral("SummaEuro"));
    }
    out.variables[QStringLiteral("TotalUE")] = numberText(ue);
    out.variables[QStringLiteral("TotalDoll")] = numberText(doll);
    out.variables[QStringLiteral("TotalEuro")] = numberText(euroTotal);
    out.variables[QStringLiteral("CourseUSD")] = courseText(usd);
    out.variables[QStringLiteral("CourseEURO")] = courseText(euro);
    out.functions[QStringLiteral("Propis")] = propis();
    return out;
}

ReportData TDMReport::wayBill(const MarkedRows& marked, int sort) const {
    if (marked.table.compare(QStringLiteral("SupplyView"), Qt::CaseInsensitive) != 0 ||
        marked.keys.empty())
        throw ReportRefused(QStringLiteral("TNS_MATERIALS_NOT SELECTED"));
    // One currency per waybill: its total is one amount, written out in words.
    QSet<qint64> currencies;
    for (int key : marked.keys) {
        // A null currency counts as -1, so a mix of null and set currencies also counts as more
        // than one.
        const jet::Result r =
            connection_.query("select ID_Currency from SupplyView where ID_Supply = :ID;",
                              {{"ID", jet::Value::integer(key)}});
        for (const auto& row : r.rows)
            currencies.insert(row[0].isNull() ? -1 : row[0].toInt());
    }
    if (currencies.size() > 1)
        throw ReportRefused(QStringLiteral("TNS_WAYBILL_ONE_CURRENCY"));
    // Clearing WayBillTemp and copying the rows happen in one transaction. Errors from the delete
    // and from single inserts are swallowed, so the commit still happens.
    jet::Transaction transaction(connection_);
    try {
        connection_.execute("delete from WayBillTemp;");
    } catch (const jet::Error&) {
    }
    for (int key : marked.keys) {
        try {
            connection_.execute(
                "insert into WayBillTemp select Mat, Unit, Amount, Cost, Summa, Ndate from "
                "SupplyView where ID_Supply = :ID;",
                {{"ID", jet::Value::integer(key)}});
        } catch (const jet::Error&) {
            // a row that cannot be copied is missing from the waybill
        }
    }
    transaction.commit();
    return wayBillAsFilled(sort);
}

ReportData TDMReport::wayBillAsFilled(int sort) const {
    ReportData out;
    // Sort 1 orders by Mat. Any other value orders by NDate.
    DataTable rows = read(sort == 1 ? "select * from WayBillTemp order by Mat;"
                                    : "select * from WayBillTemp order by NDate;");
    // Each row's share of the VAT the total includes (18 %): their running sum is the
    // VAT of the running total.
    const int summa = rows.fieldIndex(QStringLiteral("Summa"));
    // VAT is appended as the last column, after Summa, so it sits at index fields.size() − 1 in
    // every row.
    rows.fields << QStringLiteral("VAT");
    for (auto& row : rows.rows)
        row.push_back(row[summa].isNull() ? QVariant() : QVariant(row[summa].toDouble() * 0.18));
    out.tables[QStringLiteral("frxWayBill")] = std::move(rows);
    out.functions[QStringLiteral("Propis")] = propis();
    return out;
}

}  // namespace report
