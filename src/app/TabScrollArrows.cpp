#include "app/TabScrollArrows.h"

#include <QEvent>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

namespace app {

TabScrollArrows::TabScrollArrows(QTabBar* bar) : QObject(bar), bar_(bar) {
    setObjectName(QStringLiteral("TabScrollArrows"));
}

TabScrollArrows* TabScrollArrows::install(QTabBar* bar) {
    auto* helper = new TabScrollArrows(bar);
    bar->installEventFilter(helper);
    return helper;
}

void TabScrollArrows::update() {
    QToolButton* left = nullptr;
    QToolButton* right = nullptr;
    for (QToolButton* b : bar_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->arrowType() == Qt::LeftArrow) {
            left = b;
        } else if (b->arrowType() == Qt::RightArrow) {
            right = b;
        }
    }
    if (!left || !right || right->isHidden()) {
        return;
    }
    int last = -1;
    for (int i = bar_->count() - 1; i >= 0; --i) {
        if (bar_->isTabVisible(i)) {
            last = i;
            break;
        }
    }
    // The arrows sit at the bar's end: the tabs show left of the first one.
    const int visibleEnd = std::min(left->x(), right->x());
    const bool more = last >= 0 && bar_->tabRect(last).right() >= visibleEnd;
    if (right->isEnabled() != more) {
        right->setEnabled(more);
    }
}

bool TabScrollArrows::eventFilter(QObject* watched, QEvent* event) {
    // The bar sets its arrows while it lays its tabs out and scrolls them; it repaints
    // after each, and the arrow is put right then.
    if (watched == bar_ && event->type() == QEvent::Paint) {
        update();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app
