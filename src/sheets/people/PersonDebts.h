#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace app {
class SheetContext;
}
namespace data {
class TZarnADODataSet;
}

namespace sheets {

class TLookupSummaForm;

// The debts button of the register, persons and timesheet sheets: the account lines
// of a person on all objects (payments and devices negative, performed work positive;
// money received is no part of them) in the sum choice dialog, captioned with the
// person's name.
class PersonDebts : public QObject {
    Q_OBJECT
public:
    PersonDebts(app::SheetContext& context, QWidget* parent);
    ~PersonDebts() override;

    // Reads the lines of that name; false when there is no database.
    bool open(const QString& fio);
    // Reads them and shows the dialog until it is closed; nothing for an empty name.
    void show(const QString& fio);

    data::TZarnADODataSet* lines() const { return lines_; }
    TLookupSummaForm* form() const { return form_; }
    // Runs the dialog (tests give their own); exec() when empty.
    std::function<int(QDialog&)> execDialog;

private:
    app::SheetContext& context_;
    QWidget* parent_;
    data::TZarnADODataSet* lines_;
    TLookupSummaForm* form_ = nullptr;
};

}  // namespace sheets
