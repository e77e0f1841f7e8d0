#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace sheets {

// The debts of the current object's persons, read only: every active line of their
// accounts (payments and devices handed out negative, incoming money and work performed
// as stored), three footer rows with the total per currency, odd rows on pale blue.
class DebtSheet : public DatasetSheet {
    Q_OBJECT
public:
    DebtSheet(app::SheetContext& context, QWidget* page);

    // The colour of the odd rows.
    static QColor oddRowColor();
    // The rows on screen made as high as their texts (the others keep one line until
    // they are scrolled into view): a large view is not measured row by row.
    void fitShownRows();

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;

private:
    void fitSoon();
    bool fitPending_ = false;
};

std::unique_ptr<app::Sheet> makeDebtSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
