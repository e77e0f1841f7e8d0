// report_screenshot PREFIX: the first two pages of the sample report painted at
// 100 dpi into PREFIX-1.png and PREFIX-2.png, and the whole report as PREFIX.pdf.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <iostream>

#include "ReportSample.h"
#include "output/report/ReportEngine.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: report_screenshot PREFIX\n";
        return 1;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    report::ReportLayout layout = report::sample::worksLayout();
    // Boxed cells as on the waybill, to show frames.
    for (report::TextObject& t : layout.sections[0].data.texts)
        t.frames = report::FrameAll;
    const report::LaidOutReport r = report::layOut(layout, report::sample::worksData(90));
    const report::ReportDocument doc(r);
    constexpr double dpi = 100;
    for (int page = 0; page < std::min(2, doc.pageCount()); ++page) {
        const QRectF paper = doc.pageLayout().fullRect(QPageLayout::Millimeter);
        QImage image(qRound(paper.width() / 25.4 * dpi), qRound(paper.height() / 25.4 * dpi),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        doc.paintPage(painter, page, dpi);
        painter.end();
        image.save(prefix + QStringLiteral("-%1.png").arg(page + 1));
    }
    report::writePdf(r, prefix + QStringLiteral(".pdf"));
    std::cout << doc.pageCount() << " pages\n";
    return 0;
}
