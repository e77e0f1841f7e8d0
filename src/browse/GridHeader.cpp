/*
 * Draws a grid's column header: title rows that can group neighbouring columns under shared upper
 * title levels, plus an optional filter row of editable combo boxes. Each header is built for
 * either the frozen or the scrolled part of the grid, and owns decides which columns belong to it.
 * Heights follow the grid's title and filter settings. syncEditors creates, places or hides the
 * per-column editors, and runs again whenever the header scrolls; commit hands an editor's text to
 * the grid as a filter and applies it. The sizing, painting and event methods read the shared
 * alive flag before touching the grid.
 */
#include "browse/GridHeader.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "browse/ZarnDBGrid.h"

namespace browse {

GridHeader::GridHeader(TZarnDBGrid* grid, bool frozenPart, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent),
      grid_(grid),
      alive_(grid->aliveFlag()),
      frozenPart_(frozenPart) {
    setSectionsClickable(true);
    setHighlightSections(false);
    // Sort marks are painted in paintSection, so the built-in indicator stays off.
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignCenter);
    setMinimumSectionSize(8);
}

int GridHeader::titleRowHeight() const {
    return fontMetrics().height() + 6;
}

int GridHeader::filterRowHeight() const {
    if (!*alive_ || !grid_->filterRowVisible())
        return 0;
    return fontMetrics().height() + 8;
}

int GridHeader::titleAreaHeight() const {
    if (!*alive_ || !grid_->titlesVisible())
        return 0;
    // Example: 2 levels, titleLines 3 and a font height of 16 give 2 × 22 + 2 × 16 = 76.
    return titleRowHeight() * grid_->titleLevelCount() + extraTitleHeight();
}

int GridHeader::extraTitleHeight() const {
    if (!*alive_)
        return 0;
    // Each title line beyond the first adds one font height; with titleLines 1 this is 0.
    return (grid_->titleLines() - 1) * fontMetrics().height();
}

QSize GridHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    if (!*alive_)
        return s;
    // The height is replaced by the title area plus the filter row, while the width stays the base
    // hint's.
    s.setHeight(titleAreaHeight() + filterRowHeight());
    return s;
}

bool GridHeader::owns(int field) const {
    GridColumn* c = grid_->columnAt(field);
    // The field must name a column, and that column must lie in this header's part, frozen or
    // scrolled.
    return c && grid_->isFrozen(c) == frozenPart_;
}

void GridHeader::scrollContentsBy(int dx, int dy) {
    QHeaderView::scrollContentsBy(dx, dy);
    if (!*alive_)
        return;
    // Editors are child widgets placed at viewport positions, so each scroll has to move them.
    syncEditors();
}

void GridHeader::syncEditors() {
    if (!*alive_)
        return;
    const bool on = grid_->filterRowVisible();
    const int top = titleAreaHeight();
    const int h = filterRowHeight();
    for (int field = 0; field < count(); ++field) {
        GridColumn* c = grid_->columnAt(field);
        // An editor is wanted only while the filter row is shown and the column exists, belongs to
        // this part and has a shown section. Otherwise an existing editor is hidden, not
        // destroyed, and keeps its text.
        bool want = on && c && owns(field) && !isSectionHidden(field);
        auto it = editors_.find(field);
        if (!want) {
            if (it != editors_.end() && it->second)
                it->second->hide();
            continue;
        }
        QComboBox* box = it != editors_.end() ? it->second.data() : nullptr;
        // Created on first need and reused afterwards; its text starts from the column's current
        // filter expression.
        if (!box) {
            box = new QComboBox(this);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setFrame(false);
            box->setObjectName(QStringLiteral("filter_") + c->fieldName());
            box->lineEdit()->setText(c->filterExpression());
            // Pressing Return in the edit field and picking a list entry both commit this field's
            // filter.
            connect(box->lineEdit(), &QLineEdit::returnPressed, this,
                    [this, field] { commit(field); });
            connect(box, &QComboBox::activated, this, [this, field](int) { commit(field); });
            editors_[field] = box;
        }
        // Placed just below the title area, at the section's current viewport position and size.
        box->setGeometry(sectionViewportPosition(field), top, sectionSize(field), h);
        box->show();
        box->raise();
    }
}

void GridHeader::commit(int field) {
    auto it = editors_.find(field);
    GridColumn* c = grid_->columnAt(field);
    if (it == editors_.end() || !it->second || !c)
        return;
    // The expression is stored on the column first, then the grid applies the filter.
    grid_->setFilterExpression(c, it->second->currentText());
    grid_->applyFilter();
}

void GridHeader::setEditorText(int field, const QString& text) {
    auto it = editors_.find(field);
    // Left alone when already equal, so setText does not reset the edit's cursor and undo history.
    if (it != editors_.end() && it->second && it->second->currentText() != text)
        it->second->lineEdit()->setText(text);
}

void GridHeader::setValueList(int field, const QStringList& values) {
    auto it = editors_.find(field);
    if (it == editors_.end() || !it->second)
        return;
    QComboBox* box = it->second;
    QString text = box->currentText();
    // Signals stay blocked while the list is refilled. The typed text is put back with no item
    // selected, so the refill never reaches the commit connections.
    box->blockSignals(true);
    box->clear();
    box->addItems(values);
    box->setCurrentIndex(-1);
    box->lineEdit()->setText(text);
    box->blockSignals(false);
}

QComboBox* GridHeader::filterCell(int field) const {
    auto it = editors_.find(field);
    return it == editors_.end() ? nullptr : it->second.data();
}

void GridHeader::mousePressEvent(QMouseEvent* e) {
    if (!*alive_)
        return;
    // The filter row takes no title clicks.
    if (e->position().y() >= titleAreaHeight())
        return;
    QHeaderView::mousePressEvent(e);
}

void GridHeader::paintSection(QPainter* p, const QRect& rect, int logical) const {
    if (!*alive_)
        return;
    GridColumn* column = grid_->columnAt(logical);
    if (!column || !rect.isValid())
        return;
    p->save();
    p->setClipRect(rect);
    const QPalette& pal = palette();
    const int rowH = titleRowHeight();
    const int levels = grid_->titlesVisible() ? grid_->titleLevelCount() : 0;
    const QColor face = pal.color(QPalette::Button);
    const QColor line = pal.color(QPalette::Mid);
    p->setFont(font());
    const QStringList parts = column->titleLevels();

    // Neighbours in the same part of the grid whose upper levels are the same as ours.
    auto sameGroup = [&](int otherLogical, int level) {
        GridColumn* other = grid_->columnAt(otherLogical);
        if (!other || isSectionHidden(otherLogical))
            return false;
        if (grid_->isFrozen(other) != grid_->isFrozen(column))
            return false;
        QStringList op = other->titleLevels();
        if (op.size() <= level + 1)
            return false;
        for (int l = 0; l <= level; ++l)
            if (op[l] != parts[l])
                return false;
        return true;
    };

    int y = 0;
    for (int level = 0; level < levels; ++level) {
        // Each level above the column's own last one is a group band. Every section in the group
        // draws the whole band's text clipped to its own rect, so the pieces line up as one
        // centred label.
        if (level < parts.size() - 1) {
            // A group cell spanning the neighbours that share this level.
            int v = visualIndex(logical);
            int first = v, last = v;
            for (int w = v - 1; w >= 0; --w) {
                int l = logicalIndex(w);
                if (isSectionHidden(l))
                    continue;
                if (!sameGroup(l, level))
                    break;
                first = w;
            }
            for (int w = v + 1; w < count(); ++w) {
                int l = logicalIndex(w);
                if (isSectionHidden(l))
                    continue;
                if (!sameGroup(l, level))
                    break;
                last = w;
            }
            int left = sectionViewportPosition(logicalIndex(first));
            int right =
                sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
            QRect band(left, y, right - left, rowH);
            // Only this section's slice is filled; the band text above is positioned over the full
            // group width.
            p->fillRect(QRect(rect.left(), y, rect.width(), rowH), face);
            p->setPen(pal.color(QPalette::ButtonText));
            p->drawText(band.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextSingleLine,
                        parts[level]);
            p->setPen(line);
            p->drawLine(rect.left(), y + rowH - 1, rect.right(), y + rowH - 1);
            // The vertical divider is drawn only at the group's last column, so the cells of a
            // group look joined.
            if (v == last)
                p->drawLine(rect.right(), y, rect.right(), y + rowH - 1);
            y += rowH;
            continue;
        }
        // The column's own (last) level fills the rest of the title rows.
        QRect cell(rect.left(), y, rect.width(), rowH * (levels - level) + extraTitleHeight());
        p->fillRect(cell, face);
        p->setPen(line);
        p->drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        p->drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        QRect textRect = cell.adjusted(3, 1, -3, -1);
        if (column->sortMarker() != SortMarker::None) {
            const int m = 8;
            // An 8-pixel triangle sits at the right of the text area, pointing up for ascending
            // and down otherwise.
            QRect mark(textRect.right() - m, cell.center().y() - m / 2, m, m);
            QPainterPath tri;
            if (column->sortMarker() == SortMarker::Ascending) {
                tri.moveTo(mark.left(), mark.bottom());
                tri.lineTo(mark.right(), mark.bottom());
                tri.lineTo(mark.center().x(), mark.top());
            } else {
                tri.moveTo(mark.left(), mark.top());
                tri.lineTo(mark.right(), mark.top());
                tri.lineTo(mark.center().x(), mark.bottom());
            }
            tri.closeSubpath();
            p->setRenderHint(QPainter::Antialiasing, true);
            p->fillPath(tri, pal.color(QPalette::ButtonText));
            p->setRenderHint(QPainter::Antialiasing, false);
            textRect.setRight(mark.left() - 2);
            // With several sorted columns, this column's sort index is drawn at 75% size left of
            // the mark, and the title text area ends before it.
            if (grid_->sortedColumns().size() > 1) {
                QFont small = font();
                small.setPointSizeF(small.pointSizeF() * 0.75);
                p->setFont(small);
                p->setPen(pal.color(QPalette::ButtonText));
                QRect num(mark.left() - 10, cell.top(), 10, mark.top() - cell.top());
                p->drawText(num, Qt::AlignRight | Qt::AlignBottom,
                            QString::number(column->sortIndex()));
                p->setFont(font());
                textRect.setRight(num.left() - 1);
            }
        }
        p->setPen(column->titleColor().isValid() ? column->titleColor()
                                                 : pal.color(QPalette::ButtonText));
        if (column->titleFont())
            p->setFont(*column->titleFont());
        // Only the last title part is drawn here; a column with no parts gets an empty title.
        QString title = parts.isEmpty() ? QString() : parts.last();
        p->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, title);
        p->setFont(font());
        y += cell.height();
        // The column's own level ends the title rows, so the loop stops here.
        break;
    }
    // The filter row's background (the cells cover it when shown).
    if (grid_->filterRowVisible()) {
        // y is now the bottom of the title area, which is where syncEditors places the editors.
        QRect band(rect.left(), y, rect.width(), filterRowHeight());
        p->fillRect(band, pal.color(QPalette::Base));
        p->setPen(line);
        p->drawLine(band.right(), band.top(), band.right(), band.bottom());
        p->drawLine(band.left(), band.bottom(), band.right(), band.bottom());
    }
    p->restore();
}

}  // namespace browse
