/*
 * Builds the timesheet's month statement by joining a fixed head and a month condition to the part
 * of the grid's current statement that starts at its "1=1" line. It also copies last month's
 * people into a new month and turns the month grid and the pivot into text tables. tabelMonthTable
 * passes tabelMonthStatement a made-up current statement that carries the order clause, so the
 * grid and the table come from one builder. hoursText formats every hours cell and every footer
 * sum.
 */
#include "sheets/rules/TabelMonth.h"

#include "data/ValueText.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"

namespace sheets {

namespace {

// Output lines are joined with CRLF, while linesOf accepts input with any line break.
const QString kBreak = QStringLiteral("\r\n");
const QString kAnchor = QStringLiteral("1=1");

// The lines of a statement, whatever line breaks it was written with.
QStringList linesOf(const QString& statement) {
    // "\r\n" is replaced before a lone "\r", so that a CRLF does not turn into two breaks with an
    // empty line between them.
    QString s = statement;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}

// From the "1=1" line up to the closing ";" of the statement.
QStringList anchoredPart(const QString& current) {
    const QStringList lines = linesOf(current);
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines are trimmed before the test, so an indented "1=1" counts, and so does a line such
        // as "1=1 and X" that carries a condition after the anchor.
        if (lines[i].trimmed().startsWith(kAnchor)) {
            first = i;
            break;
        }
    }
    // With no anchor the part is just "1=1", so the head's trailing "and " still closes into a
    // valid condition.
    if (first < 0)
        return {kAnchor};
    QStringList part = lines.mid(first);
    // The closing ";" and blank lines after the last condition go; a ";" that ends
    // the last kept line goes with it.
    while (!part.isEmpty()) {
        const QString t = part.last().trimmed();
        if (t.isEmpty() || t == QLatin1String(";")) {
            part.removeLast();
            continue;
        }
        break;
    }
    if (part.isEmpty())
        return {kAnchor};
    QString& last = part.last();
    // Only spaces are stripped, so that a ";" that ends the line is seen: "order by FIO ;" becomes
    // "order by FIO ".
    while (last.endsWith(QLatin1Char(' ')))
        last.chop(1);
    if (last.endsWith(QLatin1Char(';')))
        last.chop(1);
    return part;
}

// A null cell gives an empty string rather than the text form of a null value.
QString cellText(const jet::Value& v) {
    if (v.isNull())
        return QString();
    return QString::fromStdString(v.toText());
}

}  // namespace

QString tabelMonthInitialStatement() {
    // With showAll false, the ":ID_Object" parameter is kept.
    return tabelMonthStatement(QString(), 1, 2000, false);
}

QString tabelMonthStatement(const QString& current, int month, int year, bool showAll) {
    QStringList lines;
    lines << QStringLiteral("select * from TabelView ");
    // When all objects are shown, the colon is dropped, so the condition compares the column with
    // itself instead of with a parameter.
    lines << QStringLiteral("where ID_Object = %1ID_Object and ")
                 .arg(showAll ? QString() : QStringLiteral(":"));
    lines << QStringLiteral("mon = %1 and year2 = %2 and ").arg(month).arg(year);
    // The anchored part, then a ";" on its own line, close the statement.
    lines << anchoredPart(current);
    lines << QStringLiteral(";");
    return lines.join(kBreak);
}

QDate previousTabelMonth(const QDate& today) {
    // Stepping back from the first of the month: 15 March gives 1 February, and any day in January
    // gives 1 December of the year before.
    const QDate first(today.year(), today.month(), 1);
    return first.addMonths(-1);
}

std::int64_t copyTabelMonth(db::SqlRunner& runner, const QDate& today) {
    const QDate before = previousTabelMonth(today);
    // The "not in" clause skips people who already have a row this month, so a second run in the
    // same month copies nobody. "distinct" gives each person one row, and the Persons filter drops
    // ids without a person.
    const std::int64_t n = runner.execChecked(
        "insert into Tabel (IPerson, NDate) select distinct IPerson, :Today from Tabel where "
        "IPerson in (select ID_Person from Persons) and Year(NDate) = :PrevYear and "
        "Month(NDate) = :PrevMonth and IPerson not in (select IPerson from Tabel where "
        "IPerson is not null and Year(NDate) = :Year and Month(NDate) = :Month);",
        {{"Today", data::variantValue(today)},
         {"PrevYear", jet::Value::integer(before.year())},
         {"PrevMonth", jet::Value::integer(before.month())},
         {"Year", jet::Value::integer(today.year())},
         {"Month", jet::Value::integer(today.month())}});
    // A negative count from execChecked becomes 0.
    return n < 0 ? 0 : n;
}

QString hoursText(double hours) {
    // Two fixed decimals, then trailing zeros and a bare point are cut: 7.50 gives "7.5", 8.00
    // gives "8", and −0.001 gives "-0.00", then "-0", then "0".
    QString s = QString::number(hours, 'f', 2);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

TabelTable tabelMonthTable(jet::Connection& connection, int month, int year,
                           std::optional<std::int64_t> objectId) {
    const bool all = !objectId.has_value();
    // The "x" line before the anchor is discarded by anchoredPart; only the "1=1" line and the
    // order clause are carried into the statement.
    const QString current = QStringLiteral("x\r\n1=1\r\norder by FIO, ID_Person\r\n;");
    const QString sql = tabelMonthStatement(current, month, year, all);
    jet::Params params;
    if (!all)
        params.push_back({"ID_Object", jet::Value::integer(*objectId)});
    const jet::Result r = connection.query(sql.toStdString(), params);

    TabelTable t;
    QStringList names = {QStringLiteral("FIO"), QStringLiteral("Name_PersonStatus")};
    for (int d = 1; d <= 31; ++d)
        names << QStringLiteral("ext%1").arg(d);
    names << QStringLiteral("extSum");
    if (all)
        names << QStringLiteral("Title");
    t.header = names;
    std::vector<int> at;
    for (const QString& n : names)
        at.push_back(r.columnIndex(n.toStdString()));
    // There are 32 running sums: ext1..ext31 and extSum. Column index i, from 2 to 33, maps to sum
    // index i − 2, from 0 to 31.
    std::vector<double> sums(32, 0.0);
    for (const auto& row : r.rows) {
        QStringList line;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const jet::Value& v = row[at[i]];
            if (i >= 2 && i <= 33) {  // ext1 .. ext31, extSum
                if (!v.isNull()) {
                    sums[i - 2] += v.toDouble();
                    line << hoursText(v.toDouble());
                } else {
                    line << QString();
                }
            } else {
                line << cellText(v);
            }
        }
        t.rows.push_back(line);
    }
    // The footer is "total", an empty cell under Name_PersonStatus, the 32 sums, and an empty cell
    // under Title when all objects are shown.
    t.total << QStringLiteral("total") << QString();
    for (double s : sums)
        t.total << hoursText(s);
    if (all)
        t.total << QString();
    return t;
}

QString tabelPivotStatement() {
    return QStringLiteral(
        "select * from TabelPivot \r\nwhere\r\n1=1\r\norder by FIO, year2 desc, mon desc\r\n;");
}

TabelTable tabelPivotTable(jet::Connection& connection) {
    const jet::Result r = connection.query(tabelPivotStatement().toStdString());
    TabelTable t;
    t.header = {QStringLiteral("FIO"), QStringLiteral("Name_PersonStatus"), QStringLiteral("mon"),
                QStringLiteral("year2"), QStringLiteral("extSum")};
    std::vector<int> at;
    for (const QString& n : t.header)
        at.push_back(r.columnIndex(n.toStdString()));
    double sum = 0;
    for (const auto& row : r.rows) {
        QStringList line;
        // The first four columns, FIO, Name_PersonStatus, mon and year2, are copied as text; only
        // extSum is summed.
        for (std::size_t i = 0; i < 4; ++i)
            line << cellText(row[at[i]]);
        const jet::Value& v = row[at[4]];
        if (!v.isNull()) {
            sum += v.toDouble();
            line << hoursText(v.toDouble());
        } else {
            line << QString();
        }
        t.rows.push_back(line);
    }
    // The total line is five cells long, one for each header column.
    t.total = {QStringLiteral("total"), QString(), QString(), QString(), hoursText(sum)};
    return t;
}

}  // namespace sheets
