// The copy button of the tree's panel (btnGroupCopy): marked records to the current
// object.
#include <QAction>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "app/MainForm.h"
#include "app/Messages.h"
#include "app/ProgramDatabase.h"
#include "app/Sheet.h"
#include "app/Texts.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/Helpers.h"
#include "plan/PlanEditor.h"
#include "plan/sheet/ExplicationSheet.h"
#include "plan/widgets/ExplicationPanel.h"
#include "plan/widgets/PlanView.h"
#include "tree/CopyOrMoveForm.h"
#include "tree/CopyToNode.h"
#include "tree/ObjectTree.h"

namespace app {

// Builds the copy action for the marked records, and only once the object tree, the database and
// its runner exist; the copy or move form is made once and reused. CopyToNode reads everything
// through hooks: the shown page, the current object, the marks captured from the grid, the
// session's access code and currency, plus callbacks that redraw the current plan and run the
// tree's afterObjectChanged hook, refocus the grid, reopen the view keeping its position and show
// messages. clearMarks resets table and object but keeps SelectedKeys. The action runs guarded and
// sits on the tree panel's toolbar as btnGroupCopy.
void TMainForm::makeCopyToNode() {
    if (!objectTree_ || !database_ || !database_->runner())
        return;
    if (!CopyOrMoveForm)
        CopyOrMoveForm = std::make_unique<tree::TCopyOrMoveForm>(*texts_, this);
    copyToNode_ =
        std::make_unique<tree::CopyToNode>(*database_->runner(), *texts_, *CopyOrMoveForm);
    tree::CopyToNode::Hooks& h = copyToNode_->hooks;
    // The page shown, also one whose module is still to come.
    h.shownSheet = [this] {
        return shownPage_ >= 0 && shownPage_ < FormPanel->count()
                   ? FormPanel->widget(shownPage_)->objectName()
                   : QString();
    };
    h.currentObject = [this] { return objectTree_ ? objectTree_->currentObjectId() : 0; };
    h.marks = [this] {
        tree::CopyToNode::Marks m;
        m.keys = state_.SelectedKeys;
        m.table = state_.SelectedTable;
        m.object = state_.SelectedObject;
        return m;
    };
    h.clearMarks = [this] {
        state_.SelectedTable.clear();
        state_.SelectedObject = 0;
    };
    h.accessCode = [this] { return session_.AccessCode; };
    h.defaultCurrency = [this] { return session_.DefaultCurrency; };
    // After each plan element: the plan of the current object is read and drawn again.
    h.objectChanged = [this] {
        if (auto* plan = dynamic_cast<plan::ExplicationSheet*>(activeSheet());
            plan && plan->editor()) {
            plan::PlanEditor& editor = *plan->editor();
            if (editor.dsExplicView.isActive())
                data::ReopenKeepPosition(editor.dsExplicView);
            editor.objectChanged();
            if (plan->panel())
                plan->panel()->ImageExplic->update();
        }
        if (objectTree_ && objectTree_->hooks.afterObjectChanged)
            objectTree_->hooks.afterObjectChanged();
    };
    h.focusGrid = [this] {
        if (state_.CurrentGrid)
            state_.CurrentGrid->setFocus(Qt::OtherFocusReason);
    };
    h.reopenView = [this] {
        if (state_.CurrentView && state_.CurrentView->isActive())
            data::ReopenKeepPosition(*state_.CurrentView);
    };
    h.info = [this](const QString& t) { messages_->info(t); };
    h.error = [this](const QString& t) { messages_->error(t); };
    h.warning = [this](const QString& t) { messages_->warning(t); };

    QAction* action = copyToNode_->action();
    action->setToolTip(texts_->text(QStringLiteral("TNS_COPY")));
    connect(action, &QAction::triggered, copyToNode_.get(),
            [this] { browse::guarded([this] { copyToNode_->CopyToNodeExecute(); }); });
    if (auto* bar =
            PanelComplectTree->findChild<QToolBar*>(QStringLiteral("ToolBarComplectTree"))) {
        bar->addAction(action);
        if (QWidget* button = bar->widgetForAction(action))
            button->setObjectName(QStringLiteral("btnGroupCopy"));
    }
}

}  // namespace app
