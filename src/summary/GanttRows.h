#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "summary/GanttView.h"

namespace data {
class Dataset;
}

namespace summary {

// One row of a chart as the grid shows it.
struct GanttRow {
    qint64 key = 0;     // ID_Work or ID_Supply
    QStringList texts;  // the shown text columns: Name_Post; or Mat, Name_SupplyState
    std::array<std::optional<int>, 31> codes{};
    double completion = 0;  // null_completion (works)
    QString active;
    QString commited;
    QDate beginDate;  // works
};

// The key field and the text columns of a chart.
QString chartKeyField(ChartKind kind);
QStringList chartTextFields(ChartKind kind);

// The rows of an open month view dataset in its present order (filter applied).
std::vector<GanttRow> chartRows(const data::Dataset& view, ChartKind kind);

}  // namespace summary
