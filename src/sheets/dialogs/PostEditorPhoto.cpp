// The posting editor's picture of the record (PhotoView, btnPhoto) through the
// program's image viewer.
#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QStyle>
#include <QToolButton>

#include "app/Texts.h"
#include "data/Dataset.h"
#include "output/ui/ImageBoxForm.h"
#include "sheets/dialogs/PostEditor.h"

namespace sheets {

namespace {

constexpr char kImageFile[] = "ImageFile";

data::Dataset* pictureRecord(const std::function<data::Dataset*()>& record) {
    data::Dataset* d = record ? record() : nullptr;
    return d && d->isActive() && d->hasField(kImageFile) ? d : nullptr;
}

}  // namespace

void PostEditor::updatePhoto() {
    data::Dataset* d = pictureRecord(recordDataset);
    PhotoView->setEnabled(d != nullptr);
    const bool greyed = d && (d->isEmpty() || d->field(kImageFile).asString().isEmpty());
    if (greyed == photoGreyed_)
        return;
    photoGreyed_ = greyed;
    // Still enabled, but drawn with the greyed picture while the record has none.
    const QIcon normal = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    if (greyed) {
        const QSize size = btnPhoto->iconSize();
        PhotoView->setIcon(QIcon(normal.pixmap(size, QIcon::Disabled)));
    } else {
        PhotoView->setIcon(normal);
    }
}

bool PostEditor::photoGreyed() const {
    return photoGreyed_;
}

void PostEditor::photoView() {
    data::Dataset* d = pictureRecord(recordDataset);
    if (!d || d->isEmpty())
        return;
    const QString given = d->field(kImageFile).asString();
    auto& viewer = output::ui::TImageBoxForm::shared(
        window(), [this](const QString& key) { return texts_.text(key); });
    viewer.FileName = given;
    if (runDialog(viewer) != QDialog::Accepted || viewer.FileName == given)
        return;
    const QString chosen = viewer.FileName;
    guarded([&] {
        if (!d->edit())
            return;
        try {
            if (chosen.isEmpty())
                d->field(kImageFile).clear();
            else
                d->field(kImageFile).setAsString(chosen);
            d->post();
        } catch (...) {
            d->cancel();
            throw;
        }
    });
    updatePhoto();
}

}  // namespace sheets
