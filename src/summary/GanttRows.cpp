/*
 * Turns an open month-view dataset into GanttRow values in its current row order. Each column is
 * looked up by name once. Any column the dataset lacks is skipped, and the row keeps that field's
 * default. chartKeyField and chartTextFields name the key and text columns for each chart kind.
 */
#include "summary/GanttRows.h"

#include "data/Dataset.h"

namespace summary {

QString chartKeyField(ChartKind kind) {
    return kind == ChartKind::Work ? QStringLiteral("ID_Work") : QStringLiteral("ID_Supply");
}

QStringList chartTextFields(ChartKind kind) {
    if (kind == ChartKind::Work)
        return {QStringLiteral("Name_Post")};
    return {QStringLiteral("Mat"), QStringLiteral("Name_SupplyState")};
}

std::vector<GanttRow> chartRows(const data::Dataset& view, ChartKind kind) {
    std::vector<GanttRow> out;
    // A closed dataset gives no rows.
    if (!view.isActive())
        return out;
    auto column = [&view](const QString& name) { return view.fieldIndex(name.toStdString()); };
    const int key = column(chartKeyField(kind));
    std::vector<int> texts;
    for (const QString& f : chartTextFields(kind))
        texts.push_back(column(f));
    // Fields ext1 to ext31 fill codes[0] to codes[30]. A null or missing ext value leaves the
    // optional empty, which stays distinct from a code of 0.
    std::array<int, 31> ext{};
    for (int d = 0; d < 31; ++d)
        ext[d] = column(QStringLiteral("ext") + QString::number(d + 1));
    const int completion = column(QStringLiteral("null_completion"));
    const int active = column(QStringLiteral("Active"));
    const int commited = column(QStringLiteral("Commited"));
    const int begin = column(QStringLiteral("BeginDate"));
    const int n = view.rowCount();
    out.reserve(n);
    for (int r = 0; r < n; ++r) {
        GanttRow row;
        if (key >= 0)
            row.key = view.variantAt(r, key).toLongLong();
        for (int t : texts)
            row.texts << (t >= 0 ? view.displayTextAt(r, t) : QString());
        for (int d = 0; d < 31; ++d) {
            if (ext[d] < 0 || view.isNullAt(r, ext[d]))
                continue;
            row.codes[d] = view.variantAt(r, ext[d]).toInt();
        }
        if (completion >= 0)
            row.completion = view.variantAt(r, completion).toDouble();
        if (active >= 0)
            row.active = view.variantAt(r, active).toString();
        if (commited >= 0)
            row.commited = view.variantAt(r, commited).toString();
        // A null BeginDate leaves an invalid QDate.
        if (begin >= 0 && !view.isNullAt(r, begin))
            row.beginDate = view.variantAt(r, begin).toDate();
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace summary
