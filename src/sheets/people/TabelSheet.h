#pragma once

#include <QDate>
#include <memory>

#include "sheets/frame/DatasetSheet.h"

class QDateEdit;
class QLineEdit;

namespace browse {
class DBEdit;
class DBLookupComboBox;
class DBNumberEdit;
}  // namespace browse

namespace sheets {

class PersonDebts;

// The month timesheet (TabSheetTabel): one line per person of the current object (or of
// all objects) with the hours of each day of the selector's month and their total, the
// form of the day under the cursor, and the hours per person and month over all objects.
//
// The day under the cursor: moving in the month grid moves the selector to that day and
// the form (dsTabel, the shown month's rows and the placeholder row) to that person's
// row of that day, making the row when there is none; a day the month does not have and
// an empty month leave the form on the placeholder, where nothing can be typed.
class TabelSheet : public DatasetSheet {
    Q_OBJECT
public:
    TabelSheet(app::SheetContext& context, QWidget* page);
    ~TabelSheet() override;

    void activate() override;
    void deactivate() override;
    // btnDebts: the current person's account lines on all objects.
    void Debts() override;
    PersonDebts* debts = nullptr;
    void Insert() override;
    // Deletes the current person's rows of the shown month after the question.
    void Delete() override;
    QStringList layoutPaths() const override;
    void connectionClosing() override;
    void connectionReopened() override;

    // btnNewMonth: last month's people get a row today; the grids are read again.
    void NewMonth() override;
    // The show-all box of the grid header: every object's people. The month view is
    // rebuilt at once when it is open.
    void setShowAll(bool on);
    bool showAllChanged(bool on) override;
    bool showingAll() const override { return showAll_; }
    bool showAll() const { return showAll_; }
    // Shows a month: the selector goes to that date and the month view is rebuilt.
    void showMonth(const QDate& day);
    // The pivot's double click: that row's month, the selector on its 1st, the person
    // of the pivot row located in the month grid.
    void showPivotMonth();
    // The pivot goes to the person of the synchronisation keys (kind "Person").
    void locatePivot();
    // The day the selector shows.
    QDate selectorDate() const;
    // The form follows the month grid's current cell (called on every move).
    void followCursor();
    // Whether the form is on the placeholder row.
    bool onPlaceholder() const;

    QDateEdit* editTabelDate = nullptr;
    browse::DBLookupComboBox* editTabelPerson = nullptr;
    browse::DBNumberEdit* editTabelHours = nullptr;
    browse::DBEdit* editTabelComments = nullptr;
    QLineEdit* editTabelName_Post = nullptr;
    QLineEdit* editTabelCost = nullptr;
    QLineEdit* editTabelCurrency = nullptr;
    browse::TZarnDBGrid* GridTabelPivot = nullptr;
    data::TZarnADODataSet* dsTabelPivot = nullptr;
    // The current object's persons, the list of editTabelPerson.
    data::TZarnADODataSet* dsTabelPersons = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;

private:
    void freezeNames();
    void openMonth();
    void reopenGrids();
    void setDayColumn(int day);
    void gotoPlaceholder();
    bool locateDay(std::int64_t person, const QDate& day);
    void personChosen();
    void showRate();
    void selectorChanged();
    void beforeTabelPost();
    void buildPivot();

    bool showAll_ = false;
    QDate shown_;             // the first day of the month shown
    bool following_ = false;  // followCursor is running
};

std::unique_ptr<app::Sheet> makeTabelSheet(app::SheetContext& context, QWidget* page);

RecordKind tabelKind();

// The colours of the month grid's current cell: navy while the grid has the focus,
// sky blue otherwise.
inline constexpr unsigned kTabelFocusedCell = 0x000080;
inline constexpr unsigned kTabelCurrentCell = 0xA6CAF0;

}  // namespace sheets
