/*
 * Exports a grid's rows as tab-separated text, CSV, HTML, RTF or an xlsx workbook, and drives the
 * Save dialog that chooses among them. Every format first builds a Sheet of the grid's visible
 * columns in shown order with their flattened titles. It then writes a title row, followed by one
 * row for each requested row number. Text, CSV, HTML and RTF take cells as the grid displays them
 * and go through QSaveFile, which replaces the target only on commit. The workbook is written by
 * libxlsxwriter with numbers and dates as typed values. The dialog maps its filter to a format and
 * extension, then exports the selection or all rows.
 */
#include "browse/GridExport.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>

#include "browse/DisplayFormat.h"
#include "browse/ZarnDBGrid.h"
#include "output/rtf/RtfTableWriter.h"

namespace browse {

QStringList exportFilters() {
    return {QStringLiteral("Text files (*.txt)"),
            QStringLiteral("Comma separated values (*.csv)"),
            QStringLiteral("HTML file (*.htm)"),
            QStringLiteral("Rich Text Format (*.rtf)"),
            QStringLiteral("Microsoft Excel Workbook (*.xlsx)"),
            QStringLiteral("Microsoft Excel Workbook (*.xls)")};
}

ExportFormat exportFormatOfFilter(int filterIndex) {
    // filterIndex is 1-based, matching exportFilters. Entry 5 (xlsx) and entry 6 (xls) both fall
    // to the default, as does any other number, including the 0 that saveGridWithDialog gets for
    // an unlisted filter.
    switch (filterIndex) {
        case 1:
            return ExportFormat::Text;
        case 2:
            return ExportFormat::Csv;
        case 3:
            return ExportFormat::Html;
        case 4:
            return ExportFormat::Rtf;
        default:
            return ExportFormat::Xlsx;
    }
}

QString exportExtension(ExportFormat format) {
    switch (format) {
        case ExportFormat::Text:
            return QStringLiteral("txt");
        case ExportFormat::Csv:
            return QStringLiteral("csv");
        case ExportFormat::Html:
            return QStringLiteral("htm");
        case ExportFormat::Rtf:
            return QStringLiteral("rtf");
        case ExportFormat::Xlsx:
            return QStringLiteral("xlsx");
    }
    // Reached only for a value outside the enumerators, which gets an empty extension.
    return {};
}

QString exportFileName(const QString& chosenName, ExportFormat format) {
    const QString ext = exportExtension(format);
    // The check ignores case, so "report.CSV" is kept unchanged for Csv.
    if (chosenName.endsWith('.' + ext, Qt::CaseInsensitive))
        return chosenName;
    if (format == ExportFormat::Xlsx &&
        chosenName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return chosenName + (chosenName.endsWith(QLatin1String(".XLS")) ? "X" : "x");
    // Any other name has the extension appended, so "file1" becomes "file1.csv", and "notes.txt"
    // chosen for Csv becomes "notes.txt.csv".
    return chosenName + '.' + ext;
}

namespace {

// Both lists share indexes: titles[i] belongs to columns[i].
struct Sheet {
    std::vector<const GridColumn*> columns;
    QStringList titles;
};

Sheet sheetOf(const TZarnDBGrid& grid) {
    Sheet s;
    for (GridColumn* c : grid.columnsInOrder()) {
        if (!c->isVisible())
            continue;
        s.columns.push_back(c);
        s.titles << c->titleLevels().join(' ');
    }
    return s;
}

QString csvField(const QString& text) {
    // Fields with commas, quotes, line breaks, or leading or trailing spaces are quoted, with
    // inner quotes doubled, so a"b becomes "a""b".
    bool quote = text.contains(',') || text.contains('"') || text.contains('\n') ||
                 text.contains('\r') || text.startsWith(' ') || text.endsWith(' ');
    if (!quote)
        return text;
    QString t = text;
    t.replace('"', QLatin1String("\"\""));
    return '"' + t + '"';
}

QString textField(const QString& text) {
    QString t = text;
    // A tab separates fields and CR LF ends rows in the text format, so each becomes a space to
    // keep the cell on one line.
    t.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ');
    return t;
}

bool writeFile(const QString& fileName, const QByteArray& data, QString* error) {
    QSaveFile f(fileName);
    // A failed open, a short write or a failed commit all report QSaveFile's error text; without a
    // commit the target file is not replaced.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

Qt::Alignment cellAlignment(const GridColumn* c, const QVariant& v) {
    // The horizontal part of the column's own alignment wins; a column without one right-aligns
    // numeric values and left-aligns all others.
    Qt::Alignment a = c->alignment() & Qt::AlignHorizontal_Mask;
    if (!a)
        a = isNumeric(v) ? Qt::AlignRight : Qt::AlignLeft;
    return a;
}

bool writeXlsx(const TZarnDBGrid& grid, const Sheet& sheet, const std::vector<int>& rows,
               const QString& fileName, QString* error) {
    QByteArray path = QFile::encodeName(fileName);
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("Cannot create the workbook");
        return false;
    }
    // Formats are created on the workbook. numberFormats holds one entry per sheet column: null
    // where the column has no display format, so those cells keep default formatting.
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(wb);
    format_set_num_format(dateTimeFormat, "dd.mm.yyyy hh:mm:ss");
    std::vector<lxw_format*> numberFormats;
    for (const GridColumn* c : sheet.columns) {
        lxw_format* f = nullptr;
        if (!c->displayFormat().isEmpty()) {
            f = workbook_add_format(wb);
            // The column's display format string goes to the workbook unchanged as its number
            // format.
            format_set_num_format(f, c->displayFormat().toUtf8().constData());
        }
        numberFormats.push_back(f);
    }
    for (int col = 0; col < int(sheet.columns.size()); ++col) {
        worksheet_write_string(ws, 0, lxw_col_t(col), sheet.titles[col].toUtf8().constData(), bold);
        // The pixel width divided by 7 gives the column width: a 140-pixel column becomes 20.
        worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), sheet.columns[col]->width() / 7.0,
                             nullptr);
    }
    lxw_row_t out = 1;
    for (int row : rows) {
        for (int col = 0; col < int(sheet.columns.size()); ++col) {
            const GridColumn* c = sheet.columns[col];
            QVariant v = grid.source()->value(row, c->field());
            // A null or invalid value leaves the cell empty, but out still advances after the row,
            // so rows keep their positions.
            if (!v.isValid() || v.isNull())
                continue;
            lxw_col_t xc = lxw_col_t(col);
            if (isNumeric(v)) {
                worksheet_write_number(ws, out, xc, v.toDouble(), numberFormats[col]);
            } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                // A date becomes midnight of that day. Any value at exactly 00:00:00 then gets the
                // date-only format, so a date-time at midnight also shows as a bare date.
                QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0))
                                                              : v.toDateTime();
                lxw_datetime d{dt.date().year(), dt.date().month(),  dt.date().day(),
                               dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                worksheet_write_datetime(ws, out, xc, &d,
                                         dt.time() == QTime(0, 0) ? dateFormat : dateTimeFormat);
            } else {
                // Any other type is written as the text the grid displays.
                worksheet_write_string(ws, out, xc, grid.cellText(row, c).toUtf8().constData(),
                                       nullptr);
            }
        }
        ++out;
    }
    // The workbook file is produced on close, so write errors surface only here.
    lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

}  // namespace

bool exportRows(const TZarnDBGrid& grid, const std::vector<int>& rows, const QString& fileName,
                ExportFormat format, QString* error) {
    // Every format reads values or cell texts through the source, so without one nothing is
    // written.
    if (!grid.source()) {
        if (error)
            *error = QStringLiteral("The grid shows no rows");
        return false;
    }
    const Sheet sheet = sheetOf(grid);
    switch (format) {
        case ExportFormat::Text:
        case ExportFormat::Csv: {
            const bool csv = format == ExportFormat::Csv;
            QString out;
            auto line = [&](const QStringList& cells) {
                QStringList shown;
                for (const QString& c : cells)
                    shown << (csv ? csvField(c) : textField(c));
                // Every line ends with CR LF, the title line included.
                out += shown.join(csv ? QStringLiteral(",") : QStringLiteral("\t")) + "\r\n";
            };
            line(sheet.titles);
            for (int row : rows) {
                QStringList cells;
                for (const GridColumn* c : sheet.columns)
                    cells << grid.cellText(row, c);
                line(cells);
            }
            // Three fixed bytes go before the UTF-8 text of both the text and the CSV file.
            return writeFile(fileName, "\xEF\xBB\xBF" + out.toUtf8(), error);
        }
        case ExportFormat::Html: {
            QString out = QStringLiteral(
                "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title></title></head>\n"
                "<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
            for (const QString& t : sheet.titles)
                out += "<th>" + t.toHtmlEscaped() + "</th>";
            out += "</tr>\n";
            for (int row : rows) {
                out += "<tr>";
                for (const GridColumn* c : sheet.columns) {
                    QVariant v = grid.source()->value(row, c->field());
                    Qt::Alignment a = cellAlignment(c, v);
                    // Right wins over centre when both flags are set; left alignment adds no
                    // attribute.
                    QString align = a & Qt::AlignRight
                                        ? " align=\"right\""
                                        : (a & Qt::AlignHCenter ? " align=\"center\"" : "");
                    out += "<td" + align + ">" + grid.cellText(row, c).toHtmlEscaped() + "</td>";
                }
                out += "</tr>\n";
            }
            out += "</table>\n</body></html>\n";
            return writeFile(fileName, out.toUtf8(), error);
        }
        case ExportFormat::Rtf: {
            output::rtf::Table table;
            table.fontFamily = grid.font().family();
            // The size is floored at 6, which also covers a font set in pixels, whose pointSize is
            // -1.
            table.fontPointSize = std::max(6, grid.font().pointSize());
            output::rtf::TableRow header;
            header.header = true;
            for (int i = 0; i < int(sheet.columns.size()); ++i) {
                // Each column width is the pixel width times 15, so a 100-pixel column gets 1500.
                table.columnWidths << sheet.columns[i]->width() * 15;
                output::rtf::TableCell cell;
                cell.text = sheet.titles[i];
                cell.bold = true;
                // Header cells are bold and centred, while body cells take their alignment from
                // cellAlignment.
                cell.alignment = Qt::AlignHCenter;
                header.cells << cell;
            }
            table.rows << header;
            for (int row : rows) {
                output::rtf::TableRow r;
                for (const GridColumn* c : sheet.columns) {
                    output::rtf::TableCell cell;
                    cell.text = grid.cellText(row, c);
                    cell.alignment = cellAlignment(c, grid.source()->value(row, c->field()));
                    r.cells << cell;
                }
                table.rows << r;
            }
            return writeFile(fileName, output::rtf::writeTable(table), error);
        }
        case ExportFormat::Xlsx:
            return writeXlsx(grid, sheet, rows, fileName, error);
    }
    // Reached only for a format value outside the enumerators.
    return false;
}

bool exportSelectedRows(const TZarnDBGrid& grid, const QString& fileName, ExportFormat format,
                        QString* error) {
    std::vector<int> rows = grid.selectedRowNumbers();
    // An empty selection exports every row of the source model, 0 to n - 1. With no source, the
    // empty list is passed on and exportRows reports the error.
    if (rows.empty() && grid.source()) {
        int n = grid.source()->model()->rowCount();
        rows.resize(n);
        for (int i = 0; i < n; ++i)
            rows[i] = i;
    }
    return exportRows(grid, rows, fileName, format, error);
}

bool saveGridWithDialog(TZarnDBGrid& grid) {
    QFileDialog dialog(&grid, grid.text(QStringLiteral("TNS_SAVEAS")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(exportFilters());
    dialog.selectFile(QStringLiteral("file1"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // indexOf gives -1 for a filter not in the list, so index becomes 0 and the format falls to
    // the workbook; listed filters map to 1 to 6.
    int index = exportFilters().indexOf(dialog.selectedNameFilter()) + 1;
    ExportFormat format = exportFormatOfFilter(index);
    QString name = exportFileName(dialog.selectedFiles().first(), format);
    QString error;
    // The export's error text is shown in a critical message box titled with the grid's error
    // text.
    if (!exportSelectedRows(grid, name, format, &error)) {
        QMessageBox::critical(&grid, grid.text(QStringLiteral("TNS_ERROR")), error);
        return false;
    }
    return true;
}

}  // namespace browse
