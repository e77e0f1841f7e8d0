/*
 * Prints a paged document on a device: it applies the document's page layout, then paints each
 * page in turn, starting a new device page before every page after the first.
 */
#include "output/PagedDocument.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace output {

bool printDocument(const PagedDocument& document, QPagedPaintDevice& device) {
    device.setPageLayout(document.pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double dpi = device.logicalDpiX();
    // The device paints inside its margins; the document paints from the paper's corner.
    const QRectF paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        // Moves the origin from the margin corner to the paper corner that paintPage expects; save
        // and restore keep the shift from adding up across pages.
        painter.translate(-paintRect.topLeft());
        document.paintPage(painter, page, dpi);
        painter.restore();
    }
    painter.end();
    return true;
}

}  // namespace output
