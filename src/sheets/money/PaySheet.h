#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBEdit;
class DBLookupComboBox;
}  // namespace browse

namespace sheets {

class PersonList;

// Money paid out (TabSheetPay) or received (TabSheetIncoming) on the current object:
// the rows of Pays of one kind with their postings. A new row is saved with its posting
// at once; the copy keeps the person and the kind without the sum; the person box
// creates a person typed in and jumps to the persons on the object.
class PaySheet : public DatasetSheet {
    Q_OBJECT
public:
    PaySheet(app::SheetContext& context, QWidget* page, bool incoming);

    bool incoming() const { return incoming_; }
    // editPayName / editIncomingName, and so on.
    browse::DBEdit* editName = nullptr;
    browse::DBLookupComboBox* editFIO = nullptr;
    browse::DBEdit* editComments = nullptr;
    PersonList* personList() const { return persons_; }

    // The name of a new row: "TNS_NEWPAY" (or "TNS_NEWINCOMING"), a blank, today's
    // date in the short date format.
    QString newName() const;

    void activate() override;
    void deactivate() override;
    void connectionClosing() override;

    // The mouse was released over the grid: the selected rows' ID_Pay are kept for
    // copying or moving to another object.
    void captureSelection();

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;

private:
    bool incoming_;
    PersonList* persons_ = nullptr;
};

std::unique_ptr<app::Sheet> makePaySheet(app::SheetContext& context, QWidget* page);
std::unique_ptr<app::Sheet> makeIncomingSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
