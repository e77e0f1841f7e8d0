#include "plan/sheet/ExplicationSheet.h"

#include <QCheckBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/CatalogJump.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Sheets.h"
#include "app/Texts.h"
#include "browse/DatasetGridSource.h"
#include "browse/ErrorBoundary.h"
#include "browse/GridColumn.h"
#include "browse/GridLayoutStore.h"
#include "browse/ZarnDBGrid.h"
#include "output/ui/ImageBoxForm.h"
#include "output/ui/calc/CalcForm.h"
#include "plan/ElemKinds.h"
#include "plan/PlanEditor.h"
#include "plan/sheet/ParameterSheet.h"
#include "plan/widgets/ExplicationPanel.h"
#include "plan/widgets/KindOfElemForm.h"
#include "plan/widgets/PictureBox.h"
#include "plan/widgets/PlanView.h"

namespace plan {

namespace {

// The grid layouts kept in the window's layout file, read and written through
// the sheet's context.
class ContextLayouts : public browse::GridLayoutStore {
public:
    explicit ContextLayouts(app::SheetContext& context) : context_(context) {}
    std::optional<QString> value(const QString& path) const override {
        return context_.layoutValue(path);
    }
    void setValue(const QString& path, const QString& value) override {
        context_.setLayoutValue(path, value);
    }

private:
    app::SheetContext& context_;
};

const QString kGridPath = QStringLiteral("PanelGridExplic.GridExplic");
const QString kParamGridPath = QStringLiteral("ScrollBoxExplicForm.GridExplicParam");

}  // namespace

ExplicationSheet::ExplicationSheet(app::SheetContext& context, QWidget* page)
    : app::Sheet(context, page) {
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
    releaseSharedPieces();
    delete panel_.data();
    panel_ = nullptr;
    if (editor_) {
        editor_->FreeElems();
    }
}

void ExplicationSheet::build() {
    if (editor_ || !context().runner()) {
        return;
    }
    editor_ = std::make_unique<PlanEditor>(*context().runner(), context().texts());
    context().guard(editor_->dsExplicView);
    context().guard(editor_->dsExplication);
    context().guard(editor_->dsExplicParam);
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
    context().registerGrid(panel_->GridExplic, path(kGridPath), browse::LayoutAll);
    context().registerGrid(panel_->GridExplicParam, path(kParamGridPath), browse::LayoutAll);
    // A new view: the grid's layout is kept before, its columns made after.
    editor_->OnViewRecreating = [this] {
        ContextLayouts store(context());
        panel_->GridExplic->storeLayout(store, path(kGridPath));
    };
    editor_->OnViewRecreated = [this] {
        panel_->rebuildColumns();
        ContextLayouts store(context());
        panel_->GridExplic->restoreLayout(store, path(kGridPath));
        // The columns are shown as listed whatever the layout kept.
        if (browse::GridColumn* title =
                panel_->GridExplic->columnByField(QStringLiteral("Title"))) {
            title->setVisible(false);
        }
    };
    editor_->OnViewOpened = [this] { panel_->updateTitles(); };
    panel_->jumpToReference = [this](bool dimention) { jumpToReference(dimention); };
    panel_->editCalculation = [this](QString& text) {
        return output::ui::TCalcForm::editText(page(), text);
    };
}

QString ExplicationSheet::path(const QString& below) const {
    return QStringLiteral("FormPanel.TabSheetExplication.") + below;
}

void ExplicationSheet::applyLayout() {
    auto number = [&](const QString& p) {
        const auto v = context().layoutValue(path(p));
        return v ? v->toInt() : 0;
    };
    const int grid = number(QStringLiteral("PanelGridExplic.<P>.Height"));
    const int graph = number(QStringLiteral("PanelExplicGraph.<P>.Height"));
    if (grid > 0 && graph > 0) {
        panel_->splitMain->setSizes({grid, graph});
    }
    if (const int image = number(QStringLiteral("PanelExplicGraph.PanelImage.<P>.Width"));
        image > 0) {
        const QList<int> sizes = panel_->splitPlan->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (total > image) {
            panel_->splitPlan->setSizes({total - image, image});
        }
    }
    if (const auto checked = context().layoutValue(path(
            QStringLiteral("PanelExplicGraph.PanelImage.PanelImageTop.cbShowImage.<P>.Checked")))) {
        const bool on = *checked == QLatin1String("1") || *checked == QLatin1String("True");
        panel_->cbShowImage->setChecked(on);
        editor_->ShowImage = on;
    }
}

void ExplicationSheet::keepLayout() {
    auto keep = [&](const QString& p, int value) {
        context().setLayoutValue(path(p), QString::number(value));
    };
    keep(QStringLiteral("PanelGridExplic.<P>.Height"), panel_->PanelGridExplic->height());
    keep(QStringLiteral("PanelExplicGraph.<P>.Height"), panel_->splitPlan->height());
    keep(QStringLiteral("PanelExplicGraph.PanelImage.<P>.Width"), panel_->PanelImage->width());
    context().setLayoutValue(
        path(QStringLiteral("PanelExplicGraph.PanelImage.PanelImageTop.cbShowImage.<P>.Checked")),
        panel_->cbShowImage->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void ExplicationSheet::activate() {
    build();
    if (!editor_) {
        return;
    }
    // The element rows' view may be made anew: the hourglass meanwhile.
    browse::WaitCursor wait;
    // With the show-all switch on (the Title column shown) the view reads every
    // object's rows and follows no object.
    const browse::GridColumn* title = panel_->GridExplic->columnByField(QStringLiteral("Title"));
    const bool showingAll = title && title->isVisible();
    if (!showingAll) {
        editor_->dsExplicView.setMaster(context().dsObjectTree());
    }
    data::TZarnADODataSet* tree = context().dsObjectTree();
    const int object =
        tree && tree->isActive() && !tree->isEmpty() ? int(tree->field("ID").asInteger()) : 0;
    editor_->setObjectId(object);
    if (!editor_->dsExplicView.master() && !showingAll) {
        editor_->dsExplicView.setParam("ID_Object", jet::Value::integer(object));
    }
    applyLayout();
    editor_->resizePlan(panel_->ImageExplic->size());
    editor_->showSheet(bookmark_);
    if (panel_->GridExplic->columnCount() == 0 && editor_->OnViewRecreated) {
        editor_->OnViewRecreated();
    }
    panel_->bindParamLookups();
    panel_->updateCalculation();
    shown_ = true;
    panel_->ImageExplic->update();
}

void ExplicationSheet::deactivate() {
    if (!editor_ || !shown_) {
        return;
    }
    shown_ = false;
    keepLayout();
    bookmark_ = editor_->hideSheet();
    panel_->Box->clear();
    panel_->updateCalculation();
}

void ExplicationSheet::jumpToReference(bool dimention) {
    auto* reference = dynamic_cast<ParameterSheet*>(context().sheetObject("TabSheetParameter"));
    if (!editor_ || !shown_ || !reference) {
        return;
    }
    data::Dataset& ds = editor_->dsExplicParam;
    ds.checkBrowseMode();
    auto* source = qobject_cast<browse::DatasetGridSource*>(panel_->GridExplicParam->source());
    const int row = panel_->GridExplicParam->currentRow();
    const QVariant bookmark =
        source && row >= 0 && !ds.isEmpty() ? source->bookmark(row) : QVariant();
    auto key = [&](const char* field) {
        return ds.isActive() && !ds.isEmpty() ? int(ds.field(field).asInteger()) : 0;
    };
    const int parameter = key("IParameter");
    const int dimentionKey = key("IDimention");
    static const app::CatalogJumpInfo parameterJump{"GridExplicParam.Parameter",
                                                    "TabSheetParameter",
                                                    "dsParameter",
                                                    "ID_Parameter",
                                                    "TNS_EXPLICATION",
                                                    false};
    app::startCatalogJump(context(), parameterJump, panel_->GridExplicParam,
                          dimention ? QStringLiteral("IDimention") : QStringLiteral("IParameter"),
                          bookmark, parameter, reference);
    app::TEllipsButtonEntry& e = context().state().ReturnEntry;
    if (dimention && e.pending() && reference->data()) {
        // The dimension is taken from the dimensions' grid of the parameter.
        data::Dataset& dims = reference->data()->dsDimention;
        e.CatalogDataSet = &dims;
        e.CatalogKeyField = QStringLiteral("ID_Dimention");
        if (dims.isActive() && dimentionKey > 0) {
            dims.locate("ID_Dimention", jet::Value::integer(dimentionKey));
        }
        if (reference->GridDimention) {
            reference->GridDimention->setFocus(Qt::OtherFocusReason);
            reference->focusGrid(reference->GridDimention);
        }
    }
}

void ExplicationSheet::objectMoved() {
    if (!editor_ || !shown_) {
        return;
    }
    browse::guarded([this] {
        data::TZarnADODataSet* tree = context().dsObjectTree();
        const int object =
            tree && tree->isActive() && !tree->isEmpty() ? int(tree->field("ID").asInteger()) : 0;
        if (object != editor_->objectId()) {
            editor_->objectChanged(object);
            panel_->ImageExplic->update();
        }
    });
}

// The window asks for the shared pieces' places before the first activation:
// the editor and its widgets are made then, once the database is open.
void ExplicationSheet::ensureBuilt() const {
    const_cast<ExplicationSheet*>(this)->build();
}

data::Dataset* ExplicationSheet::view() const {
    ensureBuilt();
    return editor_ ? &editor_->dsExplicView : nullptr;
}

browse::TZarnDBGrid* ExplicationSheet::grid() const {
    ensureBuilt();
    return panel_ ? panel_->GridExplic : nullptr;
}

QWidget* ExplicationSheet::gridPanel() const {
    ensureBuilt();
    return panel_ ? panel_->PanelGridExplic : nullptr;
}

QWidget* ExplicationSheet::postSlot() const {
    ensureBuilt();
    return postSlot_;
}

data::Dataset* ExplicationSheet::editDataset() const {
    ensureBuilt();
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

void ExplicationSheet::releaseSharedPieces() {
    // The window's grid header lives on while the panel goes: it is put on the
    // page, out of sight, until the window places it again.
    if (!panel_ || !page()) {
        return;
    }
    for (QWidget* w :
         panel_->PanelGridExplic->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w != panel_->GridExplic) {
            w->hide();
            w->setParent(page());
        }
    }
}

void ExplicationSheet::connectionClosing() {
    deactivate();
    releaseSharedPieces();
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
