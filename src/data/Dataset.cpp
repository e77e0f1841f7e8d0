/*
 * Holds the rows of a Jet statement in memory and presents them to bound controls. Opening runs
 * the statement with its parameters and reads every row into a shared RowStore. It then builds
 * order_, the row ids that pass the filter, the column filters and the master link, sorted by the
 * sort keys. The cursor pos_ indexes order_, not the store. Editing works on a copy of one row in
 * buffer_; post writes it to the database through a TableWriter when a connection is set, then
 * into the store. Signals are held back while controls are disabled and replayed later as one
 * reset.
 */
#include "data/Dataset.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "data/Compare.h"
#include "data/DatasetParts.h"
#include "data/Filter.h"
#include "data/RowStore.h"
#include "data/StatementText.h"
#include "data/TableWriter.h"
#include "data/ValueText.h"

namespace data {

// ---------------------------------------------------------------------------

Dataset::Dataset(QObject* parent) : QObject(parent) {
    // Registering the enum by name lets data::State be carried by queued signal connections.
    qRegisterMetaType<data::State>("data::State");
}

Dataset::~Dataset() {
    // Both sides are unhooked, so neither the master nor any detail keeps a pointer to a destroyed
    // dataset.
    if (master_)
        master_->removeDetail(this);
    for (Dataset* d : details_)
        d->master_ = nullptr;
}

void Dataset::setConnection(jet::Connection* connection) {
    connection_ = connection;
    // A new connection or statement may read another table, so the write-back target is found
    // again on next use.
    updateTableKnown_ = false;
    writeBack_.reset();
}

void Dataset::setCommandText(std::string jetSql) {
    commandText_ = std::move(jetSql);
    updateTableKnown_ = false;
    writeBack_.reset();
}

void Dataset::setParam(std::string_view name, const jet::Value& value) {
    std::string n(name);
    // A leading ':' is dropped, so ":ID" and "ID" name the same parameter; a name already given,
    // in any ASCII case, is overwritten rather than added twice.
    if (!n.empty() && n[0] == ':')
        n.erase(0, 1);
    for (auto& [k, v] : givenParams_)
        if (sameNameNoCase(k, n)) {
            v = value;
            return;
        }
    givenParams_.emplace_back(n, value);
}

void Dataset::clearParams() {
    givenParams_.clear();
}

jet::Params Dataset::params() const {
    jet::Params out;
    const std::vector<std::string> masterNames =
        masterFields_.empty() ? std::vector<std::string>() : splitNames(masterFields_, ';');
    for (const std::string& name : parameterNamesOf(commandText_)) {
        jet::Value value;
        bool fromMaster = false;
        if (master_) {
            // With no master field list, any parameter may come from the master; with one, only
            // the parameters it names.
            bool allowed = masterNames.empty();
            for (const auto& m : masterNames)
                if (sameNameNoCase(m, name))
                    allowed = true;
            int column = allowed ? master_->fieldIndex(name) : -1;
            if (column >= 0) {
                fromMaster = true;
                // A parameter the master reads as a field stays a default value while the master
                // is closed or has no current row, and the given value is not used for it.
                if (master_->isActive() && master_->currentRow() >= 0)
                    value = master_->valueAt(master_->currentRow(), column);
            }
        }
        if (!fromMaster)
            for (const auto& [k, v] : givenParams_)
                if (sameNameNoCase(k, name))
                    value = v;
        out.emplace_back(name, value);
    }
    return out;
}

// --- Open / close ----------------------------------------------------------------

void Dataset::doBeforeOpen() {
    if (events.beforeOpen)
        events.beforeOpen(*this);
}
void Dataset::doBeforeInsert() {
    if (events.beforeInsert)
        events.beforeInsert(*this);
}
void Dataset::doBeforeEdit() {
    if (events.beforeEdit)
        events.beforeEdit(*this);
}
void Dataset::doBeforeDelete() {
    if (events.beforeDelete)
        events.beforeDelete(*this);
}

void Dataset::loadRows() {
    if (!connection_)
        throw Error("dataset has no connection");
    // Nothing in the dataset is replaced until every row has been read, so a failing prepare or
    // step leaves the old fields and rows in place.
    jet::Statement st = connection_->prepare(commandText_);
    st.bind(params());
    const int n = st.columnCount();
    std::vector<FieldDef> defs;
    defs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const jet::Column& c = st.column(i);
        FieldDef d;
        d.name = c.name;
        d.table = c.table;
        d.type = c.type;
        d.size = c.size;
        d.precision = c.precision;
        d.scale = c.scale;
        d.key = c.primaryKey;
        d.autoIncrement = c.autoIncrement;
        defs.push_back(std::move(d));
    }
    // The write-back table is settled first so its writer can describe the read columns before
    // lookup fields are appended after them.
    detectUpdateTable();
    if (writeBack_)
        writeBack_->describe(defs);
    appendLookupDefs(defs);
    const std::vector<LookupPlan> lookups = planLookups(defs, true);
    auto rows = std::make_shared<RowStore>(static_cast<int>(defs.size()));
    std::vector<jet::Value> row(defs.size());
    while (st.next()) {
        // Only the n statement columns come from the statement; the lookup columns past them are
        // filled from the values just read.
        for (int i = 0; i < n; ++i)
            row[static_cast<std::size_t>(i)] = st.value(i);
        if (!lookups.empty())
            fillLookups(lookups, row.data());
        rows->append(row.data());
    }
    setFieldDefs(std::move(defs));
    store_ = std::move(rows);
}

void Dataset::setFieldDefs(std::vector<FieldDef> defs) {
    // Fields count as unchanged when names and types match position by position; lookOfField_ then
    // maps each field to the look entry with its name (case ignored), or -1, the later entry
    // winning on a tie.
    bool same = defs.size() == fields_.size();
    for (std::size_t i = 0; same && i < defs.size(); ++i)
        same = defs[i].name == fields_[i].name && defs[i].type == fields_[i].type;
    fields_ = std::move(defs);
    lookOfField_.assign(fields_.size(), -1);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        for (std::size_t k = 0; k < looks_.size(); ++k)
            if (sameNameNoCase(looks_[k].name, fields_[i].name))
                lookOfField_[i] = static_cast<int>(k);
    if (!same)
        fieldsChanged_ = true;
}

void Dataset::readRows(bool fireEvents) {
    loadRows();
    try {
        rebuildFilter();
        updateMasterLink();
    } catch (...) {
        if (!keepsRowsWhenClosed())
            store_.reset();
        throw;
    }
    state_ = State::Browse;
    applyOrder(-1);
    // The cursor starts on the first row, or at -1 when no row passes.
    pos_ = order_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.empty();
    fieldsChanged_ = false;
    emit activeChanged(true);
    emitState();
    emitReset();
    emitCurrent();
    notifyDetails();
    if (fireEvents) {
        if (events.afterOpen)
            events.afterOpen(*this);
        if (events.afterScroll)
            events.afterScroll(*this);
    }
}

bool Dataset::open() {
    if (isActive())
        return true;
    try {
        doBeforeOpen();
    } catch (const Abort&) {
        return false;
    }
    readRows(true);
    return true;
}

bool Dataset::close() {
    if (!isActive())
        return true;
    try {
        if (events.beforeClose)
            events.beforeClose(*this);
    } catch (const Abort&) {
        return false;
    }
    // A row still being inserted lives only in the store and order_, so it is removed; unposted
    // edits are dropped without a post.
    if (state_ == State::Insert && pos_ >= 0) {
        store_->markDeleted(editRowId_);
        order_.erase(order_.begin() + pos_);
    }
    state_ = State::Inactive;
    buffer_.clear();
    changed_.clear();
    modified_ = false;
    editRowId_ = -1;
    if (!keepsRowsWhenClosed())
        store_.reset();
    order_.clear();
    order_.shrink_to_fit();
    pos_ = -1;
    bof_ = eof_ = true;
    emit activeChanged(false);
    emitState();
    emitReset();
    notifyDetails();
    if (events.afterClose)
        events.afterClose(*this);
    return true;
}

void Dataset::requery() {
    if (!isActive())
        return;
    // Pending edits are posted or cancelled first; a post that fails raises Abort out of requery.
    checkBrowseMode();
    reread(true);
}

void Dataset::reread(bool keepPlace) {
    const Bookmark mark = keepPlace ? bookmark() : Bookmark();
    // Without keepPlace the cursor falls back to the first row.
    const int oldPos = keepPlace ? pos_ : 0;
    loadRows();
    try {
        rebuildFilter();
        updateMasterLink();
    } catch (...) {
        // The new rows have fields the filter or sort cannot use: show them unfiltered.
        rowFilter_.reset();
        sortKeys_.clear();
        links_.clear();
        linkNoRow_ = false;
        applyOrder(-1);
        bof_ = true;
        eof_ = order_.empty();
        emitReset();
        emitCurrent();
        throw;
    }
    applyOrder(-1);
    int found = -1;
    if (!mark.isNull()) {
        // The same row by its key, else the same row number.
        found = findByKey(mark);
    }
    if (found < 0)
        found = std::min(std::max(oldPos, 0), static_cast<int>(order_.size()) - 1);
    pos_ = found;
    bof_ = pos_ <= 0;
    eof_ = order_.empty();
    emitReset();
    emitCurrent();
    notifyDetails();
}

// --- Filter and sort -------------------------------------------------------------

void Dataset::rebuildFilter() {
    std::vector<std::pair<int, std::string>> columns;
    for (const auto& cf : columnFilters_) {
        // Column filters on fields this statement does not read are skipped, not rejected.
        int index = fieldIndex(cf.field);
        if (index >= 0)
            columns.emplace_back(index, cf.expression);
    }
    std::shared_ptr<RowFilter> f;
    // A filter object is built only when filtering is on or a column filter applies, and one that
    // turns out empty is dropped so applyOrder skips the test.
    if (filtered_ || !columns.empty()) {
        f = std::make_shared<RowFilter>(fields_, filtered_ ? std::string_view(filter_) : "",
                                        columns);
        if (f->empty())
            f.reset();
    }
    std::vector<SortKey> keys;
    for (const std::string& part : splitNames(sort_, ',')) {
        std::string name = part;
        bool desc = false;
        // In "Name DESC, Date" the last blank-separated word is read as the direction only when it
        // is asc or desc, case ignored; otherwise the whole part is the field name.
        std::size_t sp = name.find_last_of(" \t");
        if (sp != std::string::npos) {
            std::string dir = trim(name.substr(sp + 1));
            if (sameNameNoCase(dir, "desc") || sameNameNoCase(dir, "asc")) {
                desc = sameNameNoCase(dir, "desc");
                name = unbracket(name.substr(0, sp));
            }
        }
        int index = fieldIndex(name);
        if (index < 0)
            throw Error("sort: unknown field " + name);
        keys.push_back({index, desc});
    }
    // The new filter and keys are stored only after every sort name has resolved, so a throw
    // leaves the previous ones in force.
    rowFilter_ = std::move(f);
    sortKeys_ = std::move(keys);
}

void Dataset::applyOrder(int keepRowId) {
    keyCacheValid_ = false;
    order_.clear();
    if (!store_) {
        pos_ = -1;
        return;
    }
    const int n = store_->size();
    order_.reserve(static_cast<std::size_t>(n));
    for (int id = 0; id < n; ++id) {
        if (store_->isDeleted(id))
            continue;
        if (rowFilter_ && !rowFilter_->accepts(*store_, id))
            continue;
        if ((linkNoRow_ || !links_.empty()) && !passesMasterLink(id))
            continue;
        order_.push_back(id);
    }
    if (!sortKeys_.empty()) {
        const RowStore& rows = *store_;
        const std::vector<SortKey>& keys = sortKeys_;
        // stable_sort keeps rows that are equal on every key in store order.
        std::stable_sort(order_.begin(), order_.end(), [&](std::int32_t a, std::int32_t b) {
            for (const SortKey& k : keys) {
                int c = compareCells(rows.cell(a, k.column), rows.cell(b, k.column));
                if (c != 0)
                    return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    pos_ = order_.empty() ? -1 : 0;
    // The cursor stays on keepRowId when that row still passes; otherwise it goes to the first
    // row.
    if (keepRowId >= 0) {
        auto it = std::find(order_.begin(), order_.end(), keepRowId);
        if (it != order_.end())
            pos_ = static_cast<int>(it - order_.begin());
    }
}

// Re-filters or re-sorts the open rows, staying on the current row when it is kept.
void Dataset::reorder() {
    if (!isActive())
        return;
    checkBrowseMode();
    const int keep = currentRowId();
    reapplyOrder(keep);
    // Details are told only when the current row changed.
    if (currentRowId() != keep)
        notifyDetails();
}

int Dataset::currentRowId() const {
    return pos_ >= 0 ? order_[static_cast<std::size_t>(pos_)] : -1;
}

void Dataset::reapplyOrder(int keepRowId) {
    applyOrder(keepRowId);
    bof_ = pos_ <= 0;
    eof_ = order_.empty();
    emitReset();
    emitCurrent();
}

void Dataset::setFilter(std::string expression) {
    std::string old = std::move(filter_);
    filter_ = std::move(expression);
    try {
        if (filtered_) {
            rebuildFilter();
            reorder();
        }
    } catch (const Error&) {
        // A bad expression is put back and the error rethrown; while filtering is off, the text is
        // only stored.
        filter_ = std::move(old);
        rebuildFilter();
        throw;
    }
}

void Dataset::setFiltered(bool filtered) {
    if (filtered == filtered_)
        return;
    filtered_ = filtered;
    try {
        rebuildFilter();
    } catch (const Error&) {
        // The flag is turned back and the old filter rebuilt, so a failing expression leaves
        // filtering as it was.
        filtered_ = !filtered;
        rebuildFilter();
        throw;
    }
    reorder();
}

void Dataset::setColumnFilter(std::string_view field, std::string expression) {
    const std::vector<ColumnFilter> old = columnFilters_;
    auto it = std::find_if(columnFilters_.begin(), columnFilters_.end(),
                           [&](const ColumnFilter& c) { return sameNameNoCase(c.field, field); });
    // A blank expression clears that field's filter; clearing one that is not set does nothing.
    if (trim(expression).empty()) {
        if (it == columnFilters_.end())
            return;
        columnFilters_.erase(it);
    } else if (it != columnFilters_.end()) {
        it->expression = std::move(expression);
    } else {
        // A new filter on an unknown field is refused only while open; when closed it is kept and
        // skipped until a read brings the field.
        if (isActive() && fieldIndex(field) < 0)
            throw Error("filter: unknown field " + std::string(field));
        columnFilters_.push_back({std::string(field), std::move(expression)});
    }
    try {
        rebuildFilter();
    } catch (const Error&) {
        columnFilters_ = old;
        rebuildFilter();
        throw;
    }
    reorder();
}

std::string Dataset::columnFilter(std::string_view field) const {
    for (const auto& c : columnFilters_)
        if (sameNameNoCase(c.field, field))
            return c.expression;
    return {};
}

void Dataset::clearColumnFilters() {
    if (columnFilters_.empty())
        return;
    columnFilters_.clear();
    rebuildFilter();
    reorder();
}

bool Dataset::hasColumnFilters() const {
    return !columnFilters_.empty();
}

void Dataset::setSort(std::string sortFields) {
    std::string old = std::move(sort_);
    sort_ = std::move(sortFields);
    try {
        rebuildFilter();
    } catch (const Error&) {
        sort_ = std::move(old);
        rebuildFilter();
        throw;
    }
    reorder();
}

// --- Cursor -----------------------------------------------------------------------

void Dataset::requireActive() const {
    if (!isActive())
        throw Error("Cannot perform this operation on a closed dataset");
}

void Dataset::requireEditing() const {
    if (state_ != State::Edit && state_ != State::Insert)
        throw Error("Dataset not in edit or insert mode");
}

bool Dataset::isEmpty() const {
    return order_.empty();
}

int Dataset::recordCount() const {
    return static_cast<int>(order_.size());
}

int Dataset::recNo() const {
    // Record numbers are 1-based and -1 while inserting.
    if (state_ == State::Insert)
        return -1;
    return pos_ + 1;
}

bool Dataset::beginScroll() {
    requireActive();
    try {
        // Leaving a row posts or cancels its edits first; an Abort from a failed post or from
        // beforeScroll stops the move with false.
        checkBrowseMode();
        if (events.beforeScroll)
            events.beforeScroll(*this);
    } catch (const Abort&) {
        return false;
    }
    return true;
}

void Dataset::endScroll(int pos) {
    const int oldId = currentRowId();
    pos_ = pos;
    const int newId = currentRowId();
    // Signals and detail updates fire only when the row id changed, but afterScroll fires on every
    // move.
    if (newId != oldId) {
        emitCurrent();
        notifyDetails();
    }
    if (events.afterScroll)
        events.afterScroll(*this);
}

bool Dataset::first() {
    if (!beginScroll())
        return false;
    bof_ = true;
    eof_ = order_.empty();
    endScroll(order_.empty() ? -1 : 0);
    return true;
}

bool Dataset::last() {
    if (!beginScroll())
        return false;
    // On an empty set both flags end true and the cursor is -1.
    eof_ = true;
    bof_ = order_.empty();
    endScroll(static_cast<int>(order_.size()) - 1);
    return true;
}

bool Dataset::next() {
    int moved = 0;
    return stepBy(1, moved);
}

bool Dataset::prior() {
    int moved = 0;
    return stepBy(-1, moved);
}

int Dataset::moveBy(int distance) {
    int moved = 0;
    stepBy(distance, moved);
    return moved;
}

bool Dataset::stepBy(int distance, int& moved) {
    moved = 0;
    if (!beginScroll())
        return false;
    const int size = static_cast<int>(order_.size());
    if (size == 0) {
        bof_ = eof_ = true;
        endScroll(-1);
        return true;
    }
    int target = pos_ + distance;
    bof_ = eof_ = false;
    // With 5 rows, position 3 and distance 4, the target 7 clamps to 4, eof is set and moved is 1.
    if (target >= size) {
        target = size - 1;
        eof_ = true;
    }
    if (target < 0) {
        target = 0;
        bof_ = true;
    }
    moved = target - pos_;
    endScroll(target);
    return true;
}

bool Dataset::setRecNo(int recNo) {
    if (!isActive() || order_.empty())
        return false;
    // Numbers out of range clamp: 0 goes to the first row, 99 in 5 rows to the last.
    return setCurrentRow(std::clamp(recNo, 1, static_cast<int>(order_.size())) - 1);
}

bool Dataset::setCurrentRow(int row) {
    if (!isActive() || row < 0 || row >= static_cast<int>(order_.size()))
        return false;
    if (row == pos_ && state_ == State::Browse)
        return true;
    if (!beginScroll())
        return false;
    // beginScroll may cancel an insert and shorten order_, so the row is clamped again.
    if (row >= static_cast<int>(order_.size()))
        row = static_cast<int>(order_.size()) - 1;
    bof_ = eof_ = false;
    endScroll(row);
    return true;
}

// --- Clone ------------------------------------------------------------------------------

std::unique_ptr<Dataset> Dataset::clone() const {
    requireActive();
    auto c = std::make_unique<Dataset>();
    c->fields_ = fields_;
    c->looks_ = looks_;
    c->lookOfField_ = lookOfField_;
    // The clone shares the row store and filter object but owns its copy of order_, so it moves on
    // its own; connection, master, details and events are not copied, and readOnly_ blocks every
    // change.
    c->store_ = store_;
    c->order_ = order_;
    c->filter_ = filter_;
    c->filtered_ = filtered_;
    c->columnFilters_ = columnFilters_;
    c->rowFilter_ = rowFilter_;
    c->links_ = links_;
    c->linkNoRow_ = linkNoRow_;
    c->sort_ = sort_;
    c->sortKeys_ = sortKeys_;
    c->keyFields_ = keyFields_;
    c->readOnly_ = true;
    c->state_ = State::Browse;
    c->pos_ = order_.empty() ? -1 : 0;
    c->bof_ = true;
    c->eof_ = order_.empty();
    return c;
}

// --- Editing ---------------------------------------------------------------------------

void Dataset::checkBrowseMode() {
    // Details first: a detail row that cannot be posted keeps the master where it is.
    const std::vector<Dataset*> details = details_;
    for (Dataset* d : details)
        d->checkBrowseMode();
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    // Bound editors may first write their pending text into the buffer; a handler may also post or
    // cancel, hence the state check again.
    emit updateRecordRequested();
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    // An unmodified edit is cancelled rather than written.
    if (modified_) {
        if (!post())
            throw Abort();
    } else {
        cancel();
    }
}

void Dataset::requireWritable() const {
    requireActive();
    if (readOnly_)
        throw Error("a clone cannot be changed");
}

bool Dataset::insert() {
    return beginNewRow(false);
}
bool Dataset::append() {
    return beginNewRow(true);
}

bool Dataset::beginNewRow(bool atEnd) {
    requireWritable();
    try {
        checkBrowseMode();
        doBeforeInsert();
        if (events.beforeScroll)
            events.beforeScroll(*this);
    } catch (const Abort&) {
        return false;
    }
    const std::size_t n = fields_.size();
    buffer_.assign(n, jet::Value());
    changed_.assign(n, false);
    modified_ = false;
    // The blank row enters the store at once and is marked deleted if the insert is cancelled.
    editRowId_ = store_->append(buffer_.data());
    // Insert puts the row at the cursor, 0 on an empty set; append puts it after the last row.
    int at = atEnd ? static_cast<int>(order_.size()) : std::max(pos_, 0);
    order_.insert(order_.begin() + at, editRowId_);
    pos_ = at;
    bof_ = eof_ = false;
    state_ = State::Insert;
    emitRowInserted(pos_);
    emitCurrent();
    emitState();
    if (events.onNewRecord)
        events.onNewRecord(*this);
    notifyDetails();
    if (events.afterInsert)
        events.afterInsert(*this);
    if (events.afterScroll)
        events.afterScroll(*this);
    return true;
}

bool Dataset::edit() {
    if (state_ == State::Edit || state_ == State::Insert)
        return true;
    try {
        requireWritable();
        // Editing an empty dataset starts an insert instead.
        if (order_.empty())
            return insert();
        doBeforeEdit();
    } catch (const Abort&) {
        return false;
    } catch (const std::exception& e) {
        // Errors other than Abort go to onEditError and are then rethrown.
        if (events.onEditError)
            events.onEditError(*this, e);
        throw;
    }
    editRowId_ = order_[static_cast<std::size_t>(pos_)];
    buffer_ = rowValues(editRowId_);
    changed_.assign(fields_.size(), false);
    modified_ = false;
    state_ = State::Edit;
    emitState();
    if (events.afterEdit)
        events.afterEdit(*this);
    return true;
}

bool Dataset::post() {
    requireActive();
    if (state_ != State::Edit && state_ != State::Insert)
        return true;
    emit updateRecordRequested();
    if (state_ != State::Edit && state_ != State::Insert)
        return true;
    try {
        if (events.beforePost)
            events.beforePost(*this);
    } catch (const Abort&) {
        return false;
    }
    if (state_ != State::Edit && state_ != State::Insert)
        return true;  // the handler settled it
    // The database is written before the store; if writeBack throws, the dataset stays in edit or
    // insert with its buffer.
    writeBack();
    store_->replace(editRowId_, buffer_.data());
    state_ = State::Browse;
    modified_ = false;
    buffer_.clear();
    changed_.clear();
    editRowId_ = -1;
    emitRowChanged(pos_);
    emitState();
    notifyDetails();
    if (events.afterPost)
        events.afterPost(*this);
    return true;
}

bool Dataset::cancel() {
    if (state_ != State::Edit && state_ != State::Insert)
        return true;
    try {
        if (events.beforeCancel)
            events.beforeCancel(*this);
    } catch (const Abort&) {
        return false;
    }
    const bool inserting = state_ == State::Insert;
    state_ = State::Browse;
    modified_ = false;
    buffer_.clear();
    changed_.clear();
    if (inserting) {
        // A cancelled insert removes its row, and the cursor steps back when that row was last.
        store_->markDeleted(editRowId_);
        order_.erase(order_.begin() + pos_);
        emitRowRemoved(pos_);
        if (pos_ >= static_cast<int>(order_.size()))
            pos_ = static_cast<int>(order_.size()) - 1;
        eof_ = order_.empty();
    } else {
        // A cancelled edit only repaints the row, which the store still holds unchanged.
        emitRowChanged(pos_);
    }
    editRowId_ = -1;
    emitState();
    if (inserting) {
        emitCurrent();
        notifyDetails();
    }
    if (events.afterCancel)
        events.afterCancel(*this);
    return true;
}

bool Dataset::deleteRecord() {
    requireWritable();
    // Deleting a row still being inserted only cancels it; an edit in progress is cancelled before
    // the delete.
    if (state_ == State::Insert)
        return cancel();
    if (state_ == State::Edit && !cancel())
        return false;
    if (order_.empty())
        throw Error("Cannot perform this operation on an empty dataset");
    try {
        doBeforeDelete();
        if (events.beforeScroll)
            events.beforeScroll(*this);
    } catch (const Abort&) {
        return false;
    }
    const int id = order_[static_cast<std::size_t>(pos_)];
    // With a connection, the row is deleted in its table by key before it leaves the store;
    // without one, only the store changes.
    if (connection_) {
        detectUpdateTable();
        if (!writeBack_ || !writeBack_->hasKey())
            throw Error("cannot delete: the statement does not read one table with a key");
        const int key = fieldIndex(writeBack_->keyName());
        if (key < 0)
            throw Error("cannot delete: the key " + writeBack_->keyName() + " is not read");
        writeBack_->remove(store_->value(id, key));
    }
    store_->markDeleted(id);
    order_.erase(order_.begin() + pos_);
    emitRowRemoved(pos_);
    if (pos_ >= static_cast<int>(order_.size()))
        pos_ = static_cast<int>(order_.size()) - 1;
    bof_ = pos_ <= 0;
    eof_ = order_.empty();
    emitCurrent();
    notifyDetails();
    if (events.afterDelete)
        events.afterDelete(*this);
    if (events.afterScroll)
        events.afterScroll(*this);
    return true;
}

void Dataset::setUpdateTable(std::string table) {
    updateTable_ = unbracket(std::move(table));
    // An empty name returns to finding the table from the statement text.
    updateTableExplicit_ = !updateTable_.empty();
    updateTableKnown_ = false;
    writeBack_.reset();
}

std::string Dataset::updateTable() const {
    detectUpdateTable();
    return writeBack_ ? writeBack_->table() : std::string();
}

bool Dataset::canModify() const {
    if (readOnly_)
        return false;
    // Without a connection there is nothing to write back, so changes are allowed in memory.
    if (!connection_)
        return true;
    detectUpdateTable();
    return writeBack_ && writeBack_->hasKey();
}

void Dataset::detectUpdateTable() const {
    if (updateTableKnown_ || !connection_)
        return;
    // The result, no writer included, is cached until the connection, statement or update table
    // changes.
    updateTableKnown_ = true;
    writeBack_.reset();
    const std::string table = updateTableExplicit_ ? updateTable_ : singleTableOf(commandText_);
    writeBack_ = TableWriter::find(*connection_, table);
}

void Dataset::writeBack() {
    if (!connection_)
        return;
    detectUpdateTable();
    if (!writeBack_)
        throw Error("cannot write: the statement does not read exactly one table");
    const int key = writeBack_->hasKey() ? fieldIndex(writeBack_->keyName()) : -1;
    // An insert gets the key column, which is -1 when no key is read; an update needs the read key
    // to find its row.
    if (state_ == State::Insert) {
        writeBack_->insert(fields_, buffer_, key);
        return;
    }
    if (key < 0)
        throw Error("cannot write: the table " + writeBack_->table() + " has no key that is read");
    // The key is taken from the store, as it was before the edit, and changed_ marks the columns
    // to write.
    writeBack_->update(fields_, buffer_, changed_, store_->value(editRowId_, key));
}

std::vector<jet::Value> Dataset::rowValues(int rowId) const {
    std::vector<jet::Value> v(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        v[i] = store_->value(rowId, static_cast<int>(i));
    return v;
}

const jet::Value& Dataset::bufferValue(int column) const {
    return buffer_.at(static_cast<std::size_t>(column));
}

void Dataset::setBufferValue(int column, const jet::Value& value) {
    requireActive();
    requireEditing();
    if (isFieldReadOnly(column))
        throw Error("Field '" + fields_[static_cast<std::size_t>(column)].name +
                    "' cannot be modified");
    // The value passes through coerce with the field's definition before it is kept; changed_
    // marks it for the update.
    buffer_.at(static_cast<std::size_t>(column)) =
        coerce(fields_[static_cast<std::size_t>(column)], value);
    changed_[static_cast<std::size_t>(column)] = true;
    modified_ = true;
    if (!lookups_.empty())
        lookupEdited(column);
    emitRowChanged(pos_);
}

// --- Rows for views --------------------------------------------------------------------

bool Dataset::editingRow(int row) const {
    return (state_ == State::Edit || state_ == State::Insert) && row == pos_;
}

jet::Value Dataset::valueAt(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(order_.size()) || column < 0 || column >= fieldCount())
        return jet::Value();
    // The row under edit shows the buffer, so views see changes not yet posted.
    if (editingRow(row))
        return bufferValue(column);
    return store_->value(order_[static_cast<std::size_t>(row)], column);
}

QVariant Dataset::variantAt(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(order_.size()) || column < 0 || column >= fieldCount())
        return {};
    if (editingRow(row))
        return valueVariant(bufferValue(column));
    return cellVariant(store_->cell(order_[static_cast<std::size_t>(row)], column));
}

QString Dataset::displayTextAt(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(order_.size()) || column < 0 || column >= fieldCount())
        return {};
    const QString format = displayFormat(column);
    if (editingRow(row)) {
        const jet::Value& v = bufferValue(column);
        // In the buffer, only number values get the display format; others show as plain text.
        if (!format.isEmpty() &&
            (v.type() == jet::Value::Type::Int || v.type() == jet::Value::Type::Double))
            return formatNumber(v.toDouble(), format);
        return valueText(v);
    }
    return displayText(store_->cell(order_[static_cast<std::size_t>(row)], column), format);
}

bool Dataset::isNullAt(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(order_.size()) || column < 0 || column >= fieldCount())
        return true;
    if (editingRow(row))
        return bufferValue(column).isNull();
    return store_->cell(order_[static_cast<std::size_t>(row)], column).isNull();
}

std::size_t Dataset::rowMemoryBytes() const {
    // The estimate is the store's bytes plus four bytes per entry of order_.
    return (store_ ? store_->usedBytes() : 0) + order_.size() * sizeof(std::int32_t);
}

void Dataset::resetOrder() {
    applyOrder(-1);
    bof_ = true;
    eof_ = order_.empty();
}

void Dataset::rowsReplaced() {
    emitReset();
    emitCurrent();
    notifyDetails();
}

// --- Bound controls and signals ------------------------------------------------------------

void Dataset::disableControls() {
    ++disableCount_;
}

void Dataset::enableControls() {
    if (disableCount_ == 0)
        return;
    // Disables nest; only the enable that brings the count to zero replays anything.
    if (--disableCount_ > 0)
        return;
    // Every signal held back, whatever its kind, is replayed as one reset, current and state
    // signal.
    if (resetPending_) {
        resetPending_ = false;
        emit rowsReset();
        emit currentChanged(pos_);
        emit stateChanged(state_);
    }
    if (detailsPending_) {
        detailsPending_ = false;
        notifyDetails();
    }
}

void Dataset::emitReset() {
    if (controlsDisabled()) {
        resetPending_ = true;
        return;
    }
    emit rowsReset();
}

void Dataset::emitHeader() {
    if (controlsDisabled()) {
        resetPending_ = true;
        return;
    }
    emit fieldsLookChanged();
}

void Dataset::emitCurrent() {
    if (controlsDisabled()) {
        resetPending_ = true;
        return;
    }
    emit currentChanged(pos_);
}

void Dataset::emitRowChanged(int row) {
    if (controlsDisabled()) {
        resetPending_ = true;
        return;
    }
    // A negative row, as with no current row, sends nothing.
    if (row >= 0)
        emit rowChanged(row);
}

void Dataset::emitRowInserted(int row) {
    if (controlsDisabled()) {
        resetPending_ = true;
        return;
    }
    emit rowInserted(row);
}

void Dataset::emitRowRemoved(int row) {
    if (controlsDisabled()) {
        resetPending_ = true;
        return;
    }
    emit rowRemoved(row);
}

void Dataset::emitState() {
    if (controlsDisabled()) {
        resetPending_ = true;
        return;
    }
    emit stateChanged(state_);
}

}  // namespace data
