/*
 * Builds the SQL text of the common report's data sections. Each ticked section gets a base select
 * from its view, followed by the object condition. All but the two rest sections then also get the
 * period condition and an order clause. The object's path is quoted with db::jetQuote and its LIKE
 * pattern characters are bracketed, so the path matches literally. An unticked section gets a
 * placeholder statement, so every slot holds something that runs.
 */
#include "output/report/data/ReportStatements.h"

#include "db/Quote.h"

namespace report {

namespace {

// For example, pivot("A,B", "PayView") gives select A,B from PivotView where TableName =
// "PayView".
QString pivot(const char* columns, const char* table) {
    return QStringLiteral("select %1 from PivotView where TableName = \"%2\"")
        .arg(QLatin1String(columns), QLatin1String(table));
}

// The 31 day columns are joined with trailing commas, so the list runs "...ext31,extSum". An
// invalid date falls back to month 1 of 1900. The closing "and 1=1" lets the appended conditions
// all start with "and".
QString tabelStatement(const QDate& month) {
    QString days;
    for (int d = 1; d <= 31; ++d)
        days += QStringLiteral("ext%1,").arg(d);
    // The month of that year only: the view keeps the year of each row apart.
    return QStringLiteral(
               "select FIO,%1extSum, NDate from TabelReport where mon=%2 and year2=%3 "
               "and 1=1")
        .arg(days)
        .arg(month.isValid() ? month.month() : 1)
        .arg(month.isValid() ? month.year() : 1900);
}

// Every statement ends in a where clause, so the conditions appended in commonStatements can start
// with " and". A value outside the data sections gives an empty string.
QString baseStatement(int section, const QDate& tabelDate) {
    static const char* kMoney =
        "Name_Post,Unit,Amount,Cost,Name_Currency,SummaDoll,SummaEuro,SummaUE";
    switch (section) {
        case SecWork:
            return pivot(kMoney, "WorkView");
        case SecPersonWork:
            return pivot("Name_Post,FIO,Unit,Amount,Cost,Name_Currency,SummaDoll,SummaEuro,SummaUE",
                         "PersonWorkView");
        case SecRasMat:
            return pivot(kMoney, "RasMatView");
        case SecSupply:
            return pivot(kMoney, "SupplyView");
        case SecPerson:
            return pivot(
                "FIO,Name_PersonStatus,Name_Post,Unit,Amount,Cost,Name_Currency,"
                "SummaDoll,SummaEuro,SummaUE",
                "PersonView");
        case SecPay:
            return pivot("Name_Post,NDate,FIO,SummaDoll,SummaEuro,SummaUE", "PayView");
        case SecIncoming:
            return pivot("Name_Post,NDate,FIO,SummaDoll,SummaEuro,SummaUE", "IncomingView");
        case SecProblem:
            return QStringLiteral(
                "select Name_Defect,Ndate,BriefCase,Action from DefectView where 1=1");
        case SecTabel:
            return tabelStatement(tabelDate);
        case SecDevice:
            return pivot("Name_Post,FIO,Unit,Amount,Cost,Name_Currency,SummaDoll,SummaEuro,SummaUE",
                         "DeviceView");
        case SecWorkRest:
            return QStringLiteral("select Name_Post,Unit,Rest from PivotWorkRest where 1=1");
        case SecMaterialRest:
            return QStringLiteral("select Name_Post,Unit,Rest from PivotMaterialRest where 1=1");
        // Incomings and pays are merged with the pay sums negated, so a money column's sum is
        // incoming minus paid. The outer select lets the appended conditions and order apply to
        // both parts at once.
        case SecBalance:
            return QStringLiteral(
                "select * from ( select Title, Name_Post,NDate,FIO,SummaDoll,SummaEuro,SummaUE "
                "from "
                "PivotView where TableName = \"IncomingView\" UNION ALL select Title, "
                "Name_Post,NDate,FIO,-SummaDoll,-SummaEuro,-SummaUE from PivotView where TableName "
                "= \"PayView\" ) where 1=1");
        case SecExplication:
            return pivot(
                "Name_Post, Name_PersonStatus,NDate,Unit,Amount,Cost,Name_Currency,"
                "SummaDoll,SummaEuro,SummaUE,ID",
                "ExplicView");
        default:
            return QString();
    }
}

}  // namespace

// Each pattern character is wrapped in brackets, so "a_b%" becomes "a[_]b[%]". The eight extra
// characters reserved are only a size hint, and a longer result simply grows.
QString likeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '*':
            case '?':
            case '#':
            case '[':
            case '%':
            case '_':
                out += QLatin1Char('[');
                out += c;
                out += QLatin1Char(']');
                break;
            default:
                out += c;
        }
    }
    return out;
}

// For the path P/Q this gives Title = "P/Q" or Title like "P/Q/%". That matches the object and
// everything below it, but not a sibling P/QR. An empty path adds no condition at all.
QString objectCondition(const QString& path) {
    if (path.isEmpty())
        return QString();
    const QString exact = QString::fromStdString(db::jetQuote(path.toStdString()));
    const QString below = QString::fromStdString(
        db::jetQuote((likeLiteral(path) + QStringLiteral("/%")).toStdString()));
    return QStringLiteral(" and (Title = %1 or Title like %2)").arg(exact, below);
}

SectionStatements commonStatements(const CommonReportRequest& request) {
    SectionStatements out;
    const QString object = objectCondition(request.objectPath);
    // The period and the order apply whether or not an object narrows the rows.
    QString filtered = object;
    if (!request.dateCondition.isEmpty())
        filtered += QStringLiteral(" and (NDate ") + request.dateCondition + QLatin1Char(')');
    // Sort 1 orders by the first selected column, which differs per section: Name_Post, FIO,
    // Name_Defect, or Title for the balance.
    filtered +=
        request.sort == 1 ? QStringLiteral(" order by 1") : QStringLiteral(" order by NDate");
    filtered += QLatin1Char(';');
    // The rest sections get only the object condition, with no period and no order.
    const QString plain = object + QLatin1Char(';');
    for (int s = 0; s < kDataSections; ++s) {
        if (!request.sections[s]) {
            // A placeholder that runs and returns one row, so each section index keeps a
            // statement.
            out.sections[s] = QStringLiteral("select 1;");
            continue;
        }
        const bool rest = s == SecWorkRest || s == SecMaterialRest;
        out.sections[s] = baseStatement(s, request.tabelDate) + (rest ? plain : filtered);
    }
    // This statement is bound per explication element through :ID, which matches the ID column the
    // explication section selects last.
    if (request.sections[SecExplication])
        out.explicParam = QStringLiteral(
            "select Name_Parameter, Name_Dimention, Value_ExplicParam, ID_ExplicElem from "
            "ExplicParamView where ID_ExplicElem=:ID;");
    return out;
}

}  // namespace report
