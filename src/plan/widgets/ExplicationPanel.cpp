#include "plan/widgets/ExplicationPanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "browse/DBEdit.h"
#include "browse/DatasetGridSource.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "plan/PlanEditor.h"
#include "plan/widgets/PictureBox.h"
#include "plan/widgets/PlanView.h"

namespace plan {

ExplicationPanel::ExplicationPanel(PlanEditor& editor, const db::Texts& texts, QWidget* parent)
    : QWidget(parent), editor_(editor), texts_(texts) {
    setObjectName(QStringLiteral("TabSheetExplication"));
    auto t = [&](const char* key) { return texts_.text(QString::fromLatin1(key)); };

    GridExplic = new browse::TZarnDBGrid(this);
    GridExplic->setObjectName(QStringLiteral("GridExplic"));
    viewSource_ = new browse::DatasetGridSource(&editor.dsExplicView, GridExplic);
    GridExplic->setSource(viewSource_);
    GridExplic->installEventFilter(this);

    ImageExplic = new PlanView(editor, this);
    Box = new PictureBox(this);
    auto* panelImage = new QWidget(this);
    panelImage->setObjectName(QStringLiteral("PanelImage"));
    auto* imageLayout = new QVBoxLayout(panelImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* hint, const char* caption) {
        auto* b = new QToolButton(panelImage);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(t(hint));
        b->setText(QString::fromLatin1(caption));
        bar->addWidget(b);
        return b;
    };
    btnLoadImage = button("btnLoadImage", "TNS_LOAD", "...");
    btnClearImage = button("btnClearImage", "TNS_BUTTON_DELETE", "x");
    btnShowImage = button("btnShowImage", "TNS_IMAGE_VIEW", "[ ]");
    cbShowImage = new QCheckBox(panelImage);
    cbShowImage->setObjectName(QStringLiteral("cbShowImage"));
    cbShowImage->setToolTip(t("TNS_SHOW"));
    cbShowImage->setChecked(editor.ShowImage);
    bar->addWidget(cbShowImage);
    bar->addStretch(1);
    imageLayout->addLayout(bar);
    imageLayout->addWidget(Box, 1);

    splitPlan = new QSplitter(Qt::Horizontal, this);
    splitPlan->setObjectName(QStringLiteral("PanelExplicGraph"));
    splitPlan->addWidget(ImageExplic);
    splitPlan->addWidget(panelImage);
    splitPlan->setStretchFactor(0, 3);
    splitPlan->setStretchFactor(1, 1);

    ScrollBoxExplicForm = new QWidget(this);
    ScrollBoxExplicForm->setObjectName(QStringLiteral("ScrollBoxExplicForm"));
    auto* form = new QFormLayout(ScrollBoxExplicForm);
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
    GridExplicParam->setSource(paramSource_);
    form->addRow(t("TNS_NAME"), editExplicName);
    form->addRow(t("TNS_CATEGORY2"), editExplicKind);
    form->addRow(t("TNS_PARAMETERS"), GridExplicParam);

    // The plan takes the room; the form keeps what its boxes and a few
    // measurement rows need.
    ImageExplic->setMinimumSize(300, 240);
    GridExplicParam->setMaximumHeight(140);
    ScrollBoxExplicForm->setMaximumHeight(240);
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(splitPlan);
    right->addWidget(ScrollBoxExplicForm);
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 0);
    auto* main = new QSplitter(Qt::Horizontal, this);
    main->addWidget(GridExplic);
    main->addWidget(right);
    main->setStretchFactor(1, 2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main);

    // Moving a splitter changes the plan's size; the view redraws on resize.
    editor.OnElemSelected = [this](TElem& e) { FormElemSelected(e); };
    connect(btnLoadImage, &QToolButton::clicked, this, [this] { ImageLoadExecute(); });
    connect(btnClearImage, &QToolButton::clicked, this, [this] { ImageClearExecute(); });
    connect(btnShowImage, &QToolButton::clicked, this, [this] { ImageViewExecute(); });
    connect(cbShowImage, &QCheckBox::clicked, this, [this](bool on) {
        editor_.ShowImage = on;
        if (editor_.CurElem) {
            FormElemSelected(*editor_.CurElem);
        }
        updateActions();
    });
    connect(ImageExplic, &PlanView::planChanged, this, [this] { updateActions(); });
    ScrollBoxExplicForm->installEventFilter(this);
    editExplicName->installEventFilter(this);

    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif"));
    };
    loadFailed = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Error"), message);
    };
    updateActions();
}

ExplicationPanel::~ExplicationPanel() {
    editor_.OnElemSelected = nullptr;
}

void ExplicationPanel::updateActions() {
    const bool on = editor_.imageActionsEnabled();
    btnClearImage->setEnabled(on);
    btnShowImage->setEnabled(on);
}

void ExplicationPanel::FormElemSelected(TElem& elem) {
    if (elem.Selected || &elem == editor_.CurElem) {
        Box->show(editor_.picturePanel(elem));
    }
    updateActions();
}

void ExplicationPanel::ImageLoadExecute() {
    const QString file = choosePicture ? choosePicture() : QString();
    if (file.isEmpty() || !editor_.CurElem) {
        return;
    }
    if (!Box->load(file) && loadFailed) {
        loadFailed(QStringLiteral("Could not load image from \"%1\"").arg(file));
    }
    // The element takes the name even when the file could not be read.
    editor_.ImageLoaded(file);
    cbShowImage->setChecked(true);
    updateActions();
}

void ExplicationPanel::ImageClearExecute() {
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
        if (editor_.dsExplication.state() != data::State::Browse) {
            editor_.dsExplication.post();
        }
        if (editor_.dsExplicParam.state() != data::State::Browse) {
            editor_.dsExplicParam.post();
        }
        ImageExplic->update();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace plan
