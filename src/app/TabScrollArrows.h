#pragma once

#include <QObject>

class QTabBar;

namespace app {

// Keeps a tab bar's right scroll arrow usable when its last tabs are hidden. The tab
// bar decides whether the arrow may scroll from its very last tab, visible or not; with
// the sheets of the other sections hidden behind the shown ones, the arrow stayed
// disabled and the tabs that did not fit could not be reached. After every change of
// the bar this helper enables the arrow exactly while the last visible tab ends beyond
// the bar's visible part.
class TabScrollArrows : public QObject {
    Q_OBJECT
public:
    // Installs the helper on the bar (owned by it).
    static TabScrollArrows* install(QTabBar* bar);

    // Sets the right arrow's state now.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TabScrollArrows(QTabBar* bar);
    QTabBar* bar_;
};

}  // namespace app
