// The report written as a PDF file and as page pictures.
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "output/report/ReportEngine.h"

namespace report {

// Prints through output::printDocument at 1200 dpi; a run that reports success but leaves a
// missing or empty file still gives false.
bool writePdf(const LaidOutReport& report, const QString& path) {
    const ReportDocument document(report);
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("Marvolin"));
    if (!output::printDocument(document, writer))
        return false;
    return QFileInfo(path).size() > 0;
}

QStringList writeJpegPages(const LaidOutReport& report, const QString& path, int dpi) {
    const ReportDocument document(report);
    const QSizeF paper = document.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // The whole sheet, margins included: A4 at 150 dpi is 210 / 25.4 × 150 ≈ 1240 by 1754 pixels.
    const QSize pixels(qRound(paper.width() / 25.4 * dpi), qRound(paper.height() / 25.4 * dpi));
    const QFileInfo target(path);
    const QString suffix = target.suffix().isEmpty() ? QStringLiteral("jpg") : target.suffix();
    const QString stem = target.path() + QLatin1Char('/') + target.completeBaseName();
    QStringList written;
    for (int page = 0; page < document.pageCount(); ++page) {
        QImage image(pixels, QImage::Format_RGB32);
        // 150 dpi is stored as round(5905.5) = 5906 dots per metre.
        const int dotsPerMeter = qRound(dpi / 25.4 * 1000);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        {
            // The painter ends with its scope, before the image is saved.
            QPainter painter(&image);
            document.paintPage(painter, page, dpi);
        }
        // One page keeps the given path; several pages get stem_N.suffix with N counted from 1.
        const QString file =
            document.pageCount() == 1
                ? path
                : stem + QLatin1Char('_') + QString::number(page + 1) + QLatin1Char('.') + suffix;
        // The first save that fails ends the run with an empty list; files already written stay on
        // disk.
        if (!image.save(file, "JPG", 90))
            return {};
        written << file;
    }
    return written;
}

}  // namespace report
