#pragma once

#include <QString>
#include <QStringList>

#include "output/PagedDocument.h"

namespace output::ui {

// The document as a PDF file; false when the file cannot be written.
bool writePdf(const PagedDocument& document, const QString& path);

// The document's pages as JPEG pictures at the given resolution: one page goes to
// `path` itself, several to `path` with "-1", "-2"... before the extension. Returns
// the files written, empty when one could not be written.
QStringList writeJpegPages(const PagedDocument& document, const QString& path, int dpi = 150);

// The file of page `index` (from 0) of `count` pages saved as JPEG under `path`.
QString jpegPagePath(const QString& path, int index, int count);

}  // namespace output::ui
