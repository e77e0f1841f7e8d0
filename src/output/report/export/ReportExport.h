#pragma once

#include "output/report/ReportModel.h"

namespace report {

// Writers of a laid-out report to other formats; each returns false when the file
// cannot be written (an existing file is replaced).

enum class RtfMode {
    // Positions kept: each printed band a table row of its texts at their places,
    // page breaks between pages, page headers and footers as ordinary text.
    Wysiwyg,
    // Flowing text: no page breaks, the page header and footer written once as the
    // document's header and footer.
    Flowing,
};
bool exportRtf(const LaidOutReport& report, const QString& path, RtfMode mode);

// A spreadsheet: each printed band's texts in a row, numbers as numbers.
bool exportXlsx(const LaidOutReport& report, const QString& path);
// A UTF-8 HTML page per report with a table per page.
bool exportHtml(const LaidOutReport& report, const QString& path);
// A row per line of texts of equal top within a printed band, cells separated by ";".
bool exportCsv(const LaidOutReport& report, const QString& path);
// Per printed band a line per row of texts of equal top: their texts left to right
// joined by a tab, empty ones kept.
bool exportText(const LaidOutReport& report, const QString& path);

// The export by the file's extension: .pdf .rtf .xlsx .xls .xml .html .htm .csv .txt
// .jpg; false for another extension or a failed write.
bool exportByExtension(const LaidOutReport& report, const QString& path);

}  // namespace report
