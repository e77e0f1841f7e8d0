#pragma once

#include <functional>
#include <memory>

#include "app/Sheet.h"
#include "summary/ReportChoice.h"

class QListWidget;
class QRadioButton;

namespace browse {
class PanelDate;
}

namespace summary {

// The reports sheet: the common report made of ticked sections (each enabled by the
// read right of its sheet) or one separate document; the date panel goes into
// PanelDateSlot. choice() is what the report builder reads.
class CommonReportSheet : public app::Sheet {
    Q_OBJECT
public:
    CommonReportSheet(app::SheetContext& context, QWidget* page);

    void activate() override;

    QRadioButton* rbCommonReport1 = nullptr;
    QRadioButton* rbCommonReport2 = nullptr;
    QListWidget* ReportList = nullptr;
    QListWidget* ReportList2 = nullptr;
    QWidget* PanelDateSlot = nullptr;
    browse::PanelDate* PanelDate = nullptr;

    // rbCommonReport1 / rbCommonReport2 chosen.
    void chooseCommon();
    void chooseSeparate();
    // Each section enabled by the read right of its target for the current role.
    void applyRights();
    ReportChoice choice() const;
    // The date panel's part of the choice: the panel's period, condition and sort.
    void fillPeriod(ReportChoice& choice) const;

private:
    void setLabels();
};

std::unique_ptr<app::Sheet> makeCommonReportSheet(app::SheetContext& context, QWidget* page);

}  // namespace summary
