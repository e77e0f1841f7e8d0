/*
 * Decides the colours and text styles of the month chart's rows and day cells, and paints one day
 * cell: a bar for a work and a disc for a supply. paintChartDay picks between the two by chart
 * kind, and paintWorkDay adds the completion text on a day coded 0. Each painting function saves
 * and restores the painter, so its pen, brush, font and hints do not carry over into the grid's
 * own drawing.
 */
#include "summary/GanttCells.h"

#include <QPainter>
#include <cmath>

namespace summary {

RowFont chartRowFont(const QString& active, const QString& commited, const QColor& plain,
                     bool plainItalic) {
    // The inactive mark is tested first, so it wins over an uncommitted one; trimming makes " - "
    // count as well.
    if (active.trimmed() == QLatin1String("-"))
        return {kInactiveText, true};
    if (commited.trimmed() == QLatin1String("-"))
        return {kUncommittedText, plainItalic};
    return {plain, plainItalic};
}

QColor workDayColor(std::optional<int> code) {
    // Codes below −1 are treated like no code. −1 gives money green, and 0 or above gives sky
    // blue.
    if (!code || *code < -1)
        return Qt::white;
    if (*code == -1)
        return kMoneyGreen;
    return kSkyBlue;
}

QColor supplyDayColor(std::optional<int> code) {
    if (!code)
        return Qt::white;
    switch (*code) {
        case 3:
            return QColor(255, 0, 0);
        case 2:
            return QColor(255, 255, 0);
        // Every code other than 2 or 3, including 0 and negatives, gives green.
        default:
            return QColor(0, 128, 0);
    }
}

QString completionText(double completion) {
    // The current rounding mode (to nearest) takes halves to the even neighbour.
    return QString::number(static_cast<long long>(std::nearbyint(completion))) + QLatin1Char('%');
}

void paintWorkDay(QPainter& painter, const QRect& cell, std::optional<int> code, double completion,
                  const QFont& font) {
    // The bar is the cell with 3 pixels cut from top and bottom, so it is 6 pixels shorter than
    // the cell.
    const QRect bar = cell.adjusted(0, 3, 0, -3);
    painter.save();
    painter.fillRect(bar, workDayColor(code));
    if (code && *code == 0)
        paintCompletionText(painter, bar, completion, font);
    painter.restore();
}

void paintCompletionText(QPainter& painter, const QRect& bar, double completion,
                         const QFont& font) {
    painter.save();
    QFont f = font;
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    // 7 points; a font given in pixels (drawing on a page, not the screen) gets the
    // 7 points of a 96 dpi screen.
    if (font.pixelSize() > 0)
        f.setPixelSize(9);
    else
        f.setPointSize(7);
    painter.setFont(f);
    painter.setPen(Qt::black);
    // From the bar's left edge, 1 pixel above its top.
    const QFontMetrics m(f);
    // The baseline sits at the bar's top − 1 + ascent, so the tops of the glyphs start 1 pixel
    // above the bar.
    painter.drawText(QPoint(bar.left(), bar.top() - 1 + m.ascent()), completionText(completion));
    painter.restore();
}

void paintSupplyDay(QPainter& painter, const QRect& cell, std::optional<int> code) {
    const QColor fill = supplyDayColor(code);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(fill);
    // A white disc gets a white outline, so a day with no code shows no ring.
    painter.setPen(fill == Qt::white ? QColor(Qt::white) : QColor(Qt::black));
    painter.drawEllipse(cell.adjusted(2, 2, -2, -2));
    painter.restore();
}

void paintChartDay(QPainter& painter, ChartKind kind, const QRect& cell, std::optional<int> code,
                   double completion, const QFont& font) {
    if (kind == ChartKind::Work)
        paintWorkDay(painter, cell, code, completion, font);
    else
        paintSupplyDay(painter, cell, code);
}

bool isToday(YearMonth month, int day, const QDate& today) {
    // An invalid date never matches any day.
    return today.isValid() && today.year() == month.year && today.month() == month.month &&
           today.day() == day;
}

}  // namespace summary
