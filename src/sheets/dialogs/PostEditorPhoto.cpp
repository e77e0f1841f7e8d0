// The posting editor's picture of the record (PhotoView, btnPhoto) through the
// program's image viewer.
#include <QAction>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QToolButton>

#include "app/Texts.h"
#include "data/Dataset.h"
#include "output/ui/ImageBoxForm.h"
#include "sheets/dialogs/PostEditor.h"

namespace sheets {

namespace {

constexpr char kImageFile[] = "ImageFile";

// The record counts only when the callback is set and its dataset is open and has the ImageFile
// field; otherwise the result is nullptr.
data::Dataset* pictureRecord(const std::function<data::Dataset*()>& record) {
    data::Dataset* d = record ? record() : nullptr;
    return d && d->isActive() && d->hasField(kImageFile) ? d : nullptr;
}

}  // namespace

void PostEditor::updatePhoto() {
    data::Dataset* d = pictureRecord(recordDataset);
    PhotoView->setEnabled(d != nullptr);
    // An empty dataset or an empty file name draws the button pale; without a record it is not
    // greyed.
    const bool greyed = d && (d->isEmpty() || d->field(kImageFile).asString().isEmpty());
    // Still enabled, but drawn pale while the record has no picture.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(btnPhoto->graphicsEffect());
    if (!effect) {
        // The effect is created once, owned by the button, and only switched on and off after
        // that.
        effect = new QGraphicsOpacityEffect(btnPhoto);
        effect->setOpacity(0.4);
        btnPhoto->setGraphicsEffect(effect);
    }
    effect->setEnabled(greyed);
}

bool PostEditor::photoGreyed() const {
    const QGraphicsEffect* effect = btnPhoto->graphicsEffect();
    // photoGreyed reads back the effect state that updatePhoto set.
    return effect && effect->isEnabled();
}

void PostEditor::photoView() {
    data::Dataset* d = pictureRecord(recordDataset);
    if (!d || d->isEmpty())
        return;
    const QString given = d->field(kImageFile).asString();
    auto& viewer = output::ui::TImageBoxForm::shared(
        window(), [this](const QString& key) { return texts_.text(key); });
    viewer.FileName = given;
    // Nothing is stored when the viewer is cancelled or the name is unchanged.
    if (runDialog(viewer) != QDialog::Accepted || viewer.FileName == given)
        return;
    const QString chosen = viewer.FileName;
    guarded([&] {
        if (!d->edit())
            return;
        try {
            // An empty name clears the field instead of storing an empty string.
            if (chosen.isEmpty())
                d->field(kImageFile).clear();
            else
                d->field(kImageFile).setAsString(chosen);
            d->post();
        } catch (...) {
            // A failed set or post cancels the edit before the error reaches guarded, so the
            // record does not stay in edit.
            d->cancel();
            throw;
        }
    });
    // The pale state is refreshed to match the stored name.
    updatePhoto();
}

}  // namespace sheets
