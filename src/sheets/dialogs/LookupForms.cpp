/*
 * Three choice dialogs share one frame. The base constructor builds the read-only grid and the
 * Select/Close bar. setDataset swaps in a dataset by rebuilding the grid source and asking the
 * subclass for its columns. updateOk keeps OK enabled only while that dataset is open and has a
 * current row. A double-click goes through btnOk, so the same enabled state gates both ways of
 * accepting. The sum form also draws footer rows computed from the current dataset.
 */
#include "sheets/dialogs/LookupForms.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Texts.h"
#include "browse/DatasetGridSource.h"
#include "browse/ZarnDBGrid.h"
#include "data/Dataset.h"
#include "data/Helpers.h"
#include "sheets/dialogs/DialogButtons.h"

namespace sheets {

LookupGridForm::LookupGridForm(const app::Texts& texts, QWidget* parent)
    : QDialog(parent), texts_(texts) {
    auto* layout = new QVBoxLayout(this);
    Grid = new browse::TZarnDBGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setReadOnly(true);
    layout->addWidget(Grid, 1);
    const DialogButtons bar =
        addDialogButtons(this, layout, texts.text(QStringLiteral("TNS_SELECT")),
                         texts.text(QStringLiteral("TNS_BUTTON_CLOSE")), true);
    btnOk = bar.ok;
    btnClose = bar.close;
    // Double-clicks reach this lambda through btnOk->click(), so this enabled check is the single
    // point that decides whether the dialog accepts.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (btnOk->isEnabled()) {
            accept();
        }
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { btnOk->click(); });
    resize(640, 360);
    // No dataset is set yet, so this starts with OK disabled.
    updateOk();
}

void LookupGridForm::setDataset(data::Dataset* dataset) {
    // Signals of the previous dataset are cut so that a dataset no longer shown cannot toggle OK.
    if (dataset_) {
        disconnect(dataset_, nullptr, this, nullptr);
    }
    dataset_ = dataset;
    // The grid is detached from the old source before that source is deleted, so the grid never
    // points at a freed source.
    Grid->setSource(nullptr);
    Grid->clearColumns();
    delete source_;
    source_ = nullptr;
    if (dataset) {
        source_ = new browse::DatasetGridSource(dataset, this);
        Grid->setSource(source_);
        Grid->clearColumns();  // the grid's own columns for every field are not wanted
        addColumns();
        // A current-row move, a reset of rows and opening or closing can each change whether a
        // current row exists, so all three re-evaluate OK.
        connect(dataset, &data::Dataset::currentChanged, this, [this] { updateOk(); });
        connect(dataset, &data::Dataset::rowsReset, this, [this] { updateOk(); });
        connect(dataset, &data::Dataset::activeChanged, this, [this] { updateOk(); });
    }
    updateOk();
}

void LookupGridForm::updateOk() {
    // For example, an open dataset with no rows reports currentRow -1 and leaves OK disabled, and
    // so does a closed one.
    btnOk->setEnabled(dataset_ && dataset_->isActive() && dataset_->currentRow() >= 0);
}

TLookupCostForm::TLookupCostForm(const app::Texts& texts, QWidget* parent)
    : LookupGridForm(texts, parent) {
    setObjectName(QStringLiteral("LookupCostForm"));
}

void TLookupCostForm::addColumns() {
    const std::pair<const char*, const char*> columns[] = {
        {"Name_Post", "TNS_NAME"}, {"ExtInfo", "TNS_EXTINFO"}, {"Category", "TNS_CATEGORY"},
        {"Cost", "TNS_PRICE"},     {"Unit", "TNS_UNIT"},       {"Name_Currency", "TNS_CURRENCY"}};
    for (const auto& [field, key] : columns) {
        Grid->addColumn(QString::fromLatin1(field), texts_.text(QString::fromLatin1(key)));
    }
}

TLookupSummaForm::TLookupSummaForm(const app::Texts& texts, QWidget* parent)
    : LookupGridForm(texts, parent) {
    setObjectName(QStringLiteral("LookupSummaForm"));
    Grid->setFooterRowCount(3);
    Grid->setFooterColor(QColor(192, 220, 192));  // money green
    // Footer row r pairs the r-th currency name under Name_Currency with the Summa total for value
    // 2 + r, so rows 0, 1 and 2 use 2, 3 and 4.
    Grid->footerText = [this](const browse::GridColumn& column, int row) -> std::optional<QString> {
        static const char* const keys[] = {"TNS_DOLL", "TNS_EURO", "TNS_UE"};
        // Any row outside the three footer rows gets empty text.
        if (row < 0 || row > 2) {
            return QString();
        }
        if (column.fieldName() == QLatin1String("Name_Currency")) {
            return texts_.text(QString::fromLatin1(keys[row]));
        }
        // Before setDataset has been called there is nothing to sum, so the cell stays empty.
        if (column.fieldName() == QLatin1String("Summa") && dataset()) {
            return data::CurrencySumText(*dataset(), "Summa", 2 + row);
        }
        return QString();
    };
}

void TLookupSummaForm::addColumns() {
    const std::pair<const char*, const char*> columns[] = {
        {"Name_Post", "TNS_NAME"},    {"FIO", "TNS_FIO"},
        {"Summa", "TNS_SUMMA"},       {"Name_Currency", "TNS_CURRENCY"},
        {"Category", "TNS_CATEGORY"}, {"Commited", "TNS_COMMITED"}};
    for (const auto& [field, key] : columns) {
        Grid->addColumn(QString::fromLatin1(field), texts_.text(QString::fromLatin1(key)));
    }
    // The footer cells are matched by field name, so the footer is recomputed only once the
    // columns exist.
    Grid->updateFooter();
}

TLookupPersonForm::TLookupPersonForm(const app::Texts& texts, QWidget* parent)
    : LookupGridForm(texts, parent) {
    setObjectName(QStringLiteral("LookupPersonForm"));
    setWindowTitle(texts.text(QStringLiteral("TNS_PERSONAL")));
    // Two short columns are stretched to the dialog's width rather than sized to their contents.
    Grid->setAutoFitColWidths(true);
}

void TLookupPersonForm::addColumns() {
    Grid->addColumn(QStringLiteral("Name_PersonStatus"), texts_.text(QStringLiteral("TNS_STATUS")));
    Grid->addColumn(QStringLiteral("FIO"), texts_.text(QStringLiteral("TNS_FIO")));
}

}  // namespace sheets
