/*
 * Shows the plan image that PlanEditor renders and forwards mouse, key, resize and focus to the
 * editor. This widget does no drawing of its own beyond copying ImageExplic at the origin, or
 * filling with PlanColor while there is none. After a press, a release or a key, follow takes the
 * editor's cursor, repaints and emits planChanged. A mouse move only repaints and may switch to
 * the size-all cursor.
 */
#include "plan/widgets/PlanView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "plan/PlanEditor.h"

namespace plan {

PlanView::PlanView(PlanEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("ImageExplic"));
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    // Tells Qt the widget paints its own pixels, so the background is not erased before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlanView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (editor_.ImageExplic.isNull()) {
        p.fillRect(rect(), editor_.PlanColor);
        return;
    }
    p.drawImage(0, 0, editor_.ImageExplic);
}

void PlanView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The editor resizes the plan to the widget before the repaint, so moving a splitter redraws
    // the plan at its new size.
    editor_.resizePlan(size());
    update();
}

void PlanView::follow() {
    switch (editor_.Cursor) {
        case PlanCursor::HandPoint:
            setCursor(Qt::PointingHandCursor);
            break;
        case PlanCursor::SizeAll:
            setCursor(Qt::SizeAllCursor);
            break;
        case PlanCursor::Default:
            unsetCursor();
            break;
    }
    update();
    emit planChanged();
}

void PlanView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        editor_.ImageExplicMouseDown(at.x(), at.y());
        follow();
    }
}

void PlanView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Passes whether the left button is held, so the editor can tell a drag from a hover.
    editor_.ImageExplicMouseMove(at.x(), at.y(), event->buttons() & Qt::LeftButton);
    // A move only ever sets the size-all cursor; the other cursors change at press, release or
    // key, through follow.
    switch (editor_.Cursor) {
        case PlanCursor::SizeAll:
            setCursor(Qt::SizeAllCursor);
            break;
        default:
            break;
    }
    update();
}

void PlanView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        editor_.ImageExplicMouseUp();
        follow();
    }
}

void PlanView::keyPressEvent(QKeyEvent* event) {
    // Every key goes to the editor, with the flag true only for Escape.
    editor_.FormKeyDown(event->key() == Qt::Key_Escape);
    follow();
}

void PlanView::focusInEvent(QFocusEvent* event) {
    // Marks the plan as holding the focus in place of the grid.
    editor_.PlanHasFocus = true;
    editor_.GridHasFocus = false;
    QWidget::focusInEvent(event);
}

}  // namespace plan
