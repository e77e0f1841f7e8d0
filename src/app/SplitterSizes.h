#pragma once

#include <QList>
#include <QObject>

class QSplitter;

namespace app {

// The stored sizes of a splitter's panels, gathered one by one while the layout file is
// read and given to the splitter as one, once the window has its size. Setting them one
// at a time made the splitter spread each difference over the other panels, so the
// panels crept a few pixels at every start.
class SplitterSizes : public QObject {
    Q_OBJECT
public:
    // The helper of a splitter (made on first use, owned by the splitter).
    static SplitterSizes* of(QSplitter* splitter);

    // Remembers the size of the panel at `index`.
    void set(int index, int size);
    bool pending() const { return !wanted_.isEmpty(); }
    // Gives every remembered size to the splitter in one call; the panels without one
    // keep theirs. The first panel takes whatever the others leave.
    void apply();

private:
    explicit SplitterSizes(QSplitter* splitter);
    QSplitter* splitter_;
    QList<int> wanted_;  // -1: none remembered
};

}  // namespace app
