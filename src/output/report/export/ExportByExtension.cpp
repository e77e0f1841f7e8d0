#include <QFileInfo>

#include "output/report/ReportEngine.h"
#include "output/report/export/ReportExport.h"

namespace report {

bool exportByExtension(const LaidOutReport& report, const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return writePdf(report, path);
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return !writeJpegPages(report, path).isEmpty();
    // A word-processor file keeps the printed pages' look.
    if (ext == QLatin1String("rtf"))
        return exportRtf(report, path, RtfMode::Wysiwyg);
    // "Excel" and "XML spreadsheet" are the same workbook under their own extensions.
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xls") || ext == QLatin1String("xml"))
        return exportXlsx(report, path);
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return exportHtml(report, path);
    if (ext == QLatin1String("csv"))
        return exportCsv(report, path);
    if (ext == QLatin1String("txt"))
        return exportText(report, path);
    if (ext == QLatin1String("prn"))
        return exportMatrixText(report, path);
    return false;
}

}  // namespace report
