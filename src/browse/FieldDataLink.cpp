/*
 * Links one edit control to a named field of whatever dataset a DataSource holds. setDataSource
 * follows the source's datasetChanged, and attach() rewires the dataset's signals into dataChanged
 * (with keepTyping), editingChanged and activeChanged. Most of these pass through changed() or
 * stateChanged(), which stay silent while the link's own edit() runs or the dataset's controls are
 * disabled. Changes go edit() then write(), and std exceptions from the dataset become editFailed.
 * A static registry of live links lets updateRecord() ask every control on a dataset to write its
 * pending text.
 */
#include "browse/FieldDataLink.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "data/DataSource.h"
#include "data/Dataset.h"

namespace browse {

namespace {

// Registry of live links: the constructor adds each link and the destructor removes it.
std::vector<FieldDataLink*>& allLinks() {
    static std::vector<FieldDataLink*> links;
    return links;
}

}  // namespace

FieldDataLink::FieldDataLink(QObject* parent) : QObject(parent) {
    allLinks().push_back(this);
}

FieldDataLink::~FieldDataLink() {
    auto& links = allLinks();
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void FieldDataLink::setDataSource(data::DataSource* source) {
    // The same source again does nothing, so no reattach and no dataChanged.
    if (source_ == source)
        return;
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &data::DataSource::datasetChanged, this, &FieldDataLink::attach);
        // Deleting the source detaches the link from its dataset.
        connect(source_, &QObject::destroyed, this, [this] { attach(nullptr); });
    }
    // A new source and a null one are both attached at once, so the control reads its value
    // straight away.
    attach(source_ ? source_->dataset() : nullptr);
}

void FieldDataLink::setFieldName(const QString& name) {
    fieldName_ = name;
    // A new field name means another value to show, so any typing is dropped.
    changed(false);
}

data::Dataset* FieldDataLink::dataset() const {
    return dataset_.data();
}

void FieldDataLink::attach(data::Dataset* dataset) {
    // Only the old dataset's connections to this link are cut.
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset_) {
        data::Dataset* ds = dataset_;
        connect(ds, &data::Dataset::activeChanged, this, [this](bool active) {
            if (controlsDisabled())
                return;
            emit activeChanged(active);
            changed(false);
        });
        connect(ds, &data::Dataset::stateChanged, this, &FieldDataLink::stateChanged);
        connect(ds, &data::Dataset::rowsReset, this, [this] { changed(false); });
        connect(ds, &data::Dataset::currentChanged, this, [this] { changed(false); });
        connect(ds, &data::Dataset::rowInserted, this, [this] { changed(false); });
        connect(ds, &data::Dataset::rowRemoved, this, [this] { changed(false); });
        // A change in how the fields look keeps what the user is typing.
        connect(ds, &data::Dataset::fieldsLookChanged, this, [this] { changed(true); });
        connect(ds, &data::Dataset::rowChanged, this, &FieldDataLink::rowChanged);
        // Posting or moving from code: what the user typed is written first.
        connect(ds, &data::Dataset::updateRecordRequested, this, [this] {
            if (updateData_)
                updateData_();
        });
        // The QPointer is already null here, so the control is told directly that the data is
        // gone.
        connect(ds, &QObject::destroyed, this, [this] {
            editing_ = false;
            emit activeChanged(false);
            emit dataChanged(false);
        });
    }
    // Taken from the new dataset, so the next stateChanged compares against the right state.
    editing_ = isEditing();
    emit activeChanged(isActive());
    changed(false);
}

std::optional<data::Field> FieldDataLink::field() const {
    data::Dataset* ds = dataset_.data();
    // A closed dataset, an empty name or an unknown field gives no field.
    if (!ds || !ds->isActive() || fieldName_.isEmpty())
        return std::nullopt;
    const int index = ds->fieldIndex(fieldName_.toStdString());
    if (index < 0)
        return std::nullopt;
    return ds->field(index);
}

bool FieldDataLink::isEditing() const {
    return data::isEditing(dataset_.data());
}

bool FieldDataLink::controlsDisabled() const {
    data::Dataset* ds = dataset_.data();
    return ds && ds->controlsDisabled();
}

void FieldDataLink::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    changed(true);
}

bool FieldDataLink::canModify() const {
    if (readOnly_)
        return false;
    std::optional<data::Field> f = field();
    // The link's, the dataset's and the field's read-only settings all have to allow the change.
    if (!f || !f->dataset()->canModify() || f->isReadOnly())
        return false;
    const data::FieldDef& def = f->def();
    // Auto-increment and counter columns take their values from the database, never from the
    // control.
    return !def.autoIncrement && def.type != jet::ColumnType::Counter;
}

bool FieldDataLink::edit() {
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    // Mutes changed() and stateChanged() while the dataset enters edit, so the control is not told
    // to reload over its own typing.
    inEdit_ = true;
    bool ok = false;
    try {
        ok = dataset_->edit();
    } catch (const std::exception& e) {
        inEdit_ = false;
        emit editFailed(QString::fromUtf8(e.what()));
        return false;
    }
    inEdit_ = false;
    // Read again because stateChanged was muted while edit() ran.
    editing_ = isEditing();
    if (ok)
        emit editingChanged(editing_);
    return ok && editing_;
}

bool FieldDataLink::write(const std::function<void(data::Field&)>& write) {
    if (!edit())
        return false;
    try {
        // The field is read after edit(), so it belongs to the row now in edit.
        std::optional<data::Field> f = field();
        if (!f)
            return false;
        write(*f);
    } catch (const std::exception& e) {
        emit editFailed(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void FieldDataLink::updateRecord(data::Dataset* dataset) {
    // A copy: writing may end in the destruction of a control.
    const std::vector<FieldDataLink*> links = allLinks();
    for (FieldDataLink* link : links)
        if (link->dataset_ == dataset && link->updateData_ &&
            std::find(allLinks().begin(), allLinks().end(), link) != allLinks().end())
            link->updateData_();
}

void FieldDataLink::changed(bool keepTyping) {
    // Nothing is told while the link's own edit runs or bulk work has disabled the controls.
    if (inEdit_ || controlsDisabled())
        return;
    emit dataChanged(keepTyping);
}

void FieldDataLink::rowChanged(int row) {
    data::Dataset* ds = dataset_.data();
    // Only a change of the current row touches the value the control shows; other rows are
    // ignored.
    if (ds && row == ds->currentRow())
        changed(true);
}

void FieldDataLink::stateChanged() {
    if (inEdit_ || controlsDisabled())
        return;
    const bool now = isEditing();
    // editingChanged fires only on a real change between editing and not editing.
    if (now != editing_) {
        editing_ = now;
        emit editingChanged(now);
    }
    // Leaving the edit (post, cancel, close) drops what was typed; entering it keeps it.
    changed(now);
}

}  // namespace browse
