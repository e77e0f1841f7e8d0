#pragma once

#include <QWidget>
#include <memory>

namespace browse {

class TZarnDBGrid;

// The footer rows under a grid's rows, aligned with its columns: frozen columns stay,
// the others scroll with the grid.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(TZarnDBGrid* grid);
    int rowHeight() const;
    int footerHeight() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TZarnDBGrid* grid_;
    std::shared_ptr<const bool> alive_;
};

}  // namespace browse
