#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

#include "summary/GanttView.h"

class QPainter;

namespace summary {

inline const QColor kSkyBlue(166, 202, 240);
inline const QColor kMoneyGreen(192, 220, 192);
inline const QColor kInactiveText(192, 192, 192);
inline const QColor kUncommittedText(255, 0, 0);

// The row's text colour and style: an inactive row ("Active" is "-") silver and
// italic, whatever its other mark; else an uncommitted row ("Commited" "-") red; else
// the colour given.
struct RowFont {
    QColor color;
    bool italic = false;
};
RowFont chartRowFont(const QString& active, const QString& commited, const QColor& plain,
                     bool plainItalic = false);

// The fill of a work's day: white outside the work, money green for a day not done,
// sky blue for a done day.
QColor workDayColor(std::optional<int> code);
// The disc of a supply's day: green delivery (1), yellow purchase (2), red request (3),
// white for none.
QColor supplyDayColor(std::optional<int> code);

// "NN%": the completion rounded to a whole number, halves to even.
QString completionText(double completion);

// Paints one day cell over what the grid drew: the work's bar narrowed by 3 pixels at
// top and bottom, with the completion written on the last done day (code 0) in 7 pt;
// the supply's disc narrowed by 2 pixels on every side.
void paintWorkDay(QPainter& painter, const QRect& cell, std::optional<int> code, double completion,
                  const QFont& font);
void paintSupplyDay(QPainter& painter, const QRect& cell, std::optional<int> code);
// The completion text of a last done day whose bar is `bar` (its cell narrowed by 3
// pixels at top and bottom). A grid painting cell by cell writes it again over the next
// day's cell, so the text runs on where it is wider than its own cell.
void paintCompletionText(QPainter& painter, const QRect& bar, double completion, const QFont& font);
void paintChartDay(QPainter& painter, ChartKind kind, const QRect& cell, std::optional<int> code,
                   double completion, const QFont& font);

// A day's title is red when that day of the chosen month is today.
bool isToday(YearMonth month, int day, const QDate& today);

}  // namespace summary
