#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

namespace output::ui {

// A picture view with scroll bars: fits the picture to the window (or only a picture
// larger than the window), centres it, keeps the shown point while the scale changes,
// and draws a text label over its top-left corner. Setting the scale turns fitting off.
class ImageBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    bool fitToWindow() const { return fit_; }
    void setFitToWindow(bool on);
    bool fitOnlyBig() const { return fitOnlyBig_; }
    void setFitOnlyBig(bool on);
    bool centerImage() const { return center_; }
    void setCenterImage(bool on);
    bool keepPosition() const { return keepPosition_; }
    void setKeepPosition(bool on) { keepPosition_ = on; }

    // The scale in whole per cent; setting it turns fitting off.
    int scale() const { return scale_; }
    void setScale(int percent);

    int imageWidth() const { return image_.width(); }
    int imageHeight() const { return image_.height(); }
    const QImage& picture() const { return image_; }
    // Takes the picture; the size, the fitted scale and the view follow only at
    // updateImageInfo().
    void setPicture(const QImage& image) { image_ = image; }
    // Reads the picture's size anew and fits or places it.
    void updateImageInfo();

    // The label over the box; a carriage return or line feed starts its second line.
    QString labelText() const { return label_; }
    void setLabelText(const QString& text);

    // Where the picture stands in the viewport, at the current scale and scrolling.
    QRect imageRect() const;

signals:
    // The box's size changed (a fitted picture has then taken its new scale).
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Applies fitting (when on) and the scroll bars' ranges; with `keep` the point of
    // the picture in the viewport's middle (at the size `before`) stays there.
    void relayout(bool keep);
    void relayout(bool keep, QSize before);
    QSize scaledSize() const;
    int fittedScale() const;

    QImage image_;
    QString label_;
    bool fit_ = false;
    bool fitOnlyBig_ = true;
    bool center_ = true;
    bool keepPosition_ = false;
    int scale_ = 100;
};

}  // namespace output::ui
