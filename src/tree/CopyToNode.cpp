/*
 * Runs the tree panel's copy action. kindNow asks db::copy::kindFor whether the shown sheet, the
 * marked rows' table and the two objects form a known kind, and that answer enables the action.
 * CopyToNodeExecute works the kind out again, builds a request from the current object and the
 * marked keys, and asks copy or move only when the kind's info calls for the dialog. It then runs
 * db::copy::copyRecords and reports the outcome through the hooks.
 */
#include "tree/CopyToNode.h"

#include <QAction>

#include "db/CopyRecords.h"
#include "tree/CopyOrMoveForm.h"

namespace tree {

namespace {

std::optional<db::copy::Kind> kindNow(const CopyToNode::Hooks& h) {
    // A missing hook or an empty set of marked keys gives no kind, so the action stays disabled.
    if (!h.shownSheet || !h.marks || !h.currentObject)
        return std::nullopt;
    const CopyToNode::Marks m = h.marks();
    if (m.keys.empty())
        return std::nullopt;
    return db::copy::kindFor(h.shownSheet().toStdString(), m.table.toStdString(), h.currentObject(),
                             m.object);
}

}  // namespace

CopyToNode::CopyToNode(db::SqlRunner& runner, const db::Texts& texts, TCopyOrMoveForm& dialog,
                       QObject* parent)
    : QObject(parent), runner_(runner), texts_(texts), dialog_(dialog) {
    action_ = new QAction(QStringLiteral("<"), this);
    action_->setObjectName(QStringLiteral("CopyToNode"));
    action_->setEnabled(false);
}

void CopyToNode::CopyToNodeUpdate() {
    action_->setEnabled(kindNow(hooks).has_value());
}

void CopyToNode::CopyToNodeExecute() {
    // The kind is checked again here because the marks or the shown sheet can change between an
    // update and a click.
    const auto kind = kindNow(hooks);
    if (!kind)
        return;
    const db::copy::KindInfo& info = db::copy::info(*kind);
    db::copy::Request q;
    q.kind = *kind;
    q.object = hooks.currentObject();
    for (int k : hooks.marks().keys)
        q.keys.push_back(k);
    q.currency = hooks.defaultCurrency ? hooks.defaultCurrency() : 4;
    if (info.dialog) {
        const bool ok = hooks.ask ? hooks.ask(dialog_) : dialog_.exec() == QDialog::Accepted;
        // On cancel nothing is written, and only the grid's focus is restored.
        if (!ok) {
            if (hooks.focusGrid)
                hooks.focusGrid();
            return;
        }
        q.move = dialog_.moveChosen();
    }
    // Without the hook the code is "READ"; it contains 'R', so a refusal then shows the error box.
    const QString code = hooks.accessCode ? hooks.accessCode() : QStringLiteral("READ");
    const db::copy::Report r =
        db::copy::copyRecords(runner_, texts_, q, code.toStdString(), [this](std::int64_t) {
            // Runs once for each element that copyRecords reports, so the plan follows each
            // element as it is done.
            if (hooks.objectChanged)
                hooks.objectChanged();
        });
    if (r.noAccess) {
        // As the rights handler answers a refusal: the box only for a reader.
        if (code.contains(QLatin1Char('R')) && hooks.error)
            hooks.error(texts_.text(QStringLiteral("TNS_NO_ACCESS")));
        return;
    }
    if (hooks.focusGrid)
        hooks.focusGrid();
    // The view is reopened, the marks are cleared and the action is disabled only when at least
    // one record was copied or moved.
    if (r.anyDone()) {
        if (hooks.reopenView)
            hooks.reopenView();
        if (hooks.clearMarks)
            hooks.clearMarks();
        action_->setEnabled(false);
    }
    // The refusal warning comes before the completion notice and appears even when nothing was
    // done.
    if (!r.refusedWarning.isEmpty() && hooks.warning)
        hooks.warning(r.refusedWarning + texts_.text(QStringLiteral("TNS_MESSAGE_CANCEL")));
    if (r.anyDone() && hooks.info)
        hooks.info(texts_.text(QStringLiteral("TNS_QUERY_COMPLETED")));
}

}  // namespace tree
