// The HTML export: one UTF-8 page, a table per report page, each text in the column
// of its left edge, spanning the empty columns its width covers.

#include <QColor>

#include "output/report/export/ExportFile.h"
#include "output/report/export/ExportRows.h"
#include "output/report/export/ReportExport.h"

namespace report {

namespace {

using exporting::ColumnGrid;
using exporting::GridCell;
using exporting::TextRow;

// Escaping comes first and the <br> tags are inserted after it, so the tags are not escaped
// themselves. "\r\n" is replaced before "\n" so it gives one break, not two.
QString escaped(const QString& text) {
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    out.replace(QChar(0x2028), QLatin1String("<br>"));
    return out;
}

// One decimal: 12.345 gives "12.3mm".
QString mm(double value) {
    return QString::number(value, 'f', 1) + QLatin1String("mm");
}

// Builds one cell's inline CSS. Number texts are right-aligned whatever their own alignment. A
// colour is written only when it is valid and not black. Each framed side gets a solid black
// border as wide as frameWidthMm.
QString cellStyle(const PlacedText& t) {
    QStringList style;
    if (t.number || t.align == HAlign::Right)
        style << QStringLiteral("text-align:right");
    else if (t.align == HAlign::Center)
        style << QStringLiteral("text-align:center");
    if (t.valign == VAlign::Center)
        style << QStringLiteral("vertical-align:middle");
    else if (t.valign == VAlign::Bottom)
        style << QStringLiteral("vertical-align:bottom");
    style << QStringLiteral("font-family:'%1'").arg(t.font.family.toHtmlEscaped());
    style << QStringLiteral("font-size:%1pt").arg(t.font.pointSize);
    if (t.font.color.isValid() && t.font.color != QColor(Qt::black))
        style << QStringLiteral("color:") + t.font.color.name();
    const struct {
        int frame;
        const char* side;
    } sides[] = {
        {FrameLeft, "left"}, {FrameTop, "top"}, {FrameRight, "right"}, {FrameBottom, "bottom"}};
    for (const auto& s : sides) {
        if (t.frames & s.frame)
            style << QStringLiteral("border-%1:%2 solid black")
                         .arg(QLatin1String(s.side), mm(t.frameWidthMm));
    }
    return style.join(QLatin1Char(';'));
}

// The markup nests as <b><i><u>text</u></i></b>, and colspan is written only for spans above 1.
QString cellHtml(const PlacedText& t, int span) {
    QString body = escaped(t.text);
    if (t.font.underline)
        body = QLatin1String("<u>") + body + QLatin1String("</u>");
    if (t.font.italic)
        body = QLatin1String("<i>") + body + QLatin1String("</i>");
    if (t.font.bold)
        body = QLatin1String("<b>") + body + QLatin1String("</b>");
    QString td = QStringLiteral("<td");
    if (span > 1)
        td += QStringLiteral(" colspan=\"%1\"").arg(span);
    td += QStringLiteral(" style=\"%1\">").arg(cellStyle(t));
    return td + body + QLatin1String("</td>");
}

// Builds one page's table from its rows, with a grid of that page's left edges only.
QString pageTable(const std::vector<TextRow>& rows) {
    const ColumnGrid grid(rows);
    std::vector<std::vector<GridCell>> placed;
    // The column count starts at the grid's edge count and grows when placeCells has pushed a text
    // past the last edge.
    int columns = grid.count();
    for (const TextRow& row : rows) {
        placed.push_back(exporting::placeCells(grid, row));
        if (!placed.back().empty())
            columns = std::max(columns, placed.back().back().column + 1);
    }
    QString out = QStringLiteral("<table class=\"page\">\n<colgroup>");
    for (int c = 0; c < columns; ++c) {
        // Each column is as wide as the gap to the next edge. For example, edges 0, 30 and 80 give
        // widths of 30mm and 50mm, and the last column gets no width.
        const double width = c + 1 < grid.count() ? grid.edge(c + 1) - grid.edge(c) : 0;
        out += width > 0 ? QStringLiteral("<col style=\"width:%1\">").arg(mm(width))
                         : QStringLiteral("<col>");
    }
    out += QStringLiteral("</colgroup>\n");
    for (const std::vector<GridCell>& cells : placed) {
        out += QStringLiteral("<tr>");
        int column = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            // Empty cells fill the columns up to this text's column. Columns after a row's last
            // text get no cells at all.
            for (; column < cells[i].column; ++column)
                out += QStringLiteral("<td></td>");
            // Spread over the empty columns that start inside the text.
            const int limit = i + 1 < cells.size() ? cells[i + 1].column : columns;
            const double right = cells[i].text->rectMm.right();
            int span = 1;
            // Example with edges 0, 30 and 80, a text from 0 to 70 and no later text: edge 30 is
            // below 69.9, so the span becomes 2. Edge 80 is not, so it stays at 2.
            while (column + span < limit && column + span < grid.count() &&
                   grid.edge(column + span) < right - 0.1)
                ++span;
            out += cellHtml(*cells[i].text, span);
            column += span;
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
    return out;
}

}  // namespace

// Writes the whole report as one UTF-8 page titled with the escaped report name. Each report page
// gets its own grid, so columns line up within a page but not across pages. The stylesheet breaks
// the print after each table and keeps spaces with pre-wrap. The result is whatever writeWholeFile
// returns.
bool exportHtml(const LaidOutReport& report, const QString& path) {
    QString out =
        QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
            "<style>\n"
            "table.page { border-collapse: collapse; table-layout: fixed; margin-bottom: 1em;"
            " page-break-after: always; }\n"
            "td { padding: 0 2px; vertical-align: top; white-space: pre-wrap; }\n"
            "</style>\n</head>\n<body>\n")
            .arg(report.name.toHtmlEscaped());
    for (size_t p = 0; p < report.pages.size(); ++p)
        out += pageTable(exporting::pageRows(report.pages[p], static_cast<int>(p)));
    out += QStringLiteral("</body>\n</html>\n");
    return exporting::writeWholeFile(path, out.toUtf8());
}

}  // namespace report
