// The plain exports: text (a line per row, cells joined by a tab) and CSV.

#include <QStringList>

#include "output/report/export/ExportFile.h"
#include "output/report/export/ExportRows.h"
#include "output/report/export/ReportExport.h"

namespace report {

namespace {

using exporting::TextRow;

// A CSV field as RFC 4180 wants it: quoted when it holds the separator, a quote or
// a line break (or begins or ends with a blank, which readers may trim), quotes doubled.
QString csvField(const QString& text) {
    const bool quote = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

}  // namespace

bool exportText(const LaidOutReport& report, const QString& path) {
    // A line per row; a line holding only a form feed between pages.
    QString out;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            out += QStringLiteral("\f\n");
        for (const TextRow& row : exporting::pageRows(report.pages[p], static_cast<int>(p))) {
            QStringList cells;
            // A tab inside a text would make a cell of its own: it becomes a blank too.
            for (const PlacedText* t : row.cells)
                cells << exporting::singleLine(t->text).replace(QLatin1Char('\t'),
                                                                QLatin1Char(' '));
            out += cells.join(QLatin1Char('\t'));
            out += QLatin1Char('\n');
        }
    }
    return exporting::writeWholeFile(path, out.toUtf8());
}

bool exportCsv(const LaidOutReport& report, const QString& path) {
    // UTF-8 with a byte-order mark (so spreadsheets take it as UTF-8), ";" between the
    // cells, CRLF after each row; the pages' rows follow one another.
    QString out;
    for (const TextRow& row : exporting::reportRows(report)) {
        QStringList cells;
        for (const PlacedText* t : row.cells)
            cells << csvField(t->text);
        out += cells.join(QLatin1Char(';'));
        out += QLatin1String("\r\n");
    }
    return exporting::writeWholeFile(path, "\xEF\xBB\xBF" + out.toUtf8());
}

}  // namespace report
