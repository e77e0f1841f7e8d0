#pragma once

#include <QWidget>

namespace plan {

class PlanEditor;

// The visible plan (ImageExplic): shows the editor's picture and hands it the
// mouse, the keys, the focus and the size. No scale and no scrolling: widget
// pixels are plan pixels.
class PlanView : public QWidget {
    Q_OBJECT
public:
    PlanView(PlanEditor& editor, QWidget* parent = nullptr);

signals:
    // The plan changed in a way the sheet shows elsewhere (selection, grid row).
    void planChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void follow();

    PlanEditor& editor_;
};

}  // namespace plan
