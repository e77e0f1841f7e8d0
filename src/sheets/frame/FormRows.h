#pragma once

class QGridLayout;
class QString;
class QWidget;

namespace sheets {

// The rows of a sheet's form area: a label and its box per row, in tab order, the
// boxes' column stretching and the rows kept at the top.
class FormRows {
public:
    explicit FormRows(QWidget* area);
    // Adds the box with its object name and a label named `labelName`.
    template <class W>
    W* add(W* box, const char* boxName, const char* labelName) {
        place(box, boxName, labelName);
        return box;
    }
    // The text of a label added here (nothing when there is none of that name).
    void setText(const char* labelName, const QString& text) const;
    void finish();

private:
    void place(QWidget* box, const char* boxName, const char* labelName);
    QWidget* area_;
    QGridLayout* layout_;
    QWidget* last_ = nullptr;
    int row_ = 0;
};

}  // namespace sheets
