#include "plan/ElemKinds.h"

#include <QPainter>

namespace plan {

QImage planIcon(int index) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    // A hue per index keeps neighbouring kinds apart on the plan.
    const QColor tint = QColor::fromHsv((index * 47) % 360, 150, 200);
    for (int y = 2; y < 14; ++y) {
        for (int x = 2; x < 14; ++x) {
            icon.setPixelColor(x, y, tint);
        }
    }
    for (int i = 0; i < 16; ++i) {
        icon.setPixelColor(i, 0, Qt::darkGray);
        icon.setPixelColor(i, 15, Qt::darkGray);
        icon.setPixelColor(0, i, Qt::darkGray);
        icon.setPixelColor(15, i, Qt::darkGray);
    }
    // A mark of index mod 4 diagonal strokes.
    for (int k = 0; k <= index % 4; ++k) {
        for (int i = 3; i < 13; ++i) {
            const int y = 3 + (i - 3 + 3 * k) % 10;
            icon.setPixelColor(i, y, Qt::black);
        }
    }
    return icon;
}

}  // namespace plan
