/*
 * Turns a name typed into a lookup box, one its list does not hold, into a new row.
 * attachPersonCreation ties the box's notInList signal to createTypedEntry inside the error
 * boundary. createTypedEntry picks the creation rule by kind, makes sure the new key is in the
 * box's list, and then selects it. A person on an object also takes the object tree's current
 * object, the session's default currency and a pay name dated today.
 */
#include "sheets/people/PersonCreationBox.h"

#include <QDate>
#include <QString>

#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ErrorBoundary.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "sheets/rules/PersonCreation.h"

namespace sheets {

namespace {

// Gives 0 when there is no object tree or the tree is closed or empty; the person-on-object rule
// then receives 0 as its object.
std::int64_t currentObject(app::SheetContext& context) {
    data::TZarnADODataSet* tree = context.dsObjectTree();
    if (!tree || !tree->isActive() || tree->isEmpty())
        return 0;
    return tree->field("ID").asInteger();
}

// The box's own list, reopened when the refresh did not bring the new key into it
// (a list no one registered with RefreshLookups).
void bringIntoList(browse::DBLookupComboBox* box, std::int64_t key) {
    // A box with no list source, or with a closed list, is left alone.
    data::DataSource* source = box->listSource();
    data::Dataset* list = source ? source->dataset() : nullptr;
    if (!list || !list->isActive())
        return;
    const std::string field = box->keyField().toStdString();
    // The list is searched by the box's own key field; it is reopened, keeping its position, only
    // when the key is not found.
    if (!list->locate(field, jet::Value::integer(key)))
        data::ReopenKeepPosition(*list);
}

}  // namespace

long long createTypedEntry(browse::DBLookupComboBox* box, app::SheetContext& context,
                           TypedCreation kind, const QString& text) {
    db::SqlRunner* runner = context.runner();
    // With no runner, or a text of blanks only, nothing is created and 0 is returned.
    if (!runner || text.trimmed().isEmpty())
        return 0;
    std::int64_t key = 0;
    switch (kind) {
        case TypedCreation::PersonOnObject:
            key = createPersonOnObject(*runner, text, currentObject(context),
                                       context.session().DefaultCurrency,
                                       newPayName(context.texts(), QDate::currentDate()));
            break;
        case TypedCreation::Register:
            key = createRegisteredPerson(*runner, text);
            break;
        case TypedCreation::Status:
            key = createPersonStatus(*runner, text);
            break;
    }
    // A key of 0 or below means the rule created nothing, so the box is left with its typed text.
    if (key <= 0)
        return 0;
    // A status reopens only the box's own list, with no general lookup refresh.
    if (kind == TypedCreation::Status) {
        data::DataSource* source = box->listSource();
        if (data::Dataset* list = source ? source->dataset() : nullptr)
            data::ReopenKeepPosition(*list);
    } else {
        // The refresh comes first; bringIntoList then only reopens the list when the refresh did
        // not reach it.
        context.RefreshLookups();
        bringIntoList(box, key);
    }
    // Selecting comes after the list holds the key, so the box can find the row and show its text.
    box->selectKey(QVariant::fromValue<qlonglong>(key));
    return key;
}

void attachPersonCreation(browse::DBLookupComboBox* box, app::SheetContext& context,
                          TypedCreation kind) {
    // The box is the receiver, so the connection ends with the box; the context is captured by
    // reference and has to outlive it.
    QObject::connect(box, &browse::LookupComboBox::notInList, box,
                     [box, &context, kind](const QString& text) {
                         browse::guarded([&] { createTypedEntry(box, context, kind, text); });
                     });
}

}  // namespace sheets
