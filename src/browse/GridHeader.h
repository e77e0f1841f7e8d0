#pragma once

#include <QHeaderView>
#include <QPointer>
#include <map>
#include <memory>

class QComboBox;

namespace browse {

class TZarnDBGrid;

// The title rows of a grid: one row per title level, groups of columns that share
// the upper levels drawn as one spanning cell, the sort marks, and under them the
// filter row whose cells edit the columns' filter expressions. A grid has two: the
// main one and the one of its frozen columns; each holds the filter cells of its own
// columns.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(TZarnDBGrid* grid, bool frozenPart, QWidget* parent);

    int titleRowHeight() const;
    // The height of all title rows together: none while the grid hides its titles.
    int titleAreaHeight() const;
    // What the columns' own titles take beyond one line when the grid gives them more.
    int extraTitleHeight() const;
    int filterRowHeight() const;
    QSize sizeHint() const override;

    // Creates, removes and places the filter cells after any change of the columns.
    void syncEditors();
    void setEditorText(int field, const QString& text);
    void setValueList(int field, const QStringList& values);
    // The filter cell of a field (a combo box for text fields), or null.
    QComboBox* filterCell(int field) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool owns(int field) const;
    void commit(int field);

    TZarnDBGrid* grid_;
    std::shared_ptr<const bool> alive_;
    bool frozenPart_;
    std::map<int, QPointer<QComboBox>> editors_;
};

}  // namespace browse
