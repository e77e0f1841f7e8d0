#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace sheets {

struct DialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* close = nullptr;
};

// The button bar at the foot of the money dialogs: "btnOk" and "btnClose",
// right-aligned, 20 pixels apart. Without autoDefault, Enter in a box does
// not press a button by itself (the dialog decides).
DialogButtons addDialogButtons(QWidget* dialog, QBoxLayout* layout, const QString& okText,
                               const QString& closeText, bool autoDefault);

}  // namespace sheets
