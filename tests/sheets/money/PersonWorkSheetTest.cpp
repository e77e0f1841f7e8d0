// Work assignments: a work given out from the works sheet, a new assignment on an
// object with and without works, another work chosen, the rename after the work with a
// quote in the name, the refused delete of a work with assignments.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include "MoneyFixture.h"
#include "browse/DBLookupComboBox.h"
#include "data/Helpers.h"
#include "sheets/frame/WorkSheet.h"
#include "sheets/money/PersonWorkSheet.h"

namespace moneytest {
namespace {

// The works sheet and the assignments sheet together: GiveWork on a work moves to the assignments
// sheet with a new assignment for it.
class PersonWorkTest : public MoneyFixture {
protected:
    void SetUp() override {
        MoneyFixture::SetUp();
        works = make<sheets::WorkSheet>("TabSheetWork");
        assignments = make<sheets::PersonWorkSheet>("TabSheetPersonWork");
    }
    // The assignment's posting as "Amount|Unit|Cost|ICurrency|Summa|Plan|Required|Discount|
    // MarkUp|Name_Post".
    std::string postingOf(std::int64_t assignment) {
        // An assignment that no longer exists compares as "none".
        const auto r = rows(
            "select Posts.Amount, Posts.Unit, Posts.Cost, Posts.ICurrency, Posts.Summa, "
            "Posts.Plan, Posts.Required, Posts.Discount, Posts.MarkUp, Posts.Name_Post from "
            "PersonWork inner join Posts on PersonWork.IPost = Posts.ID_Post where "
            "ID_PersonWork = :A;",
            {{"A", jet::Value::integer(assignment)}});
        return r.empty() ? std::string("none") : r[0];
    }
    // Picks the row showing `text` in the box's drop-down, as the user does.
    static void choose(browse::DBLookupComboBox* box, const QString& text) {
        box->dropDown();
        QTableView* list = box->dropDownView();
        const QAbstractItemModel* m = list->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (!list->isColumnHidden(c) && m->index(r, c).data().toString() == text)
                    list->setCurrentIndex(m->index(r, c));
        box->closeUp(true);
    }
    // Takes the newest assignment to be the one with the largest ID.
    std::int64_t lastAssignment() { return scalar("select max(ID_PersonWork) from PersonWork;"); }

    sheets::WorkSheet* works = nullptr;
    sheets::PersonWorkSheet* assignments = nullptr;
};

// Two works on object 1; the one located is 10 m2 at 5 in currency 3, whose own Summa is 10 * 5 =
// 50, yet the assignment must get no sum.
TEST_F(PersonWorkTest, GivingAWorkCopiesItsQuantitiesAndPriceButNotItsSum) {
    addPricedWork(1, "Другое", 3, "m3", 8, 2);
    const std::int64_t w = addPricedWork(1, "Стены", 10, "m2", 5, 3);
    show(works);
    EXPECT_TRUE(works->canGiveWork());
    ASSERT_TRUE(works->view()->locate("ID_Work", jet::Value::integer(w)));

    works->GiveWork();

    // GiveWork makes the assignments sheet the active one.
    EXPECT_EQ(context.active, assignments);
    const std::int64_t a = lastAssignment();
    ASSERT_GT(a, 0);
    EXPECT_EQ(scalar("select IWork from PersonWork where ID_PersonWork = :A;",
                     {{"A", jet::Value::integer(a)}}),
              w);
    // 10 m2 at 5 in euro, plan 12, estimate 14, discount 3, mark-up 7; no sum.
    EXPECT_EQ(postingOf(a), "10|m2|5|3|~|12|14|3|7|Стены");
    // The grid shows it, the editor's posting too, and the performer is next.
    data::Dataset* v = assignments->view();
    EXPECT_EQ(v->field("ID_PersonWork").asInteger(), a);
    EXPECT_EQ(v->field("Amount").asString(), "10");
    EXPECT_EQ(v->field("Name_Work").asString(), "Стены");
    // The window gives the shown sheet's view to the posting editor.
    post->setMaster(v);
    // The posting editor stands on the same posting as the assignments view's current row.
    EXPECT_EQ(post->field("ID_Post").asInteger(), v->field("ID_Post").asInteger());
    EXPECT_EQ(post->field("Unit").asString(), "m2");
    EXPECT_TRUE(post->field("Summa").isNull());
    // After GiveWork the focus waits in the performer box.
    EXPECT_EQ(window->focusWidget(), assignments->editPersonWorkPerson->lineEdit());
}

// The only work belongs to object 2, so the shown object has none: the action is refused, the
// works sheet stays active and no assignment is written.
TEST_F(PersonWorkTest, GiveWorkIsDisabledWithoutWorks) {
    addPricedWork(2, "Чужая", 1, "m", 1, 2);
    show(works);
    EXPECT_FALSE(works->canGiveWork());
    works->GiveWork();
    EXPECT_EQ(context.active, works);
    EXPECT_EQ(scalar("select count(*) from PersonWork;"), 0);
}

// No work on the shown object: the assignment gets IWork 0, its posting only the default currency
// 4, and the focus goes to the work box rather than the performer box.
TEST_F(PersonWorkTest, ANewAssignmentOnAnObjectWithoutWorksHasNoWorkAndNoName) {
    addPricedWork(2, "Чужая", 1, "m", 1, 2);
    context.session_.DefaultCurrency = 4;
    show(assignments);
    assignments->Insert();
    const std::int64_t a = lastAssignment();
    ASSERT_GT(a, 0);
    EXPECT_EQ(scalar("select IWork from PersonWork where ID_PersonWork = :A;",
                     {{"A", jet::Value::integer(a)}}),
              0);
    EXPECT_EQ(postingOf(a), "~|~|~|4|~|~|~|~|~|~");
    EXPECT_EQ(window->focusWidget(), assignments->editPersonWorkWork->lineEdit());
}

// One work on each object; the new assignment takes object 1's work and its name.
TEST_F(PersonWorkTest, ANewAssignmentTakesAWorkOfTheObjectAndItsName) {
    const std::int64_t w = addPricedWork(1, "Стяжка", 4, "m2", 2, 2);
    addPricedWork(2, "Чужая", 1, "m", 1, 2);
    show(assignments);
    assignments->Insert();
    const std::int64_t a = lastAssignment();
    EXPECT_EQ(scalar("select IWork from PersonWork where ID_PersonWork = :A;",
                     {{"A", jet::Value::integer(a)}}),
              w);
    EXPECT_EQ(assignments->view()->field("ID_PersonWork").asInteger(), a);
    EXPECT_EQ(assignments->view()->field("Name_Post").asString(), "Стяжка");
    // The work box lists the object's works only.
    ASSERT_TRUE(assignments->dsWorkView2()->isActive());
    EXPECT_EQ(assignments->dsWorkView2()->recordCount(), 1);
}

// Choosing the other work gives the amount still free on it: 30 less the active 12 is 18, while
// the inactive 5 is not subtracted, which would give 13.
TEST_F(PersonWorkTest, ChoosingAnotherWorkSetsItsRestAndClearsTheSum) {
    const std::int64_t first = addPricedWork(1, "Кладка", 10, "m2", 5, 2);
    const std::int64_t other = addPricedWork(1, "Штукатурка", 30, "m3", 7, 3);
    // 12 of the 30 are given out already (an active assignment); an inactive one of 5
    // does not count.
    const std::int64_t given = addAssignment(other, "Штукатурка");
    connection->execute("update Posts set Amount = 12, Active = true where ID_Post = :P;",
                        {{"P", jet::Value::integer(given)}});
    const std::int64_t idle = addAssignment(other, "Штукатурка");
    connection->execute("update Posts set Amount = 5, Active = false where ID_Post = :P;",
                        {{"P", jet::Value::integer(idle)}});
    show(works);
    ASSERT_TRUE(works->view()->locate("ID_Work", jet::Value::integer(first)));
    works->GiveWork();
    const std::int64_t a = lastAssignment();
    // The first eleven characters cover Amount, Unit, Cost, ICurrency and the empty Summa as
    // GiveWork left them.
    ASSERT_EQ(postingOf(a).substr(0, 11), "10|m2|5|2|~");
    // A sum of 50 is written directly so that the choice below can be seen clearing it.
    connection->execute("update Posts set Summa = 50 where ID_Post = :P;",
                        {{"P", assignments->view()->field("ID_Post").value()}});

    browse::DBLookupComboBox* box = assignments->editPersonWorkWork;
    // With the focus in the work box the choice counts as the user's own, which is what lets it
    // change the quantities.
    box->lineEdit()->setFocus(Qt::OtherFocusReason);
    choose(box, "Штукатурка");

    EXPECT_EQ(scalar("select IWork from PersonWork where ID_PersonWork = :A;",
                     {{"A", jet::Value::integer(a)}}),
              other);
    // 30 - 12: the rest of the other work; its unit, price and currency; no sum; named
    // after it.
    EXPECT_EQ(postingOf(a), "18|m3|7|3|~|12|14|3|7|Штукатурка");
    // The choice is saved at once, leaving the edit dataset in Browse.
    EXPECT_EQ(assignments->editDataset()->state(), data::State::Browse);
    EXPECT_EQ(assignments->view()->field("Amount").asString(), "18");
}

// The same change of work made with the focus in the performer box: the work and name change, but
// amount 10, unit m2, cost 5 and currency 2 stay.
TEST_F(PersonWorkTest, AWorkSetWithoutTheBoxFocusedChangesNoQuantities) {
    const std::int64_t first = addPricedWork(1, "Кладка", 10, "m2", 5, 2);
    const std::int64_t other = addPricedWork(1, "Штукатурка", 30, "m3", 7, 3);
    show(works);
    ASSERT_TRUE(works->view()->locate("ID_Work", jet::Value::integer(first)));
    works->GiveWork();
    const std::int64_t a = lastAssignment();
    // The work is written while the focus is in the performer box (as the return from
    // the works catalogue does): the quantities stay.
    ASSERT_EQ(window->focusWidget(), assignments->editPersonWorkPerson->lineEdit());
    ASSERT_TRUE(assignments->editPersonWorkWork->selectKey(QVariant::fromValue<qlonglong>(other)));
    assignments->workChosen();
    // Unlike the chosen case, the row stays in Edit until formExit.
    EXPECT_EQ(assignments->editDataset()->state(), data::State::Edit);
    assignments->formExit();
    EXPECT_EQ(postingOf(a), "10|m2|5|2|~|12|14|3|7|Штукатурка");
}

// Renaming a work through the posting editor reaches the postings of both its assignments but not
// the assignment of another work; the quote and semicolon check the name is stored as typed.
TEST_F(PersonWorkTest, ARenameWithAQuoteReachesEveryAssignment) {
    const std::int64_t w = addPricedWork(1, "Стена", 1, "m2", 1, 2);
    const std::int64_t a1 = addAssignment(w, "Стена");
    const std::int64_t a2 = addAssignment(w, "Стена");
    const std::int64_t other = addAssignment(addPricedWork(1, "Пол", 1, "m2", 1, 2), "Пол");
    show(works);
    ASSERT_TRUE(works->view()->locate("ID_Work", jet::Value::integer(w)));
    // post is the posting editor that show() pointed at the works view.
    ASSERT_TRUE(post->edit());
    const std::string name = "Wall \"A\"; --";
    post->field("Name_Post").setAsString(QString::fromStdString(name));
    works->formExit();
    for (std::int64_t p : {a1, a2})
        EXPECT_EQ(rows("select Name_Post from Posts where ID_Post = :P;",
                       {{"P", jet::Value::integer(p)}}),
                  std::vector<std::string>{name});
    EXPECT_EQ(rows("select Name_Post from Posts where ID_Post = :P;",
                   {{"P", jet::Value::integer(other)}}),
              std::vector<std::string>{"Пол"});
    // Posting the assignment again keeps the work's name.
    show(assignments);
    // The assignment is found by its posting's key, the value addAssignment returned.
    ASSERT_TRUE(assignments->view()->locate("ID_Post", jet::Value::integer(a1)));
    ASSERT_TRUE(assignments->editDataset()->edit());
    // Only the assignment's own name is changed, and the posting's Name_Post must still be the
    // work's.
    assignments->editDataset()->field("Name_PersonWork").setAsString("x");
    ASSERT_TRUE(assignments->editDataset()->post());
    EXPECT_EQ(
        rows("select Name_Post from Posts where ID_Post = :P;", {{"P", jet::Value::integer(a1)}}),
        std::vector<std::string>{name});
}

// A work with two assignments: Delete shows one box and removes nothing, neither the work, its
// assignments nor any posting.
TEST_F(PersonWorkTest, AWorkWithTwoAssignmentsIsNotDeleted) {
    const std::int64_t w = addPricedWork(1, "Стена", 1, "m2", 1, 2);
    addAssignment(w, "Стена");
    addAssignment(w, "Стена");
    const std::int64_t posts = scalar("select count(*) from Posts;");
    show(works);
    ASSERT_TRUE(works->view()->locate("ID_Work", jet::Value::integer(w)));
    works->Delete();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const QString text = boxes.boxes[0].text;
    // The box text holds the message with %d replaced by the count 2, followed by the cancel text
    // after a carriage return.
    EXPECT_TRUE(text.contains(texts->text("TNS_WORK_PERSONWORK_DEL").replace("%d", "2")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\r" + texts->text("TNS_MESSAGE_CANCEL"))) << text.toStdString();
    EXPECT_EQ(
        scalar("select count(*) from Works where ID_Work = :W;", {{"W", jet::Value::integer(w)}}),
        1);
    EXPECT_EQ(scalar("select count(*) from PersonWork;"), 2);
    EXPECT_EQ(scalar("select count(*) from Posts;"), posts);
}

// Deleting an assignment removes its posting as well.
TEST_F(PersonWorkTest, DeletingAnAssignmentDeletesItsPosting) {
    const std::int64_t w = addPricedWork(1, "Стена", 1, "m2", 1, 2);
    const std::int64_t p = addAssignment(w, "Стена");
    show(assignments);
    ASSERT_TRUE(assignments->view()->locate("ID_Post", jet::Value::integer(p)));
    assignments->Delete();
    EXPECT_EQ(scalar("select count(*) from PersonWork;"), 0);
    EXPECT_EQ(
        scalar("select count(*) from Posts where ID_Post = :P;", {{"P", jet::Value::integer(p)}}),
        0);
}

}  // namespace
}  // namespace moneytest
