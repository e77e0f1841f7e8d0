#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "output/PagedDocument.h"
#include "summary/GanttPainter.h"
#include "summary/GanttRows.h"

namespace summary {

// A month chart's printout as a paged document for the program's preview: the chart
// drawn from its rows (not a picture of the screen), scaled to the page's width, its
// rows continued on further pages under the repeated title row, each page headed by the
// object's path and the month. A4 landscape.
class GanttDocument : public output::PagedDocument {
public:
    GanttDocument(ChartKind kind, YearMonth month, std::vector<GanttRow> rows,
                  QStringList textTitles, QString header);

    // The painter of the pages (fonts and sizes may be set before showing).
    GanttPainter& painter() { return *painter_; }

    QString title() const override { return header_; }
    QPageLayout pageLayout() const override;
    int pageCount() const override;
    void paintPage(QPainter& painter, int index, double dpi) const override;
    std::vector<TextRun> pageTexts(int index) const override;

    // The rows [first, end) of each page.
    std::vector<std::pair<int, int>> pageRows() const;

private:
    int headerHeight() const;

    std::vector<GanttRow> rows_;  // before the painter, which refers to it
    std::unique_ptr<GanttPainter> painter_;
    QString header_;
};

}  // namespace summary
