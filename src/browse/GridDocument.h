#pragma once

#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <vector>

#include "browse/GridPrinter.h"
#include "output/PagedDocument.h"

namespace browse {

class TZarnDBGrid;

// A grid's printout as a paged document for the program's preview: the pages of
// GridPrinter, laid out once for the page layout, each painted from the grid as it is
// when painted. A grid that has gone paints nothing.
class GridDocument : public output::PagedDocument {
public:
    // A4 portrait with 10 mm margins unless another layout is given.
    GridDocument(const TZarnDBGrid& grid, const QString& pageHeader,
                 const QPageLayout& layout = defaultLayout());

    static QPageLayout defaultLayout();

    QString title() const override;
    QPageLayout pageLayout() const override { return layout_; }
    int pageCount() const override { return static_cast<int>(pages_.size()); }
    void paintPage(QPainter& painter, int index, double dpi) const override;
    std::vector<TextRun> pageTexts(int index) const override;

    // The resolution the pages are laid out at (every other one scales the same).
    static constexpr int kLayoutDpi = 1200;
    const std::vector<GridPrinter::Page>& pages() const { return pages_; }

private:
    QRectF paintArea(double dpi) const;

    QPointer<const TZarnDBGrid> grid_;
    QString header_;
    QPageLayout layout_;
    std::vector<GridPrinter::Page> pages_;
    bool headerOnly_ = false;  // nothing to print but the header
};

}  // namespace browse
