/*
 * Draws a month chart with QPainter: a title row of column headings and day numbers, then one row
 * per GanttRow with its text cells and its day cells drawn by paintChartDay. paint() draws the
 * title row and only the rows that meet an exposed rectangle. image() renders the whole chart into
 * a white RGB32 image. print() scales the chart to a paged device's width and splits the rows over
 * the pages that pageRows() computes, repeating the title row under a bold header on each page.
 * The layout fields are public and are read at paint time. rows_ is a reference, so the caller's
 * row vector must outlive the painter.
 */
#include "summary/GanttPainter.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "summary/GanttCells.h"

namespace summary {

namespace {

// Colour of every grid and border line in the title row and the data rows.
const QColor kLine(192, 192, 192);

}  // namespace

// days_ is fixed here from the month. The text column widths follow the chart kind: one 300-pixel
// column for works and 200 plus 80 for supplies, which matches the one and two fields that
// chartTextFields gives.
GanttPainter::GanttPainter(ChartKind kind, YearMonth month, const std::vector<GanttRow>& rows,
                           QStringList textTitles)
    : kind_(kind),
      month_(month),
      rows_(rows),
      titles_(std::move(textTitles)),
      days_(daysInMonth(month)) {
    if (kind == ChartKind::Work)
        textWidths = {300};
    else
        textWidths = {200, 80};
    // In pixels of the chart, so that a page of any resolution shows the same picture.
    font.setPixelSize(11);
}

// Text columns plus the day cells plus one pixel for the rightmost border line. For example, a
// work chart of 31 days is 300 + 31*20 + 1 = 921 pixels wide.
int GanttPainter::width() const {
    int w = 0;
    for (int t : textWidths)
        w += t;
    return w + days_ * dayWidth + 1;
}

// For example, 10 rows give 20 + 10*18 + 1 = 201 pixels.
int GanttPainter::height() const {
    return titleHeight + rowCount() * rowHeight + 1;
}

void GanttPainter::paintTitles(QPainter& painter, int y) const {
    painter.save();
    painter.setFont(font);
    int x = 0;
    // The width is one less than the chart because a stroked rectangle is drawn one pen width
    // larger, so the outline ends on the last pixel column.
    const QRect all(0, y, width() - 1, titleHeight);
    painter.fillRect(all, QColor(240, 240, 240));
    painter.setPen(kLine);
    painter.drawRect(all);
    // A column without a title in titles_ gets a blank heading.
    for (int i = 0; i < static_cast<int>(textWidths.size()); ++i) {
        const QRect cell(x, y, textWidths[i], titleHeight);
        painter.setPen(kLine);
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         i < titles_.size() ? titles_[i] : QString());
        x += textWidths[i];
    }
    for (int d = 1; d <= days_; ++d) {
        const QRect cell(x, y, dayWidth, titleHeight);
        painter.setPen(kLine);
        painter.drawLine(cell.topRight(), cell.bottomRight());
        // The `today` field defaults to the current date, and the matching day number is drawn in
        // red.
        painter.setPen(isToday(month_, d, today) ? QColor(Qt::red) : QColor(Qt::black));
        painter.drawText(cell, Qt::AlignCenter, QString::number(d));
        x += dayWidth;
    }
    painter.restore();
}

// rows_.at() throws std::out_of_range for a bad index. Italics and the text colour come from
// chartRowFont, fed with the row's Active and Commited strings.
void GanttPainter::paintRow(QPainter& painter, int index, int y) const {
    const GanttRow& row = rows_.at(index);
    painter.save();
    const RowFont rf = chartRowFont(row.active, row.commited, Qt::black);
    QFont f = font;
    f.setItalic(rf.italic);
    painter.setFont(f);
    // The row background is cleared first so that a repaint of an exposed area leaves no old
    // marks.
    painter.fillRect(QRect(0, y, width() - 1, rowHeight), Qt::white);
    int x = 0;
    for (int i = 0; i < static_cast<int>(textWidths.size()); ++i) {
        const QRect cell(x, y, textWidths[i], rowHeight);
        painter.setPen(rf.color);
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         i < row.texts.size() ? row.texts[i] : QString());
        x += textWidths[i];
    }
    const int dayLeft = x;
    // Right to left: a completion text wider than its cell stays readable over the
    // cells after it.
    for (int d = days_ - 1; d >= 0; --d) {
        // codes holds 31 entries and d stays below days_, which is at most 31.
        const QRect cell(dayLeft + d * dayWidth, y, dayWidth, rowHeight);
        // The base font is passed, not the italic row font, so day cell texts are never italic.
        paintChartDay(painter, kind_, cell, row.codes[d], row.completion, font);
    }
    // The completion texts may run into the next cells: the lines go over them.
    painter.setPen(kLine);
    // Separator lines are drawn after the cells so that completion text spilling over a neighbour
    // is crossed by the lines.
    x = 0;
    for (int w : textWidths) {
        x += w;
        painter.drawLine(x, y, x, y + rowHeight);
    }
    for (int d = 1; d <= days_; ++d)
        painter.drawLine(dayLeft + d * dayWidth, y, dayLeft + d * dayWidth, y + rowHeight);
    // Only the left and bottom borders are drawn. The row's top edge is the previous row's bottom
    // line or the title rectangle.
    painter.drawLine(0, y, 0, y + rowHeight);
    painter.drawLine(0, y + rowHeight, width() - 1, y + rowHeight);
    painter.restore();
}

void GanttPainter::paint(QPainter& painter, const QRect& exposed) const {
    if (exposed.top() < titleHeight)
        paintTitles(painter, 0);
    if (rows_.empty())
        return;
    // Rows are chosen by integer division of the exposed band. With titleHeight 20, rowHeight 18
    // and an exposed band from 0 to 100: first = max(0, -20/18 = -1) = 0 and last = min(n-1, 80/18
    // = 4) = 4, so rows 0 to 4 are drawn.
    const int first = std::max(0, (exposed.top() - titleHeight) / rowHeight);
    const int last = std::min(rowCount() - 1, (exposed.bottom() - titleHeight) / rowHeight);
    for (int r = first; r <= last; ++r)
        paintRow(painter, r, titleHeight + r * rowHeight);
}

QImage GanttPainter::image() const {
    QImage img(width(), height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p, img.rect());
    return img;
}

// The result holds half-open pairs [first, end) of row indices. For example, with width 921,
// pageWidth 3300 and pageHeight 2300, the scale is about 3.583. That leaves 2300/3.583 - 26 - 20 ≈
// 595.9 units, so floor(595.9/18) = 33 rows per page. At least one row goes on each page, even
// when the page is too short for it.
std::vector<std::pair<int, int>> GanttPainter::pageRows(double pageWidth, double pageHeight,
                                                        int headerHeight) const {
    // In chart units: the page is as wide as the chart.
    const double scale = pageWidth / width();
    const double usable = pageHeight / scale - headerHeight - titleHeight;
    const int perPage = std::max(1, static_cast<int>(std::floor(usable / rowHeight)));
    std::vector<std::pair<int, int>> pages;
    // The `pages.empty()` test gives an empty chart one page (0, 0), so the title row is still
    // printed.
    for (int first = 0; first < rowCount() || pages.empty(); first += perPage)
        pages.emplace_back(first, std::min(rowCount(), first + perPage));
    return pages;
}

// Returns 0 when the painter cannot begin on the device. Otherwise it returns the page count,
// which is at least 1. The header band is titleHeight + 6 chart units tall, and the title row sits
// under it.
int GanttPainter::print(QPagedPaintDevice& device, const QString& header) const {
    QPainter p;
    if (!p.begin(&device))
        return 0;
    const double pageWidth = device.width();
    const double pageHeight = device.height();
    const double scale = pageWidth / width();
    const int headerHeight = titleHeight + 6;
    const auto pages = pageRows(pageWidth, pageHeight, headerHeight);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The first page already exists once the painter has begun, so newPage() is called only
        // before the later pages.
        if (i > 0)
            device.newPage();
        p.save();
        // Every page is drawn in chart units and scaled so the chart fills the device width. Later
        // pages restart at y = 0.
        p.scale(scale, scale);
        QFont hf = font;
        hf.setBold(true);
        p.setFont(hf);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, width(), titleHeight), Qt::AlignVCenter | Qt::AlignLeft, header);
        paintTitles(p, headerHeight);
        int y = headerHeight + titleHeight;
        for (int r = pages[i].first; r < pages[i].second; ++r, y += rowHeight)
            paintRow(p, r, y);
        p.restore();
    }
    p.end();
    return static_cast<int>(pages.size());
}

// A4 landscape with 10 mm margins at 300 dpi. pageRows then works in those device pixels. Returns
// false only when print() could not begin on the writer.
bool GanttPainter::writePdf(const QString& path, const QString& header) const {
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Marvolin"));
    return print(writer, header) > 0;
}

// Joins the path, a dash, the default locale's standalone long month name and the year. For
// example, month 3 gives the locale's standalone name for March.
QString chartPageHeader(const QString& path, YearMonth month) {
    return path + QStringLiteral(" — ") +
           QLocale().standaloneMonthName(month.month, QLocale::LongFormat) + QLatin1Char(' ') +
           QString::number(month.year);
}

}  // namespace summary
