#pragma once

#include <QIcon>
#include <QSize>

class QStyle;

namespace app {

// The icon drawn centred on a transparent square of exactly `size`, in every mode, so
// that a column of icons of different natural sizes keeps its labels in one line.
QIcon fixedSizeIcon(const QIcon& icon, const QSize& size);

// The notes panel's buttons: close the panel (a cross) and write today's date (a
// calendar page). Each is drawn on a light tile of its own, legible on every skin.
QIcon closePanelIcon();
QIcon todayIcon();

// The application's style for the skins: Fusion, whose disabled icons are greyed and
// faded like disabled text on light and dark skins alike (Fusion's own keep their
// brightness, which on a dark skin leaves them as bright as enabled ones).
QStyle* makeSkinStyle();

}  // namespace app
