#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "output/PagedDocument.h"

class QWidget;

namespace output::ui {

// One more entry of the preview's export menu: the save dialog's filter (for example
// "Rich text (*.rtf)") and the writer of the chosen file (false when it failed).
struct PreviewExport {
    QString filter;
    std::function<bool(const QString& path)> write;
};

// The interface texts of the run by key ("TNS_PREVIEW_PRINT").
using TextOf = std::function<QString(const QString& key)>;

// Shows the document in the program's one preview window, which replaces what it
// showed before and comes to the front without blocking. The export menu always offers
// PDF and JPEG pages, then the given exports. The window speaks with `text`; the form
// without it keeps the texts the window has.
void showPreview(QWidget* parent, const TextOf& text,
                 std::shared_ptr<const output::PagedDocument> document,
                 std::vector<PreviewExport> exports = {});
void showPreview(QWidget* parent, std::shared_ptr<const output::PagedDocument> document,
                 std::vector<PreviewExport> exports = {});

}  // namespace output::ui
