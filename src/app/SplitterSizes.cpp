/*
 * Collects the wanted panel sizes of a splitter in a helper child, found again by its object name.
 * It then writes them all with one setSizes call and forgets them.
 */
#include "app/SplitterSizes.h"

#include <QSplitter>
#include <numeric>

namespace app {

SplitterSizes::SplitterSizes(QSplitter* splitter) : QObject(splitter), splitter_(splitter) {
    setObjectName(QStringLiteral("SplitterSizes"));
}

SplitterSizes* SplitterSizes::of(QSplitter* splitter) {
    auto* s = splitter->findChild<SplitterSizes*>(QStringLiteral("SplitterSizes"),
                                                  Qt::FindDirectChildrenOnly);
    return s ? s : new SplitterSizes(splitter);
}

void SplitterSizes::set(int index, int size) {
    if (index < 0 || size <= 0) {
        return;
    }
    // Pads the slots with no size with -1: set(2, 120) on an empty list gives [-1, -1, 120].
    while (wanted_.size() <= index) {
        wanted_.append(-1);
    }
    wanted_[index] = size;
}

void SplitterSizes::apply() {
    if (wanted_.isEmpty()) {
        return;
    }
    QList<int> sizes = splitter_->sizes();
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    for (int i = 1; i < sizes.size() && i < wanted_.size(); ++i) {
        if (splitter_->widget(i)->isHidden()) {
            sizes[i] = 0;
        } else if (wanted_[i] > 0) {
            sizes[i] = wanted_[i];
        }
    }
    if (!sizes.isEmpty()) {
        // The first panel gets the rest of the column: the others keep their pixels.
        const int others = std::accumulate(sizes.begin() + 1, sizes.end(), 0);
        const int first = wanted_.value(0, -1) > 0 ? wanted_[0] : sizes[0];
        // Example: sizes [300, 100, 100] with wanted [-1, 150] give others 250, so the first panel
        // gets 500 - 250 = 250. Before layout (total 0) it takes its wanted or current size.
        sizes[0] = total > 0 ? std::max(total - others, 1) : first;
    }
    splitter_->setSizes(sizes);
    wanted_.clear();
}

}  // namespace app
