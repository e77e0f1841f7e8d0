/*
 * Shows a read-only grid of the debt view with wrapped cell texts, row heights fitted to those
 * texts, and footer rows that total Summa for each kAccountFooter entry. The record kind names the
 * view and the key ID_Post, and the form area is hidden at construction. A view reset, a scroll or
 * a column resize all go through fitSoon, which queues a single fitShownRows per event-loop pass.
 * The drawing hook wraps text with the same 3-pixel side padding that fitShownRows measures with.
 */
#include "sheets/money/DebtSheet.h"

#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/RowMarks.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "sheets/money/MoneyForm.h"
#include "sheets/rules/Debts.h"

namespace sheets {

namespace {

// Title is hidden by addMoneyColumns. The other fields show in this order and take their titles
// from these keys in setLabels.
const std::vector<MoneyColumn> kColumns = {
    {"Title", "TNS_KIT"},         {"Name_Post", "TNS_NAME"},
    {"FIO", "TNS_FIO"},           {"Name_PersonStatus", "TNS_STATUS"},
    {"Summa", "TNS_SUMMA"},       {"Name_Currency", "TNS_CURRENCY"},
    {"Category", "TNS_CATEGORY"}, {"NDate", "TNS_DATE"},
    {"Commited", "TNS_COMMITED"},
};

// The cell's text wrapped within the cell (the row was made as high as it needs), the
// focused cell framed as the grid frames it.
void drawWrapped(browse::CellDrawInfo& cell) {
    QPainter* painter = cell.painter;
    // Without a painter the cell is left to the grid and handled stays false.
    if (!painter)
        return;
    painter->save();
    painter->fillRect(cell.rect, cell.background);
    painter->setFont(cell.font);
    painter->setPen(cell.textColor);
    const Qt::Alignment align = (cell.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    // The text sits 3 pixels in from each side, which matches the column width minus 6 that
    // fitShownRows measures with.
    painter->drawText(cell.rect.adjusted(3, 0, -3, 0), int(align) | Qt::TextWordWrap, cell.text);
    // The dotted frame needs both the cell and the grid itself to be focused. The -1 keeps its
    // right and bottom edges inside the cell.
    if ((cell.state & browse::CellFocused) && (cell.state & browse::CellGridFocused)) {
        QPen pen(cell.textColor);
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->drawRect(cell.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
    cell.handled = true;
}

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
    k.gridLayoutPath = QStringLiteral("GridDebt");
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
    grid.setWordWrap(true);
    grid.drawColumnCell = [](browse::CellDrawInfo& cell) {
        // Zero-based rows 1, 3, 5 and so on take the tint. It is set before the marks are painted
        // and the text is drawn.
        if (cell.row % 2 == 1)
            cell.background = oddRowColor();
        browse::paintRowMarks(cell);
        drawWrapped(cell);
    };
    grid.setFooterRowCount(int(kAccountFooter.size()));
    grid.footerText = [this](const browse::GridColumn& column, int row) -> std::optional<QString> {
        // Rows past kAccountFooter get empty cells. The currency column shows the footer entry's
        // text, and Summa shows that entry's sum.
        if (row < 0 || row >= int(kAccountFooter.size()))
            return QString();
        if (column.fieldName() == QLatin1String("Name_Currency"))
            return context().texts().text(QString::fromLatin1(kAccountFooter[row].key));
        if (column.fieldName() == QLatin1String("Summa"))
            return accountFooterSum(*viewDataset(), row);
        return QString();
    };
    // The footer is recomputed when the rows reset and when the view opens or closes. These
    // connections live as long as the grid does.
    connect(viewDataset(), &data::Dataset::rowsReset, &grid, [g = &grid] { g->updateFooter(); });
    connect(viewDataset(), &data::Dataset::activeChanged, &grid,
            [g = &grid](bool) { g->updateFooter(); });
    // Rows are fitted as they come into view.
    connect(viewDataset(), &data::Dataset::rowsReset, this, [this] { fitSoon(); });
    connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitSoon(); });
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { fitSoon(); });
}

void DebtSheet::fitSoon() {
    // Several signals in one pass, such as a reset followed by a scroll, cause only one fit,
    // because the flag stays set until the queued call runs.
    if (fitPending_)
        return;
    fitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        fitPending_ = false;
        fitShownRows();
    });
}

void DebtSheet::fitShownRows() {
    browse::TZarnDBGrid* g = grid();
    if (!g || !g->model())
        return;
    QHeaderView* rows = g->verticalHeader();
    const int base = rows->defaultSectionSize();
    const QFontMetrics fm(g->font());
    const int n = g->model()->rowCount();
    const int height = g->viewport()->height();
    int y = 0;
    // Starts at the first row shown and stops once the summed heights fill the viewport, so only
    // visible rows are measured. For example, a 300-pixel viewport with 60-pixel rows fits five
    // rows.
    for (int r = std::max(0, g->rowAt(0)); r < n && y < height; ++r) {
        // Each row starts again from the header's default size, so a row whose text got shorter
        // shrinks back.
        int h = base;
        for (int i = 0; i < g->columnCount(); ++i) {
            const browse::GridColumn* c = g->column(i);
            if (!c->isVisible())
                continue;
            const QString text = g->cellText(r, c);
            if (text.isEmpty())
                continue;
            // The box is the column width less 6 padding pixels, with a height of 1<<20 so that
            // only the width limits wrapping. With a 106-pixel column and text that wraps to 45
            // pixels, h becomes 51 unless another column needs more.
            const QRect box(0, 0, std::max(1, c->width() - 6), 1 << 20);
            h = std::max(h, fm.boundingRect(box, Qt::TextWordWrap, text).height() + 6);
        }
        if (rows->sectionSize(r) != h)
            rows->resizeSection(r, h);
        y += h;
    }
}

void DebtSheet::buildForm(QWidget*) {}

void DebtSheet::setLabels() {
    setMoneyTitles(*this, context().texts(), kColumns);
}

std::unique_ptr<app::Sheet> makeDebtSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<DebtSheet>(context, page);
}

}  // namespace sheets
