#pragma once

#include "sheets/frame/FormRows.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <span>

class QGridLayout;
class QEvent;
class QLabel;
class QWidget;

namespace app {
class SheetContext;
}
namespace browse {
class DBLookupComboBox;
class TZarnDBGrid;
}  // namespace browse
namespace data {
class DataSource;
class Dataset;
class TZarnADODataSet;
}  // namespace data

namespace sheets {

class DatasetSheet;

// What the stock and device sheets share in building their pages.

// A grid column: the field and the key of its title ("" keeps the field's own label).
struct StockColumn {
    const char* field;
    const char* labelKey;
};

// Adds the columns in order; `Title` (the object's path) shows only with all objects.
void addStockColumns(browse::TZarnDBGrid& grid, std::span<const StockColumn> columns);
// Titles of the columns and display labels of the view's fields from the texts.
void titleStockColumns(app::SheetContext& context, browse::TZarnDBGrid& grid, data::Dataset& view,
                       std::span<const StockColumn> columns);
// A footer with the per-currency total of `field`.
void addSumFooter(browse::TZarnDBGrid& grid, data::Dataset& view, const QString& field);

// Sets the text of the label of that object name on the page (nothing when absent).
void setLabelText(QWidget* page, const char* labelName, const QString& text);

// A list dataset of a lookup box, reopened (keeping its place) by RefreshLookups while
// it is open; opened with the sheet.
data::TZarnADODataSet* makeListDataset(app::SheetContext& context, QObject* owner, const char* name,
                                       const char* statement);

// A lookup box whose typed unknown text makes a catalogue row: `create` gets the text
// and returns the new key (0: nothing made); the list is reopened and the key chosen.
void createOnTyping(browse::DBLookupComboBox* box, data::Dataset* list,
                    std::function<std::int64_t(const QString&)> create);

// The record's posting takes the display text `field` of the view's current row as its
// name: through the posting dataset when it shows that posting, else by a statement.
// The view is the one whose row was just posted.
void namePostingAfter(app::SheetContext& context, data::Dataset& view, const char* field);

// The rest hint of the posting editor's quantity box (editAmount) on the supply and
// consumption sheets: what is left of the view's material in its unit on its object.
// Empty when the row has no material or no object.
QString materialRestHintOf(app::SheetContext& context, data::Dataset& view);

// Shows that hint over the quantity box of the posting editor placed in `slot` while the
// sheet is shown: attach after the sheet's activation, detach when it is hidden.
class RestHintFilter : public QObject {
    Q_OBJECT
public:
    RestHintFilter(app::SheetContext& context, data::Dataset& view, QObject* parent);
    void attach(QWidget* slot);
    void detach();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    app::SheetContext& context_;
    data::Dataset& view_;
    QList<QPointer<QWidget>> watched_;
};

}  // namespace sheets
