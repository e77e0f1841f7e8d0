/*
 * Measures how much height report texts need, in millimetres, on a 600 dpi image device so that
 * results do not depend on the screen. It also builds the QFont and alignment flags that layout
 * and painting share. box() gives each distinct combination of font, width and wrapping an integer
 * id, and creates its QFontMetricsF only once per font. heightMm(box, text) then uses that id. It
 * answers from character counts when the text plainly fits one line, and otherwise shapes the text
 * and caches the result per box.
 */
#include "output/report/TextMetrics.h"

namespace report::detail {

namespace {
constexpr double kMeasureDpi = 600;
constexpr double kMmPerInch = 25.4;
// Whether the text fits on one line, shaped only when its length does not tell: a text
// of Latin or Cyrillic letters no wider than its count of the font's widest letter fits,
// one far longer than its count of average letters does not.
bool fitsOneLine(const QFontMetricsF& fm, const QString& text, double widthPx) {
    // Characters below U+0500 (Latin, Greek, Cyrillic) are assumed to come from the font itself,
    // so its maxWidth bounds them. With a width of 1000 px and a maxWidth of 50, a 20-character
    // text fits without shaping. With an average width of 20, a 101-character text (2020 px, over
    // 2 × 1000) is known not to fit.
    bool ownScript = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x0500) {
            ownScript = false;  // letters of a fallback font may be wider
            break;
        }
    if (ownScript && text.size() * fm.maxWidth() <= widthPx)
        return true;
    if (text.size() * fm.averageCharWidth() > 2 * widthPx)
        return false;
    return fm.horizontalAdvance(text) <= widthPx;
}

}  // namespace

QFont makeFont(const TextFont& font) {
    QFont f(font.family);
    // A size of zero or less becomes 1 pt, because QFont takes only positive point sizes.
    f.setPointSizeF(font.pointSize > 0 ? font.pointSize : 1);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int alignFlags(HAlign align, VAlign valign, bool wordWrap) {
    int flags = align == HAlign::Left     ? Qt::AlignLeft
                : align == HAlign::Center ? Qt::AlignHCenter
                                          : Qt::AlignRight;
    flags |= valign == VAlign::Top      ? Qt::AlignTop
             : valign == VAlign::Center ? Qt::AlignVCenter
                                        : Qt::AlignBottom;
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

TextMeasurer::TextMeasurer() : device_(1, 1, QImage::Format_RGB32) {
    // 600 / 25.4 × 1000 = 23622.05, which rounds to 23622 dots per metre.
    const int dotsPerMeter = qRound(kMeasureDpi / kMmPerInch * 1000);
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

int TextMeasurer::box(const TextFont& font, double widthMm, bool wordWrap) {
    // The key holds family, point size, bold and italic, so boxes that differ only in width or
    // wrapping share one QFontMetricsF.
    const QString fontKey = font.family + QLatin1Char('/') + QString::number(font.pointSize) +
                            (font.bold ? QLatin1Char('b') : QLatin1Char('-')) +
                            (font.italic ? QLatin1Char('i') : QLatin1Char('-'));
    const QString key = fontKey + QLatin1Char('|') + QString::number(widthMm, 'g', 17) +
                        (wordWrap ? QLatin1Char('w') : QLatin1Char('-'));
    const auto known = boxIds_.constFind(key);
    if (known != boxIds_.constEnd())
        return *known;
    std::shared_ptr<QFontMetricsF>& metrics = fonts_[fontKey];
    if (!metrics)
        metrics = std::make_shared<QFontMetricsF>(makeFont(font), &device_);
    const double pxPerMm = kMeasureDpi / kMmPerInch;
    Box b;
    b.metrics = metrics;
    // The horizontal gap on each side comes off first and the result is clamped at zero. A 20 mm
    // box gives (20 − 1) × 23.62 ≈ 448.8 px.
    b.widthPx = std::max(0.0, widthMm - 2 * kTextGapXMm) * pxPerMm;
    b.wordWrap = wordWrap;
    b.maxCharWidthPx = metrics->maxWidth();
    b.lineHeightMm = metrics->height() / pxPerMm + 2 * kTextGapYMm;
    boxes_.push_back(std::move(b));
    const int id = static_cast<int>(boxes_.size()) - 1;
    boxIds_.insert(key, id);
    return id;
}

double TextMeasurer::heightMm(const TextFont& font, double widthMm, const QString& text,
                              bool wordWrap) {
    return text.isEmpty() ? 0 : heightMm(box(font, widthMm, wordWrap), text);
}

double TextMeasurer::heightMm(int box, const QString& text) {
    if (text.isEmpty())
        return 0;
    // `box` must be an id returned by box(). It indexes boxes_ directly, without a check.
    Box& b = boxes_[static_cast<std::size_t>(box)];
    bool newline = false;
    bool ownScript = true;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            newline = true;
        else if (c.unicode() >= 0x0500)
            ownScript = false;
    }
    // One line for certain: the text's own length tells, nothing is shaped.
    if (!newline && (!b.wordWrap || (ownScript && text.size() * b.maxCharWidthPx <= b.widthPx)))
        return b.lineHeightMm;
    const auto known = b.heights.constFind(text);
    if (known != b.heights.constEnd())
        return *known;
    const QFontMetricsF* fm = b.metrics.get();
    const double pxPerMm = kMeasureDpi / kMmPerInch;
    double heightPx = 0;
    if (!newline && fitsOneLine(*fm, text, b.widthPx))
        heightPx = fm->height();
    else
        heightPx = fm->boundingRect(QRectF(0, 0, b.widthPx, 1e7),
                                    alignFlags(HAlign::Left, VAlign::Top, b.wordWrap), text)
                       .height();
    const double height = heightPx / pxPerMm + 2 * kTextGapYMm;
    // Once the cache holds more than 4096 texts, it is emptied in full rather than trimmed.
    if (b.heights.size() > 4096)
        b.heights.clear();
    b.heights.insert(text, height);
    return height;
}

}  // namespace report::detail
