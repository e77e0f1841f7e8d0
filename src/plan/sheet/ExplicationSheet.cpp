/*
 * Hosts the plan editor on a window page. build makes the editor, its panel and an empty slot for
 * the posting editor, but only once a database runner exists. activate ties the element view to
 * the object tree and shows the plan, and deactivate keeps a bookmark that the next activate hands
 * back. When the tree's current row changes, a queued connection reaches objectMoved, which
 * reloads the plan only if the object ID differs. Insert and Delete pass to the editor and repaint
 * the plan image, and connectionClosing removes the panel before the editor.
 */
#include "plan/sheet/ExplicationSheet.h"

#include <QVBoxLayout>

#include "app/SheetContext.h"
#include "app/Sheets.h"
#include "app/Texts.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "output/ui/ImageBoxForm.h"
#include "plan/ElemKinds.h"
#include "plan/PlanEditor.h"
#include "plan/widgets/ExplicationPanel.h"
#include "plan/widgets/KindOfElemForm.h"
#include "plan/widgets/PictureBox.h"
#include "plan/widgets/PlanView.h"

namespace plan {

ExplicationSheet::ExplicationSheet(app::SheetContext& context, QWidget* page)
    : app::Sheet(context, page) {
    // The kind dialog is made on first use and kept for every later insert.
    chooseKind = [this]() -> std::optional<int> {
        if (!kindForm_) {
            kindForm_ = new KindOfElemForm(this->context().texts(), planIcon, this->page());
        }
        return kindForm_->choose();
    };
    if (data::TZarnADODataSet* tree = context.dsObjectTree()) {
        // The view follows the tree as its detail; the plan is loaded again after it.
        connect(
            tree, &data::Dataset::currentChanged, this, [this] { objectMoved(); },
            Qt::QueuedConnection);
    }
}

ExplicationSheet::~ExplicationSheet() {
    // The panel refers to the editor: it goes first, whoever owns the page.
    delete panel_.data();
    panel_ = nullptr;
    // The editor frees its elements before the unique_ptr destroys it.
    if (editor_) {
        editor_->FreeElems();
    }
}

void ExplicationSheet::build() {
    // build does nothing once an editor exists, or while there is no runner. activate calls it
    // each time, so a later activate can still build.
    if (editor_ || !context().runner()) {
        return;
    }
    editor_ = std::make_unique<PlanEditor>(*context().runner(), context().texts());
    context().guard(editor_->dsExplicView);
    context().guard(editor_->dsExplication);
    context().guard(editor_->dsExplicParam);
    // The page's own layout is reused when it has one.
    auto* layout = page()->layout() ? page()->layout() : new QVBoxLayout(page());
    panel_ = new ExplicationPanel(*editor_, context().texts(), page());
    panel_->viewPicture = [this](const QString& file) {
        return output::ui::viewPicture(
            page(), [this](const QString& key) { return context().texts().text(key); }, file);
    };
    postSlot_ = new QWidget(page());
    postSlot_->setObjectName(QStringLiteral("PanelExplicPost"));
    new QVBoxLayout(postSlot_);
    layout->addWidget(panel_);
    layout->addWidget(postSlot_);
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        box->setStretchFactor(panel_, 1);  // the posting editor's slot keeps its own height
    }
}

void ExplicationSheet::activate() {
    build();
    if (!editor_) {
        return;
    }
    // When the view has no master, the ID_Object parameter filters it instead. object is 0 when
    // the tree is closed or empty.
    editor_->dsExplicView.setMaster(context().dsObjectTree());
    data::TZarnADODataSet* tree = context().dsObjectTree();
    const int object =
        tree && tree->isActive() && !tree->isEmpty() ? int(tree->field("ID").asInteger()) : 0;
    editor_->setObjectId(object);
    if (!editor_->dsExplicView.master()) {
        editor_->dsExplicView.setParam("ID_Object", jet::Value::integer(object));
    }
    // The plan is sized to the image widget, then shown with the bookmark kept by the last
    // deactivate.
    editor_->resizePlan(panel_->ImageExplic->size());
    editor_->showSheet(bookmark_);
    // Default columns are added only when the grid has none, so columns already set up are kept.
    if (panel_->GridExplic->columnCount() == 0) {
        panel_->GridExplic->addDefaultColumns();
    }
    shown_ = true;
    panel_->ImageExplic->update();
}

void ExplicationSheet::deactivate() {
    if (!editor_ || !shown_) {
        return;
    }
    // shown_ is cleared first, so objectMoved, Insert and Delete do nothing while hidden. The
    // picture box is emptied.
    shown_ = false;
    bookmark_ = editor_->hideSheet();
    panel_->Box->clear();
}

void ExplicationSheet::objectMoved() {
    if (!editor_ || !shown_) {
        return;
    }
    browse::guarded([this] {
        data::TZarnADODataSet* tree = context().dsObjectTree();
        const int object =
            tree && tree->isActive() && !tree->isEmpty() ? int(tree->field("ID").asInteger()) : 0;
        // With the same object, for example when the tree row is refreshed but not moved, nothing
        // is reloaded.
        if (object != editor_->objectId()) {
            editor_->objectChanged(object);
            panel_->ImageExplic->update();
        }
    });
}

data::Dataset* ExplicationSheet::view() const {
    return editor_ ? &editor_->dsExplicView : nullptr;
}

browse::TZarnDBGrid* ExplicationSheet::grid() const {
    return panel_ ? panel_->GridExplic : nullptr;
}

QWidget* ExplicationSheet::gridPanel() const {
    return panel_;
}

data::Dataset* ExplicationSheet::editDataset() const {
    return editor_ ? &editor_->dsExplication : nullptr;
}

void ExplicationSheet::Insert() {
    if (!editor_ || !shown_) {
        return;
    }
    // A pending posting edit is posted first.
    if (data::TZarnADODataSet* post = context().dsPost();
        post && post->isActive() && post->state() != data::State::Browse) {
        post->post();
    }
    editor_->Insert(chooseKind ? chooseKind() : std::nullopt);
    panel_->ImageExplic->update();
}

void ExplicationSheet::Delete() {
    if (!editor_ || !shown_) {
        return;
    }
    editor_->DeleteCurrentRow();
    panel_->ImageExplic->update();
}

QStringList ExplicationSheet::layoutPaths() const {
    // The paths the window keeps for this page: the grids' columns, the panels'
    // sizes and the picture check box.
    return app::sheetLayoutPaths("TabSheetExplication");
}

// The panel is deleted before the editor is reset because the panel refers to the editor. After
// this, build can make both again.
void ExplicationSheet::connectionClosing() {
    deactivate();
    if (panel_) {
        delete panel_;
        panel_ = nullptr;
    }
    editor_.reset();
}

std::unique_ptr<app::Sheet> makeExplicationSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<ExplicationSheet>(context, page);
}

}  // namespace plan
