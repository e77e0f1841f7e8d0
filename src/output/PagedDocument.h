#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace output {

// A document laid out in pages: what the program's one preview shows, prints and
// exports. Reports, grid printouts and month charts each give one.
class PagedDocument {
public:
    virtual ~PagedDocument() = default;

    // The document's name (the preview's caption, the default file name).
    virtual QString title() const = 0;
    // Paper, orientation and margins; every page has the same.
    virtual QPageLayout pageLayout() const = 0;
    virtual int pageCount() const = 0;
    // Paints page `index` (from 0) with the painter's origin at the paper's top-left
    // corner, one painter unit being one dot at `dpi` dots per inch.
    virtual void paintPage(QPainter& painter, int index, double dpi) const = 0;

    // The section titles with the page each starts on (the preview's outline).
    struct OutlineEntry {
        QString text;
        int page = 0;
    };
    virtual std::vector<OutlineEntry> outline() const { return {}; }

    // The texts printed on a page with their boxes in millimetres from the paper's
    // top-left corner (the preview's find).
    struct TextRun {
        QString text;
        QRectF rectMm;
    };
    virtual std::vector<TextRun> pageTexts(int index) const {
        (void)index;
        return {};
    }
};

// Prints every page on the device (a printer or a PDF writer), which takes the
// document's page layout first. False when the device cannot be painted on.
bool printDocument(const PagedDocument& document, QPagedPaintDevice& device);

}  // namespace output
