#pragma once

// What the lay-out and the painting of report texts share: the font made from a
// TextFont, the alignment flags, the inner gap of a text box, and the measuring of a
// stretched text's height.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <memory>
#include <vector>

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
// font are kept. A box (a font, a width, wrapping or not) is looked up once by `box`;
// its texts are then measured by the box's number, and a text that plainly fits on one
// line costs no measuring at all.
class TextMeasurer {
public:
    TextMeasurer();
    // The height the text needs inside a box `widthMm` wide, gaps included.
    double heightMm(const TextFont& font, double widthMm, const QString& text, bool wordWrap);

    int box(const TextFont& font, double widthMm, bool wordWrap);
    double heightMm(int box, const QString& text);

private:
    struct Box {
        std::shared_ptr<QFontMetricsF> metrics;  // shared by the boxes of one font
        double widthPx = 0;
        bool wordWrap = true;
        double maxCharWidthPx = 0;
        double lineHeightMm = 0;         // one line, gaps included
        QHash<QString, double> heights;  // by text: report rows repeat texts
    };
    QImage device_;
    QHash<QString, std::shared_ptr<QFontMetricsF>> fonts_;
    QHash<QString, int> boxIds_;
    std::vector<Box> boxes_;
};

}  // namespace report::detail
