/*
 * Shared pieces of the money sheets: grid columns and titles built from a table of fields and
 * label keys, and a person list with its lookup box. PersonList owns a PersonView dataset that
 * follows the object tree as its master. open attaches the context's connection and master, close
 * detaches them, and the context's lookup refresh reopens the list while it is active.
 */
#include "sheets/money/MoneyForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "app/CatalogJump.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "sheets/frame/DatasetSheet.h"
#include "sheets/people/PersonCreationBox.h"

namespace sheets {

void addMoneyColumns(browse::TZarnDBGrid& grid, const std::vector<MoneyColumn>& columns) {
    for (const MoneyColumn& c : columns)
        grid.addColumn(QString::fromLatin1(c.field));
    // A table without a Title field keeps all its columns visible.
    if (browse::GridColumn* title = grid.columnByField(QStringLiteral("Title")))
        title->setVisible(false);
}

void setMoneyTitles(DatasetSheet& sheet, const app::Texts& texts,
                    const std::vector<MoneyColumn>& columns) {
    for (const MoneyColumn& c : columns) {
        const QString title = texts.text(QString::fromLatin1(c.labelKey));
        sheet.viewDataset()->setDisplayLabel(c.field, title);
        // A field with no grid column still gets its display label.
        if (browse::GridColumn* col = sheet.grid()->columnByField(QString::fromLatin1(c.field)))
            col->setTitle(title);
    }
}

PersonList::PersonList(app::SheetContext& context, QObject* parent)
    : QObject(parent), context_(context) {
    dataset_ = new data::TZarnADODataSet(this);
    dataset_->setObjectName(QStringLiteral("dsPerson2"));
    dataset_->setCommandText("select  *  from PersonView\r\nwhere\r\n1=1\r\n\r\n");
    // The object's persons are picked on the client from all persons.
    dataset_->setMasterFields("ID");
    dataset_->setDetailFields("ID_Object");
    context_.guard(*dataset_);
    source_ = new data::DataSource(dataset_, this);
    // The QPointer lets the callback held by the context skip a list that has already been
    // destroyed.
    QPointer<PersonList> self(this);
    context_.addLookup([self] {
        if (self && self->dataset_->isActive())
            data::ReopenKeepPosition(*self->dataset_);
    });
}

void PersonList::open() {
    dataset_->setConnection(context_.connection());
    dataset_->setMaster(context_.dsObjectTree());
    // Master and connection are set even when there is no connection; only the open waits for one.
    if (context_.connection())
        dataset_->open();
}

void PersonList::close() {
    // The dataset is closed before its master and connection are dropped.
    dataset_->close();
    dataset_->setMaster(nullptr);
    dataset_->setConnection(nullptr);
}

void setUpPersonBox(browse::DBLookupComboBox& box, PersonList& list, app::SheetContext& context) {
    const app::Texts& texts = context.texts();
    // These are the labels of the drop-down's FIO and status fields.
    list.dataset()->setDisplayLabel("FIO", texts.text(QStringLiteral("TNS_FIO")));
    list.dataset()->setDisplayLabel("Name_PersonStatus", texts.text(QStringLiteral("TNS_STATUS")));
    box.setListSource(list.source(), QStringLiteral("ID_Person"), QStringLiteral("FIO"));
    box.setDropDownFields({QStringLiteral("FIO"), QStringLiteral("Name_PersonStatus")}, true);
    box.setTextEditable(true);
    box.addEditButton();
    // A name typed that the list does not show makes the person on the object.
    attachPersonCreation(&box, context);
}

}  // namespace sheets
