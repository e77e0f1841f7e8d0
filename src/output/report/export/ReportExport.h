#pragma once

#include "output/report/ReportModel.h"

namespace report {

// Writers of a laid-out report to other formats; each returns false when the file
// cannot be written (an existing file is replaced). All of them write rows: per printed
// band, one row per group of texts whose tops are less than 0.5 mm apart, left to right
// (export/ExportRows.h); rules (lines) are not written.

enum class RtfMode {
    // Positions kept: each row of texts of a printed band a table row, its texts at
    // their places, page breaks between pages, page headers and footers as ordinary text.
    Wysiwyg,
    // Flowing text: no page breaks, the page header and footer written once as the
    // document's header and footer.
    Flowing,
};
bool exportRtf(const LaidOutReport& report, const QString& path, RtfMode mode);

// A spreadsheet: each printed band's texts in a row, numbers as numbers.
// One worksheet; each text in the column of its left edge (the report's distinct left
// edges sorted), numbers as number cells with as many decimals as printed, bold, italic,
// underline, alignment and frames (thin borders) kept, a page break where each page begins.
bool exportXlsx(const LaidOutReport& report, const QString& path);
// A UTF-8 HTML page per report with a table per page.
// Each text in the column of its left edge (the page's distinct left edges), spanning
// the empty columns under its width; numbers right-aligned, bold and underline kept.
bool exportHtml(const LaidOutReport& report, const QString& path);
// A row per line of texts of equal top within a printed band, cells separated by ";".
// UTF-8 with a byte-order mark, quoted as RFC 4180 wants, CRLF after each row.
bool exportCsv(const LaidOutReport& report, const QString& path);
// Per printed band a line per row of texts of equal top: their texts left to right
// joined by a tab, empty ones kept. UTF-8, "\n" after each line, a line holding only a
// form feed ("\f") between pages; line breaks inside a text become blanks.
bool exportText(const LaidOutReport& report, const QString& path);

// The matrix text: each page as a printer of fixed pitch prints it, every text in the
// character cell of its box (kCharWidthMm across, kLineHeightMm down from the page's
// margins), on one line, cut to its box's width and placed by its alignment; level
// rules as runs of "-"; a form feed between pages. UTF-8.
inline constexpr double kCharWidthMm = 2.54;       // ten characters to the inch
inline constexpr double kLineHeightMm = 25.4 / 6;  // six lines to the inch
bool exportMatrixText(const LaidOutReport& report, const QString& path);

// The export by the file's extension: .pdf .rtf .xlsx .xls .xml .html .htm .csv .txt
// .prn (matrix text) .jpg; false for another extension or a failed write.
// .rtf keeps the positions (RtfMode::Wysiwyg); .xls and .xml are the XLSX workbook;
// .jpg (.jpeg) writes one picture per page (ReportEngine.h).
bool exportByExtension(const LaidOutReport& report, const QString& path);

}  // namespace report
