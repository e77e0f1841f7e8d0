#include "output/report/TextMetrics.h"

namespace report::detail {

namespace {
constexpr double kMeasureDpi = 600;
constexpr double kMmPerInch = 25.4;
}  // namespace

QFont makeFont(const TextFont& font) {
    QFont f(font.family);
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
    const int dotsPerMeter = qRound(kMeasureDpi / kMmPerInch * 1000);
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

double TextMeasurer::heightMm(const TextFont& font, double widthMm, const QString& text,
                              bool wordWrap) {
    if (text.isEmpty())
        return 0;
    const QString key = font.family + QLatin1Char('/') + QString::number(font.pointSize) +
                        (font.bold ? QLatin1Char('b') : QLatin1Char('-')) +
                        (font.italic ? QLatin1Char('i') : QLatin1Char('-'));
    FontCache& cache = fonts_[key];
    if (!cache.metrics)
        cache.metrics = std::make_shared<QFontMetricsF>(makeFont(font), &device_);
    const QString textKey = QString::number(widthMm) + QLatin1Char('|') +
                            (wordWrap ? QLatin1Char('w') : QLatin1Char('-')) + text;
    const auto known = cache.heights.constFind(textKey);
    if (known != cache.heights.constEnd())
        return *known;
    const QFontMetricsF* fm = cache.metrics.get();
    const double pxPerMm = kMeasureDpi / kMmPerInch;
    const double widthPx = std::max(0.0, widthMm - 2 * kTextGapXMm) * pxPerMm;
    double heightPx = 0;
    if (!text.contains(QLatin1Char('\n')) && (!wordWrap || fm->horizontalAdvance(text) <= widthPx))
        heightPx = fm->height();
    else
        heightPx = fm->boundingRect(QRectF(0, 0, widthPx, 1e7),
                                    alignFlags(HAlign::Left, VAlign::Top, wordWrap), text)
                       .height();
    const double height = heightPx / pxPerMm + 2 * kTextGapYMm;
    if (cache.heights.size() > 4096)
        cache.heights.clear();
    cache.heights.insert(textKey, height);
    return height;
}

}  // namespace report::detail
