#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"
#include "summary/GanttView.h"

class QPushButton;
namespace browse {
class DBEdit;
class DBLookupComboBox;
}  // namespace browse
namespace data {
class DataSource;
class TZarnADODataSet;
}  // namespace data

namespace summary {

class MonthPanel;

// A month chart of the current object: the works (a bar per work, split where the work
// is done) or the supplies (a disc on the request, purchase and delivery days). The grid
// is read only over the month view, generated again before every open; the panel above
// chooses the month, the panel below edits the current row's dates, and leaving it
// moves the bar at once. Print shows the whole chart in the program's preview.
class GanttSheet : public sheets::DatasetSheet {
    Q_OBJECT
public:
    GanttSheet(app::SheetContext& context, QWidget* page, ChartKind kind);
    ~GanttSheet() override;

    ChartKind chartKind() const { return kind_; }
    MonthPanel* monthPanel() const { return monthPanel_; }

    void activate() override;
    void deactivate() override;
    void Insert() override {}
    void Delete() override {}
    void Same() override {}
    bool canSame() const override { return false; }
    void Print() override;
    QStringList layoutPaths() const override;

    // The month view read again for the panel's month, on the same row; a closed chart
    // is opened.
    void refreshChart();
    // The month of the current row's begin date (works); nothing without one.
    void locateMonth();
    // The printout's page header.
    QString pageHeader() const;

    // Work panel (PanelEditDateGanttWork).
    browse::DBEdit* editBeginDate = nullptr;
    browse::DBEdit* editEndDate = nullptr;
    browse::DBEdit* editCompletion = nullptr;
    QPushButton* btnLocate = nullptr;
    // Supply panel (PanelControlsGanttMaterial).
    browse::DBEdit* editAskDate = nullptr;
    browse::DBEdit* editBuyDate = nullptr;
    browse::DBEdit* editSetDate = nullptr;
    browse::DBLookupComboBox* lookupState = nullptr;
    data::TZarnADODataSet* dsSupplyState2 = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;

private:
    void beforeViewOpen();
    void showDayColumns(int days);
    void colourTitles();

    ChartKind kind_;
    MonthPanel* monthPanel_ = nullptr;
    data::DataSource* srcStates_ = nullptr;
};

std::unique_ptr<app::Sheet> makeGanttWorkSheet(app::SheetContext& context, QWidget* page);
std::unique_ptr<app::Sheet> makeGanttMaterialSheet(app::SheetContext& context, QWidget* page);

}  // namespace summary
