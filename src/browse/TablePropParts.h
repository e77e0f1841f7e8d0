#pragma once
// Parts of the table properties dialog: the columns of arrow buttons beside its lists
// and the drawing of its sort list.

#include <QStyledItemDelegate>
#include <QWidget>

class QPushButton;

namespace browse {

// A column of the four arrow buttons (">", "<", ">>", "<<"), placed about its vertical
// middle M whenever it is resized: ">" at M minus the heights of "<" and ">" minus 10,
// "<" at M minus its height minus 5, ">>" at M, "<<" at M plus the height of ">>" plus 5.
class ArrowColumn : public QWidget {
public:
    ArrowColumn(QWidget* parent, const QByteArray& namePrefix);

    QPushButton* right = nullptr;
    QPushButton* left = nullptr;
    QPushButton* allRight = nullptr;
    QPushButton* allLeft = nullptr;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeButtons();
    int buttonWidth() const;
};

// The sort list's cells: a selected cell on the highlight colour with white text while
// the list has two or more rows, every other cell white with black text; the text one
// pixel in from the cell's top left corner in the dialog's font size.
class SortListDelegate : public QStyledItemDelegate {
public:
    SortListDelegate(QWidget* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QWidget* form_;
};

}  // namespace browse
