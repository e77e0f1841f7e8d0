/*
 * Draws the shell's small icons with QPainter and supplies the proxy style the skins run on. Both
 * drawn icons start from the same transparent 16-pixel tile and rounded background. SkinStyle
 * changes only the disabled-mode pixmaps and leaves every other request to the Fusion base it
 * wraps.
 */
#include "app/ShellIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace app {

namespace {

constexpr int kTile = 16;

QPixmap tile() {
    QPixmap pm(kTile, kTile);
    pm.fill(Qt::transparent);
    return pm;
}

void drawTileBackground(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x70, 0x76, 0x80), 1));
    p.setBrush(QColor(0xf2, 0xf3, 0xf5));
    // The half-pixel offset puts the one-pixel pen on pixel centres, so the 15×15 rounded border
    // stays sharp under antialiasing.
    p.drawRoundedRect(QRectF(0.5, 0.5, kTile - 1, kTile - 1), 3, 3);
}

class SkinStyle : public QProxyStyle {
public:
    explicit SkinStyle(QStyle* base) : QProxyStyle(base) {
        // SkinManager::apply compares the application style's object name with this string, so a
        // second SkinStyle is not installed.
        setObjectName(QStringLiteral("SkinStyle"));
    }
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override {
        if (mode != QIcon::Disabled) {
            return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
        }
        // Grey, and faded towards whatever lies behind: as weak as a disabled label.
        QImage im = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < im.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(im.scanLine(y));
            for (int x = 0; x < im.width(); ++x) {
                const QRgb c = line[x];
                const int g = qGray(c);
                // Maps gray 0..255 onto 96..160: black gives 96 and white gives 160. Alpha 255
                // becomes 153.
                const int grey = 96 + g * 64 / 255;  // mid greys only
                line[x] = qRgba(grey, grey, grey, qAlpha(c) * 60 / 100);
            }
        }
        QPixmap out = QPixmap::fromImage(im);
        // Keeps the source's device pixel ratio, so a high-DPI icon keeps its logical size.
        out.setDevicePixelRatio(pixmap.devicePixelRatio());
        return out;
    }
};

}  // namespace

QIcon fixedSizeIcon(const QIcon& icon, const QSize& size) {
    QIcon out;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        QPixmap canvas(size);
        canvas.fill(Qt::transparent);
        const QPixmap pm = icon.pixmap(size, mode);
        QPainter p(&canvas);
        const QSize s = pm.deviceIndependentSize().toSize();
        // Centres by logical size: a 16×16 pixmap on a 24×24 square is drawn at (4, 4).
        p.drawPixmap((size.width() - s.width()) / 2, (size.height() - s.height()) / 2, pm);
        p.end();
        out.addPixmap(canvas, mode);
    }
    return out;
}

QIcon closePanelIcon() {
    QPixmap pm = tile();
    QPainter p(&pm);
    drawTileBackground(p);
    p.setPen(QPen(QColor(0x2b, 0x2f, 0x36), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
    p.end();
    return QIcon(pm);
}

QIcon todayIcon() {
    QPixmap pm = tile();
    QPainter p(&pm);
    drawTileBackground(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    QPainterPath top;
    top.addRoundedRect(QRectF(1, 1, kTile - 2, 5), 2, 2);
    p.drawPath(top);
    p.setBrush(QColor(0x2b, 0x2f, 0x36));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Two rows of three 2×2 squares, at x 3.5, 7 and 10.5 and at y 8 and 11, under the red
            // band.
            p.drawRect(QRectF(3.5 + col * 3.5, 8 + row * 3, 2, 2));
        }
    }
    p.end();
    return QIcon(pm);
}

QStyle* makeSkinStyle() {
    // Returns a new style that the caller owns; once handed to QApplication::setStyle, the
    // application takes it over.
    return new SkinStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace app
