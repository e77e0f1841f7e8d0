/*
 * Builds a fixed-width column of four narrow arrow buttons and paints the cells of a sort list.
 * ArrowColumn creates its buttons once and derives its size from their size hints. It places the
 * buttons by hand on every resize instead of using a layout. SortListDelegate draws each cell
 * itself. It shows the highlight only while the list has at least two rows, and it takes the font
 * size from the form it was given.
 */
#include "browse/TablePropParts.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace browse {

namespace {

// No button is placed narrower than this, even when every button's hint is smaller.
constexpr int kLeastArrowWidth = 36;

}  // namespace

ArrowColumn::ArrowColumn(QWidget* parent, const QByteArray& namePrefix) : QWidget(parent) {
    auto make = [this, &namePrefix](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        // The object name is the prefix followed by the part name, e.g. a prefix of "Col" gives
        // "ColRight" and "ColAllLeft".
        b->setObjectName(QString::fromLatin1(namePrefix + name));
        // Keeps the buttons from becoming the dialog's default button when they take focus, so
        // Enter does not press an arrow.
        b->setAutoDefault(false);
        // Narrow buttons whatever the skin's least width and padding are.
        b->setStyleSheet(QStringLiteral(
            "QPushButton { min-width: 0px; padding-left: 2px; padding-right: 2px; }"));
        return b;
    };
    right = make("Right", ">");
    left = make("Left", "<");
    allRight = make("AllRight", ">>");
    allLeft = make("AllLeft", "<<");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize ArrowColumn::sizeHint() const {
    int h = 20;  // the gaps of 10, 5 and 5
    for (const QPushButton* b : {right, left, allRight, allLeft})
        h += b->sizeHint().height();
    // The column is 4 pixels wider than the buttons; placeButtons centres them, leaving 2 on each
    // side.
    return {buttonWidth() + 4, h};
}

int ArrowColumn::buttonWidth() const {
    int w = kLeastArrowWidth;
    for (const QPushButton* b : {right, left, allRight, allLeft})
        w = std::max(w, b->sizeHint().width());
    return w;
}

void ArrowColumn::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeButtons();
}

void ArrowColumn::placeButtons() {
    // Example with a height of 200 and buttons 24 high: ">" at 100-24-24-10 = 42, "<" at 100-24-5
    // = 71, ">>" at 100 and "<<" at 100+24+5 = 129.
    const int m = height() / 2;
    const int w = buttonWidth();
    const int x = (width() - w) / 2;
    auto place = [x, w](QPushButton* b, int y) { b->setGeometry(x, y, w, b->sizeHint().height()); };
    const int hRight = right->sizeHint().height();
    const int hLeft = left->sizeHint().height();
    const int hAllRight = allRight->sizeHint().height();
    place(right, m - hLeft - hRight - 10);
    place(left, m - hLeft - 5);
    place(allRight, m);
    place(allLeft, m + hAllRight + 5);
}

void SortListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool marked =
        (option.state & QStyle::State_Selected) && index.model()->rowCount(index.parent()) >= 2;
    painter->save();
    painter->fillRect(option.rect, marked
                                       ? option.palette.color(QPalette::Active, QPalette::Highlight)
                                       : QColor(Qt::white));
    QFont font = option.font;
    // Without a form, the item's own font size is kept.
    if (form_)
        font.setPointSizeF(form_->font().pointSizeF());
    painter->setFont(font);
    painter->setPen(marked ? QColor(Qt::white) : QColor(Qt::black));
    painter->drawText(option.rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

}  // namespace browse
