#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;

namespace db {
class SqlRunner;
class Texts;
}  // namespace db

namespace tree {

class TCopyOrMoveForm;

// The copy button of the object tree's panel (btnGroupCopy, "<"): copies or moves the
// records marked last in a record grid to the current object (db/CopyRecords.h does
// the writing). What it needs of the window comes through its hooks.
class CopyToNode : public QObject {
    Q_OBJECT
public:
    // The rows marked last: their keys, the view they came from, the object then current.
    struct Marks {
        std::vector<int> keys;
        QString table;
        std::int64_t object = 0;
    };
    struct Hooks {
        std::function<QString()> shownSheet;  // the name of the sheet shown: "TabSheetWork"
        std::function<std::int64_t()> currentObject;
        std::function<Marks()> marks;
        // After a copy: the marks' table cleared and their object set to 0.
        std::function<void()> clearMarks;
        std::function<QString()> accessCode;
        std::function<int()> defaultCurrency;
        std::function<void()> objectChanged;  // after each plan element (the plan is redrawn)
        std::function<void()> focusGrid;      // CurrentGrid takes the focus
        std::function<void()> reopenView;     // CurrentView reopened keeping its row
        std::function<void(const QString&)> info;
        std::function<void(const QString&)> error;
        std::function<void(const QString&)> warning;
        // Shows the dialog modally; true on OK. Empty: the dialog's exec().
        std::function<bool(TCopyOrMoveForm&)> ask;
    };

    CopyToNode(db::SqlRunner& runner, const db::Texts& texts, TCopyOrMoveForm& dialog,
               QObject* parent = nullptr);

    Hooks hooks;

    QAction* action() const { return action_; }

    // Enables the action when the shown sheet takes the marked rows.
    void CopyToNodeUpdate();
    // The copy. A database error is raised after its key was undone; the keys copied
    // before it stay and the marks are kept.
    void CopyToNodeExecute();

private:
    db::SqlRunner& runner_;
    const db::Texts& texts_;
    TCopyOrMoveForm& dialog_;
    QAction* action_;
};

}  // namespace tree
