#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace browse {

class TZarnDBGrid;
class GridColumn;

// Prints a grid as it shows: its visible columns in their shown order under their title
// levels, the shown rows and the footer rows, page by page, with the page header text
// on top of every page. Rows that do not fit go on the next page; columns that do not
// fit the page's width go on further pages, each repeating the titles.
class GridPrinter {
public:
    explicit GridPrinter(const TZarnDBGrid& grid);

    void setPageHeader(const QString& text) { header_ = text; }
    const QString& pageHeader() const { return header_; }
    void setFont(const QFont& font) { font_ = font; }

    // One printed page: a run of rows and a run of columns; the footer goes under the
    // last run of rows.
    struct Page {
        int firstRow = 0;
        int rowCount = 0;
        std::vector<const GridColumn*> columns;
        bool footer = false;
    };
    // The pages for a printable area of the given size, in the painter's units at the
    // given resolution (dots per inch).
    std::vector<Page> layout(const QSizeF& area, int dpi) const;
    // Paints one page into the area.
    void paintPage(QPainter& painter, const Page& page, const QRectF& area, int dpi) const;
    // Prints every page on the device; false when there is nothing to print on.
    bool print(QPagedPaintDevice& device) const;

private:
    double scale(int dpi) const;
    double lineHeight(int dpi) const;
    int titleRows() const;

    const TZarnDBGrid& grid_;
    QString header_;
    QFont font_;
};

// The Print command of a grid: its preview with the page header, from which the user
// prints.
void previewGrid(const TZarnDBGrid& grid, const QString& pageHeader, QWidget* parent);

}  // namespace browse
