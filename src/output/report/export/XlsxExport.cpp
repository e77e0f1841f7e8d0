// The spreadsheet export: one worksheet, a row per text row, each text in the column
// of its left edge (the report's distinct left edges sorted), numbers as numbers.

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <map>
#include <tuple>

#include "output/report/export/ExportRows.h"
#include "output/report/export/ReportExport.h"

namespace report {

namespace {

using exporting::ColumnGrid;
using exporting::TextRow;

// Decimals the printed number shows ("12.50" two, "12" none).
int shownDecimals(const QString& text) {
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < text.size() && text[i].isDigit(); ++i)
        ++n;
    return n;
}

// The value as a spreadsheet keeps it: fifteen significant digits, so that the noise
// of binary arithmetic (10.5 * 0.9 = 9.450000000000001) does not show in the cell.
double spreadsheetNumber(double value) {
    return QString::number(value, 'g', 15).toDouble();
}

// The workbook's formats, one per distinct look.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}

    lxw_format* get(const PlacedText& t, int decimals) {
        const Key key{t.font.bold,  t.font.italic, t.font.underline,
                      int(t.align), decimals,      int(t.font.pointSize * 2)};
        auto it = formats_.find(key);
        if (it != formats_.end())
            return it->second;
        lxw_format* f = workbook_add_format(book_);
        if (t.font.bold)
            format_set_bold(f);
        if (t.font.italic)
            format_set_italic(f);
        if (t.font.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (t.font.pointSize > 0)
            format_set_font_size(f, t.font.pointSize);
        if (t.align == HAlign::Center)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (t.align == HAlign::Right || t.number)
            format_set_align(f, LXW_ALIGN_RIGHT);
        if (t.number) {
            const QByteArray pattern =
                decimals > 0 ? "0." + QByteArray(decimals, '0') : QByteArray("0");
            format_set_num_format(f, pattern.constData());
        }
        formats_.emplace(key, f);
        return f;
    }

private:
    using Key = std::tuple<bool, bool, bool, int, int, int>;
    lxw_workbook* book_;
    std::map<Key, lxw_format*> formats_;
};

// A worksheet name Excel accepts: at most 31 characters, none of []:*?/\ .
QByteArray sheetName(const QString& reportName) {
    QString name;
    for (QChar c : reportName) {
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            name += c;
    }
    name = name.trimmed().left(31);
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')) || name.isEmpty())
        name = QStringLiteral("Report");
    return name.toUtf8();
}

// Excel measures a column in widths of the digit "0" of its default font, about 1.9 mm.
double columnWidthChars(double mm) {
    return std::max(1.0, mm / 1.9);
}

}  // namespace

bool exportXlsx(const LaidOutReport& report, const QString& path) {
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    const std::vector<TextRow> rows = exporting::reportRows(report);
    const ColumnGrid grid(rows);

    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        return false;
    const QByteArray name = sheetName(report.name);
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    if (!sheet) {
        workbook_close(book);
        return false;
    }
    Formats formats(book);

    for (int c = 0; c + 1 < grid.count(); ++c) {
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                             columnWidthChars(grid.edge(c + 1) - grid.edge(c)), nullptr);
    }

    std::vector<lxw_row_t> pageBreaks;  // the first row of every page but the first
    int page = 0;
    lxw_row_t out = 0;
    for (const TextRow& row : rows) {
        if (row.page != page) {
            page = row.page;
            pageBreaks.push_back(out);
        }
        for (const exporting::GridCell& cell : exporting::placeCells(grid, row)) {
            const PlacedText& t = *cell.text;
            if (t.text.isEmpty())
                continue;
            const lxw_col_t column = lxw_col_t(cell.column);
            if (t.number) {
                worksheet_write_number(sheet, out, column, spreadsheetNumber(*t.number),
                                       formats.get(t, shownDecimals(t.text)));
            } else {
                worksheet_write_string(sheet, out, column, t.text.toUtf8().constData(),
                                       formats.get(t, 0));
            }
        }
        ++out;
    }
    if (!pageBreaks.empty()) {
        pageBreaks.push_back(0);  // the list ends with a zero
        worksheet_set_h_pagebreaks(sheet, pageBreaks.data());
    }
    if (report.page.orientation == QPageLayout::Landscape)
        worksheet_set_landscape(sheet);
    return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace report
