/*
 * A widget that paints one picture, shrunk to fit and centred, or shows a QLabel's text in its
 * place. load replaces the picture only when the file reads, and show applies a PicturePanelState.
 * paintEvent draws through placeFor.
 */
#include "plan/widgets/PictureBox.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "plan/PlanEditor.h"

namespace plan {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Box"));
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->hide();
    layout->addWidget(label_);
}

QRect PictureBox::placeFor(const QSize& picture, const QSize& box) {
    QSize shown = picture;
    if (picture.width() > box.width() || picture.height() > box.height()) {
        shown = picture.scaled(box, Qt::KeepAspectRatio);  // only big pictures shrink
    }
    // For example, an 800x600 picture in a 400x400 box shrinks to 400x300 at (0,50), and a 100x50
    // picture stays 100x50 at (150,175).
    return QRect(QPoint((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2),
                 shown);
}

bool PictureBox::load(const QString& file) {
    QImage image;
    if (!image.load(file)) {
        return false;
    }
    picture_ = image;
    pictureVisible_ = true;
    update();
    return true;
}

void PictureBox::clear() {
    // pictureVisible_ is kept as it is, but paintEvent draws nothing while the picture is null.
    picture_ = QImage();
    label_->hide();
    update();
}

bool PictureBox::show(const PicturePanelState& state) {
    bool ok = true;
    if (!state.file.isEmpty()) {
        ok = load(state.file);
    }
    label_->setVisible(state.labelVisible);
    label_->setText(QString(state.label).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // While the label shows, the picture is not drawn, even when the state asks for it.
    pictureVisible_ = state.pictureVisible && !state.labelVisible;
    update();
    return ok;
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (pictureVisible_ && !picture_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(placeFor(picture_.size(), size()), picture_);
    }
}

}  // namespace plan
