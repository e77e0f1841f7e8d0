/*
 * Tests for the text, number and date boxes bound to the postings fields, and for the free parsers
 * behind them. A box shows its field through the dataset's display format while it is not focused;
 * when it is focused it shows the plain value for editing. The first keystroke starts the
 * dataset's edit, or an insert when the dataset is empty, but the typed text stays in the box. The
 * text reaches the field only when the box is left, on Enter, or when the dataset posts or moves.
 * FieldDataLink::updateRecord also writes it. Escape, a refusal or a rejected text restore the
 * field's value.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QToolButton>

#include "DBControlFixture.h"
#include "browse/DBEdit.h"
#include "browse/FieldDataLink.h"
#include "browse/FieldInput.h"
#include "data/Errors.h"

using namespace browse;
using dbcontrols::Form;

namespace {

// One box for each kind of field on a single Form. shown() returns their texts in binding order,
// so a whole row is compared in one check.
struct Boxes {
    Form f;
    DBEdit* name = f.add<DBEdit>();
    DBNumberEdit* summa = f.add<DBNumberEdit>();
    DBNumberEdit* qty = f.add<DBNumberEdit>();
    DBDateEdit* date = f.add<DBDateEdit>();

    Boxes() {
        name->bind(&f.source, "Name_Post");
        summa->bind(&f.source, "Summa");
        qty->bind(&f.source, "Qty");
        date->bind(&f.source, "NDate");
    }
    QStringList shown() const { return {name->text(), summa->text(), qty->text(), date->text()}; }
};

// The bound box writes its typed text when it loses the focus, so moving the focus to the
// fixture's spare line edit triggers that write.
void leave(Form& f) {
    f.other->setFocus();
}

}  // namespace

TEST(DBEdit, ShowsTheCurrentRowAndFollowsTheDataset) {
    Boxes b;
    // Numbers by the display format, dates as the short date, null empty.
    EXPECT_EQ(b.shown(), (QStringList{"door", "1234.5", "7", "01.02.2024"}));
    b.f.posts.next();
    EXPECT_EQ(b.shown(), (QStringList{"window", "10.13", "2", "31.12.2023"}));
    b.f.posts.next();
    // Row 3 has only nulls, so every box is empty.
    EXPECT_EQ(b.shown(), (QStringList{"", "", "", ""}));
    // Closed: empty and disabled; opened again: the first row.
    b.f.posts.close();
    EXPECT_EQ(b.shown(), (QStringList{"", "", "", ""}));
    EXPECT_FALSE(b.name->lineEdit()->isEnabled());
    EXPECT_FALSE(b.date->lineEdit()->isEnabled());
    b.f.posts.open();
    EXPECT_TRUE(b.name->lineEdit()->isEnabled());
    EXPECT_EQ(b.shown(), (QStringList{"door", "1234.5", "7", "01.02.2024"}));
    // A new row is empty; cancelling it shows the row again.
    b.f.posts.insert();
    EXPECT_EQ(b.shown(), (QStringList{"", "", "", ""}));
    b.f.posts.field("Name_Post").setAsString("gate");
    EXPECT_EQ(b.name->text(), "gate");
    b.f.posts.cancel();
    EXPECT_EQ(b.shown(), (QStringList{"door", "1234.5", "7", "01.02.2024"}));
    // The source pointed at another dataset.
    data::TZarnADODataSet other;
    other.setConnection(b.f.base.db.get());
    other.setCommandText("select * from [Posts] where ID_Post = 2;");
    ASSERT_TRUE(other.open());
    // Re-pointing the source moves every bound box to the other dataset, whose only row is ID 2. A
    // null dataset empties and disables them.
    b.f.source.setDataset(&other);
    EXPECT_EQ(b.name->text(), "window");
    b.f.source.setDataset(nullptr);
    EXPECT_EQ(b.name->text(), "");
    EXPECT_FALSE(b.name->lineEdit()->isEnabled());
}

// While controls are disabled, close and open do not empty or disable the boxes, and moves are not
// shown. enableControls then shows the current row, which is the null last row.
TEST(DBEdit, BulkWorkIsShownOnceWhenItEnds) {
    Boxes b;
    b.f.posts.next();
    b.f.posts.disableControls();
    // A reopen keeping the position: the boxes keep showing the row meanwhile.
    b.f.posts.close();
    EXPECT_EQ(b.name->text(), "window");
    EXPECT_TRUE(b.name->lineEdit()->isEnabled());
    b.f.posts.open();
    EXPECT_EQ(b.name->text(), "window");
    b.f.posts.last();
    EXPECT_EQ(b.name->text(), "window");
    b.f.posts.enableControls();
    EXPECT_EQ(b.name->text(), "");
    b.f.posts.disableControls();
    b.f.posts.first();
    b.f.posts.enableControls();
    EXPECT_EQ(b.name->text(), "door");
    EXPECT_EQ(b.summa->text(), "1234.5");
}

// The first keystroke puts the dataset into Edit while the field still holds "door" until the box
// is left.
TEST(DBEdit, TypingEditsTheDatasetAndLeavingOrEnterWritesTheField) {
    Boxes b;
    ASSERT_TRUE(b.f.show());
    b.name->setFocus();
    b.name->lineEdit()->selectAll();
    QTest::keyClicks(b.name->lineEdit(), "gate");
    EXPECT_EQ(b.f.posts.state(), data::State::Edit);
    EXPECT_EQ(b.f.posts.field("Name_Post").asString(), "door");  // not yet written
    leave(b.f);
    EXPECT_EQ(b.f.posts.field("Name_Post").asString(), "gate");
    ASSERT_TRUE(b.f.posts.post());
    EXPECT_EQ(b.f.stored("Name_Post", 1).toText(), "gate");
    // Enter writes too.
    b.summa->setFocus();
    // Focused, the box shows the plain value; for 1234.5 that matches its formatted text, while
    // 10.125 in a later test does not.
    EXPECT_EQ(b.summa->text(), "1234.5");  // the plain value for editing
    b.summa->lineEdit()->selectAll();
    QTest::keyClicks(b.summa->lineEdit(), "99");
    QTest::keyClick(b.summa->lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(b.f.posts.field("Summa").asFloat(), 99);
    // Escape puts the field's value back and writes nothing.
    b.name->setFocus();
    b.name->lineEdit()->selectAll();
    QTest::keyClicks(b.name->lineEdit(), "roof");
    QTest::keyClick(b.name->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(b.name->text(), "gate");
    leave(b.f);
    EXPECT_EQ(b.f.posts.field("Name_Post").asString(), "gate");
    // Another row drops the text that was typed and not left.
    ASSERT_TRUE(b.f.posts.post());
    b.name->setFocus();
    QTest::keyClicks(b.name->lineEdit(), "x");
    b.f.posts.cancel();
    EXPECT_EQ(b.name->text(), "gate");
    EXPECT_FALSE(b.f.posts.isModified());
}

TEST(DBEdit, AnEmptyBoxWritesNull) {
    Boxes b;
    ASSERT_TRUE(b.f.show());
    // The text, number and date boxes each write null when emptied and left; the Qty box is not
    // covered here.
    for (DBEdit* box : std::initializer_list<DBEdit*>{b.name, b.summa, b.date}) {
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        leave(b.f);
        // The box's bound field name labels a failed check.
        const QString field = box->dataLink()->fieldName();
        EXPECT_TRUE(b.f.posts.field(field.toStdString()).isNull()) << field.toStdString();
    }
    ASSERT_TRUE(b.f.posts.post());
    EXPECT_TRUE(b.f.stored("Name_Post", 1).isNull());
    EXPECT_TRUE(b.f.stored("NDate", 1).isNull());
}

TEST(DBEdit, ARefusedEditPutsTheFieldValueBack) {
    Boxes b;
    ASSERT_TRUE(b.f.show());
    QStringList asked;
    // The handler records each letter it is asked, so the test can see that the box's edit went
    // through the dataset's own rights check.
    b.f.posts.OnCheckAccess = [&](data::Dataset*, const QString& letter, bool& allow) {
        asked << letter;
        allow = letter != "E";
    };
    b.name->setFocus();
    QTest::keyClicks(b.name->lineEdit(), "zz");
    EXPECT_EQ(asked.value(0), "E");  // the dataset's own edit asked the rights
    EXPECT_EQ(b.name->text(), "door");
    EXPECT_EQ(b.f.posts.state(), data::State::Browse);
    // A before-edit handler that stops the edit.
    b.f.posts.OnCheckAccess = nullptr;
    // Throwing data::Abort from beforeEdit stops the edit. The box then restores "1234.5", both
    // for the keys sent before it had the focus and for those sent after.
    b.f.posts.events.beforeEdit = [](data::Dataset&) { throw data::Abort(); };
    QTest::keyClicks(b.summa->lineEdit(), "5");
    b.summa->setFocus();
    QTest::keyClicks(b.summa->lineEdit(), "5");
    EXPECT_EQ(b.summa->text(), "1234.5");
    EXPECT_EQ(b.f.posts.state(), data::State::Browse);
    // Allowed again: the edit goes through.
    b.f.posts.events.beforeEdit = nullptr;
    QTest::keyClicks(b.summa->lineEdit(), "5");
    EXPECT_EQ(b.f.posts.state(), data::State::Edit);
}

TEST(DBEdit, ReadOnlyWhenTheFieldTheBoxOrTheDatasetCannotBeChanged) {
    struct Case {
        const char* what;
        std::function<void(Form&, DBEdit*)> make;
    };
    // Each case makes Name_Post unchangeable in a different way. The counter case rebinds to the
    // identity column, and the view case reopens the dataset over PostView, which still has
    // Name_Post.
    const Case cases[] = {
        {"read-only field", [](Form& f, DBEdit*) { f.posts.setFieldReadOnly("Name_Post", true); }},
        {"read-only box", [](Form&, DBEdit* box) { box->setReadOnly(true); }},
        {"counter",
         [](Form&, DBEdit* box) { box->bind(box->dataLink()->dataSource(), "ID_Post"); }},
        {"view of the dataset",
         [](Form& f, DBEdit*) {
             f.posts.close();
             f.posts.setCommandText("select * from PostView;");
             f.posts.open();
         }},
    };
    // Each case gets a fresh Form, so one case's read-only setting never carries into the next.
    for (const Case& c : cases) {
        Form f;
        auto* box = f.add<DBEdit>();
        box->bind(&f.source, "Name_Post");
        ASSERT_TRUE(f.show());
        // The box is writable before the case applies, so the later read-only result comes from
        // the case itself.
        EXPECT_FALSE(box->isReadOnly()) << c.what;
        c.make(f, box);
        box->setFocus();
        const QString before = box->text();
        QTest::keyClicks(box->lineEdit(), "zz");
        EXPECT_TRUE(box->isReadOnly()) << c.what;
        EXPECT_EQ(box->text(), before) << c.what;
        EXPECT_EQ(f.posts.state(), data::State::Browse) << c.what;
    }
}

TEST(DBEdit, TextLongerThanTheFieldIsCut) {
    Boxes b;
    ASSERT_TRUE(b.f.show());
    b.name->setFocus();
    b.name->lineEdit()->selectAll();
    // Name_Post is text(10), so typing stops after ten characters and the field receives exactly
    // those.
    QTest::keyClicks(b.name->lineEdit(), "abcdefghijklmn");  // the field holds 10
    EXPECT_EQ(b.name->text(), "abcdefghij");
    leave(b.f);
    EXPECT_EQ(b.f.posts.field("Name_Post").asString(), "abcdefghij");
}

TEST(DBEdit, NumberBoxesTakeNumbersOnly) {
    struct Case {
        const char* typed;
        const char* field;
        const char* shown;  // after leaving, by the display format
        double stored;
    };
    const Case cases[] = {
        {"12,5", "Summa", "12.5", 12.5},       // ',' is the decimal point too
        {"1.2.3", "Summa", "1.23", 1.23},      // one point only
        {"-4a7", "Summa", "-47", -47},         // letters are refused
        {"2.34567", "Summa", "2.35", 2.3457},  // money keeps four places
        {"1.5", "Qty", "15", 15},              // whole numbers
        {"0.125", "Amount", "0.13", 0.125},    // money keeps four places, shown "0.##"
    };
    // A fresh Form for each case, and selectAll before typing, make the typed text replace row 1's
    // value.
    for (const Case& c : cases) {
        Form f;
        auto* box = f.add<DBNumberEdit>();
        box->bind(&f.source, c.field);
        // The fixture formats only Summa, so Amount gets the same "0.##" here; its 0.125 is stored
        // exactly but shown as "0.13".
        f.posts.setDisplayFormat("Amount", "0.##");
        ASSERT_TRUE(f.show());
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), c.typed);
        leave(f);
        EXPECT_EQ(box->text(), c.shown) << c.typed;
        EXPECT_NEAR(f.posts.field(c.field).asFloat(), c.stored, 1e-9) << c.typed;
    }
}

TEST(DBEdit, ATextThatIsNoValueIsRejectedAndTheFieldKept) {
    Boxes b;
    ASSERT_TRUE(b.f.show());
    QSignalSpy rejected(b.date, &DBEdit::textRejected);
    b.date->setFocus();
    b.date->lineEdit()->selectAll();
    // The date box refuses the letter, so the text becomes "31.02.2024", a day that does not
    // exist.
    QTest::keyClicks(b.date->lineEdit(), "3x1.02.2024");  // the letter is not taken
    EXPECT_EQ(b.date->text(), "31.02.2024");
    // Enter on an invalid date emits textRejected once and keeps the text in the box; the field
    // keeps 1 February.
    QTest::keyClick(b.date->lineEdit(), Qt::Key_Return);  // no such day: the box keeps it
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(b.date->text(), "31.02.2024");
    EXPECT_EQ(b.f.posts.field("NDate").asDate(), QDate(2024, 2, 1));
    leave(b.f);  // left: the field's value comes back
    EXPECT_EQ(b.date->text(), "01.02.2024");
    EXPECT_EQ(b.f.posts.field("NDate").asDate(), QDate(2024, 2, 1));
    b.date->setFocus();
    b.date->lineEdit()->selectAll();
    // Day and month without padding and a two-digit year are taken, and on leaving the box the
    // field is written as 5 March 2024.
    QTest::keyClicks(b.date->lineEdit(), "5.3.24");
    leave(b.f);
    EXPECT_EQ(b.f.posts.field("NDate").asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(b.date->text(), "05.03.2024");
    // A lone minus is no number.
    b.summa->setFocus();
    b.summa->lineEdit()->selectAll();
    // A lone "-" is not a number, so leaving the box restores the field's 1234.5.
    QTest::keyClicks(b.summa->lineEdit(), "-");
    leave(b.f);
    EXPECT_EQ(b.summa->text(), "1234.5");
    EXPECT_DOUBLE_EQ(b.f.posts.field("Summa").asFloat(), 1234.5);
}

TEST(DBEdit, TypedInputIsParsedAsTheBoxesTakeIt) {
    struct Case {
        const char* text;
        std::optional<double> number;
        QDate date;
    };
    // The parser takes a comma as the decimal point and accepts a leading point, but refuses an
    // exponent and the empty text. "29.2.23" is no date because 2023 has no 29 February, while
    // "95" and "24" expand to 1995 and 2024.
    const Case cases[] = {
        {"12.5", 12.5, {}},
        {"12,5", 12.5, {}},
        {"-3", -3.0, {}},
        {".5", 0.5, {}},
        {"1e3", std::nullopt, {}},
        {"", std::nullopt, {}},
        {"1.2.2024", std::nullopt, QDate(2024, 2, 1)},
        {"29.2.23", std::nullopt, {}},
        {"29.02.24", std::nullopt, QDate(2024, 2, 29)},
        {"1.1.95", std::nullopt, QDate(1995, 1, 1)},
    };
    for (const Case& c : cases) {
        std::optional<double> n = parseTypedNumber(c.text);
        EXPECT_EQ(n.has_value(), c.number.has_value()) << c.text;
        if (n && c.number) {
            EXPECT_DOUBLE_EQ(*n, *c.number) << c.text;
        }
        // An invalid QDate stands for "no date", so a parse failure compares equal to the empty
        // date of the cases.
        EXPECT_EQ(parseTypedDate(c.text).value_or(QDate()), c.date) << c.text;
    }
}

TEST(DBEdit, EditButtonsTellTheirClicks) {
    Boxes b;
    ASSERT_TRUE(b.f.show());
    QSignalSpy clicks(b.summa, &DBEdit::editButtonClicked);
    // addEditButton returns the new button's index, 0 for the first and 1 for the second, with or
    // without a caption.
    EXPECT_EQ(b.summa->addEditButton("="), 0);
    EXPECT_EQ(b.summa->addEditButton(), 1);
    b.summa->editButton(1)->click();
    b.summa->editButton(0)->click();
    b.summa->setFocus();
    // Ctrl+Return emits the click of button 0; none of the three clicks starts an edit.
    QTest::keyClick(b.summa->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(clicks.count(), 3);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_EQ(clicks[1][0].toInt(), 0);
    EXPECT_EQ(clicks[2][0].toInt(), 0);
    EXPECT_EQ(b.f.posts.state(), data::State::Browse);
}

TEST(DBEdit, TypingIntoAnEmptyDatasetInsertsARow) {
    Form f;
    f.posts.close();
    // ID 0 matches no row, so the dataset opens empty.
    f.posts.setCommandText("select * from [Posts] where ID_Post = 0;");
    ASSERT_TRUE(f.posts.open());
    auto* box = f.add<DBEdit>();
    box->bind(&f.source, "Name_Post");
    ASSERT_TRUE(f.show());
    box->setFocus();
    // Typing into the empty dataset inserts a row, and the post then stores exactly one row named
    // "shed".
    QTest::keyClicks(box->lineEdit(), "shed");
    EXPECT_EQ(f.posts.state(), data::State::Insert);
    EXPECT_EQ(box->text(), "shed");
    leave(f);
    ASSERT_TRUE(f.posts.post());
    EXPECT_EQ(
        f.base.db->query("select count(*) from Posts where Name_Post = 'shed'").rows[0][0].toInt(),
        1);
}

TEST(DBEdit, UpdateRecordWritesWhatTheUserTyped) {
    Boxes b;
    ASSERT_TRUE(b.f.show());
    b.name->setFocus();
    b.name->lineEdit()->selectAll();
    QTest::keyClicks(b.name->lineEdit(), "hatch");
    // The box still has the focus; updateRecord writes its pending text into the field so the post
    // stores "hatch".
    FieldDataLink::updateRecord(&b.f.posts);
    ASSERT_TRUE(b.f.posts.post());
    EXPECT_EQ(b.f.stored("Name_Post", 1).toText(), "hatch");
}

TEST(DBEdit, WhatTheUserTypedIsWrittenWhenCodePostsOrMoves) {
    // Buttons of the form take no focus: the box is not left before the dataset
    // posts or moves.
    {
        Boxes b;
        ASSERT_TRUE(b.f.show());
        b.name->setFocus();
        b.name->lineEdit()->selectAll();
        QTest::keyClicks(b.name->lineEdit(), "gutter");
        // Posting from code, while the box still has the focus, first writes the typed text into
        // the field.
        ASSERT_TRUE(b.f.posts.post());
        EXPECT_EQ(b.f.stored("Name_Post", 1).toText(), "gutter");
    }
    {
        Boxes b;
        ASSERT_TRUE(b.f.show());
        b.name->setFocus();
        b.name->lineEdit()->selectAll();
        QTest::keyClicks(b.name->lineEdit(), "flashing");
        // Moving to the next row posts row 1 with the typed text before the dataset leaves it.
        b.f.posts.next();
        EXPECT_EQ(b.f.stored("Name_Post", 1).toText(), "flashing");
    }
}

TEST(DBEdit, UpAndDownWriteTheTypedValueBeforeTheFormMovesOn) {
    Boxes b;
    ASSERT_TRUE(b.f.show());
    // The form's own handling of the keys: the next row of the dataset.
    struct Mover : QObject {
        data::Dataset* ds;
        // The filter runs the form's move on Down and returns false so the key still reaches the
        // box. The box must write "77" into row 1 before the move for the stored value to be 77.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down)
                ds->next();
            return false;
        }
    } mover;
    mover.ds = &b.f.posts;
    b.summa->installEventFilter(&mover);
    b.summa->setFocus();
    b.summa->lineEdit()->selectAll();
    QTest::keyClicks(b.summa->lineEdit(), "77");
    QTest::keyClick(b.summa->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(b.f.posts.recNo(), 2);
    // Row 2 is now current and the box still has the focus, so Summa shows the plain "10.125"
    // rather than the formatted "10.13".
    EXPECT_EQ(b.summa->text(), "10.125");  // the new row, focused: plain
    EXPECT_DOUBLE_EQ(b.f.stored("Summa", 1).toDouble(), 77);
}
