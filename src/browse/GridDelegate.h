#pragma once

#include <QStyledItemDelegate>
#include <memory>

namespace browse {

class TZarnDBGrid;

// Draws the grid's cells through the grid's draw hook and edits them in place when
// the column and the grid allow it.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(TZarnDBGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    TZarnDBGrid* grid_;
    std::shared_ptr<const bool> alive_;
};

}  // namespace browse
