/*
 * Shows a QImage in a scroll area, painting it scaled into the rectangle that imageRect derives
 * from the scale, the scroll values and centring. Every setter that changes size or fitting goes
 * through relayout. relayout recomputes the fitted scale when fitting is on and sets each scroll
 * range to the scaled picture's overflow over the viewport. It then either keeps the middle point
 * of the view or scrolls back to the top-left corner. Scrolling itself only repaints.
 */
#include "output/ui/ImageBox.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace output::ui {

ImageBox::ImageBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("Box"));
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, Qt::gray);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
}

void ImageBox::setFitToWindow(bool on) {
    if (fit_ == on)
        return;
    fit_ = on;
    relayout(false);
}

void ImageBox::setFitOnlyBig(bool on) {
    if (fitOnlyBig_ == on)
        return;
    fitOnlyBig_ = on;
    relayout(false);
}

void ImageBox::setCenterImage(bool on) {
    center_ = on;
    viewport()->update();
}

void ImageBox::setScale(int percent) {
    // Fitting is turned off even when the scale turns out unchanged; scales below 1 per cent
    // become 1.
    fit_ = false;
    percent = std::max(1, percent);
    if (percent == scale_)
        return;
    // The size at the old scale lets relayout find the point that was in the viewport's middle.
    const QSize before = scaledSize();
    scale_ = percent;
    relayout(keepPosition_, before);
}

void ImageBox::updateImageInfo() {
    relayout(false);
}

void ImageBox::setLabelText(const QString& text) {
    label_ = text;
    viewport()->update();
}

int ImageBox::fittedScale() const {
    if (image_.isNull())
        return 100;
    const QSize room = viewport()->size();
    // A 1000x500 picture in a 400x400 viewport gives k = min(0.4, 0.8) = 0.4, so 40 per cent; a
    // picture within the viewport stays at 100 only when just big ones are fitted, otherwise it is
    // enlarged to fill.
    const bool big = image_.width() > room.width() || image_.height() > room.height();
    if (fitOnlyBig_ && !big)
        return 100;
    const double k =
        std::min(double(room.width()) / image_.width(), double(room.height()) / image_.height());
    return std::max(1, int(std::floor(k * 100.0)));
}

QSize ImageBox::scaledSize() const {
    if (image_.isNull())
        return {0, 0};
    // Rounded, and never under one pixel each way, so even 1 per cent of a small picture keeps a
    // size.
    return {std::max(1, int(std::lround(image_.width() * scale_ / 100.0))),
            std::max(1, int(std::lround(image_.height() * scale_ / 100.0)))};
}

void ImageBox::relayout(bool keep) {
    relayout(keep, scaledSize());
}

void ImageBox::relayout(bool keep, QSize before) {
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QSize room = viewport()->size();
    // The picture's point in the viewport's middle before the change, as a fraction.
    double fx = 0.5, fy = 0.5;
    if (keep && before.width() > 0 && before.height() > 0) {
        // With the scroll at 100 and a viewport 400 wide over a 1000-pixel picture, the middle is
        // at 300, a fraction of 0.3.
        fx = (h->value() + room.width() / 2.0) / before.width();
        fy = (v->value() + room.height() / 2.0) / before.height();
    }
    if (fit_)
        scale_ = fittedScale();
    const QSize size = scaledSize();
    // The range is the overflow only, zero when the picture fits along that axis.
    h->setRange(0, std::max(0, size.width() - room.width()));
    v->setRange(0, std::max(0, size.height() - room.height()));
    h->setPageStep(room.width());
    v->setPageStep(room.height());
    h->setSingleStep(20);
    v->setSingleStep(20);
    if (keep) {
        // Continuing the example, a 2000-pixel picture gets the scroll 0.3 * 2000 - 200 = 400,
        // putting the same point back in the middle; the scroll bar clamps values outside its
        // range.
        h->setValue(int(std::lround(fx * size.width() - room.width() / 2.0)));
        v->setValue(int(std::lround(fy * size.height() - room.height() / 2.0)));
    } else {
        h->setValue(0);
        v->setValue(0);
    }
    viewport()->update();
}

QRect ImageBox::imageRect() const {
    const QSize size = scaledSize();
    const QSize room = viewport()->size();
    int x = -horizontalScrollBar()->value();
    int y = -verticalScrollBar()->value();
    if (center_) {
        // Centring only applies along an axis where the picture is smaller than the viewport;
        // otherwise the scroll offset places it.
        if (size.width() < room.width())
            x = (room.width() - size.width()) / 2;
        if (size.height() < room.height())
            y = (room.height() - size.height()) / 2;
    }
    return {QPoint(x, y), size};
}

void ImageBox::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    if (!image_.isNull()) {
        // Smoothing is used only when the picture is shrunk.
        p.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 100);
        p.drawImage(imageRect(), image_);
    }
    if (!label_.isEmpty()) {
        QString text = label_;
        // Both "\r\n" and a lone "\r" become one line break.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QFontMetrics fm(font());
        // The text is measured in a 1000x1000 box, padded by 4 and 2 pixels, and set 6 pixels in
        // from the corner.
        const QRect r = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, text)
                            .adjusted(-4, -2, 4, 2)
                            .translated(6, 6);
        p.fillRect(r, QColor(255, 255, 225, 220));
        p.setPen(Qt::black);
        p.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void ImageBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The middle point is kept only when fitting is off, since fitting recomputes the scale
    // anyway.
    relayout(keepPosition_ && !fit_);
    // Emitted after relayout, so a listener reads the new fitted scale.
    emit resized();
}

// Painting reads the scroll values itself, so a scroll needs only a repaint.
void ImageBox::scrollContentsBy(int, int) {
    viewport()->update();
}

}  // namespace output::ui
