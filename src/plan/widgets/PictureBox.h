#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace plan {

struct PicturePanelState;

// The picture box beside the plan (Box): a picture fitted to the box when it
// is larger (never enlarged), centred, or a text label in its place.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Shows what the panel state asks for. Returns false when a file to show
    // could not be read as a picture.
    bool show(const PicturePanelState& state);
    // Loads a picture file; false when it cannot be read (the box is left as it was).
    bool load(const QString& file);
    void clear();

    const QImage& picture() const { return picture_; }
    QLabel* label() const { return label_; }
    // Where the picture is drawn in a box of the given size.
    static QRect placeFor(const QSize& picture, const QSize& box);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool pictureVisible_ = false;
    QLabel* label_;
};

}  // namespace plan
