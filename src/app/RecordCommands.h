#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QToolButton;
class QWidget;

namespace app {

class Sheet;
struct SheetInfo;

// The record commands of the button column and their shortcuts (Insert Ctrl+N, Delete
// Shift+Del), sent to the shown sheet through the error boundary; the buttons a sheet's
// row of the table shows, and which of them are enabled for the sheet's data.
class RecordCommands : public QObject {
    Q_OBJECT
public:
    using Buttons = std::map<QString, QToolButton*>;
    RecordCommands(Buttons& buttons, QWidget* window, std::function<Sheet*()> activeSheet);

    // Runs a command on the shown sheet; whatever happened, its grid shows the dataset's
    // row afterwards.
    void run(void (Sheet::*command)());
    // Enables the commands the shown sheet's data allow.
    void update();
    // Shows the buttons of the sheet's row and hides the others (the two return
    // buttons too).
    void showButtonsOf(const SheetInfo& info);

private:
    Buttons& buttons_;
    std::function<Sheet*()> activeSheet_;
};

}  // namespace app
