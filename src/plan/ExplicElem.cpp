/*
 * Implements the plan elements. TElem keeps the vertices, the anchor and three callbacks, and it
 * changes Editing and Selected so that OnComplete and OnSelect fire at set moments. TLitShape
 * draws a polyline with vertex handles, and TBadge draws an icon framed by its four corners with
 * its name below. Hit testing and caption placement both work on Points, and MoveTo shifts Points
 * together with X and Y so they stay in step.
 */
#include "plan/ExplicElem.h"

#include <QPainter>
#include <cstdlib>

namespace plan {

TElem::TElem() = default;

TElem::~TElem() {
    Points.clear();
    Points.shrink_to_fit();
    // The handler sees an element without points; it must not use it further.
    if (OnDelete) {
        // The handler is moved into a local before the call, so OnDelete is already empty while it
        // runs.
        Event handler = std::move(OnDelete);
        handler(*this);
    }
}

void TElem::fire(const Event& event) {
    if (event) {
        event(*this);
    }
}

void TElem::SetEditing(bool value) {
    // When editing ends, Editing is cleared before OnComplete fires, so the handler sees an
    // element that is no longer being edited.
    const bool ending = Editing && !value;
    if (ending) {
        Editing = false;
        fire(OnComplete);
    }
    if (value && Selected) {
        Selected = false;  // no OnSelect here
    }
    Editing = value;
}

void TElem::SetSelected(bool value) {
    // OnComplete fires before Selected changes, so its handler still sees the element as selected.
    // OnSelect fires on every call, even when the value does not change.
    if (Modified && Selected && !value) {
        fire(OnComplete);
    }
    Selected = value;
    fire(OnSelect);
}

void TElem::Draw(QPainter&) {}

QPoint TElem::LabelPosition(int nameWidth) {
    if (Points.empty()) {
        return LabelPos;
    }
    // Worked example: x from 10 to 50 and a name 30 pixels wide give left 10 + (40 - 30) / 2 = 15.
    // A name 45 pixels wide gives 10 + (-5) / 2 = 10 - 2 = 8. With maxY 20, top is 25.
    int minX = Points.front().x();
    int maxX = minX;
    int maxY = Points.front().y();
    for (const QPoint& p : Points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    // C++ division truncates toward zero, as the caption's centring wants.
    LabelPos = QPoint(minX + (maxX - minX - nameWidth) / 2, maxY + 5);
    return LabelPos;
}

QPoint TElem::LabelPosition(const QFontMetrics& metrics) {
    return LabelPosition(metrics.horizontalAdvance(Name));
}

void TElem::MoveTo(int newX, int newY) {
    const QPoint shift(newX - X, newY - Y);
    for (QPoint& p : Points) {
        p += shift;
    }
    X = newX;
    Y = newY;
}

std::optional<int> TElem::NearestIndex(int x, int y) const {
    std::optional<int> best;
    long long bestDistance = 0;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        // The differences are widened to long long, so their squares cannot overflow int. The
        // strict < keeps the earlier point on ties.
        const long long dx = Points[i].x() - x;
        const long long dy = Points[i].y() - y;
        // Squared distances order the points as the distances do.
        const long long d = dx * dx + dy * dy;
        if (!best || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

std::optional<QPoint> TElem::NearestPoint(int x, int y) const {
    const auto i = NearestIndex(x, y);
    if (!i) {
        return std::nullopt;
    }
    return Points[std::size_t(*i)];
}

bool TElem::IsNear(int x, int y, int tolerance) const {
    const auto p = NearestPoint(x, y);
    // Each axis is tested on its own and strictly. With tolerance 5, a point 4 pixels off in x
    // counts as near, and a point 5 pixels off does not.
    return p && std::abs(p->x() - x) < tolerance && std::abs(p->y() - y) < tolerance;
}

void drawHandle(QPainter& canvas, int x, int y, QRgb outline) {
    // The 7 x 7 square is filled in the outline colour, then its centre 3 x 3 is painted white,
    // which leaves a 2-pixel border.
    canvas.fillRect(QRect(x - 3, y - 3, 7, 7), QColor::fromRgb(outline));
    canvas.fillRect(QRect(x - 1, y - 1, 3, 3), Qt::white);
}

namespace {

void blackPixel(QPainter& canvas, const QPoint& p) {
    canvas.fillRect(QRect(p.x(), p.y(), 1, 1), Qt::black);
}

// The vertices' own pixels; written straight into an image when the canvas
// paints on one untransformed (a painter's point is far slower).
void blackPixels(QPainter& canvas, const std::vector<QPoint>& points) {
    auto* image = dynamic_cast<QImage*>(canvas.device());
    // Direct writes are made only to a 32-bit QImage with no transform; any other device goes
    // through drawPoints.
    if (!image || !canvas.transform().isIdentity() || image->depth() != 32) {
        canvas.drawPoints(points.data(), int(points.size()));
        return;
    }
    const QRect bounds = image->rect();
    for (const QPoint& p : points) {
        // Points outside the image are skipped, because scanLine has no bounds check. The value
        // written is opaque black in ARGB.
        if (bounds.contains(p)) {
            reinterpret_cast<QRgb*>(image->scanLine(p.y()))[p.x()] = 0xFF000000;
        }
    }
}

}  // namespace

void TLitShape::SetEditing(bool value) {
    TElem::SetEditing(value);
    // The selected vertex is reset whenever editing starts or ends.
    SelPoint = -1;
}

void TLitShape::Draw(QPainter& canvas) {
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::white);
    const int n = int(Points.size());
    if (!Editing && !Selected) {
        // Without handles everything is black: the same picture in three calls.
        canvas.drawPolyline(Points.data(), n);
        if (Cycled && n > 1) {
            canvas.drawLine(Points.back(), Points.front());
        }
        blackPixels(canvas, Points);
        return;
    }
    // Each step draws the edge from the previous vertex, then the handle, then the vertex pixel on
    // top, so a black dot shows inside the handle's white centre.
    for (int i = 0; i < n; ++i) {
        const QPoint p = Points[std::size_t(i)];
        if (i > 0) {
            canvas.drawLine(Points[std::size_t(i - 1)], p);
        }
        if (Editing || Selected) {
            drawHandle(canvas, p.x(), p.y(), Editing && i == SelPoint ? kHandleRed : kHandleGreen);
        }
        blackPixel(canvas, p);
        // The closing edge is left out while editing, so a contour that is still being drawn stays
        // open.
        if (i == n - 1 && !Editing && Cycled) {
            canvas.drawLine(p, Points.front());
        }
    }
}

TBadge::TBadge() {
    // Editing and Modified both start false, so this call fires nothing.
    TBadge::SetEditing(false);
}

void TBadge::SetEditing(bool value) {
    // Editing is forced back to false whatever value is passed. OnComplete fires only for a
    // modified badge that was marked as editing.
    if (Modified && Editing && !value) {
        Editing = false;
        fire(OnComplete);
    }
    Editing = false;  // a badge is never drawn point by point
}

void TBadge::SetPicture(const QImage& bitmap) {
    Picture = bitmap;
    const int w = bitmap.width();
    const int h = bitmap.height();
    // Worked example: anchor (50, 50) and a 16 x 16 icon give the corners (50, 50), (65, 50), (65,
    // 65) and (50, 65), in clockwise order.
    Points.push_back(QPoint(X, Y));
    Points.push_back(QPoint(X + w - 1, Y));
    Points.push_back(QPoint(X + w - 1, Y + h - 1));
    Points.push_back(QPoint(X, Y + h - 1));
}

void TBadge::Draw(QPainter& canvas) {
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::white);
    const int n = int(Points.size());
    for (int i = 0; i < n; ++i) {
        const QPoint p = Points[std::size_t(i)];
        if (i == 0) {
            // The icon is drawn at the first corner, which is the top-left of the frame.
            canvas.drawImage(p, Picture);
        } else {
            canvas.drawLine(Points[std::size_t(i - 1)], p);
        }
        if (Selected) {
            drawHandle(canvas, p.x(), p.y(), kHandleGreen);
        }
        blackPixel(canvas, p);
        if (i == n - 1) {
            canvas.drawLine(p, Points.front());
        }
    }
    const QFontMetrics metrics = canvas.fontMetrics();
    // With the corners above and a name 30 pixels wide, the caption starts at 50 + (15 - 30) / 2 =
    // 43 and at top 70.
    const QPoint at = LabelPosition(metrics);
    // An opaque white background makes the text hide the lines under it. The mode is set back to
    // transparent afterwards, so later drawing is not affected.
    canvas.setBackgroundMode(Qt::OpaqueMode);
    canvas.setBackground(Qt::white);
    canvas.setPen(Qt::black);
    canvas.drawText(
        QRect(at.x(), at.y() + 1, metrics.horizontalAdvance(Name) + 1, metrics.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Name);
    canvas.setBackgroundMode(Qt::TransparentMode);
}

}  // namespace plan
