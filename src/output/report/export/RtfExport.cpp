// The word-processor export. Both modes write each row of texts (texts of a band at
// the same height) as a table row whose cells stand at the texts' places.
// Positions kept: rows are as high as the distance to the next row on the page (so the
// page looks as printed), page breaks between pages, page headers and footers as
// ordinary rows. Flowing text: rows as high as their texts, no page breaks, the first
// page's header and footer bands written once as the document's header and footer.

#include <QPageSize>
#include <cmath>

#include "output/report/export/ExportFile.h"
#include "output/report/export/ExportRows.h"
#include "output/report/export/ReportExport.h"
#include "output/rtf/RtfPageWriter.h"

namespace report {

namespace {

using exporting::TextRow;
using output::rtf::PlacedCell;
using output::rtf::PlacedRow;

constexpr double kTwipsPerMm = 1440.0 / 25.4;
// Two points: more than the one-point line of a page break.
constexpr int kBreakLineTwips = 40;

int twips(double mm) {
    return static_cast<int>(std::lround(mm * kTwipsPerMm));
}

output::rtf::PageFormat pageFormat(const PageSetup& setup) {
    QSizeF paper = QPageSize(setup.size).size(QPageSize::Millimeter);
    const bool landscape = setup.orientation == QPageLayout::Landscape;
    if (landscape)
        paper.transpose();
    output::rtf::PageFormat f;
    f.paperWidth = twips(paper.width());
    f.paperHeight = twips(paper.height());
    f.marginLeft = twips(setup.marginsMm.left());
    f.marginTop = twips(setup.marginsMm.top());
    f.marginRight = twips(setup.marginsMm.right());
    f.marginBottom = twips(setup.marginsMm.bottom());
    f.landscape = landscape;
    return f;
}

Qt::Alignment alignment(const PlacedText& t) {
    Qt::Alignment a;
    switch (t.align) {
        case HAlign::Left:
            a = Qt::AlignLeft;
            break;
        case HAlign::Center:
            a = Qt::AlignHCenter;
            break;
        case HAlign::Right:
            a = Qt::AlignRight;
            break;
    }
    switch (t.valign) {
        case VAlign::Top:
            return a | Qt::AlignTop;
        case VAlign::Center:
            return a | Qt::AlignVCenter;
        case VAlign::Bottom:
            return a | Qt::AlignBottom;
    }
    return a;
}

PlacedRow placedRow(const TextRow& row, double leftMarginMm, int height) {
    PlacedRow out;
    out.height = height;
    for (const PlacedText* t : row.cells) {
        PlacedCell c;
        c.left = twips(t->rectMm.left() - leftMarginMm);
        c.right = twips(t->rectMm.right() - leftMarginMm);
        c.text = t->text;
        c.fontFamily = t->font.family;
        c.pointSize = t->font.pointSize;
        c.bold = t->font.bold;
        c.italic = t->font.italic;
        c.underline = t->font.underline;
        c.color = t->font.color;
        c.alignment = alignment(*t);
        c.borders = t->frames;
        c.borderWidth = std::max(1, twips(t->frameWidthMm));
        out.cells.append(c);
    }
    return out;
}

bool isPageBand(PlacedBandKind kind) {
    return kind == PlacedBandKind::PageHeader || kind == PlacedBandKind::PageFooter;
}

void writePositioned(const LaidOutReport& report, output::rtf::PagedWriter& writer) {
    const double left = report.page.marginsMm.left();
    for (size_t p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            writer.addPageBreak();
        const std::vector<TextRow> rows = exporting::pageRows(report.pages[p], static_cast<int>(p));
        if (!rows.empty())
            writer.addSpace(twips(rows.front().topMm - report.page.marginsMm.top()));
        for (size_t i = 0; i < rows.size(); ++i) {
            // Down to the next row, so that the gaps of the page stay.
            const double bottom = i + 1 < rows.size()
                                      ? std::max(rows[i + 1].topMm, rows[i].topMm + 0.1)
                                      : rows[i].bottomMm;
            int height = twips(bottom - rows[i].topMm);
            // The page's last row leaves room for the line that carries the page break, so
            // a footer standing on the bottom margin does not push it onto a page of its own.
            if (i + 1 == rows.size() && p + 1 < report.pages.size())
                height = std::max(kBreakLineTwips, height - kBreakLineTwips);
            writer.addRow(placedRow(rows[i], left, height));
        }
    }
}

void writeFlowing(const LaidOutReport& report, output::rtf::PagedWriter& writer) {
    const double left = report.page.marginsMm.left();
    if (!report.pages.empty()) {
        QList<PlacedRow> header;
        QList<PlacedRow> footer;
        for (const TextRow& row : exporting::pageRows(report.pages.front(), 0)) {
            const int height = twips(row.bottomMm - row.topMm);
            if (row.kind == PlacedBandKind::PageHeader)
                header.append(placedRow(row, left, height));
            else if (row.kind == PlacedBandKind::PageFooter)
                footer.append(placedRow(row, left, height));
        }
        writer.setHeader(header);
        writer.setFooter(footer);
    }
    for (size_t p = 0; p < report.pages.size(); ++p) {
        for (const TextRow& row : exporting::pageRows(report.pages[p], static_cast<int>(p))) {
            if (!isPageBand(row.kind))
                writer.addRow(placedRow(row, left, twips(row.bottomMm - row.topMm)));
        }
    }
}

}  // namespace

bool exportRtf(const LaidOutReport& report, const QString& path, RtfMode mode) {
    output::rtf::PagedWriter writer(pageFormat(report.page));
    if (mode == RtfMode::Wysiwyg)
        writePositioned(report, writer);
    else
        writeFlowing(report, writer);
    return exporting::writeWholeFile(path, writer.document());
}

}  // namespace report
