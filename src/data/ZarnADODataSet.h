#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include <QString>

#include "data/Dataset.h"

namespace data {

// The rights check: sender, the letter asked for ("R" open, "A" insert,
// "E" edit, "D" delete, "U" other statements), Allow (true on entry; the handler
// clears it to refuse). The main window attaches one handler to every guarded
// dataset and query.
using TOnCheckAccess = std::function<void(Dataset* sender, const QString& state, bool& Allow)>;

// The letter a statement asks for, by its words: "insert" gives 'A', else
// "update" 'E', else "delete" 'D', else "select" 'R' (so "create view ... as
// select" is reading), else 'U'. The words are matched whole and without regard
// to case, so names such as "Updated" or "DeleteMark" do not count, and neither
// do texts in quotes nor names in brackets (a posting named "insert door" in an
// update statement leaves it an update).
char classifyStatement(std::string_view sql);

// A dataset that asks OnCheckAccess before open ("R"), insert ("A"), edit ("E")
// and delete ("D"), before the dataset's own before-handlers run: those may
// already change the database (a sheet deletes a record's posting before the
// record), so a refused operation must not reach them. A refusal stops the
// operation silently (its method returns false).
class TZarnADODataSet : public Dataset {
    Q_OBJECT
public:
    explicit TZarnADODataSet(QObject* parent = nullptr) : Dataset(parent) {}

    TOnCheckAccess OnCheckAccess;  // empty: everything allowed

    // Asks the handler; true when there is none.
    bool checkAccess(const QString& letter);

protected:
    void doBeforeOpen() override;
    void doBeforeInsert() override;
    void doBeforeEdit() override;
    void doBeforeDelete() override;
};

// The guarded query: the same checks, and the statement executor's execute.
class TZarnADOQuery : public TZarnADODataSet {
    Q_OBJECT
public:
    explicit TZarnADOQuery(QObject* parent = nullptr) : TZarnADODataSet(parent) {}

    void setSQL(const QString& sql) { setCommandText(sql); }
    QString SQL() const { return QString::fromStdString(commandText()); }

    // Runs the statement text (with the parameter values) without rows and
    // returns the rows affected. No rights check.
    std::int64_t ExecSQL();
    // Asks OnCheckAccess with the statement's letter (classifyStatement);
    // refused: nothing is run and -1 is returned, without an error. Database
    // errors reach the caller.
    std::int64_t CheckedExecSQL();
};

}  // namespace data
