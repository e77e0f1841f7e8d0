/*
 * Paints and edits the grid's cells for its views. paint gathers a CellDrawInfo (rect, column,
 * row, state flags, colours, text, alignment) and offers it to the grid's drawColumnCell hook.
 * drawCellDefault draws the cell unless the hook marks it handled. Plain columns use the standard
 * editor, while lookup and ellipsis-button columns get a CellEditor whose signals are relayed as
 * the grid's own signals. A shared alive flag from the grid is checked before the grid is touched,
 * and nothing is done while it is false.
 */
#include "browse/GridDelegate.h"

#include <QPainter>

#include "browse/CellEditor.h"
#include "browse/DisplayFormat.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"

namespace browse {

GridDelegate::GridDelegate(TZarnDBGrid* grid)
    : QStyledItemDelegate(grid), grid_(grid), alive_(grid->aliveFlag()) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    if (!*alive_)
        return;
    GridColumn* column = grid_->columnAt(index.column());
    CellDrawInfo info;
    info.painter = painter;
    info.rect = option.rect;
    info.column = column;
    info.columnIndex = grid_->indexOf(column);
    info.row = index.row();
    info.grid = grid_;
    const QModelIndex current = grid_->currentIndex();
    // The frozen view and the viewport count too, so the grid looks focused wherever the focus
    // sits among its parts.
    const bool gridFocused =
        grid_->hasFocus() || grid_->frozenView()->hasFocus() || (grid_->viewport()->hasFocus());
    if (option.state & QStyle::State_Selected)
        info.state |= CellSelected;
    if (current.isValid() && current.row() == index.row()) {
        info.state |= CellCurrentRow;
        if (current.column() == index.column())
            info.state |= CellFocused;
    }
    if (gridFocused)
        info.state |= CellGridFocused;
    info.font = option.font;
    const QPalette& pal = option.palette;
    info.background = pal.color(QPalette::Base);
    info.textColor = pal.color(QPalette::Text);
    // Selected cells take the highlight colours of the active group while the grid has focus, and
    // of the inactive group otherwise.
    if (info.state & CellSelected) {
        QPalette::ColorGroup g = gridFocused ? QPalette::Active : QPalette::Inactive;
        info.background = pal.color(g, QPalette::Highlight);
        info.textColor = pal.color(g, QPalette::HighlightedText);
    }
    const QVariant value = index.data(Qt::EditRole);
    info.text =
        column ? grid_->cellText(index.row(), column) : browse::displayText(value, QString());
    info.alignment = column ? column->alignment() : Qt::Alignment();
    // Without a horizontal alignment from the column, numeric values go right and all others left,
    // which is what the column's zero alignment means.
    if (!(info.alignment & Qt::AlignHorizontal_Mask))
        info.alignment |= isNumeric(value) ? Qt::AlignRight : Qt::AlignLeft;
    if (grid_->drawColumnCell)
        grid_->drawColumnCell(info);
    // A hook that sets handled has drawn the cell itself, and the default drawing is skipped.
    if (info.handled)
        return;
    grid_->drawCellDefault(info);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    if (!*alive_)
        return nullptr;
    GridColumn* column = grid_->columnAt(index.column());
    // No editor is made for a read-only grid or column, an index with no column, or an index the
    // model does not mark editable.
    if (grid_->isReadOnly() || !column || column->isReadOnly())
        return nullptr;
    if (!(index.flags() & Qt::ItemIsEditable))
        return nullptr;
    if (!column->lookup() && !column->hasEditButton())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new CellEditor(*column, index.data(Qt::EditRole).userType(), parent);
    auto* self = const_cast<GridDelegate*>(this);
    TZarnDBGrid* grid = grid_;
    const int columnIndex = grid_->indexOf(column);
    // The lambdas hold their own copy of the flag and emit on the grid only while it is true.
    std::shared_ptr<const bool> alive = alive_;
    connect(editor, &CellEditor::buttonClicked, self, [grid, alive, columnIndex] {
        if (*alive)
            emit grid->editButtonClicked(columnIndex);
    });
    connect(editor, &CellEditor::aboutToDropDown, self, [grid, alive, columnIndex] {
        if (*alive)
            emit grid->lookupDroppedDown(columnIndex);
    });
    // A row chosen in the drop-down goes into the field at once.
    connect(editor, &CellEditor::chosen, self, [self, grid, alive, editor, columnIndex] {
        if (!*alive)
            return;
        // The key is read before commitData, which writes the editor's value through setModelData;
        // lookupChosen then reports that same key.
        const QVariant key = editor->chosenKey();
        emit self->commitData(editor);
        emit grid->lookupChosen(columnIndex, key);
    });
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* cell = qobject_cast<CellEditor*>(editor)) {
        cell->setValue(index.data(Qt::EditRole));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* cell = qobject_cast<CellEditor*>(editor)) {
        // A value equal to the one already stored is not written back, so a drop-down closed
        // without a change leaves the model untouched.
        if (cell->value() != index.data(Qt::EditRole))
            guarded([&] { model->setData(index, cell->value(), Qt::EditRole); });
        return;
    }
    guarded([&] { QStyledItemDelegate::setModelData(editor, model, index); });
}

// The grid's own drawing of a cell: background, text elided to the cell, and the dotted
// frame of the focused cell while the grid has the focus.
void TZarnDBGrid::drawCellDefault(const CellDrawInfo& info) const {
    QPainter* painter = info.painter;
    if (!painter)
        return;
    painter->save();
    painter->fillRect(info.rect, info.background);
    painter->setFont(info.font);
    painter->setPen(info.textColor);
    // The text keeps 3 pixels from each side of the cell.
    QRect textRect = info.rect.adjusted(3, 0, -3, 0);
    const Qt::Alignment align = (info.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (autoRowHeight_) {
        // The row is as high as the wrapped text.
        painter->drawText(textRect, int(align) | Qt::TextWordWrap, info.text);
    } else {
        QString shown =
            QFontMetrics(info.font).elidedText(info.text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, align, shown);
    }
    // The dotted frame needs both the focused cell and a focused grid. The rect is shrunk by one
    // pixel so its right and bottom edges fall inside the cell.
    if ((info.state & CellFocused) && (info.state & CellGridFocused)) {
        QPen pen(info.textColor);
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->drawRect(info.rect.adjusted(0, 0, -1, -1));
    }
    // save and restore hand the painter back with the pen and font the caller had.
    painter->restore();
}

}  // namespace browse
