#include "sheets/money/DebtSheet.h"

#include <QColor>

#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/RowMarks.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "sheets/money/MoneyForm.h"
#include "sheets/rules/Debts.h"

namespace sheets {

namespace {

const std::vector<MoneyColumn> kColumns = {
    {"Title", "TNS_KIT"},         {"Name_Post", "TNS_NAME"},
    {"FIO", "TNS_FIO"},           {"Name_PersonStatus", "TNS_STATUS"},
    {"Summa", "TNS_SUMMA"},       {"Name_Currency", "TNS_CURRENCY"},
    {"Category", "TNS_CATEGORY"}, {"NDate", "TNS_DATE"},
    {"Commited", "TNS_COMMITED"},
};

RecordKind debtKind() {
    RecordKind k;
    k.viewName = QStringLiteral("dsDebtView");
    k.viewStatement = QString::fromLatin1(kDebtViewStatement);
    // Nothing is edited here: the edit dataset stays closed.
    k.editName = QStringLiteral("dsDebt");
    k.keyField = QStringLiteral("ID_Post");
    k.gridPanelName = QStringLiteral("PanelGridDebt");
    k.gridName = QStringLiteral("GridDebt");
    k.formName = QStringLiteral("ScrollBoxDebtForm");
    k.layoutGridPath = QStringLiteral("GridDebt");
    return k;
}

}  // namespace

DebtSheet::DebtSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, debtKind()) {
    buildPage();
    // No form and no posting editor below the grid.
    formArea()->parentWidget()->hide();
}

QColor DebtSheet::oddRowColor() {
    return QColor(240, 250, 255);
}

void DebtSheet::addColumns(browse::TZarnDBGrid& grid) {
    addMoneyColumns(grid, kColumns);
    grid.setTitleLines(2);
    grid.setAutoRowHeight(true);
    grid.drawColumnCell = [](browse::CellDrawInfo& cell) {
        if (cell.row % 2 == 1)
            cell.background = oddRowColor();
        browse::paintRowMarks(cell);
    };
    grid.setFooterRowCount(int(kAccountFooter.size()));
    grid.footerText = [this](const browse::GridColumn& column, int row) -> std::optional<QString> {
        if (row < 0 || row >= int(kAccountFooter.size()))
            return QString();
        if (column.fieldName() == QLatin1String("Name_Currency"))
            return context().texts().text(QString::fromLatin1(kAccountFooter[row].key));
        if (column.fieldName() == QLatin1String("Summa"))
            return accountFooterSum(*viewDataset(), row);
        return QString();
    };
    connect(viewDataset(), &data::Dataset::rowsReset, &grid, [g = &grid] { g->updateFooter(); });
    connect(viewDataset(), &data::Dataset::activeChanged, &grid,
            [g = &grid](bool) { g->updateFooter(); });
}

void DebtSheet::buildForm(QWidget*) {}

void DebtSheet::setLabels() {
    setMoneyTitles(*this, context().texts(), kColumns);
}

std::unique_ptr<app::Sheet> makeDebtSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<DebtSheet>(context, page);
}

}  // namespace sheets
