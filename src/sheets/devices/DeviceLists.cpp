/*
 * Builds the two pieces that the device sheets share for choosing a person: a person list kept as
 * a detail of the object tree, and a lookup box set up over that list. makePersonList must come
 * first, since setUpPersonBox reads its dataset.
 */
#include "sheets/devices/DeviceLists.h"

#include "app/SheetContext.h"
#include "browse/DBLookupComboBox.h"
#include "data/DataSource.h"
#include "data/ZarnADODataSet.h"
#include "sheets/materials/StockForm.h"
#include "sheets/people/PersonCreationBox.h"

namespace sheets {

data::TZarnADODataSet* makePersonList(app::SheetContext& context, QObject* owner) {
    data::TZarnADODataSet* ds = makeListDataset(
        context, owner, "dsPerson2", "select  *  from PersonView\r\nwhere\r\n1=1\r\n\r\n");
    // ID of the master row is matched to ID_Object, so once a sheet sets the object tree as
    // master, only that object's persons are listed.
    ds->setMasterFields("ID");
    ds->setDetailFields("ID_Object");
    context.guard(*ds);
    return ds;
}

void setUpPersonBox(app::SheetContext& context, browse::DBLookupComboBox* box,
                    data::TZarnADODataSet* persons, QObject* owner) {
    // The box stores ID_Person and shows FIO; the status column is only for telling apart persons
    // with the same name.
    box->setListSource(new data::DataSource(persons, owner), QStringLiteral("ID_Person"),
                       QStringLiteral("FIO"));
    box->setDropDownFields({QStringLiteral("FIO"), QStringLiteral("Name_PersonStatus")}, true);
    box->setTextEditable(true);
    box->addEditButton();
    attachPersonCreation(box, context);
}

}  // namespace sheets
