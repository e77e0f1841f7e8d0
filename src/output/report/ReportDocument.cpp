// Painting of laid-out report pages on any paint device.
#include <QPaintDevice>
#include <QPainter>

#include "output/report/ReportEngine.h"
#include "output/report/TextMetrics.h"

namespace report {

namespace {

constexpr double kMmPerInch = 25.4;

// Each side named in the frames bit mask is drawn as its own line; square caps reach half the pen
// width past the ends, so adjoining sides meet in closed corners.
void drawFrames(QPainter& painter, const QRectF& r, int frames, double widthPx) {
    QPen pen(Qt::black, widthPx);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (frames & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frames & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frames & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (frames & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// Compares every TextFont field except color, because paintPage sets the colour as the pen for
// each text anyway.
bool sameFace(const TextFont& a, const TextFont& b) {
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.family == b.family;
}

}  // namespace

QPageLayout ReportDocument::pageLayout() const {
    return QPageLayout(QPageSize(report_.page.size), report_.page.orientation,
                       report_.page.marginsMm, QPageLayout::Millimeter);
}

void ReportDocument::paintPage(QPainter& painter, int index, double dpi) const {
    if (index < 0 || index >= pageCount())
        return;
    const LaidOutPage& page = report_.pages[static_cast<std::size_t>(index)];
    // At 300 dpi one millimetre is 300 / 25.4 ≈ 11.81 dots, and every millimetre rectangle and
    // line is multiplied by k.
    const double k = dpi / kMmPerInch;  // dots per millimetre
    // Fonts are sized in points of the device; the painter's unit is a dot at `dpi`.
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : dpi;
    // Fonts are scaled from the device's logical dpi to `dpi`: a 6 pt font painted at 300 dpi on a
    // 96 dpi image becomes 6 × 300 / 96 = 18.75 pt. With no device, or a dpi of zero, sizes stay
    // as they are.
    const double fontScale = deviceDpi > 0 ? dpi / deviceDpi : 1;
    const auto toDots = [k](const QRectF& mm) {
        return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
    };

    // save and restore hand the painter back with the caller's pen, font and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Most texts share a few fonts: the painter's font is set only when it changes.
    const TextFont* current = nullptr;
    for (const PlacedText& t : page.texts) {
        const QRectF box = toDots(t.rectMm);
        // Frames are drawn even around empty texts, at least half a dot wide so thin rules stay
        // visible.
        if (t.frames != FrameNone)
            drawFrames(painter, box, t.frames, std::max(t.frameWidthMm * k, 0.5));
        if (t.text.isEmpty())
            continue;
        if (!current || !sameFace(*current, t.font)) {
            QFont font = detail::makeFont(t.font);
            font.setPointSizeF(font.pointSizeF() * fontScale);
            painter.setFont(font);
            current = &t.font;
        }
        painter.setPen(t.font.color);
        // The text sits inside its box, inset by the gap on each side.
        const QRectF inner = box.adjusted(detail::kTextGapXMm * k, detail::kTextGapYMm * k,
                                          -detail::kTextGapXMm * k, -detail::kTextGapYMm * k);
        painter.drawText(inner, detail::alignFlags(t.align, t.valign, t.wordWrap), t.text);
    }
    // Lines are painted after all texts, so they lie on top; flat caps end them exactly at their
    // points.
    for (const PlacedLine& l : page.lines) {
        QPen pen(Qt::black, std::max(l.widthMm * k, 0.5));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QLineF(l.lineMm.p1() * k, l.lineMm.p2() * k));
    }
    painter.restore();
}

std::vector<output::PagedDocument::OutlineEntry> ReportDocument::outline() const {
    std::vector<OutlineEntry> entries;
    entries.reserve(report_.outline.size());
    for (const auto& e : report_.outline)
        entries.push_back({e.text, e.page});
    return entries;
}

// Gives the page's non-empty texts with their millimetre rectangles; an index out of range gives
// an empty list.
std::vector<output::PagedDocument::TextRun> ReportDocument::pageTexts(int index) const {
    std::vector<TextRun> runs;
    if (index < 0 || index >= pageCount())
        return runs;
    for (const PlacedText& t : report_.pages[static_cast<std::size_t>(index)].texts)
        if (!t.text.isEmpty())
            runs.push_back({t.text, t.rectMm});
    return runs;
}

}  // namespace report
