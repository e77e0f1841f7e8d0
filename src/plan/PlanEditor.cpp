/*
 * Keeps the plan of the current object. The rows of ExplicView, with dsExplication and
 * dsExplicParam as its details by ID_ExplicElem, are read into TElem objects owned in ElemList,
 * drawn into PlanBuffer and copied to ImageExplic. showSheet opens the datasets and loads the
 * elements. hideSheet and objectChanged let the current element go before freeing or reloading.
 * Selection runs both ways: a grid row selects its element through afterScroll, and a selected
 * element locates its row through FormElemSelected. loading_ stops both while LoadElems fills the
 * list.
 */
#include "plan/PlanEditor.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "plan/ElemKinds.h"

namespace plan {

PlanEditor::PlanEditor(db::SqlRunner& runner, const db::Texts& texts)
    : Params(runner, texts), runner_(runner), texts_(texts) {
    Icons = planIcon;
    jet::Connection* c = &runner.connection();
    dsExplicView.setConnection(c);
    dsExplicView.setCommandText(
        "select  *  from ExplicView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
    dsExplication.setConnection(c);
    dsExplication.setCommandText(
        "select  *  from Explication\r\nwhere ID_ExplicElem = :ID_ExplicElem;");
    dsExplication.setMaster(&dsExplicView);
    dsExplication.setMasterFields("ID_ExplicElem");
    dsExplicParam.setConnection(c);
    dsExplicParam.setCommandText("select * from ExplicParams where IExplicElem = :ID_ExplicElem;");
    dsExplicParam.setMaster(&dsExplicView);
    dsExplicParam.setMasterFields("ID_ExplicElem");

    // Each post writes the current object and copies the row's name to its plan element; when no
    // loaded element has the row's ID, the current element gets it.
    dsExplication.events.beforePost = [this](data::Dataset& ds) {
        ds.field("IObject").setAsInteger(objectId_);
        TElem* e = FindElem(int(ds.field("ID_ExplicElem").asInteger()));
        if (!e) {
            e = CurElem;
        }
        if (e) {
            e->Name = ds.field("Name_ExplicElem").asString();
        }
    };
    dsExplication.events.afterPost = [this](data::Dataset&) { afterPostRefresh(); };
    dsExplicView.events.afterScroll = [this](data::Dataset&) {
        // loading_ keeps the first() call made inside LoadElems from selecting elements.
        if (GridHasFocus && !loading_) {
            GridRowChanged();
        }
    };
    dsExplicView.events.afterOpen = [this](data::Dataset& ds) {
        Captions = explicCaptions(ds, runner_, texts_);
        setExplicCaptions(ds, Captions);
        if (OnViewOpened) {
            OnViewOpened();
        }
    };
    setupMeasurements();
}

PlanEditor::~PlanEditor() {
    FreeElems();
}

void PlanEditor::setObjectId(int objectId) {
    objectId_ = objectId;
    // With a master attached, the view's :ID_Object is left to it; the stored id is still written
    // to IObject by beforePost.
    if (!dsExplicView.master()) {
        dsExplicView.setParam("ID_Object", jet::Value::integer(objectId));
    }
}

std::optional<int> PlanEditor::currentRowId() {
    if (!dsExplicView.isActive() || dsExplicView.isEmpty()) {
        return std::nullopt;
    }
    return int(dsExplicView.field("ID_ExplicElem").asInteger());
}

void PlanEditor::showSheet(std::optional<int> id) {
    PlanShown = true;
    // The view is made anew before any dataset opens, so the rows open on the fields of the
    // dimensions now in use.
    RegenerateExplicView();
    Params.open();
    dsExplicView.open();
    dsExplication.open();
    dsExplicParam.open();
    LoadElems();
    if (id) {
        dsExplicView.locate("ID_ExplicElem", jet::Value::integer(*id));
    }
    // The element is selected from whichever row is current after locate.
    if (const auto row = currentRowId()) {
        SelectElemByID(*row);
    }
    DrawPlan();
}

std::optional<int> PlanEditor::hideSheet() {
    // Freed elements are never stored: a moved one is stored now, while its
    // datasets are still open.
    SetCurElem(nullptr);
    const auto row = currentRowId();
    dsExplicParam.close();
    dsExplication.close();
    dsExplicView.close();
    Params.close();
    FreeElems();
    PlanShown = false;
    return row;
}

void PlanEditor::objectChanged(std::optional<int> newObjectId) {
    SetCurElem(nullptr);
    if (newObjectId) {
        setObjectId(*newObjectId);
    }
    if (!dsExplicView.master() && dsExplicView.isActive()) {
        dsExplicView.requery();
        dsExplicView.first();
    }
    // The elements are freed and loaded again in every case, so even without a new ID the plan is
    // rebuilt from the view's rows.
    FreeElems();
    LoadElems();
    DrawPlan();
    if (const auto row = currentRowId()) {
        SelectElemByID(*row);
    }
}

void PlanEditor::resizePlan(const QSize& size) {
    // Both images take the new size and lose their content; they are redrawn only while the view
    // is active.
    PlanBuffer = QImage(size, QImage::Format_RGB32);
    ImageExplic = QImage(size, QImage::Format_RGB32);
    if (dsExplicView.isActive()) {
        DrawPlan();
    }
}

void PlanEditor::DrawPlan() {
    if (!PlanShown || PlanBuffer.isNull()) {
        return;
    }
    const int w = PlanBuffer.width();
    const int h = PlanBuffer.height();
    QPainter canvas(&PlanBuffer);
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(PlanColor);
    canvas.drawRect(0, 0, w - 1, h - 1);
    // With w 100 and GridStep 10 the lines fall at x = 1, 11, ..., 91, inside the frame over
    // 0..99; a GridStep outside 2..30 draws no grid.
    if (gridActive()) {
        canvas.setPen(QPen(QColor(192, 192, 192), 1));
        // A line stops one pixel short of the frame's far side.
        for (int x = 1; x < w; x += GridStep) {
            canvas.drawLine(x, 1, x, h - 2);
        }
        for (int y = 1; y < h; y += GridStep) {
            canvas.drawLine(1, y, w - 2, y);
        }
    }
    for (TElem* e : ElemList) {
        e->Draw(canvas);
    }
    canvas.end();
    // The visible plan is a copy, so the rubber band drawn on ImageExplic while a contour is
    // edited never reaches PlanBuffer and is gone at the next DrawPlan.
    ImageExplic = PlanBuffer.copy();
}

void PlanEditor::SetCurElem(TElem* elem) {
    // An element not yet listed, such as a new contour, joins the list here, is owned from now on
    // and is drawn last.
    if (elem && std::find(ElemList.begin(), ElemList.end(), elem) == ElemList.end()) {
        ElemList.push_back(elem);
    }
    if (elem == CurElem) {
        return;
    }
    if (TElem* old = CurElem) {
        // Either call may store the element through OnComplete.
        if (old->Editing) {
            old->SetEditing(false);
        } else {
            old->SetSelected(false);
        }
    }
    CurElem = elem;
    if (elem) {
        elem->SetSelected(true);
    }
}

// Linear search; the first match in load order wins.
TElem* PlanEditor::FindElem(int id) const {
    for (TElem* e : ElemList) {
        if (e->ID == id) {
            return e;
        }
    }
    return nullptr;
}

void PlanEditor::SelectElemByID(int id) {
    if (!(CurElem && CurElem->Editing)) {
        if (TElem* e = FindElem(id)) {
            SetCurElem(e);
        }
    }
    DrawPlan();
}

// Hits go in list order, so where elements overlap, the one loaded first is picked although it is
// drawn beneath.
TElem* PlanEditor::ElemAt(int x, int y) const {
    for (TElem* e : ElemList) {
        if (e->IsNear(x, y, HitTolerance)) {
            return e;
        }
    }
    return nullptr;
}

// Tries stem1, stem2 and so on: with "Room1" and "Room2" taken the result is "Room3". When all
// 1024 are taken, the result is the stem plus 1024.
QString PlanEditor::UniqueElemName(const QString& base) const {
    const QString stem = base.isEmpty() ? texts_.text(QStringLiteral("TNS_ELEMENT")) : base;
    for (int n = 1; n <= 1024; ++n) {
        const QString name = stem + QString::number(n);
        const bool taken = std::any_of(ElemList.begin(), ElemList.end(),
                                       [&](const TElem* e) { return e->Name == name; });
        if (!taken) {
            return name;
        }
    }
    return stem + QStringLiteral("1024");
}

void PlanEditor::attachEvents(TElem& elem) {
    elem.OnComplete = [this](TElem& e) { FormElemComplete(e); };
    elem.OnDelete = [this](TElem& e) { FormElemDelete(e); };
    elem.OnSelect = [this](TElem& e) { FormElemSelected(e); };
}

void PlanEditor::LoadElems() {
    if (!dsExplicView.isActive()) {
        return;
    }
    // disableControls and loading_ keep the grid and afterScroll quiet; rows are read by index
    // through valueAt, not by moving the cursor.
    loading_ = true;
    dsExplicView.disableControls();
    const int cId = dsExplicView.fieldIndex("ID_ExplicElem");
    const int cName = dsExplicView.fieldIndex("Name_ExplicElem");
    const int cKind = dsExplicView.fieldIndex("Kind_ExplicElem");
    const int cClass = dsExplicView.fieldIndex("ClassName_ExplicElem");
    const int cCycled = dsExplicView.fieldIndex("Cycled_ExplicElem");
    const int cX = dsExplicView.fieldIndex("X_ExplicElem");
    const int cY = dsExplicView.fieldIndex("Y_ExplicElem");
    const int cImage = dsExplicView.fieldIndex("ImageFile");
    const int cPic = dsExplicView.fieldIndex("BadgePicIndex");
    const std::string points =
        "select * from ExplicPoints where IExplicElem = :ID order by PointNum;";
    const int rows = dsExplicView.rowCount();
    for (int row = 0; row < rows; ++row) {
        auto value = [&](int column) { return dsExplicView.valueAt(row, column); };
        // Only the class name TLitShape makes a contour; any other value, empty included, makes a
        // badge.
        const bool contour = QString::fromStdString(value(cClass).toText()) == "TLitShape";
        TElem* e = contour ? static_cast<TElem*>(new TLitShape) : new TBadge;
        e->ID = int(value(cId).toInt());
        e->Name = QString::fromStdString(value(cName).toText());
        e->Kind = QString::fromStdString(value(cKind).toText());
        e->Cycled = value(cCycled).toBool();
        e->X = int(value(cX).toInt());
        e->Y = int(value(cY).toInt());
        e->ImageFile = QString::fromStdString(value(cImage).toText());
        attachEvents(*e);
        if (auto* badge = dynamic_cast<TBadge*>(e)) {
            badge->SetPicIndex(int(value(cPic).toInt()));  // empty reads as 0
            badge->SetPicture(Icons(badge->PicIndex));
        } else {
            const jet::Result r = runner_.query(points, true, {{"ID", jet::Value::integer(e->ID)}});
            const int px = r.columnIndex("X_ExplicPoint");
            const int py = r.columnIndex("Y_ExplicPoint");
            e->Points.reserve(r.rows.size());
            for (const auto& p : r.rows) {
                e->Points.emplace_back(int(p[std::size_t(px)].toInt()),
                                       int(p[std::size_t(py)].toInt()));
            }
        }
        // SetCurElem lists and selects each element in turn, so the last one loaded is current
        // until the first row's element is selected below.
        SetCurElem(e);
    }
    dsExplicView.first();
    dsExplicView.enableControls();
    loading_ = false;
    if (rows > 0) {
        SelectElemByID(int(dsExplicView.valueAt(0, cId).toInt()));
    }
}

void PlanEditor::FreeElems() {
    // CurElem is cleared without SetCurElem, so no element is deselected or stored on the way out;
    // elements are deleted last first.
    CurElem = nullptr;
    while (!ElemList.empty()) {
        TElem* e = ElemList.back();
        ElemList.pop_back();
        delete e;
    }
}

void PlanEditor::Discard(TElem* elem) {
    // Off the list and no longer current before it goes, with or without
    // its OnDelete handler.
    FormElemDelete(*elem);
    delete elem;
}

void PlanEditor::FormElemDelete(TElem& elem) {
    // Also reached through an element's OnDelete; an element not in the list only stops being
    // current.
    const auto it = std::find(ElemList.begin(), ElemList.end(), &elem);
    if (it != ElemList.end()) {
        ElemList.erase(it);
    }
    if (CurElem == &elem) {
        CurElem = nullptr;
    }
}

void PlanEditor::FormElemSelected(TElem& elem) {
    if (OnElemSelected) {
        OnElemSelected(elem);
    }
    // The grid follows a selection only when it was made on the plan, and never during LoadElems.
    if (PlanHasFocus && elem.Selected && !loading_ && dsExplicView.isActive()) {
        dsExplicView.locate("ID_ExplicElem", jet::Value::integer(elem.ID));
    }
}

// With GridStep 10, x 25 gives 2.5, rounded to 2, so 21; x 35 gives 3.5, rounded to 4, so 41. The
// +1 puts the point on the grid lines drawn from 1.
QPoint PlanEditor::Snap(int x, int y) const {
    if (!gridActive()) {
        return QPoint(x, y);
    }
    // nearbyint rounds halves to the even neighbour in the default mode.
    auto snap = [&](int v) { return int(std::nearbyint(double(v) / GridStep)) * GridStep + 1; };
    return QPoint(snap(x), snap(y));
}

}  // namespace plan
