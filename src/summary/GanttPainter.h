#pragma once

#include <QDate>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <vector>

#include "summary/GanttRows.h"
#include "summary/GanttView.h"

class QPainter;
class QPagedPaintDevice;

namespace summary {

// Draws a month chart from its rows, without a grid: a title row ("1" ... n, today's
// day in red), the text columns and the n day cells of each row, each cell painted as
// the sheet's grid paints it. Used for the picture and the printout of a chart.
class GanttPainter {
public:
    GanttPainter(ChartKind kind, YearMonth month, const std::vector<GanttRow>& rows,
                 QStringList textTitles);

    QDate today = QDate::currentDate();
    QFont font;
    int rowHeight = 18;
    int titleHeight = 20;
    int dayWidth = 20;
    std::vector<int> textWidths;  // one per text column

    int days() const { return days_; }
    int width() const;
    int height() const;  // the title row and every row
    int rowCount() const { return static_cast<int>(rows_.size()); }

    // The title row with its top at y.
    void paintTitles(QPainter& painter, int y) const;
    // One row with its top at y.
    void paintRow(QPainter& painter, int index, int y) const;
    // The whole chart at the origin; only the rows meeting `exposed` are drawn.
    void paint(QPainter& painter, const QRect& exposed) const;
    // The whole chart as a picture.
    QImage image() const;

    // The printout: the chart scaled to the page width, continued on further pages under
    // the title row repeated, each page headed by `header`. Returns the number of pages.
    int print(QPagedPaintDevice& device, const QString& header) const;
    // The rows on each page of print() for a page of that size in device pixels.
    std::vector<std::pair<int, int>> pageRows(double pageWidth, double pageHeight,
                                              int headerHeight) const;
    // The printout as a PDF file (A4 landscape); false when the file cannot be written.
    bool writePdf(const QString& path, const QString& header) const;

private:
    ChartKind kind_;
    YearMonth month_;
    const std::vector<GanttRow>& rows_;
    QStringList titles_;
    int days_;
};

// The page header of a chart printout: the object's path, the month's name, the year.
QString chartPageHeader(const QString& path, YearMonth month);

}  // namespace summary
