/*
 * Default record commands of a sheet. Navigation acts on view(), and Insert and Delete act on
 * editDataset(). Each command does nothing when its dataset is missing or inactive, and Delete
 * also needs a current row.
 */
#include "app/Sheet.h"

#include <QWidget>

#include "data/Dataset.h"

namespace app {

Sheet::Sheet(SheetContext& context, QWidget* page)
    : QObject(page), context_(context), page_(page) {}

Sheet::~Sheet() = default;

// The name is the page's object name, or empty when there is no page.
QString Sheet::name() const {
    return page_ ? page_->objectName() : QString();
}

void Sheet::First() {
    if (data::Dataset* v = view(); v && v->isActive())
        v->first();
}

void Sheet::Prior() {
    if (data::Dataset* v = view(); v && v->isActive())
        v->prior();
}

void Sheet::Next() {
    if (data::Dataset* v = view(); v && v->isActive())
        v->next();
}

void Sheet::Last() {
    if (data::Dataset* v = view(); v && v->isActive())
        v->last();
}

void Sheet::Insert() {
    if (data::Dataset* d = editDataset(); d && d->isActive())
        d->insert();
}

void Sheet::Delete() {
    if (data::Dataset* d = editDataset(); d && d->isActive() && !d->isEmpty())
        d->deleteRecord();
}

}  // namespace app
