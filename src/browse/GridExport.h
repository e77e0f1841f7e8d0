#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace browse {

class TZarnDBGrid;

enum class ExportFormat { Text, Csv, Html, Rtf, Xlsx };

// The save dialog's filter list: text, comma separated values, HTML, rich text, and
// the spreadsheet twice: under its modern name and under the legacy "xls" name
// (both write an Office Open XML workbook, which is what spreadsheet programs
// read today).
QStringList exportFilters();
// The format of the n-th (1-based) entry of the filter list.
ExportFormat exportFormatOfFilter(int filterIndex);
QString exportExtension(ExportFormat format);
// The file name the export writes: the chosen name with "." and the format's
// extension appended when it does not already end so (any case); a legacy ".xls"
// name becomes ".xlsx".
QString exportFileName(const QString& chosenName, ExportFormat format);

// Writes the given rows of the grid (its visible columns in their shown order, a title
// row first) to the file. Texts and HTML and rich text take the cells as shown; the
// workbook takes numbers as numbers and dates as dates. False with a message on failure.
bool exportRows(const TZarnDBGrid& grid, const std::vector<int>& rows, const QString& fileName,
                ExportFormat format, QString* error = nullptr);
// The grid's selected rows, or every shown row when none is selected.
bool exportSelectedRows(const TZarnDBGrid& grid, const QString& fileName, ExportFormat format,
                        QString* error = nullptr);

// The Save command: asks for a file name ("file1" at first) and a format and exports
// the selected rows. False when cancelled or failed.
bool saveGridWithDialog(TZarnDBGrid& grid);

}  // namespace browse
