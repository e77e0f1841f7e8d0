/*
 * A dialog that views one picture file in an ImageBox, with a panel of fitting, centring, scale
 * and keep-position controls that ApplyOptions copies into the box. The Updating flag marks
 * changes the form makes to its own controls. While it is set, ShowScale moving the slider is not
 * sent back to the box as a new scale, and ApplyOptions does nothing. FileName is the file shown:
 * each show of the dialog reloads it or clears the box, and viewPicture returns it when the user
 * accepts a different file. File choice and error messages go through the replaceable members
 * choosePicture and errorBox.
 */
#include "output/ui/ImageBoxForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "db/Format.h"
#include "output/ui/ImageBox.h"

namespace output::ui {

TImageBoxForm::TImageBoxForm(const TextFn& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint),
      text_(text) {
    setObjectName(QStringLiteral("ImageBoxForm"));
    build();
    // Updating must be false before ApplyOptions, which returns at once while it is set.
    Updating = false;
    ApplyOptions();
    setTexts();
    // The default error box takes its caption from the key "TNS_ERROR".
    errorBox = [this](const QString& message) {
        QMessageBox::critical(this, this->text("TNS_ERROR"), message);
    };
    choosePicture = [this] { return pickFile(); };
}

TImageBoxForm& TImageBoxForm::shared(QWidget* parent, const TextFn& text) {
    // One form for the run; the QPointer turns null if the form is deleted, so the next call
    // builds a new one.
    static QPointer<TImageBoxForm> form;
    if (!form) {
        // The form belongs to the parent's top window; without one it has no parent and is deleted
        // when the application is about to quit. The texts passed to later calls are ignored once
        // the form exists.
        form = new TImageBoxForm(text, parent ? parent->window() : nullptr);
        if (!form->parent())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, form, &QObject::deleteLater);
    }
    return *form;
}

void TImageBoxForm::build() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(113);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(6, 4, 6, 4);

    btnLoad = new QPushButton(Panel1);
    btnLoad->setObjectName(QStringLiteral("btnLoad"));
    auto* loadColumn = new QVBoxLayout;
    loadColumn->addWidget(btnLoad);
    loadColumn->addStretch();
    top->addLayout(loadColumn);

    GroupBox1 = new QGroupBox(Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* options = new QVBoxLayout(GroupBox1);
    chkFit = new QCheckBox(GroupBox1);
    chkFit->setObjectName(QStringLiteral("chkFit"));
    chkFit->setChecked(false);
    chkFitOnlyBig = new QCheckBox(GroupBox1);
    chkFitOnlyBig->setObjectName(QStringLiteral("chkFitOnlyBig"));
    chkFitOnlyBig->setChecked(true);
    chkCenter = new QCheckBox(GroupBox1);
    chkCenter->setObjectName(QStringLiteral("chkCenter"));
    chkCenter->setChecked(true);
    for (QCheckBox* c : {chkFit, chkFitOnlyBig, chkCenter})
        options->addWidget(c);
    top->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(Panel1);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* size = new QVBoxLayout(GroupBox2);
    auto* scaleRow = new QHBoxLayout;
    Label1 = new QLabel(GroupBox2);
    Label1->setObjectName(QStringLiteral("Label1"));
    LabelScale = new QLabel(QStringLiteral("100%"), GroupBox2);
    LabelScale->setObjectName(QStringLiteral("LabelScale"));
    scaleRow->addWidget(Label1);
    scaleRow->addWidget(LabelScale);
    scaleRow->addStretch();
    size->addLayout(scaleRow);
    TrackBar1 = new QSlider(Qt::Horizontal, GroupBox2);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // The slider runs from 1 to 500 per cent.
    TrackBar1->setRange(1, 500);
    TrackBar1->setValue(100);
    TrackBar1->setPageStep(10);
    TrackBar1->setTickInterval(50);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setMinimumWidth(220);
    size->addWidget(TrackBar1);
    chkKeepPos = new QCheckBox(GroupBox2);
    chkKeepPos->setObjectName(QStringLiteral("chkKeepPos"));
    chkKeepPos->setChecked(false);
    size->addWidget(chkKeepPos);
    top->addWidget(GroupBox2);
    top->addStretch();

    auto* right = new QVBoxLayout;
    btnOk = new QPushButton(Panel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClear = new QPushButton(Panel1);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClose = new QPushButton(Panel1);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnOk, btnClear, btnClose}) {
        b->setAutoDefault(false);
        right->addWidget(b);
    }
    btnLoad->setAutoDefault(false);
    top->addLayout(right);

    Box = new ImageBox(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel1);
    column->addWidget(Box, 1);
    resize(760, 560);

    connect(btnLoad, &QPushButton::clicked, this, [this] {
        // With no chooser set, or a cancelled choice, nothing is loaded.
        const QString file = choosePicture ? choosePicture() : QString();
        if (!file.isEmpty())
            LoadImage(file);
    });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClear, &QPushButton::clicked, this, &TImageBoxForm::ClearImage);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    for (QCheckBox* c : {chkFit, chkFitOnlyBig})
        connect(c, &QCheckBox::clicked, this, [this] {
            ApplyOptions();
            ShowScale();
        });
    for (QCheckBox* c : {chkCenter, chkKeepPos})
        connect(c, &QCheckBox::clicked, this, &TImageBoxForm::ApplyOptions);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int position) {
        // Moves made by ShowScale only refresh the controls; a move by the user sets the scale,
        // which turns fitting off in the box, and ShowFitState then unticks chkFit to match.
        if (!Updating)
            Box->setScale(position);
        ShowFitState();
    });
    // A resized window (and so box) has a fitted picture at its new scale.
    connect(Box, &ImageBox::resized, this, &TImageBoxForm::ShowScale);
}

QString TImageBoxForm::text(const char* key) const {
    // Without a text function every text is empty.
    return text_ ? text_(QString::fromLatin1(key)) : QString();
}

void TImageBoxForm::setTexts() {
    auto t = [this](const char* key) { return text(key); };
    setWindowTitle(t("TNS_IMAGE_VIEW"));
    btnLoad->setText(t("TNS_LOAD"));
    GroupBox1->setTitle(t("TNS_MENU_OPTIONS"));
    chkFit->setText(t("TNS_FIT_IMAGE_TO_WINDOW"));
    chkFitOnlyBig->setText(t("TNS_FIT_ONLY_BIG"));
    chkCenter->setText(t("TNS_CENTER"));
    GroupBox2->setTitle(t("TNS_IMAGE_SIZE"));
    Label1->setText(t("TNS_SCALE"));
    chkKeepPos->setText(t("TNS_KEEP_IMAGE_POSITION"));
    btnOk->setText(t("TNS_IMAGE_OK"));
    btnClear->setText(t("TNS_CLEAR"));
    btnClose->setText(t("TNS_CLOSE"));
}

QString TImageBoxForm::pickFile() {
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenPictureDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The dialog starts in the program's own folder.
    dialog.setDirectory(QCoreApplication::applicationDirPath());
    dialog.setNameFilters({patterns.join(QLatin1Char(' ')), QStringLiteral("* (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool TImageBoxForm::LoadImage(const QString& file) {
    QImageReader reader(file);
    // Orientation data stored in the file, such as EXIF rotation, is applied as the picture is
    // read.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // An unreadable file keeps the previous picture and FileName, and the message gets the file's
    // name filled into the text of "TNS_IMAGE_LOAD_FAILED".
    if (image.isNull()) {
        if (errorBox)
            errorBox(db::formatText(text("TNS_IMAGE_LOAD_FAILED"), {file}));
        return false;
    }
    Box->setPicture(image);
    // The box takes the new size and fitted scale only here, and the label must come after it.
    Box->updateImageInfo();
    ShowLabel();
    FileName = file;
    // A fitted picture comes with its own scale.
    ShowScale();
    return true;
}

void TImageBoxForm::ClearImage() {
    // A null picture has a size of 0 x 0, so the label reads "0 x 0".
    Box->setPicture(QImage());
    FileName.clear();
    Box->updateImageInfo();
    ShowLabel();
}

void TImageBoxForm::ApplyOptions() {
    // Ignored while the form sets its own controls.
    if (Updating)
        return;
    Box->setFitToWindow(chkFit->isChecked());
    Box->setFitOnlyBig(chkFitOnlyBig->isChecked());
    Box->setCenterImage(chkCenter->isChecked());
    Box->setKeepPosition(chkKeepPos->isChecked());
}

void TImageBoxForm::ShowScale() {
    // Without the flag, setting the slider would set the scale back into the box and turn fitting
    // off.
    Updating = true;
    TrackBar1->setValue(Box->scale());
    LabelScale->setText(QString::asprintf("%d%%", Box->scale()));
    ShowLabel();
    Updating = false;
}

void TImageBoxForm::ShowFitState() {
    Updating = true;
    // chkFit follows the box, since a scale set from the slider has just switched fitting off
    // there.
    chkFit->setChecked(Box->fitToWindow());
    Updating = false;
    ShowScale();
}

void TImageBoxForm::ShowLabel() {
    auto t = [this](const char* key) { return text(key); };
    // Two lines split at the "\r"; for an 800x600 picture at full scale they end in "800 x 600"
    // and "100%".
    Box->setLabelText(QStringLiteral("%1: %2 x %3\r%4: %5%")
                          .arg(t("TNS_IMAGE_SIZE"))
                          .arg(Box->imageWidth())
                          .arg(Box->imageHeight())
                          .arg(t("TNS_SCALE"))
                          .arg(Box->scale()));
}

void TImageBoxForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;  // restored from the task bar: nothing to read again
    if (QWidget* p = parentWidget())
        setFont(p->window()->font());
    // viewPicture sets FileName before exec, so this load shows the file asked for; an empty name
    // clears the box.
    if (!FileName.isEmpty())
        LoadImage(FileName);
    else
        ClearImage();
}

std::optional<QString> viewPicture(QWidget* parent, const TImageBoxForm::TextFn& text,
                                   const QString& file) {
    TImageBoxForm& form = TImageBoxForm::shared(parent, text);
    form.FileName = file;
    // Nothing when cancelled or when the accepted file is the one passed in; clearing the picture
    // and pressing OK returns an empty string.
    if (form.exec() != QDialog::Accepted || form.FileName == file)
        return std::nullopt;
    return form.FileName;
}

}  // namespace output::ui
