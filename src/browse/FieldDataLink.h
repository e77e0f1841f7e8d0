#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/Field.h"

namespace browse {

// The link of one edit control to one field of a data source's dataset: it follows
// the source when it is pointed at another dataset and tells the control when the
// shown value must be read again (another row, a reopen, a close, an insert, a
// cancel, a change of the row's values) and when the dataset enters or leaves an
// edit. Nothing is told while the dataset's controls are disabled (bulk work);
// its enableControls() makes the control read the value once.
//
// Changes go through the dataset's own edit(), so the rights check and the
// dataset's events run; a refused edit is a false result. Errors of the dataset
// are caught here and told by editFailed, never thrown through the event loop.
class FieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit FieldDataLink(QObject* parent = nullptr);
    ~FieldDataLink() override;

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return source_; }
    void setFieldName(const QString& name);
    QString fieldName() const { return fieldName_; }

    // The dataset of the source (null when none).
    data::Dataset* dataset() const;
    // The bound field of the open dataset; none while it is closed or has no such field.
    std::optional<data::Field> field() const;
    // The dataset is open and has the field.
    bool isActive() const { return field().has_value(); }
    bool isEditing() const;
    bool controlsDisabled() const;

    // The control's own read-only setting.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    // The user may change the value: the link is not read-only, the dataset is open
    // and can be changed, the field is not read-only, not a counter and not a lookup.
    bool canModify() const;

    // Puts the dataset into edit state (insert when it has no rows); false when
    // that is not allowed or was refused.
    bool edit();
    // Puts the dataset into edit state and lets write set the field; false when the
    // edit was refused or the value could not be set (editFailed tells why).
    bool write(const std::function<void(data::Field&)>& write);

    // Writes the value that the control holds and has not written yet, if any. The
    // control installs it; updateRecord() calls it for every link on a dataset.
    void setUpdateData(std::function<void()> updateData) { updateData_ = std::move(updateData); }
    // Lets every control bound to the dataset write what the user typed and has not
    // left yet. The dataset asks for it itself before it posts (also before a move
    // posts), so a form needs this only to read the typed values before that.
    static void updateRecord(data::Dataset* dataset);

signals:
    // Read the field again. keepTyping: only the values of the row being edited
    // changed (another control or the program set a field), so a text the user is
    // typing stays; otherwise (another row, open, close, cancel, post) it is dropped.
    void dataChanged(bool keepTyping);
    // The dataset went into or out of edit or insert state.
    void editingChanged(bool editing);
    // The dataset behind the link was opened, closed or replaced.
    void activeChanged(bool active);
    // An edit or a write failed with an error (not a silent refusal).
    void editFailed(const QString& message);

private:
    void attach(data::Dataset* dataset);
    void changed(bool keepTyping);
    void rowChanged(int row);
    void stateChanged();

    QPointer<data::DataSource> source_;
    QPointer<data::Dataset> dataset_;
    QString fieldName_;
    bool readOnly_ = false;
    bool editing_ = false;
    bool inEdit_ = false;  // our own edit() runs: the control already shows its text
    std::function<void()> updateData_;
};

}  // namespace browse
