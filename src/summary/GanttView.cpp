/*
 * Builds the SQL for the two month-chart views. A select text carries the placeholders xyear and
 * xmon plus 31 computed columns ext1 to ext31, one per day. monthSelectText fills in a month, and
 * createMonthView replaces the stored view with that text. The rest is month arithmetic bounded by
 * kMinYear and kMaxYear.
 */
#include "summary/GanttView.h"

#include <QDate>

#include "db/SqlRunner.h"

namespace summary {

namespace {

// day_completion is the work's length in days times its completion percentage over 100, rounded.
// diff_completion is how many days past the month's 1st the work reaches that point. Each extN is
// sgn(diff_completion - N) on days inside the work, giving 1, 0 or -1, and -2 elsewhere. For
// example, a work from the 1st to the 10th at 50%: length 10, day_completion 5, diff_completion 5,
// so ext3 = 1, ext5 = 0, ext8 = -1 and ext12 = -2.
QString workSelect() {
    // A work is charted in every month it shares a day with; the day test bounds the bar.
    QString t = QStringLiteral(
        "SELECT WorkView.Title, WorkView.ID_Object, WorkView.ID_Work, WorkView.Name_Post, "
        "WorkView.Unit, WorkView.BeginDate, WorkView.EndDate, WorkView.Active, "
        "WorkView.Commited, (WorkView.BeginDate < DateAdd(\"m\", 1, DateSerial(xyear, xmon, 1)) "
        "and WorkView.EndDate >= DateSerial(xyear, xmon, 1)) AS is_gantt, "
        "iif(IsNull(WorkView.Completion), 0, WorkView.Completion) AS null_completion, "
        "DateSerial(xyear, xmon, 1) AS null_date, "
        "Round((DateDiff(\"d\", WorkView.BeginDate, WorkView.EndDate) + 1) * null_completion / "
        "100) AS day_completion, WorkView.BeginDate + day_completion AS date_completion, "
        "DateDiff(\"d\", null_date, date_completion) AS diff_completion");
    for (int d = 1; d <= 31; ++d) {
        const QString n = QString::number(d);
        t += QStringLiteral(", iif( ( DateSerial( xyear, xmon, ") + n +
             QStringLiteral(
                 " ) between WorkView.BeginDate and WorkView.EndDate ) and is_Gantt, "
                 "sgn(diff_completion - ") +
             n + QStringLiteral("), -2 ) AS ext") + n;
    }
    return t + QStringLiteral(" FROM WorkView");
}

// diff_set, diff_buy and diff_ask are the 1-based day numbers of those dates within the month. A
// BuyDate on the 4th gives 3 + 1 = 4, so ext4 = 2. Switch tests SetDate first, so it wins when
// dates coincide. A day without a match gets Null, which chartRows leaves as an empty code.
QString supplySelect() {
    QString t = QStringLiteral(
        "SELECT SupplyView.Title, SupplyView.ID_Object, SupplyView.ID_Material, "
        "SupplyView.ID_Supply, SupplyView.ID_SupplyState, SupplyView.Name_Post, SupplyView.Mat, "
        "SupplyView.Name_SupplyState, SupplyView.Unit, SupplyView.Active, SupplyView.Commited, "
        "DateSerial(xyear, xmon, 1) AS null_date, "
        "DateDiff(\"d\", null_date, SupplyView.SetDate) + 1 AS diff_set, "
        "DateDiff(\"d\", null_date, SupplyView.BuyDate) + 1 AS diff_buy, "
        "DateDiff(\"d\", null_date, SupplyView.AskDate) + 1 AS diff_ask");
    for (int d = 1; d <= 31; ++d) {
        const QString n = QString::number(d);
        t += QStringLiteral(", Switch(diff_set=") + n + QStringLiteral(",1,diff_buy=") + n +
             QStringLiteral(",2,diff_ask=") + n + QStringLiteral(",3) AS ext") + n;
    }
    return t + QStringLiteral(" FROM SupplyView");
}

}  // namespace

QString chartViewName(ChartKind kind) {
    return kind == ChartKind::Work ? QStringLiteral("GanttWorkView")
                                   : QStringLiteral("GanttMaterialView");
}

// The parameter :ID_Object selects the current object.
QString chartViewStatement(ChartKind kind) {
    return QStringLiteral("select * from ") + chartViewName(kind) +
           QStringLiteral("\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
}

// Each text is built once, on first use, by these static locals.
QString chartSelectText(ChartKind kind) {
    static const QString work = workSelect();
    static const QString supply = supplySelect();
    return kind == ChartKind::Work ? work : supply;
}

QString monthSelectText(ChartKind kind, YearMonth month) {
    QString t = chartSelectText(kind);
    // The replacement ignores case. Neither placeholder contains the other, so the order of the
    // two replacements does not matter.
    t.replace(QStringLiteral("xyear"), QString::number(month.year), Qt::CaseInsensitive);
    t.replace(QStringLiteral("xmon"), QString::number(month.month), Qt::CaseInsensitive);
    return t;
}

int daysInMonth(YearMonth month) {
    return QDate(month.year, month.month, 1).daysInMonth();
}

bool validMonth(YearMonth month) {
    return month.year >= kMinYear && month.year <= kMaxYear && month.month >= 1 &&
           month.month <= 12;
}

// The month is normalised by whole years. For example, month 11 with delta 3 gives 14, which
// becomes month 2 of the next year. A result outside the valid range returns the input unchanged.
YearMonth stepMonth(YearMonth month, int delta) {
    YearMonth next = month;
    next.month += delta;
    while (next.month < 1) {
        next.month += 12;
        --next.year;
    }
    while (next.month > 12) {
        next.month -= 12;
        ++next.year;
    }
    return validMonth(next) ? next : month;
}

// Any failure to drop is swallowed because the view may not exist yet. Only the create goes
// through the checked executor, and a negative result counts as refused.
bool createMonthView(db::SqlRunner& runner, ChartKind kind, YearMonth month) {
    const QString name = chartViewName(kind);
    try {
        runner.execUnchecked(
            (QStringLiteral("drop view ") + name + QLatin1Char(';')).toStdString());
    } catch (...) {
        // No view yet: nothing to drop.
    }
    const QString create = QStringLiteral("create view ") + name + QStringLiteral(" as ") +
                           monthSelectText(kind, month);
    return runner.execChecked(create.toStdString()) >= 0;
}

}  // namespace summary
