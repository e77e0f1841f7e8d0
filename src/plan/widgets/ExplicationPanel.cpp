/*
 * Builds the explication sheet's widgets around one PlanEditor and relays their events to it. The
 * constructor nests three splitters (the element grid over the plan, the picture panel and the
 * element form) and binds the grids and the name and kind edits to the editor's datasets. It also
 * installs itself as the editor's OnElemSelected handler, which the destructor clears. The element
 * grid's focus-in and the form's focus-out reach the editor through eventFilter, and the
 * measurements grid's signals go to the editor's ExplicParam methods through browse::guarded.
 * After each change, the picture and calculation buttons read the editor's state again through
 * updateActions and updateCalculation.
 */
#include "plan/widgets/ExplicationPanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "browse/DBEdit.h"
#include "browse/DatasetGridSource.h"
#include "browse/ErrorBoundary.h"
#include "browse/GridColumn.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/DatasetModel.h"
#include "plan/PlanEditor.h"
#include "plan/widgets/PictureBox.h"
#include "plan/widgets/PlanView.h"

namespace plan {

ExplicationPanel::ExplicationPanel(PlanEditor& editor, const db::Texts& texts, QWidget* parent)
    : QWidget(parent), editor_(editor), texts_(texts) {
    setObjectName(QStringLiteral("TabSheetExplication"));
    // Looks up a translated text by its Latin-1 key; every caption, tooltip and form label below
    // goes through it.
    auto t = [&](const char* key) { return texts_.text(QString::fromLatin1(key)); };

    PanelGridExplic = new QWidget(this);
    PanelGridExplic->setObjectName(QStringLiteral("PanelGridExplic"));
    auto* gridLayout = new QVBoxLayout(PanelGridExplic);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    GridExplic = new browse::TZarnDBGrid(PanelGridExplic);
    GridExplic->setObjectName(QStringLiteral("GridExplic"));
    gridLayout->addWidget(GridExplic);
    // Feeds the element grid from editor.dsExplicView; the columns themselves are made later by
    // rebuildColumns.
    viewSource_ = new browse::DatasetGridSource(&editor.dsExplicView, GridExplic);
    GridExplic->setSource(viewSource_);
    // The filter catches the grid's FocusIn, which eventFilter turns into editor_.GridExplicEnter
    // and a plan redraw.
    GridExplic->installEventFilter(this);

    ImageExplic = new PlanView(editor, this);
    Box = new PictureBox(this);
    PanelImage = new QWidget(this);
    QWidget* panelImage = PanelImage;
    panelImage->setObjectName(QStringLiteral("PanelImage"));
    auto* imageLayout = new QVBoxLayout(panelImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    PanelImageTop = new QWidget(panelImage);
    PanelImageTop->setObjectName(QStringLiteral("PanelImageTop"));
    auto* bar = new QHBoxLayout(PanelImageTop);
    bar->setContentsMargins(0, 0, 0, 0);
    // Each button gets an object name, a translated tooltip and a fixed caption, and is appended
    // to the bar, so the three calls below set the bar's order from left to right.
    auto button = [&](const char* name, const char* hint, const char* caption) {
        auto* b = new QToolButton(PanelImageTop);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(t(hint));
        b->setText(QString::fromLatin1(caption));
        bar->addWidget(b);
        return b;
    };
    btnLoadImage = button("btnLoadImage", "TNS_LOAD", "...");
    btnClearImage = button("btnClearImage", "TNS_BUTTON_DELETE", "x");
    btnShowImage = button("btnShowImage", "TNS_IMAGE_VIEW", "[ ]");
    cbShowImage = new QCheckBox(PanelImageTop);
    cbShowImage->setObjectName(QStringLiteral("cbShowImage"));
    cbShowImage->setToolTip(t("TNS_SHOW"));
    // The checkbox starts from the editor's ShowImage; only a user click writes it back (see the
    // clicked handler below).
    cbShowImage->setChecked(editor.ShowImage);
    bar->addWidget(cbShowImage);
    bar->addStretch(1);
    imageLayout->addWidget(PanelImageTop);
    imageLayout->addWidget(Box, 1);

    splitPlan = new QSplitter(Qt::Horizontal, this);
    splitPlan->setObjectName(QStringLiteral("PanelExplicGraph"));
    splitPlan->addWidget(ImageExplic);
    splitPlan->addWidget(panelImage);
    // With stretch 3:1, when the splitter grows by 400 pixels the plan takes 300 and the picture
    // panel 100.
    splitPlan->setStretchFactor(0, 3);
    splitPlan->setStretchFactor(1, 1);

    ScrollBoxExplicForm = new QWidget(this);
    ScrollBoxExplicForm->setObjectName(QStringLiteral("ScrollBoxExplicForm"));
    auto* form = new QFormLayout(ScrollBoxExplicForm);
    // Both the name and kind edits bind to dsExplication through this one data source.
    srcExplication_ = new data::DataSource(&editor.dsExplication, this);
    editExplicName = new browse::DBEdit(ScrollBoxExplicForm);
    editExplicName->setObjectName(QStringLiteral("editExplicName"));
    editExplicName->bind(srcExplication_, QStringLiteral("Name_ExplicElem"));
    editExplicKind = new browse::DBEdit(ScrollBoxExplicForm);
    editExplicKind->setObjectName(QStringLiteral("editExplicKind"));
    editExplicKind->bind(srcExplication_, QStringLiteral("Kind_ExplicElem"));
    editExplicKind->setReadOnly(true);
    GridExplicParam = new browse::TZarnDBGrid(ScrollBoxExplicForm);
    GridExplicParam->setObjectName(QStringLiteral("GridExplicParam"));
    paramSource_ = new browse::DatasetGridSource(&editor.dsExplicParam, GridExplicParam);
    GridExplicParam->addColumn(QStringLiteral("Parameter"), t("TNS_PARAMETER"));
    GridExplicParam->addColumn(QStringLiteral("Dimention"), t("TNS_DIMENTION"));
    GridExplicParam->addColumn(QStringLiteral("Value_ExplicParam"), t("TNS_VALUE"));
    // The edit buttons of the parameter and dimension columns emit editButtonClicked, which
    // wireParamGrid turns into jumpToReference.
    GridExplicParam->column(0)->setEditButton(true);
    GridExplicParam->column(1)->setEditButton(true);
    GridExplicParam->setAutoFitColWidths(true);
    GridExplicParam->setReadOnly(false);
    // Deleting a measurement row asks nothing, in the grid as on the navigator's minus button.
    GridExplicParam->setConfirmDelete(false);
    GridExplicParam->setSource(paramSource_);
    navExplicParam = buildParamNavigator(ScrollBoxExplicForm);
    btnCalculation = new QToolButton(ScrollBoxExplicForm);
    btnCalculation->setObjectName(QStringLiteral("btnCalculation"));
    btnCalculation->setToolTip(t("TNS_EXTCALC"));
    btnCalculation->setText(QStringLiteral("="));
    // Greyed, not disabled: an element without a calculation can be given one.
    btnCalculation->setStyleSheet(
        QStringLiteral("QToolButton[greyed=\"true\"] { color: palette(mid); }"));
    // The navigator sits at the left and the calculation button at the far right, with the stretch
    // between them.
    auto* paramBar = new QHBoxLayout;
    paramBar->addWidget(navExplicParam);
    paramBar->addStretch(1);
    paramBar->addWidget(btnCalculation);
    auto* paramBox = new QVBoxLayout;
    paramBox->addLayout(paramBar);
    paramBox->addWidget(GridExplicParam);
    form->addRow(t("TNS_NAME"), editExplicName);
    form->addRow(t("TNS_CATEGORY2"), editExplicKind);
    form->addRow(t("TNS_PARAMETERS"), paramBox);

    // The element rows on top; under them the plan with its picture panel and,
    // beside it, the element form. The plan takes the room that is left.
    ImageExplic->setMinimumSize(300, 200);
    // With a width of 260 to 420 and stretch 0, the form keeps its width when the window grows,
    // and the extra width goes to the plan splitter.
    ScrollBoxExplicForm->setMinimumWidth(260);
    ScrollBoxExplicForm->setMaximumWidth(420);
    splitRight = new QSplitter(Qt::Horizontal, this);
    splitRight->setObjectName(QStringLiteral("SplitterExplicForm"));
    splitRight->addWidget(splitPlan);
    splitRight->addWidget(ScrollBoxExplicForm);
    splitRight->setStretchFactor(0, 1);
    splitRight->setStretchFactor(1, 0);
    splitMain = new QSplitter(Qt::Vertical, this);
    splitMain->setObjectName(QStringLiteral("SplitterExplic"));
    splitMain->addWidget(PanelGridExplic);
    splitMain->addWidget(splitRight);
    splitMain->setStretchFactor(0, 1);
    // With stretch 1:2, the element grid gets one third of any added height and the plan and form
    // get two thirds.
    splitMain->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitMain);

    // Moving a splitter changes the plan's size; the view redraws on resize.
    editor.OnElemSelected = [this](TElem& e) { FormElemSelected(e); };
    connect(btnLoadImage, &QToolButton::clicked, this, [this] { ImageLoadExecute(); });
    connect(btnClearImage, &QToolButton::clicked, this, [this] { ImageClearExecute(); });
    connect(btnShowImage, &QToolButton::clicked, this, [this] { ImageViewExecute(); });
    // The click stores the new setting and at once shows the current element's picture panel
    // again, so the box follows the checkbox without another selection.
    connect(cbShowImage, &QCheckBox::clicked, this, [this](bool on) {
        editor_.ShowImage = on;
        if (editor_.CurElem) {
            FormElemSelected(*editor_.CurElem);
        }
        updateActions();
    });
    // PlanView emits planChanged after a mouse press, a release or a key, so the picture commands
    // follow the plan's selection.
    connect(ImageExplic, &PlanView::planChanged, this, [this] { updateActions(); });
    // Focus leaving the form or the name edit posts pending edits (see eventFilter).
    ScrollBoxExplicForm->installEventFilter(this);
    editExplicName->installEventFilter(this);
    wireParamGrid();
    connect(btnCalculation, &QToolButton::clicked, this,
            [this] { browse::guarded([this] { CalculationViewExecute(); }); });
    // The calculation button's enabled and greyed states depend on the dataset being open and on
    // its current row's contents, so each of these four signals refreshes it.
    connect(&editor.dsExplication, &data::Dataset::currentChanged, this,
            [this] { updateCalculation(); });
    connect(&editor.dsExplication, &data::Dataset::rowsReset, this,
            [this] { updateCalculation(); });
    connect(&editor.dsExplication, &data::Dataset::rowChanged, this,
            [this] { updateCalculation(); });
    connect(&editor.dsExplication, &data::Dataset::activeChanged, this,
            [this] { updateCalculation(); });

    // These defaults are the file dialog and the message box; replacing them changes how
    // ImageLoadExecute asks and reports.
    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif"));
    };
    loadFailed = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Error"), message);
    };
    // Sets the picture commands' first enabled state before any element is selected.
    updateActions();
}

ExplicationPanel::~ExplicationPanel() {
    editor_.OnElemSelected = nullptr;
}

QWidget* ExplicationPanel::buildParamNavigator(QWidget* parent) {
    auto* nav = new QWidget(parent);
    nav->setObjectName(QStringLiteral("navExplicParam"));
    auto* l = new QHBoxLayout(nav);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    data::Dataset* ds = &editor_.dsExplicParam;
    // The caption and action pairs, in the order the buttons appear: first, prior, next, last,
    // insert, delete.
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"|<", [ds] { ds->first(); }},
        {"<", [ds] { ds->prior(); }},
        {">", [ds] { ds->next(); }},
        {">|", [ds] { ds->last(); }},
        {"+",
         [this, ds] {
             // Focus moves to the grid only when insert succeeded, so the new row can be typed
             // into at once.
             if (ds->insert()) {
                 GridExplicParam->setFocus(Qt::OtherFocusReason);
             }
         }},
        // No question: a measurement goes at once.
        {"-",
         [ds] {
             // Deleting from an empty dataset is skipped rather than passed on.
             if (!ds->isEmpty()) {
                 ds->deleteRecord();
             }
         }},
    };
    for (const auto& [caption, action] : buttons) {
        auto* b = new QToolButton(nav);
        b->setText(QString::fromLatin1(caption));
        b->setAutoRaise(true);
        l->addWidget(b);
        // Each action is copied into its own handler, and every click is ignored while
        // dsExplicParam is closed.
        connect(b, &QToolButton::clicked, this, [ds, action] {
            if (ds->isActive()) {
                browse::guarded(action);
            }
        });
    }
    return nav;
}

void ExplicationPanel::wireParamGrid() {
    browse::TZarnDBGrid* g = GridExplicParam;
    connect(g, &browse::TZarnDBGrid::gridEntered, this,
            [this] { browse::guarded([this] { editor_.ExplicParamEnter(); }); });
    connect(g, &browse::TZarnDBGrid::gridExited, this,
            [this] { browse::guarded([this] { editor_.ExplicParamExit(); }); });
    connect(g, &browse::TZarnDBGrid::lookupDroppedDown, this, [this](int column) {
        // Only the dimension column's drop-down asks the editor for the current parameter's
        // dimensions.
        if (column == 1) {
            browse::guarded([this] { editor_.ExplicParamEditing(); });
        }
    });
    connect(g, &browse::TZarnDBGrid::lookupChosen, this, [this](int column, const QVariant&) {
        // Choosing in the parameter column (0) lets the editor react to the new parameter.
        if (column == 0) {
            browse::guarded([this] { editor_.ExplicParamParameterChosen(); });
        }
    });
    connect(g, &browse::TZarnDBGrid::editButtonClicked, this, [this](int column) {
        // Column 1 jumps to the dimension (true) and column 0 to the parameter (false); nothing
        // happens when no jumpToReference is set.
        if (jumpToReference && (column == 0 || column == 1)) {
            browse::guarded([&] { jumpToReference(column == 1); });
        }
    });
    // A row that starts being edited offers only its parameter's dimensions.
    connect(&editor_.dsExplicParam, &data::Dataset::stateChanged, this, [this](data::State st) {
        if (st == data::State::Edit || st == data::State::Insert) {
            browse::guarded([this] { editor_.ExplicParamEditing(); });
        }
    });
}

void ExplicationPanel::bindParamLookups() {
    // The model is made once per list and kept in the member, so calling again reuses it and only
    // sets the lookup anew.
    auto bind = [&](int column, data::Dataset& list, data::DatasetModel*& model, const char* key,
                    const char* text) {
        if (!model) {
            model = new data::DatasetModel(&list, this);
        }
        const int k = model->fieldColumn(key);
        const int t = model->fieldColumn(text);
        // When either field is missing (fieldColumn below zero), the column is left without a
        // lookup; a later call can bind it once the list has the fields.
        if (k < 0 || t < 0) {
            return;
        }
        browse::ColumnLookup lookup;
        lookup.list = model;
        lookup.keyColumn = k;
        lookup.textColumn = t;
        lookup.showsText = true;  // the lookup fields hold the names
        GridExplicParam->column(column)->setLookup(lookup);
    };
    bind(0, editor_.Params.dsParameter, parameterList_, "ID_Parameter", "Name_Parameter");
    bind(1, editor_.Params.dsDimention, dimentionList_, "ID_Dimention", "Name_Dimention");
}

void ExplicationPanel::rebuildColumns() {
    browse::TZarnDBGrid* g = GridExplic;
    data::Dataset& view = editor_.dsExplicView;
    // Columns and footer are cleared before the open check, so a closed view leaves an empty grid
    // with no footer.
    g->clearColumns();
    g->setFooterRowCount(0);
    if (!view.isActive()) {
        return;
    }
    const std::vector<std::string>& shown = explicShownFields();
    for (int i = 0; i < view.fieldCount(); ++i) {
        const std::string& name = view.fieldDef(i).name;
        // A field is kept when isExtField accepts it or it matches a listed name in any letter
        // case; for example "AREA" matches a listed "Area".
        const bool keep =
            isExtField(name) || std::any_of(shown.begin(), shown.end(), [&](const std::string& s) {
                return QString::fromStdString(s).compare(QString::fromStdString(name),
                                                         Qt::CaseInsensitive) == 0;
            });
        // The columns not listed are deleted: only these are made.
        if (keep) {
            g->addColumn(QString::fromStdString(name));
        }
    }
    // Title is made as a column but hidden.
    if (browse::GridColumn* title = g->columnByField(QStringLiteral("Title"))) {
        title->setVisible(false);
    }
    // One footer row, holding a sum under each column that isExtField accepts.
    g->setFooterRowCount(1);
    for (int i = 0; i < g->columnCount(); ++i) {
        browse::GridColumn* c = g->column(i);
        if (isExtField(c->fieldName().toStdString())) {
            c->setFooter(0, browse::FooterKind::Sum);
        }
    }
    // The columns are new, so old sort marks no longer belong to them.
    g->clearSortMarks();
    updateTitles();
}

void ExplicationPanel::updateTitles() {
    // Only captions whose field has a column are applied; the others are skipped.
    for (const auto& [field, label] : editor_.Captions) {
        if (browse::GridColumn* c = GridExplic->columnByField(QString::fromStdString(field))) {
            // An empty caption stays empty (a column's empty title shows its field).
            c->setTitle(label.isEmpty() ? QStringLiteral(" ") : label);
        }
    }
}

void ExplicationPanel::updateCalculation() {
    const bool on = editor_.calculationEnabled();
    btnCalculation->setEnabled(on);
    // The button is greyed only while it is enabled; a disabled button is never marked greyed.
    const bool greyed = on && editor_.calculationGreyed();
    // A property selector in a style sheet is read at polish time, so the style is applied again
    // only when the value actually changes.
    if (btnCalculation->property("greyed").toBool() != greyed) {
        btnCalculation->setProperty("greyed", greyed);
        btnCalculation->style()->unpolish(btnCalculation);
        btnCalculation->style()->polish(btnCalculation);
    }
}

bool ExplicationPanel::calculationShownGreyed() const {
    // Reports what the user sees: the mark counts only while the button is enabled.
    return btnCalculation->isEnabled() && btnCalculation->property("greyed").toBool();
}

void ExplicationPanel::CalculationViewExecute() {
    // Does nothing while the calculation is off or no text editor is set.
    if (!editor_.calculationEnabled() || !editCalculation) {
        return;
    }
    QString text = editor_.calculationText();
    // editCalculation edits the text in place and returns true on OK; only then is the text
    // stored.
    if (editCalculation(text)) {
        editor_.SetCalculation(text);  // only when changed, on the shown sheet
    }
    // Refreshes the button, since a stored text can change whether it is greyed.
    updateCalculation();
}

void ExplicationPanel::updateActions() {
    // Only Clear and View follow the editor's state; Load stays enabled, and ImageLoadExecute
    // checks for a current element itself.
    const bool on = editor_.imageActionsEnabled();
    btnClearImage->setEnabled(on);
    btnShowImage->setEnabled(on);
}

void ExplicationPanel::FormElemSelected(TElem& elem) {
    // The box is refreshed only for a selected element or the current one, but the commands are
    // updated in every case.
    if (elem.Selected || &elem == editor_.CurElem) {
        Box->show(editor_.picturePanel(elem));
    }
    updateActions();
}

void ExplicationPanel::ImageLoadExecute() {
    const QString file = choosePicture ? choosePicture() : QString();
    // Returns when no file was chosen or no element is current, so nothing is changed.
    if (file.isEmpty() || !editor_.CurElem) {
        return;
    }
    // A failed load leaves the box showing its previous picture and is reported through
    // loadFailed, if one is set.
    if (!Box->load(file) && loadFailed) {
        loadFailed(QStringLiteral("Could not load image from \"%1\"").arg(file));
    }
    // The element takes the name even when the file could not be read.
    editor_.ImageLoaded(file);
    // setChecked does not emit clicked, so the checkbox handler does not run here.
    cbShowImage->setChecked(true);
    updateActions();
}

void ExplicationPanel::ImageClearExecute() {
    // Repeats the enable rule, so a direct call behaves like the disabled button.
    if (!editor_.imageActionsEnabled()) {
        return;
    }
    editor_.ImageCleared();
    Box->clear();
    updateActions();
}

void ExplicationPanel::ImageViewExecute() {
    if (!editor_.imageActionsEnabled()) {
        return;
    }
    // Without a viewer set, chosen is empty, and the editor is told nothing was chosen and given
    // an empty name.
    const auto chosen = viewPicture ? viewPicture(editor_.CurElem->ImageFile) : std::nullopt;
    editor_.ImageViewed(chosen.has_value(), chosen.value_or(QString()));
    updateActions();
}

bool ExplicationPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GridExplic && event->type() == QEvent::FocusIn) {
        editor_.GridExplicEnter();
        ImageExplic->update();
    } else if ((watched == ScrollBoxExplicForm || watched == editExplicName) &&
               event->type() == QEvent::FocusOut) {
        // Leaving the element form saves the name (and the plan's caption follows).
        editExplicName->commit();
        // Each dataset is posted only when it is editing or inserting; a dataset that is browsing
        // is left alone.
        if (editor_.dsExplication.state() != data::State::Browse) {
            editor_.dsExplication.post();
        }
        if (editor_.dsExplicParam.state() != data::State::Browse) {
            editor_.dsExplicParam.post();
        }
        ImageExplic->update();
    }
    // The base result is returned, so the focus events still reach the watched widgets.
    return QWidget::eventFilter(watched, event);
}

}  // namespace plan
