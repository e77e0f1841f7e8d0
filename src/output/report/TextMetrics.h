#pragma once

// What the lay-out and the painting of report texts share: the font made from a
// TextFont, the alignment flags, the inner gap of a text box, and the measuring of a
// stretched text's height.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <memory>

#include "output/report/ReportModel.h"

namespace report::detail {

// The gap between a text box's edges and its text.
inline constexpr double kTextGapXMm = 0.5;
inline constexpr double kTextGapYMm = 0.25;

// The font at its point size, without hinting so that a text measures alike at every
// resolution (the lay-out measures once; the screen, the PDF and the printer paint).
QFont makeFont(const TextFont& font);
int alignFlags(HAlign align, VAlign valign, bool wordWrap);

// Heights of texts in millimetres, measured at a fine resolution; the metrics of each
// font are kept.
class TextMeasurer {
public:
    TextMeasurer();
    // The height the text needs inside a box `widthMm` wide, gaps included.
    double heightMm(const TextFont& font, double widthMm, const QString& text, bool wordWrap);

private:
    struct FontCache {
        std::shared_ptr<QFontMetricsF> metrics;
        QHash<QString, double> heights;  // by width and text: report rows repeat texts
    };
    QImage device_;
    QHash<QString, FontCache> fonts_;
};

}  // namespace report::detail
