#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "app/Sheet.h"
#include "data/Bookmark.h"
#include "jet/Connection.h"

#include <QScrollArea>
#include <QSplitter>
class QWidget;

namespace data {
class DataSource;
class Dataset;
class TZarnADODataSet;
}  // namespace data
namespace browse {
class DatasetGridSource;
class TZarnDBGrid;
}  // namespace browse

namespace app {
struct SheetInfo;
}

namespace sheets {

struct DupStatement;

// What a record or catalogue sheet declares of itself; the rest of its life cycle is
// shared (DatasetSheet).
struct RecordKind {
    QString viewName;         // "dsWorkView"
    QString viewStatement;    // "select * from WorkView\r\nwhere ID_Object = ..."
    bool objectBound = true;  // the view is a detail of the object tree (ID_Object)
    QString editName;         // "dsWork"
    QString editStatement;    // "select  *  from [Works]\r\nwhere ID_Work = :ID_Work;"
    QString table;            // "Works": the table written and read for the new key
    QString keyField;         // "ID_Work"
    // The posting made for a new record, with its bound values (:ICurrency, :Name_Post);
    // empty for a kind without posting.
    QString postingStatement;
    std::function<jet::Params()> postingValues;
    // The reference check before a delete: the warning lines, empty when nothing refers.
    std::function<QString(std::int64_t key)> refs;
    bool servesLookups = false;  // RefreshLookups after its posts and deletes
    // Object names of the page's parts: "PanelGridWork", "gridWork", "ScrollBoxWorkForm".
    QString gridPanelName;
    QString gridName;
    QString formName;
    // The grid's path below the sheet in the layout file when it is not
    // gridPanelName + "." + gridName; the panel's height is then not kept.
    QString gridLayoutPath;
};

// The base of the record and catalogue sheets: the view dataset and its grid, the edit
// dataset following the view's current row, the place of the posting editor, the kept
// row, the synchronisation, and the shared record and posting life cycle.
//
// The posting and its record are written together: Insert, Same, Delete and leaving the
// form area each run in one transaction, so a failure or refusal between the two
// statements leaves neither.
class DatasetSheet : public app::Sheet {
    Q_OBJECT
public:
    DatasetSheet(app::SheetContext& context, QWidget* page, RecordKind kind);
    ~DatasetSheet() override;

    const app::SheetInfo& info() const;
    const RecordKind& kind() const { return kind_; }

    void activate() override;
    void deactivate() override;
    data::Dataset* view() const override;
    browse::TZarnDBGrid* grid() const override { return grid_; }
    QWidget* gridPanel() const override { return gridPanel_; }
    QWidget* postSlot() const override { return postSlot_; }
    data::Dataset* editDataset() const override;

    void Insert() override;
    void Delete() override;
    void Same() override;
    bool canSame() const override;
    void syncNow() override;
    QStringList layoutPaths() const override;
    void connectionClosing() override;
    void connectionReopened() override;

    data::TZarnADODataSet* viewDataset() const { return view_; }
    data::TZarnADODataSet* editData() const { return edit_; }
    data::DataSource* viewSource() const { return srcView_; }
    data::DataSource* editSource() const { return srcEdit_; }
    data::DataSource* postSource() const { return srcPost_; }
    QWidget* formArea() const { return formArea_; }
    // The row kept while the sheet is hidden (PageBookmarks).
    const data::Bookmark& pageBookmark() const { return bookmark_; }

    // Leaving the form area: the posting and the record are posted, then the kind's
    // own steps (formLeft).
    void formExit();

protected:
    // The page: the grid panel over the form area and the posting editor's place.
    // Builds the grid with its columns (addColumns) and the form area (buildForm).
    void buildPage();
    RecordKind& kindToFill() { return kind_; }
    virtual void addColumns(browse::TZarnDBGrid& grid) = 0;
    virtual void buildForm(QWidget* area) = 0;
    virtual void setLabels() {}
    // After a new record was made and located: the focus goes to the first box.
    virtual void focusFirstField() {}
    // The kind's own steps after the form area was left.
    virtual void formLeft() {}

    std::int64_t currentObject() const;
    std::int64_t maxId(const QString& table, const QString& field) const;

    browse::TZarnDBGrid* grid_ = nullptr;
    browse::DatasetGridSource* gridSource_ = nullptr;
    QWidget* gridPanel_ = nullptr;
    QPointer<QSplitter> splitter_;
    QScrollArea* formArea_ = nullptr;
    QWidget* postSlot_ = nullptr;

private:
    void configure();
    void beforeInsert();
    void afterInsert();
    void beforePost();
    void afterPost();
    void beforeDelete();
    void afterDelete();
    void recordSync();
    void undoInsert();
    void reattach();

    RecordKind kind_;
    data::TZarnADODataSet* view_ = nullptr;
    data::TZarnADODataSet* edit_ = nullptr;
    data::DataSource* srcView_ = nullptr;
    data::DataSource* srcEdit_ = nullptr;
    data::DataSource* srcPost_ = nullptr;
    data::Bookmark bookmark_;
    bool inserting_ = false;
};

}  // namespace sheets
