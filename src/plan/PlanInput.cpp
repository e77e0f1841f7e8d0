// Mouse and keys on the plan.
#include <cstdlib>

#include <QPainter>

#include "plan/PlanEditor.h"

namespace plan {

TLitShape* PlanEditor::newContour() {
    auto* c = new TLitShape;
    SetCurElem(c);
    c->SetEditing(true);
    attachEvents(*c);
    return c;
}

void PlanEditor::ImageExplicMouseDown(int x, int y) {
    PlanHasFocus = true;
    GridHasFocus = false;
    if (dsExplication.state() == data::State::Edit) {
        dsExplication.post();
    }
    const QPoint snapped = Snap(x, y);
    if (ElemList.empty()) {
        // A first click on an empty plan starts a contour without asking for a kind.
        newContour();
    } else if (!CurElem) {
        SetCurElem(ElemList.front());
    }
    if (!CurElem) {
        return;
    }
    if (!CurElem->Editing) {
        // Picking uses the position as clicked, not the snapped one.
        TElem* e = ElemAt(x, y);
        if (e && e != CurElem) {
            CurElem->SetSelected(false);
            SetCurElem(e);
            if (CurElem == e && dsExplication.state() == data::State::Browse && !e->Editing) {
                dsExplicView.locate("ID_ExplicElem", jet::Value::integer(e->ID));
            }
        }
    }
    if (!CurElem) {
        return;
    }
    TElem& cur = *CurElem;
    cur.X = snapped.x();
    cur.Y = snapped.y();  // the anchor of a following drag
    auto* contour = dynamic_cast<TLitShape*>(&cur);
    if (toleranceActive()) {
        const auto i = cur.NearestIndex(x, y);
        const bool onPoint = i && std::abs(cur.Points[std::size_t(*i)].x() - x) < HitTolerance &&
                             std::abs(cur.Points[std::size_t(*i)].y() - y) < HitTolerance;
        if (onPoint) {
            Cursor = PlanCursor::HandPoint;
            if (contour && contour->Editing) {
                // Clicking one of its own vertices closes the contour and stores it.
                contour->Cycled = true;
                contour->SetEditing(false);
                contour->SetSelected(true);
            } else if (contour && contour->Selected) {
                contour->SelPoint = *i;
            }
        } else if (contour && contour->Editing) {
            contour->Points.push_back(snapped);
            contour->SelPoint = int(contour->Points.size()) - 1;
            contour->Cycled = false;
        } else if (contour) {
            contour->SelPoint = -1;
            Cursor = PlanCursor::SizeAll;
        }
    }
    DrawPlan();
}

void PlanEditor::ImageExplicMouseMove(int x, int y, bool leftHeld) {
    if (!CurElem) {
        return;
    }
    const QPoint snapped = Snap(x, y);
    auto* contour = dynamic_cast<TLitShape*>(CurElem);
    if (contour && contour->SelPoint >= 0 && contour->SelPoint < int(contour->Points.size())) {
        QPoint& p = contour->Points[std::size_t(contour->SelPoint)];
        if (contour->Selected && leftHeld) {
            p = snapped;  // a vertex dragged
            contour->Modified = true;
            DrawPlan();
        } else if (contour->Editing) {
            DrawPlan();
            if (PlanShown && !ImageExplic.isNull()) {
                // The rubber band goes on the visible plan, never into the buffer.
                QPainter band(&ImageExplic);
                band.setPen(QPen(Qt::black, 1));
                band.setBrush(Qt::white);
                band.drawLine(p, snapped);
                band.drawEllipse(QRect(snapped.x() - 3, snapped.y() - 3, 7, 7));
            }
        }
        return;
    }
    if (CurElem->Selected && leftHeld) {
        Cursor = PlanCursor::SizeAll;
        CurElem->MoveTo(snapped.x(), snapped.y());
        CurElem->Modified = true;
        DrawPlan();
    }
}

void PlanEditor::ImageExplicMouseUp() {
    Cursor = PlanCursor::Default;
    if (CurElem && !CurElem->Points.empty()) {
        // The stored anchor is the first point: a badge's top-left corner, a
        // contour's first vertex.
        CurElem->X = CurElem->Points.front().x();
        CurElem->Y = CurElem->Points.front().y();
    }
}

void PlanEditor::FormKeyDown(bool escape) {
    if (!CurElem) {
        return;
    }
    if (escape && CurElem->Editing) {
        if (CurElem->Points.size() > 1) {
            CurElem->Cycled = false;
            CurElem->SetEditing(false);  // stores an open polyline
            if (CurElem) {
                CurElem->SetSelected(true);
            }
        } else {
            Discard(CurElem);
        }
    }
    DrawPlan();
}

void PlanEditor::GridExplicEnter() {
    GridHasFocus = true;
    PlanHasFocus = false;
    for (std::size_t i = ElemList.size(); i-- > 0;) {
        if (ElemList[i]->Editing) {
            Discard(ElemList[i]);  // an unfinished contour is dropped
        }
    }
    DrawPlan();
}

void PlanEditor::GridRowChanged() {
    if (const auto row = currentRowId()) {
        SelectElemByID(*row);
    }
}

}  // namespace plan
