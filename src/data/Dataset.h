#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "data/Bookmark.h"
#include "data/Errors.h"
#include "data/Field.h"
#include "data/Lookup.h"
#include "jet/Connection.h"
#include "jet/Value.h"

namespace data {

class RowStore;
class RowFilter;
class TableWriter;

enum class State { Inactive, Browse, Edit, Insert };

// Options of Dataset::locate.
struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // a text value matches the beginning of the field
};

// A statement's rows held on the client with a cursor: the dataset of every
// sheet, lookup list and helper query.
//
// - The statement is Jet SQL with named parameters (":ID_Object"). A parameter
//   takes its value from the master dataset's current row when the master has
//   a field of that name (or the names given by setMasterFields), else the
//   value given with setParam, else null. When the master's current row
//   changes, an open detail reads its rows again (and so does its own detail)
//   and stands on its first row; its afterScroll handler is then called.
// - A master field named by setMasterFields that is no parameter of the
//   statement ("select * from Works;" under the works view by "ID_Work") links
//   on the client instead: the detail shows only the rows whose field of that
//   name (or the one given by setDetailFields) equals the master's current
//   value, none while the master has no current row. A detail linked only so
//   is not read again when the master moves, only narrowed anew.
// - open() reads all rows at once (a static client cursor); filter, sort,
//   locate and bookmarks work on the rows held.
// - insert/edit/post/cancel/deleteRecord write back to the one table the
//   statement reads ("select * from [Works] where ...", catalogue grids), by its
//   primary key, with bound values; after an insert the new key is read back
//   into the key field. A dataset without a connection (MemTable) keeps its
//   changes in memory.
// - Events: the handlers of `events` are called before and after each
//   operation. A before-handler stops its operation silently by throwing
//   data::Abort; the operation's method then returns false. Exceptions thrown
//   by after-handlers, and database errors (jet::Error), reach the caller.
// - Moving the cursor, filtering, sorting or locating while a row is being
//   edited posts it first (an unchanged row is cancelled instead), and so do
//   the rows being edited in its details; closing drops a pending edit. When
//   such a post is refused by a beforePost handler, a move returns false; the
//   methods without a result (setFilter, setSort, setColumnFilter, requery,
//   checkBrowseMode) let the data::Abort through.
// - Qt signals tell bound controls and the item model what changed; between
//   disableControls() and enableControls() they are held back (and so is the
//   re-reading of details), and enableControls() sends one reset.
class Dataset : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(Dataset&)>;
    struct Events {
        Handler beforeOpen, afterOpen;
        Handler beforeClose, afterClose;
        Handler beforeInsert, afterInsert;
        Handler beforeEdit, afterEdit;
        Handler beforePost, afterPost;
        Handler beforeCancel, afterCancel;
        Handler beforeDelete, afterDelete;
        Handler beforeScroll, afterScroll;
        Handler onNewRecord;  // a new row was put into insert state: set defaults here
        // Putting the row into edit state failed (a closed dataset or a clone, a
        // before-edit step that raised an error): told before the error goes on to
        // the caller. A silent stop (data::Abort) is no failure.
        std::function<void(Dataset&, const std::exception&)> onEditError;
    };

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    Events events;

    // --- Statement -----------------------------------------------------------
    void setConnection(jet::Connection* connection);
    jet::Connection* connection() const { return connection_; }
    // Setting the text closes nothing; it takes effect at the next open.
    void setCommandText(std::string jetSql);
    void setCommandText(const QString& jetSql) { setCommandText(jetSql.toStdString()); }
    void setCommandText(const char* jetSql) { setCommandText(std::string(jetSql)); }
    const std::string& commandText() const { return commandText_; }

    // Parameter values that do not come from the master.
    void setParam(std::string_view name, const jet::Value& value);
    void clearParams();
    // The values the next open binds (master values and given ones), by name.
    jet::Params params() const;

    // --- Master / detail -----------------------------------------------------
    // The master whose current row feeds the parameters; nullptr detaches.
    // Attaching a master to an open dataset in browse state reads its rows again.
    void setMaster(Dataset* master);
    Dataset* master() const { return master_; }
    // "ID_Object" or "ID_Work;ID_Post": the master fields that feed the
    // parameters of the same names. Empty (the default): every parameter whose
    // name is a field of the master. Set on an open detail, it follows at once.
    void setMasterFields(std::string fields);
    const std::string& masterFields() const { return masterFields_; }
    // The detail's own fields matched, in order, with master fields that link on
    // the client ("IExplicElem" for the master's "ID_ExplicElem"). Empty (the
    // default): the fields of the same names.
    void setDetailFields(std::string fields);
    const std::string& detailFields() const { return detailFields_; }

    // --- Open / close ----------------------------------------------------------
    bool open();   // false: stopped by a before-handler (e.g. the rights check)
    bool close();  // false: stopped by a before-handler
    bool isActive() const { return state_ != State::Inactive; }
    // A row is being edited or inserted (not yet posted).
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    // Reads the rows again with the current parameters, keeping the cursor on
    // the same row when it is still there; no open or close events.
    void requery();

    // --- Cursor ----------------------------------------------------------------
    // Each returns false only when a before-handler stopped the move (or a
    // pending row could not be posted); at the ends eof()/bof() tell.
    bool first();
    bool prior();
    bool next();
    bool last();
    int moveBy(int distance);  // returns the distance moved
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const;
    int recordCount() const;  // rows passing the filter
    // 1-based number of the current row; 0 when there are no rows or the
    // dataset is closed; -1 in insert state (the new row has no number yet).
    int recNo() const;
    bool setRecNo(int recNo);  // 1-based; clamped to the rows

    // --- Bookmarks and locate ---------------------------------------------------
    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark& bookmark) const;
    bool gotoBookmark(const Bookmark& bookmark);  // false (cursor unmoved) when not valid
    // The fields that identify a row across reopens. Default: the primary key
    // of the table written back when known, else the first field named "ID" or
    // "ID_..." whose values are all present and different in the rows held (a
    // view's own key), else all such fields, else all fields.
    void setKeyFields(std::string fields);  // "ID_Work" or "ID_Work;ID_Post"
    std::vector<int> keyFieldIndexes() const;

    // One field or several joined by ";" with one value each; the first
    // matching row (in the current order, filter applied) becomes current.
    // Nothing matching: the cursor stays where it was and false is returned.
    bool locate(std::string_view fields, const std::vector<jet::Value>& values,
                LocateOptions options = {});
    bool locate(std::string_view field, const jet::Value& value, LocateOptions options = {});
    // The same with Qt values (an invalid QVariant is null), as the window keeps them.
    bool locate(std::string_view fields, const QVariantList& values, LocateOptions options = {});

    // --- Filter and sort ---------------------------------------------------------
    // Dataset filter such as "Type = 0 AND State = 1": comparisons of a field
    // with a literal (number, 'text' or "text", #m/d/y# or d.m.y date, NULL,
    // TRUE/FALSE) by = <> < > <= >= LIKE (with * or % wildcards), IS [NOT]
    // NULL, joined by AND, OR, NOT and brackets. Texts compare without regard
    // to case. Applies at once while filtered; throws data::Error when it
    // cannot be read (the previous filter then stays). On a closed dataset the
    // expression is read at the next open, which then throws instead.
    void setFilter(std::string expression);
    const std::string& filter() const { return filter_; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return filtered_; }
    // A grid column's filter: "'+'", "=''", "=NULL", "'a value'", "5", "<> 3",
    // " >= 1.3.2006 and <= 31.3.2006", " = 1.3.2006", " <= 31.3.2006"; an
    // operator without one means "=". Applies at once (all column filters are
    // ANDed with each other and with the dataset filter); empty removes it.
    void setColumnFilter(std::string_view field, std::string expression);
    std::string columnFilter(std::string_view field) const;
    void clearColumnFilters();
    bool hasColumnFilters() const;

    // "Name_Post, Unit DESC": fields in order, each optionally ASC or DESC.
    // Nulls sort first; rows that compare equal keep their order. Empty: the
    // order of the statement.
    void setSort(std::string sortFields);
    const std::string& sort() const { return sort_; }

    // --- Clone -------------------------------------------------------------------
    // A read-only dataset over the same rows, filter and order, with a cursor of
    // its own on the first row; moving it does not move this one. It sees
    // later changes of existing rows, not later inserts.
    std::unique_ptr<Dataset> clone() const;

    // --- Editing -----------------------------------------------------------------
    State state() const { return state_; }
    bool insert();  // a new row before the current one
    bool append();  // a new row at the end
    bool edit();
    bool post();  // nothing to do (browse) returns true
    bool cancel();
    bool deleteRecord();
    bool isModified() const { return modified_; }
    // Posts a row being edited or inserted (cancels it when unchanged).
    void checkBrowseMode();
    // The table written back (detected from the statement when not given).
    void setUpdateTable(std::string table);
    std::string updateTable() const;
    bool canModify() const;

    // --- Fields ------------------------------------------------------------------
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const FieldDef& fieldDef(int index) const { return fields_.at(index); }
    const std::vector<FieldDef>& fieldDefs() const { return fields_; }
    int fieldIndex(std::string_view name) const;  // -1 when absent (case-insensitive)
    bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }
    Field field(int index);
    Field field(std::string_view name);  // throws data::Error when absent
    Field fieldByName(std::string_view name) { return field(name); }
    std::optional<Field> findField(std::string_view name);

    // Lookup fields, after the statement's fields: per row the result field of
    // the lookup dataset's row whose key fields equal the row's key fields
    // (null when none does or the lookup dataset is closed). Filled at each
    // open of a dataset that reads a statement and again whenever the lookup
    // dataset's rows change; filter, sort and locate see them like other
    // fields. Setting one in edit or insert state sets the key fields to the
    // key of the lookup row showing that value (null when none does); a change
    // of a key field updates it. Never written back. Take effect at the next open.
    void addLookupField(LookupField field);
    void clearLookupFields();

    // Presentation of fields, kept by field name across reopens.
    QString displayLabel(int index) const;
    void setDisplayLabel(std::string_view field, const QString& label);
    QString displayFormat(int index) const;
    void setDisplayFormat(std::string_view field, const QString& format);
    bool isFieldVisible(int index) const;
    void setFieldVisible(std::string_view field, bool visible);
    bool isFieldReadOnly(int index) const;
    void setFieldReadOnly(std::string_view field, bool readOnly);
    // Every float and decimal field gets this display format ("0.##").
    void setFloatDisplayFormat(const QString& format);

    // --- Rows for views (0-based rows of the current order, filter applied) -------
    int rowCount() const { return recordCount(); }
    int currentRow() const { return pos_; }  // -1 when there are none
    bool setCurrentRow(int row);
    // The row's value; the current row reads the edit buffer while editing.
    jet::Value valueAt(int row, int column) const;
    QVariant variantAt(int row, int column) const;
    QString displayTextAt(int row, int column) const;  // display format applied
    bool isNullAt(int row, int column) const;

    // Memory held by the rows (values, row table, order), for measurements.
    std::size_t rowMemoryBytes() const;

    // --- Bound controls ------------------------------------------------------------
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

signals:
    void activeChanged(bool active);
    void stateChanged(data::State state);
    void rowsReset();  // the rows or the fields were replaced
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);      // values of a row changed (post, edit buffer, cancel)
    void currentChanged(int row);  // the cursor moved to another row
    void fieldsLookChanged();      // display labels or visibility changed
    // A row being edited is about to be posted (by post() or by a move): bound
    // controls write what the user typed and has not left yet.
    void updateRecordRequested();

protected:
    // The steps around the operations; derived classes add checks after the
    // inherited step (TZarnADODataSet: the rights check). Throw data::Abort to
    // stop the operation silently.
    virtual void doBeforeOpen();
    virtual void doBeforeInsert();
    virtual void doBeforeEdit();
    virtual void doBeforeDelete();

    // Reading the rows: the default runs the statement on the connection. A
    // memory table keeps its rows instead.
    virtual void loadRows();
    virtual bool keepsRowsWhenClosed() const { return false; }

    // For derived classes that define their fields themselves (MemTable).
    void setFieldDefs(std::vector<FieldDef> defs);
    std::shared_ptr<RowStore>& store() { return store_; }
    void resetOrder();    // all stored rows, in store order, cursor on the first
    void rowsReplaced();  // tells controls and details that the rows were replaced

private:
    friend class Field;
    struct FieldLook;
    struct ColumnFilter;
    struct SortKey;

    void requireActive() const;
    void requireEditing() const;
    void requireWritable() const;
    void readRows(bool fireEvents);
    void reread(bool keepPlace);
    void rebuildFilter();
    void applyOrder(int keepRowId);
    // The stored row under the cursor, -1 when none.
    int currentRowId() const;
    // Filters and sorts the rows again, staying on the row with id keepRowId when it
    // is kept, and tells the views.
    void reapplyOrder(int keepRowId);
    void reorder();
    bool beginScroll();
    bool stepBy(int distance, int& moved);
    void endScroll(int pos);
    int findBookmark(const Bookmark& bookmark) const;
    int findByKey(const Bookmark& bookmark) const;
    bool editingRow(int row) const;
    const jet::Value& bufferValue(int column) const;
    void setBufferValue(int column, const jet::Value& value);
    bool beginNewRow(bool atEnd);
    void writeBack();
    void detectUpdateTable() const;
    std::vector<jet::Value> rowValues(int rowId) const;
    void notifyDetails();
    void masterChanged();
    void updateMasterLink();
    bool linkedOnClientOnly() const;
    bool passesMasterLink(int rowId) const;
    void addDetail(Dataset* detail);
    void removeDetail(Dataset* detail);
    void emitReset();
    void emitHeader();
    void emitCurrent();
    void emitRowChanged(int row);
    void emitRowInserted(int row);
    void emitRowRemoved(int row);
    void emitState();
    FieldLook& look(std::string_view field);
    void appendLookupDefs(std::vector<FieldDef>& defs) const;
    std::vector<LookupPlan> planLookups(const std::vector<FieldDef>& defs, bool strict) const;
    void refreshLookups();
    void lookupEdited(int column);
    const FieldLook* lookOf(int index) const;

    jet::Connection* connection_ = nullptr;
    std::string commandText_;
    std::vector<std::pair<std::string, jet::Value>> givenParams_;
    Dataset* master_ = nullptr;
    std::string masterFields_;
    std::string detailFields_;
    struct LookupLink {
        LookupField field;
        QPointer<Dataset> source;
    };
    std::vector<LookupLink> lookups_;
    std::vector<Dataset*> details_;
    // The client link to the master: detail column and the master's value.
    std::vector<std::pair<int, jet::Value>> links_;
    bool linkNoRow_ = false;  // linked on the client to a master without a current row

    State state_ = State::Inactive;
    std::vector<FieldDef> fields_;
    std::vector<FieldLook> looks_;
    std::vector<int> lookOfField_;  // index into looks_ per field, -1 when none
    QString floatFormat_;
    bool fieldsChanged_ = false;
    std::shared_ptr<RowStore> store_;
    std::vector<std::int32_t> order_;  // row ids in view order (filter and sort applied)
    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;

    std::string filter_;
    bool filtered_ = false;
    std::vector<ColumnFilter> columnFilters_;
    std::shared_ptr<RowFilter> rowFilter_;  // compiled filters, null when none
    std::string sort_;
    std::vector<SortKey> sortKeys_;

    std::string keyFields_;
    mutable std::vector<int> keyCache_;  // key fields of the rows held, found once per read
    mutable bool keyCacheValid_ = false;
    std::string updateTable_;
    bool updateTableExplicit_ = false;
    mutable bool updateTableKnown_ = false;
    mutable std::shared_ptr<TableWriter> writeBack_;
    std::vector<jet::Value> buffer_;
    std::vector<bool> changed_;
    bool modified_ = false;
    int editRowId_ = -1;
    bool readOnly_ = false;  // clones

    int disableCount_ = 0;
    bool resetPending_ = false;
    bool detailsPending_ = false;
};

// A dataset that is there and has a row being edited or inserted.
inline bool isEditing(const Dataset* d) {
    return d && d->isEditing();
}

}  // namespace data

Q_DECLARE_METATYPE(data::State)
