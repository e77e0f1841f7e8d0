// Storing, inserting, renaming and deleting plan elements.
#include "db/Helpers.h"
#include "jet/Transaction.h"
#include "plan/ElemKinds.h"
#include "plan/PlanEditor.h"

namespace plan {

namespace {

// Turn a QString (through its UTF-8 std::string) or an integer into a bound parameter value.
jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}

jet::Value integer(std::int64_t i) {
    return jet::Value::integer(i);
}

}  // namespace

void PlanEditor::FormElemComplete(TElem& elem) {
    // An element with fewer than two points is not stored. Modified is cleared only after a
    // successful store.
    if (!dsExplication.isActive() || elem.Points.size() < 2) {
        return;  // stays unstored
    }
    if (storeElem(elem)) {
        elem.Modified = false;
    }
}

// One element in one transaction. Texts reach the statements as bound values,
// so names, kinds and paths with quotes are stored as they are. A statement
// refused by the rights check undoes the whole store; false then.
bool PlanEditor::storeElem(TElem& e) {
    // A contour (TLitShape) also stores its points, and a badge (TBadge) also stores its picture
    // index.
    const bool contour = dynamic_cast<TLitShape*>(&e) != nullptr;
    const auto* badge = dynamic_cast<TBadge*>(&e);
    // The column values shared by update and insert. The update appends ID, and the insert appends
    // Object and Post. Name must stay at index 0 for the insert.
    const jet::Params row = {{"Name", text(e.Name)},
                             {"ClassName", jet::Value::text(e.ClassName())},
                             {"Cycled", jet::Value::boolean(e.Cycled)},
                             {"X", integer(e.X)},
                             {"Y", integer(e.Y)},
                             {"Kind", text(e.Kind)},
                             {"ImageFile", text(e.ImageFile)}};
    // ID 0 marks an element that has not been stored yet.
    const bool isNew = e.ID == 0;
    jet::Transaction transaction(runner_.connection());
    // execChecked returns a negative value for a refused statement. Every step that fails returns
    // before the commit, so the transaction undoes everything run so far.
    auto run = [&](std::string_view sql, const jet::Params& params) {
        return runner_.execChecked(sql, params) >= 0;
    };
    if (!isNew) {
        jet::Params update = row;
        update.emplace_back("ID", integer(e.ID));
        if (!run("update Explication set Name_ExplicElem = :Name, ClassName_ExplicElem = "
                 ":ClassName, Cycled_ExplicElem = :Cycled, X_ExplicElem = :X, Y_ExplicElem = "
                 ":Y, Kind_ExplicElem = :Kind, ImageFile = :ImageFile where ID_ExplicElem = "
                 ":ID;",
                 update)) {
            return false;
        }
        // The posting of this element's own row, whichever row the sheet
        // shows at the moment (a row chosen in the grid deselects the element
        // after the grid has moved on).
        const jet::Value post =
            runner_.field("select IPost from Explication where ID_ExplicElem = :ID;", "IPost", true,
                          {{"ID", integer(e.ID)}});
        // An element without a posting (null IPost) skips this step. The posting's name follows
        // the element's kind.
        if (!post.isNull() && !run("update Posts set Name_Post = :Kind where ID_Post = :Post;",
                                   {{"Kind", text(e.Kind)}, {"Post", post}})) {
            return false;
        }
        if (contour) {
            // Point i updates the row with PointNum i. For example, a triangle updates PointNum 0,
            // 1 and 2 of its element.
            for (std::size_t i = 0; i < e.Points.size(); ++i) {
                if (!run("update ExplicPoints set X_ExplicPoint = :X, Y_ExplicPoint = :Y where "
                         "IExplicElem = :ID and PointNum = :Num;",
                         {{"X", integer(e.Points[i].x())},
                          {"Y", integer(e.Points[i].y())},
                          {"ID", integer(e.ID)},
                          {"Num", integer(std::int64_t(i))}})) {
                    return false;
                }
            }
        }
    } else {
        // A new element without a name gets a unique generated one before the insert.
        if (e.Name.isEmpty()) {
            e.Name = UniqueElemName(QString());
        }
        // The posting is inserted before the element because the element row refers to it through
        // IPost. Its ID is then read as the largest ID_Post inside the same transaction.
        if (!run("insert into Posts (ICurrency,NDate,Name_Post) values (:Currency,Date(),:Kind);",
                 {{"Currency", integer(DefaultCurrency)}, {"Kind", text(e.Kind)}})) {
            return false;
        }
        jet::Params insert = row;
        // row was built before a generated name could be given, so the Name at index 0 is set
        // again.
        insert[0].second = text(e.Name);
        insert.emplace_back("Object", integer(objectId_));
        insert.emplace_back("Post", integer(db::MaxID(runner_, "Posts", "ID_Post")));
        if (!run("insert into Explication (IObject,IPost,Name_ExplicElem,ClassName_ExplicElem,"
                 "Cycled_ExplicElem, X_ExplicElem,Y_ExplicElem,Kind_ExplicElem,ImageFile ) "
                 "values (:Object,:Post,:Name,:ClassName,:Cycled,:X,:Y,:Kind,:ImageFile);",
                 insert)) {
            return false;
        }
        // The new element's ID is likewise the largest ID_ExplicElem inside the transaction.
        const int id = int(db::MaxID(runner_, "Explication", "ID_ExplicElem"));
        if (contour) {
            for (std::size_t i = 0; i < e.Points.size(); ++i) {
                if (!run("insert into ExplicPoints (IExplicElem, X_ExplicPoint, Y_ExplicPoint, "
                         "PointNum) values (:ID, :X, :Y, :Num);",
                         {{"ID", integer(id)},
                          {"X", integer(e.Points[i].x())},
                          {"Y", integer(e.Points[i].y())},
                          {"Num", integer(std::int64_t(i))}})) {
                    return false;
                }
            }
        }
        // e.ID is set only after every point is in, so an early return leaves a new element at 0.
        e.ID = id;
    }
    // Old and new badges both write their picture index. If this fails, the insert is undone with
    // the rest, so a new element's ID goes back to 0.
    if (badge && !run("update Explication set BadgePicIndex = :Pic where ID_ExplicElem = :ID;",
                      {{"Pic", integer(badge->PicIndex)}, {"ID", integer(e.ID)}})) {
        if (isNew) {
            e.ID = 0;
        }
        return false;
    }
    transaction.commit();
    // Only a new element needs the view reopened for its row to appear.
    if (isNew) {
        afterPostRefresh();
    }
    return true;
}

void PlanEditor::afterPostRefresh() {
    // a is the current element's ID. When there is no current element, or its ID is 0, the largest
    // stored ID is taken instead, which is the element just inserted.
    int a = CurElem ? CurElem->ID : 0;
    // The master link is set once, so dsExplication follows the view's current row through
    // ID_ExplicElem.
    if (!dsExplication.master()) {
        dsExplication.setMaster(&dsExplicView);
        dsExplication.setMasterFields("ID_ExplicElem");
    }
    if (!dsExplicView.isActive()) {
        return;
    }
    // loading_ and disabled controls cover only the close and open, not the locate and the
    // selection after them.
    loading_ = true;
    dsExplicView.disableControls();
    dsExplicView.close();
    dsExplicView.open();
    dsExplicView.enableControls();
    loading_ = false;
    if (a < 1) {
        a = int(db::MaxID(runner_, "Explication", "ID_ExplicElem"));
    }
    dsExplicView.locate("ID_ExplicElem", jet::Value::integer(a));
    SelectElemByID(a);
}

void PlanEditor::Insert(std::optional<int> kindRow) {
    // An empty choice (nothing picked) or a row outside kElemKinds inserts nothing.
    if (!kindRow || *kindRow < 0 || *kindRow >= int(kElemKinds.size())) {
        return;  // nothing inserted through the dataset in any case
    }
    // The previous element leaves editing, or else selection, before the new one becomes current.
    if (CurElem) {
        if (CurElem->Editing) {
            CurElem->SetEditing(false);
        } else {
            CurElem->SetSelected(false);
        }
    }
    const ElemKind& kind = kElemKinds[std::size_t(*kindRow)];
    const QString caption = texts_.text(QString::fromLatin1(kind.key));
    TElem* e = nullptr;
    // A contour kind starts in editing, to be drawn point by point. It is stored when completed,
    // since storing needs two points. Other kinds become a selected badge showing the kind's icon.
    if (kindMakesContour(*kindRow)) {
        auto* c = new TLitShape;
        SetCurElem(c);
        c->SetEditing(true);
        e = c;
    } else {
        auto* b = new TBadge;
        SetCurElem(b);
        b->SetPicIndex(kind.icon);
        b->SetPicture(Icons(kind.icon));
        b->SetSelected(true);
        e = b;
    }
    // The kind's caption is used both as the kind and as the base of a unique name.
    e->Name = UniqueElemName(caption);
    e->Kind = caption;
    attachEvents(*e);
    if (!kindMakesContour(*kindRow)) {
        FormElemComplete(*e);  // stored at once at (50, 50)
    }
    DrawPlan();
}

// The name is written through the current element row of dsExplication. Returns false when there
// is no row, the edit is refused or the post fails.
bool PlanEditor::SetElemName(const QString& name) {
    if (!dsExplication.isActive() || dsExplication.isEmpty()) {
        return false;
    }
    if (dsExplication.state() == data::State::Browse && !dsExplication.edit()) {
        return false;
    }
    dsExplication.field("Name_ExplicElem").setAsString(name);
    return dsExplication.post();
}

bool PlanEditor::DeleteCurrentRow() {
    if (!dsExplicView.isActive() || dsExplicView.isEmpty()) {
        return false;
    }
    // The element comes from the view's current row, not from the plan's selection.
    const int id = int(dsExplicView.field("ID_ExplicElem").asInteger());
    const jet::Value post = dsExplicView.field("ID_Post").value();
    {
        jet::Transaction transaction(runner_.connection());
        auto run = [&](std::string_view sql, const jet::Params& params) {
            return runner_.execChecked(sql, params) >= 0;
        };
        const jet::Params key = {{"ID", integer(id)}};
        // The posting is deleted first, then the measurements and points, and the element row
        // last. Any refusal returns with all of them rolled back and the screen unchanged.
        if (!post.isNull() && !run("delete from Posts where ID_Post = :Post;", {{"Post", post}})) {
            return false;
        }
        if (!run("delete from ExplicParams where IExplicElem = :ID;", key) ||
            !run("delete from ExplicPoints where IExplicElem = :ID;", key) ||
            !run("delete from Explication where ID_ExplicElem = :ID;", key)) {
            return false;
        }
        transaction.commit();
    }
    // The drawn element with that ID, if there is one, is removed from the plan.
    if (TElem* e = FindElem(id)) {
        Discard(e);
    }
    // The requery goes back to the same record number. Deleting row 3 of 5, for example, leaves
    // row 3 current, which now shows the former fourth element.
    const int recNo = dsExplicView.recNo();
    loading_ = true;
    dsExplicView.disableControls();
    dsExplicView.requery();
    dsExplicView.setRecNo(recNo);
    dsExplicView.enableControls();
    loading_ = false;
    // Its measurements may have been the last ones of a dimension.
    RegenerateExplicView();
    DrawPlan();
    return true;
}

}  // namespace plan
