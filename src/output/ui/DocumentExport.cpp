/*
 * Writes a paged document out either as a PDF through a QPdfWriter, or as one JPEG picture per
 * page. Each JPEG is sized from the page layout's full paper rectangle at a chosen resolution, and
 * jpegPagePath names each page's file.
 */
#include "output/ui/DocumentExport.h"

#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace output::ui {

bool writePdf(const PagedDocument& document, const QString& path) {
    QPdfWriter writer(path);
    writer.setTitle(document.title());
    writer.setCreator(QStringLiteral("Marvolin"));
    // The writer's resolution is set before printing, and the result of printDocument is returned
    // as it is.
    writer.setResolution(300);
    return printDocument(document, writer);
}

QString jpegPagePath(const QString& path, int index, int count) {
    // One page (or a count of zero or less) keeps the path unchanged; with "/out/p.jpeg", index 1
    // and count 3 the result is "/out/p-2.jpeg", and "/out/p" with index 0 gives "/out/p-1.jpg".
    if (count <= 1)
        return path;
    const QFileInfo info(path);
    QString suffix = info.suffix();
    if (suffix.isEmpty())
        suffix = QStringLiteral("jpg");
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    return base + QLatin1Char('-') + QString::number(index + 1) + QLatin1Char('.') + suffix;
}

QStringList writeJpegPages(const PagedDocument& document, const QString& path, int dpi) {
    QStringList files;
    // Millimetres become pixels through 25.4 mm per inch: A4's 210 mm at 150 dpi is 210 / 25.4 *
    // 150 ≈ 1240.2, rounded to 1240.
    const QSizeF paperMm = document.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QSize pixels(int(std::lround(paperMm.width() / 25.4 * dpi)),
                       int(std::lround(paperMm.height() / 25.4 * dpi)));
    const int count = document.pageCount();
    for (int page = 0; page < count; ++page) {
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(Qt::white);
        // 150 dpi / 0.0254 m per inch ≈ 5905.5, rounded to 5906 dots per metre, so the saved file
        // records the resolution.
        const int dotsPerMetre = int(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            document.paintPage(painter, page, dpi);
        }
        const QString file = jpegPagePath(path, page, count);
        // Quality 90; the first failed save returns an empty list, and the files of earlier pages
        // are not removed.
        if (!image.save(file, "JPEG", 90))
            return {};
        files << file;
    }
    return files;
}

}  // namespace output::ui
