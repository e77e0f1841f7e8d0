#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace browse {

// The header the window puts above the shown sheet's grid (PanelGridTop): the grid
// state label, the show-all box, the current object's path and the two mark boxes.
class GridTopPanel : public QWidget {
    Q_OBJECT
public:
    explicit GridTopPanel(QWidget* parent = nullptr);

    QLabel* labGridState = nullptr;
    QCheckBox* cbShowAll = nullptr;
    QLineEdit* editObject = nullptr;
    QCheckBox* cbShowConfirmed = nullptr;
    QCheckBox* cbShowActive = nullptr;

    void setTexts(const std::function<QString(const QString&)>& text);
    // The path box: the object's path on light yellow, or empty and silver while every
    // object is shown.
    void showPath(const QString& path, bool allObjects);
};

}  // namespace browse
