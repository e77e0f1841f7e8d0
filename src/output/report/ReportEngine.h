#pragma once

#include "output/PagedDocument.h"
#include "output/report/ReportModel.h"

class QPainter;

namespace report {

// Lays the report out in pages: bands in order, rows of each section's table, stretched
// texts growing their bands, a band that does not fit going on the next page under the
// page header, sums, page numbers, the page footer at the foot of each page or right
// under its last row.
LaidOutReport layOut(const ReportLayout& layout, const ReportData& data);

// The laid-out report as a document for the preview, the printer and the PDF writer.
class ReportDocument : public output::PagedDocument {
public:
    explicit ReportDocument(LaidOutReport report) : report_(std::move(report)) {}

    const LaidOutReport& report() const { return report_; }

    QString title() const override { return report_.name; }
    QPageLayout pageLayout() const override;
    int pageCount() const override { return static_cast<int>(report_.pages.size()); }
    void paintPage(QPainter& painter, int index, double dpi) const override;
    std::vector<OutlineEntry> outline() const override;
    std::vector<TextRun> pageTexts(int index) const override;

private:
    LaidOutReport report_;
};

// The number as a format gives it: "0.##" (at most two decimals, none when whole),
// "%2.2f" and "#.00" (two decimals; "#.00" writes 0.5 as ".50"). Decimal point ".".
QString formatNumber(double value, const QString& format);

// The report as a PDF file (no outline, no background). False when it cannot be written.
bool writePdf(const LaidOutReport& report, const QString& path);
// Each page as a JPEG picture at `dpi`: path "name.jpg" gives name.jpg for one page,
// name_1.jpg, name_2.jpg ... for more. The files written, empty on failure.
QStringList writeJpegPages(const LaidOutReport& report, const QString& path, int dpi = 150);

}  // namespace report
