#pragma once

#include "sheets/frame/BoxJump.h"
#include "sheets/frame/FormRows.h"

#include <QObject>
#include <QString>
#include <vector>

class QGridLayout;
class QWidget;

namespace app {
class SheetContext;
class Texts;
}  // namespace app
namespace browse {
class DBLookupComboBox;
class TZarnDBGrid;
}  // namespace browse
namespace data {
class DataSource;
class TZarnADODataSet;
}  // namespace data

namespace sheets {

class DatasetSheet;

// A grid column of a money sheet and the key of its title and the view field's label.
struct MoneyColumn {
    const char* field;
    const char* labelKey;
};

// Adds the columns in order; the objects' paths (Title) are hidden.
void addMoneyColumns(browse::TZarnDBGrid& grid, const std::vector<MoneyColumn>& columns);
// Titles the columns and labels the view's fields from the language file.
void setMoneyTitles(DatasetSheet& sheet, const app::Texts& texts,
                    const std::vector<MoneyColumn>& columns);

// The persons of the current object for a sheet's person box: PersonView following the
// object tree, reopened with the lookup lists (RefreshLookups) while open.
class PersonList : public QObject {
    Q_OBJECT
public:
    PersonList(app::SheetContext& context, QObject* parent);
    data::TZarnADODataSet* dataset() const { return dataset_; }
    data::DataSource* source() const { return source_; }
    void open();
    void close();

private:
    app::SheetContext& context_;
    data::TZarnADODataSet* dataset_;
    data::DataSource* source_;
};

// A person box over the list: key ID_Person, FIO shown, FIO and status in the drop-down
// with titles (sortable by a click on a title), a name typed that the list does not show
// creates the person on the current object.
void setUpPersonBox(browse::DBLookupComboBox& box, PersonList& list, app::SheetContext& context);

}  // namespace sheets
