/*
 * Tests the in-memory dataset's cursor, lookups, bookmarks, clones, editing, events, field formats
 * and the currency-sum helpers. Each test builds its own table through the shared table helpers,
 * so no state passes between tests. Several tests pin rules that tie calls together: a move posts
 * a pending edit first, an Abort thrown by a before-handler makes the operation return false
 * without an error, and sort, labels and rows outlive a close and open. recNo counts from 1 and is
 * 0 on an empty or closed table, while currentRow and valueAt count from 0.
 */
#include <gtest/gtest.h>

#include "TestTables.h"
#include "data/Helpers.h"

namespace {

using namespace testdata;
using Names = std::vector<std::string>;

// "Ivanov" appears twice with different statuses, so two-field lookups and the case and prefix
// options can tell the rows apart; N numbers the rows 1 to 4 in stored order.
std::unique_ptr<data::MemTable> people() {
    return table({{"FIO", ColumnType::Text},
                  {"Name_PersonStatus", ColumnType::Text},
                  {"N", ColumnType::Integer}},
                 {{T("Ivanov"), T("worker"), I(1)},
                  {T("Petrov"), T("master"), I(2)},
                  {T("Ivanov"), T("master"), I(3)},
                  {T("Sidorov"), T("worker"), I(4)}});
}

TEST(DatasetCursor, WalkForwardAndBack) {
    auto t = people();
    std::vector<long long> seen;
    for (t->first(); !t->eof(); t->next())
        seen.push_back(t->field("N").asInteger());
    EXPECT_EQ(seen, (std::vector<long long>{1, 2, 3, 4}));
    // next on the last row sets eof without leaving the row.
    EXPECT_EQ(t->recNo(), 4);  // stays on the last row
    seen.clear();
    for (t->last(); !t->bof(); t->prior())
        seen.push_back(t->field("N").asInteger());
    EXPECT_EQ(seen, (std::vector<long long>{4, 3, 2, 1}));
    EXPECT_EQ(t->recNo(), 1);
    // From row 1 a move by 10 stops on row 4, returns 3 as the count of rows actually moved, and
    // sets eof.
    EXPECT_EQ(t->moveBy(10), 3);
    EXPECT_TRUE(t->eof());
    // Landing on a row clears both eof and bof.
    EXPECT_TRUE(t->setRecNo(2));
    EXPECT_EQ(t->field("N").asInteger(), 2);
    EXPECT_FALSE(t->eof());
    EXPECT_FALSE(t->bof());
}

TEST(DatasetCursor, EmptyAndClosed) {
    // An open table without rows has both eof and bof set and recNo 0, and a field reads as null
    // instead of throwing; deleting is the call that fails.
    auto t = table({{"A", ColumnType::Integer}}, {});
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 0);
    EXPECT_TRUE(t->field("A").isNull());
    EXPECT_THROW(t->deleteRecord(), data::Error);
    // Once closed, moving and reading a value throw, while recNo still answers 0; naming a field
    // that does not exist throws as well.
    t->close();
    EXPECT_EQ(t->recNo(), 0);
    EXPECT_THROW(t->first(), data::Error);
    EXPECT_THROW(t->field("A").value(), data::Error);
    EXPECT_THROW(t->field("Nope"), data::Error);
}

TEST(DatasetLocate, TwoFieldsAndStayingPut) {
    auto t = people();
    // Field names are split on ';' and the values follow the same order; row 3 is the first where
    // both match.
    ASSERT_TRUE(t->locate("FIO;Name_PersonStatus", {T("Ivanov"), T("master")}));
    EXPECT_EQ(t->field("N").asInteger(), 3);
    // Nothing matches: the cursor stays.
    EXPECT_FALSE(t->locate("FIO;Name_PersonStatus", {T("Petrov"), T("worker")}));
    EXPECT_EQ(t->field("N").asInteger(), 3);
    // Without options the text compare is case-sensitive, so "ivanov" fails and the cursor stays
    // on row 3; with caseInsensitive the first match, row 1, is found.
    EXPECT_FALSE(t->locate("FIO", T("ivanov")));
    EXPECT_EQ(t->field("N").asInteger(), 3);
    data::LocateOptions noCase;
    noCase.caseInsensitive = true;
    EXPECT_TRUE(t->locate("FIO", T("ivanov"), noCase));
    EXPECT_EQ(t->field("N").asInteger(), 1);
    data::LocateOptions partial;
    partial.partialKey = true;
    // partialKey matches a prefix, so "Sid" finds row 4.
    EXPECT_TRUE(t->locate("FIO", T("Sid"), partial));
    EXPECT_EQ(t->field("N").asInteger(), 4);
    // A number looked up as a number or as its text.
    EXPECT_TRUE(t->locate("N", I(2)));
    EXPECT_EQ(t->recNo(), 2);
    // The text "3" is compared against the integer column and still finds row 3.
    EXPECT_TRUE(t->locate("N", T("3")));
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_TRUE(t->locate("FIO;N", QVariantList{QStringLiteral("Petrov"), 2}));
    EXPECT_EQ(t->recNo(), 2);
    // A value count that differs from the field count throws, as does an unknown field name.
    EXPECT_THROW(t->locate("FIO;N", std::vector<jet::Value>{T("Ivanov")}), data::Error);
    EXPECT_THROW(t->locate("Nope", I(1)), data::Error);
}

TEST(DatasetBookmark, GoBackAndInvalidAfterDelete) {
    auto t = people();
    t->setRecNo(3);
    // The bookmark names the row, not a position: after sorting by FIO DESC the row with N 3
    // stands elsewhere, and gotoBookmark still reaches it.
    const data::Bookmark mark = t->bookmark();
    t->setSort("FIO DESC");
    t->first();
    ASSERT_TRUE(t->bookmarkValid(mark));
    ASSERT_TRUE(t->gotoBookmark(mark));
    EXPECT_EQ(t->field("N").asInteger(), 3);
    // Deleting the marked row makes the mark invalid; a failed gotoBookmark leaves the cursor
    // where it was, and a default bookmark never resolves.
    t->deleteRecord();
    EXPECT_FALSE(t->bookmarkValid(mark));
    const int at = t->recNo();
    EXPECT_FALSE(t->gotoBookmark(mark));
    EXPECT_EQ(t->recNo(), at);
    EXPECT_FALSE(t->gotoBookmark(data::Bookmark()));
}

TEST(DatasetClone, TotalDoesNotMoveTheCursor) {
    // Currency 2 sums 100 - 40 = 60 with the null amount skipped, currency 3 gives 7.5, and
    // currency 0 takes every row, 100 - 40 + 7.5 + 1 = 68.5, including the row whose currency is
    // null.
    auto t = table({{"Summa", ColumnType::Decimal}, {"ID_Currency", ColumnType::Integer}},
                   {{D(100), I(2)}, {D(-40), I(2)}, {D(7.5), I(3)}, {N(), I(2)}, {D(1), N()}});
    t->setRecNo(3);
    int scrolls = 0;
    // The scroll counter shows the sums read the rows without moving the cursor or firing
    // afterScroll.
    t->events.afterScroll = [&](data::Dataset&) { ++scrolls; };
    EXPECT_DOUBLE_EQ(data::CurrencySum(*t, "Summa", 2), 60);
    EXPECT_DOUBLE_EQ(data::CurrencySum(*t, "Summa", 3), 7.5);
    EXPECT_DOUBLE_EQ(data::CurrencySum(*t, "Summa", 0), 68.5);
    // The text form has two decimals; currency 4 has no rows, so its zero total gives an empty
    // string.
    EXPECT_EQ(data::CurrencySumText(*t, "Summa", 2), "60.00");
    EXPECT_EQ(data::CurrencySumText(*t, "Summa", 4), "");  // 0 shows nothing
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_EQ(scrolls, 0);
    // On a closed dataset CurrencySum throws data::Error, while CurrencySumText returns an empty
    // string.
    t->close();
    try {
        data::CurrencySum(*t, "Summa", 2);
        FAIL() << "no failure for a closed dataset";
    } catch (const data::Error& e) {
        EXPECT_STREQ(e.what(), "Dataset no t active for sum.");
    }
    EXPECT_EQ(data::CurrencySumText(*t, "Summa", 2), "");
}

TEST(DatasetClone, TotalCountsTheShownRowsOnly) {
    auto t = table({{"Summa", ColumnType::Decimal},
                    {"Unit", ColumnType::Text},
                    {"ID_Currency", ColumnType::Integer}},
                   {{D(100), T("kg"), I(2)},
                    {D(-40), T("m2"), I(2)},
                    {D(7.5), T("kg"), I(3)},
                    {D(5), T("kg"), I(2)}});
    // Only 'kg' rows count: 100 + 5 = 105 for currency 2, and adding 7.5 for every currency gives
    // 112.5; the sort leaves the total alone.
    t->setColumnFilter("Unit", "'kg'");
    t->setSort("Summa");
    EXPECT_DOUBLE_EQ(data::CurrencySum(*t, "Summa", 2), 105);
    EXPECT_DOUBLE_EQ(data::CurrencySum(*t, "Summa", 0), 112.5);
    // An empty filter text removes the column filter, bringing back the m2 row: 100 - 40 + 5 = 65.
    t->setColumnFilter("Unit", "");
    EXPECT_DOUBLE_EQ(data::CurrencySum(*t, "Summa", 2), 65);
}

TEST(DatasetClone, ICurrencyAndNoCurrencyColumn) {
    // Without ID_Currency the currency is read from ICurrency, so only the row holding 3 counts
    // and the sum is 2.
    auto t = table({{"Summa", ColumnType::Double}, {"ICurrency", ColumnType::Integer}},
                   {{D(1.25), I(2)}, {D(2), I(3)}});
    EXPECT_DOUBLE_EQ(data::CurrencySum(*t, "Summa", 3), 2);
    // With no currency column at all, every row counts whatever currency is asked.
    auto u = table({{"Summa", ColumnType::Double}}, {{D(1)}, {D(2)}});
    EXPECT_DOUBLE_EQ(data::CurrencySum(*u, "Summa", 3), 3);  // every row counts
    // In doubles 0.1 + 0.2 - 0.3 is a tiny nonzero value, yet the text form still shows nothing
    // for it.
    auto z = table({{"Summa", ColumnType::Double}}, {{D(0.1)}, {D(0.2)}, {D(-0.3)}});
    EXPECT_EQ(data::CurrencySumText(*z, "Summa", 0), "");  // not "0.00" nor "-0.00"
}

TEST(DatasetClone, OwnCursorSameRowsAndReadOnly) {
    // The clone gets the two filtered worker rows and its own cursor: it starts on row 1 though
    // the original stands on its last row, moving it leaves the original on N 4, and editing
    // through it throws.
    auto t = people();
    t->setColumnFilter("Name_PersonStatus", "'worker'");
    t->last();
    auto c = t->clone();
    EXPECT_EQ(c->recordCount(), 2);
    EXPECT_EQ(c->recNo(), 1);
    c->next();
    EXPECT_EQ(t->field("N").asInteger(), 4);
    EXPECT_THROW(c->edit(), data::Error);
    // A change posted on the original shows in the clone.
    t->edit();
    t->field("FIO").setAsString("Smirnov");
    // The clone now stands on row 2, the same Sidorov row the original edited, and reads the
    // posted value without a reopen.
    t->post();
    EXPECT_EQ(c->field("FIO").asText(), "Smirnov");
}

TEST(MemTable, AppendSortClearAndKeepRowsOverReopen) {
    data::MemTable t;
    // Width 5 cuts longer appended text to five characters.
    t.addField("Name_Post", ColumnType::Text, 5);
    t.addField("NDate", ColumnType::DateTime);
    ASSERT_TRUE(t.createTable());
    t.appendRecord({T("pipes and more"), Day(2, 1, 2007)});
    t.appendRecord({T("beams"), Day(1, 1, 2007)});
    // The row appended with one value leaves NDate null, and sorting by NDate puts it first.
    t.appendRecord({T("cable")});
    EXPECT_EQ(column(t, "Name_Post"), (Names{"pipes", "beams", "cable"}));  // cut to width 5
    t.setSort("NDate");
    // Closing and reopening keeps both the rows and the sort.
    t.close();
    t.open();
    EXPECT_EQ(column(t, "Name_Post"), (Names{"cable", "beams", "pipes"}));
    // Adding a field once the table is created throws.
    EXPECT_THROW(t.addField("X", ColumnType::Integer), data::Error);
    // ClearMemTable removes the rows for good: they stay gone over a reopen.
    data::ClearMemTable(t);
    EXPECT_TRUE(t.isEmpty());
    t.close();
    t.open();
    EXPECT_TRUE(t.isEmpty());
    t.appendRecord({T("a")});
    t.appendRecord({T("b")});
    int resets = 0;
    // emptyTable sends rowsReset exactly once, and the table takes new rows afterwards.
    QObject::connect(&t, &data::Dataset::rowsReset, [&] { ++resets; });
    t.emptyTable();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(resets, 1);
    t.appendRecord({T("c")});
    EXPECT_EQ(column(t, "Name_Post"), (Names{"c"}));
}

TEST(DatasetEdit, InsertCancelAndDeleteInMemory) {
    auto t = people();
    t->setRecNo(2);
    // insert places the new row before the current one: the state is Insert, recNo is -1 while the
    // row is unposted, rowCount is already 5 and currentRow is 1, the 0-based index of the old row
    // 2.
    ASSERT_TRUE(t->insert());
    EXPECT_EQ(t->state(), data::State::Insert);
    EXPECT_EQ(t->recNo(), -1);
    EXPECT_EQ(t->rowCount(), 5);
    EXPECT_EQ(t->currentRow(), 1);  // before the row that was current
    t->field("FIO").setAsString("Kozlov");
    // setAsString converts "7" for the integer field, and valueAt reads the edit buffer before the
    // post.
    t->field("N").setAsString("7");
    EXPECT_EQ(t->valueAt(1, t->fieldIndex("FIO")).toText(), "Kozlov");
    ASSERT_TRUE(t->post());
    EXPECT_EQ(column(*t, "N"), (Names{"1", "7", "2", "3", "4"}));
    // append puts the new row past the last, at index 5; cancel removes it and leaves the cursor
    // on the last row, index 4.
    t->append();
    EXPECT_EQ(t->currentRow(), 5);
    ASSERT_TRUE(t->cancel());
    EXPECT_EQ(t->rowCount(), 5);
    EXPECT_EQ(t->currentRow(), 4);
    t->first();
    t->deleteRecord();
    EXPECT_EQ(column(*t, "N"), (Names{"7", "2", "3", "4"}));
    EXPECT_THROW(t->field("N").setAsInteger(1), data::Error);  // not in edit mode
    t->edit();
    // In edit mode, text that is not an integer throws; cancel then drops the edit.
    EXPECT_THROW(t->field("N").setAsString("x1"), data::Error);
    t->cancel();
}

TEST(DatasetEdit, MovingPostsAPendingEdit) {
    auto t = people();
    t->edit();
    t->field("FIO").setAsString("Orlov");
    // next posts the changed row before moving, which returns the state to Browse.
    t->next();
    EXPECT_EQ(t->state(), data::State::Browse);
    EXPECT_EQ(column(*t, "FIO")[0], "Orlov");
    t->edit();  // unchanged edits are dropped when moving
    t->prior();
    EXPECT_EQ(t->state(), data::State::Browse);
}

TEST(DatasetEvents, BeforeHandlersAbortSilently) {
    auto t = people();
    std::vector<std::string> log;
    // A before-handler throwing Abort makes insert and deleteRecord return false with no exception
    // and no change to the rows.
    t->events.beforeInsert = [&](data::Dataset&) {
        log.push_back("beforeInsert");
        throw data::Abort();
    };
    t->events.beforeDelete = [&](data::Dataset&) {
        log.push_back("beforeDelete");
        throw data::Abort();
    };
    t->events.beforeEdit = [&](data::Dataset&) { log.push_back("beforeEdit"); };
    t->events.afterEdit = [&](data::Dataset&) { log.push_back("afterEdit"); };
    // Only "refused" is turned down, so beforePost runs three times: the failed post, the post
    // that next attempts before moving, and the accepted post, which alone reaches afterPost.
    t->events.beforePost = [&](data::Dataset& ds) {
        log.push_back("beforePost");
        if (ds.field("FIO").asText() == "refused")
            throw data::Abort();
    };
    t->events.afterPost = [&](data::Dataset&) { log.push_back("afterPost"); };
    EXPECT_FALSE(t->insert());
    EXPECT_FALSE(t->deleteRecord());
    EXPECT_EQ(t->rowCount(), 4);
    EXPECT_TRUE(t->edit());
    t->field("FIO").setAsString("refused");
    EXPECT_FALSE(t->post());
    EXPECT_EQ(t->state(), data::State::Edit);
    EXPECT_FALSE(t->next());  // the pending row cannot be posted, so the cursor stays
    EXPECT_EQ(t->recNo(), 1);
    t->field("FIO").setAsString("fine");
    EXPECT_TRUE(t->post());
    EXPECT_EQ(log, (Names{"beforeInsert", "beforeDelete", "beforeEdit", "afterEdit", "beforePost",
                          "beforePost", "beforePost", "afterPost"}));
}

TEST(DatasetFields, DisplayFormatAndLabels) {
    auto t =
        table({{"Amount", ColumnType::Decimal},
               {"Cost", ColumnType::Double},
               {"N", ColumnType::Integer},
               {"NDate", ColumnType::DateTime},
               {"Ok", ColumnType::Bool}},
              {{D(12.5), D(3), I(2), Day(5, 3, 2006), Value::boolean(true)},
               {D(0.126), D(1234567.891), I(0), Day(5, 3, 2006, 9, 5), Value::boolean(false)}});
    // "0.##" shows at most two decimals and drops trailing zeros, so 12.5, 3 and 0.126 show as
    // 12.5, 3 and 0.13; the integer column follows it too.
    t->setFloatDisplayFormat("0.##");
    EXPECT_EQ(t->displayTextAt(0, 0), "12.5");
    EXPECT_EQ(t->displayTextAt(0, 1), "3");
    EXPECT_EQ(t->displayTextAt(1, 0), "0.13");
    EXPECT_EQ(t->displayTextAt(1, 2), "0");
    // A per-column format overrides the float format; "#,##0.00" groups thousands with commas.
    t->setDisplayFormat("Cost", "#,##0.00");
    EXPECT_EQ(t->displayTextAt(1, 1), "1,234,567.89");
    // A date at midnight shows the date alone, any other time adds hours, minutes and seconds.
    EXPECT_EQ(t->displayTextAt(0, 3), "05.03.2006");
    EXPECT_EQ(t->displayTextAt(1, 3), "05.03.2006 09:05:00");
    EXPECT_EQ(t->field("Amount").displayLabel(), "Amount");
    t->field("Amount").setDisplayLabel("Quantity");
    t->close();
    t->open();
    EXPECT_EQ(t->displayLabel(0), "Quantity");  // kept over a reopen
    EXPECT_TRUE(t->field("Ok").asBoolean());
    EXPECT_EQ(t->field("NDate").asDate(), QDate(2006, 3, 5));
    t->edit();
    // Text is parsed as day.month.year, a comma is taken as the decimal separator, and an empty
    // string makes the boolean null.
    t->field("NDate").setAsString("31.12.2007");
    t->field("Amount").setAsString("1,5");
    t->field("Ok").setAsString("");
    t->post();
    EXPECT_EQ(t->field("NDate").asDate(), QDate(2007, 12, 31));
    EXPECT_DOUBLE_EQ(t->field("Amount").asFloat(), 1.5);
    EXPECT_TRUE(t->field("Ok").isNull());
}

TEST(ReopenKeepPosition, MemoryTableKeepsRowNumber) {
    auto t = people();
    t->setRecNo(3);
    // Reopening restores row 3; with true the cursor ends one row further, on row 4, while a
    // closed dataset stays closed.
    data::ReopenKeepPosition(*t);
    EXPECT_EQ(t->recNo(), 3);
    data::ReopenKeepPosition(*t, true);
    EXPECT_EQ(t->recNo(), 4);
    t->close();
    data::ReopenKeepPosition(*t);  // a closed dataset is left alone
    EXPECT_FALSE(t->isActive());
}

}  // namespace

namespace {

// The detail is not narrowed here; the test checks that a master move posts the detail's pending
// row first, and that a refused post makes master->next return false with the master on row 1 and
// the detail still in Edit.
TEST(DatasetEdit, MasterMovePostsTheDetailRowFirstAndStopsWhenRefused) {
    auto master = people();
    auto detail = people();
    detail->setMaster(master.get());  // no parameters: the link only carries the moves
    detail->edit();
    detail->field("FIO").setAsString("refused");
    detail->events.beforePost = [](data::Dataset& ds) {
        if (ds.field("FIO").asText() == "refused")
            throw data::Abort();
    };
    EXPECT_FALSE(master->next());
    EXPECT_EQ(master->recNo(), 1);
    EXPECT_EQ(detail->state(), data::State::Edit);
    detail->field("FIO").setAsString("accepted");
    EXPECT_TRUE(master->next());
    EXPECT_EQ(master->recNo(), 2);
    EXPECT_EQ(detail->state(), data::State::Browse);
    EXPECT_EQ(detail->field("FIO").asText(), "accepted");
}

}  // namespace

namespace {

// Without set key fields the key is the first ID_ column whose values differ on every row: ID_Work
// repeats 1 and ID_Currency repeats 2, so ID_PersonWork, index 2, is chosen; setKeyFields
// overrides this with ';'-separated names.
TEST(DatasetBookmark, KeyOfAViewIsItsFirstUniqueIdField) {
    using namespace testdata;
    auto t = table(
        {{"ID_Work", ColumnType::Integer},
         {"ID_Currency", ColumnType::Integer},
         {"ID_PersonWork", ColumnType::Integer},
         {"FIO", ColumnType::Text}},
        {{I(1), I(2), I(10), T("a")}, {I(1), I(3), I(11), T("b")}, {I(2), I(2), I(12), T("c")}});
    ASSERT_EQ(t->keyFieldIndexes(), (std::vector<int>{2}));
    t->setKeyFields("ID_Work;FIO");
    EXPECT_EQ(t->keyFieldIndexes(), (std::vector<int>{0, 3}));
    auto one =
        table({{"ID_Work", ColumnType::Integer}, {"ID_Post", ColumnType::Integer}}, {{I(1), I(2)}});
    // With one row uniqueness proves nothing, and the key falls back to both columns.
    EXPECT_EQ(one->keyFieldIndexes(), (std::vector<int>{0, 1}));  // one row tells nothing
}

}  // namespace

namespace {

TEST(DatasetEvents, EveryOperationAnnouncesItselfBeforeAndAfter) {
    auto t = people();
    t->close();
    std::vector<std::string> log;
    auto note = [&](const char* what) {
        return [&log, what](data::Dataset&) { log.push_back(what); };
    };
    auto& e = t->events;
    e.beforeOpen = note("beforeOpen");
    e.afterOpen = note("afterOpen");
    e.beforeClose = note("beforeClose");
    e.afterClose = note("afterClose");
    e.beforeInsert = note("beforeInsert");
    e.afterInsert = note("afterInsert");
    e.onNewRecord = note("onNewRecord");
    e.beforeEdit = note("beforeEdit");
    e.afterEdit = note("afterEdit");
    e.beforePost = note("beforePost");
    e.afterPost = note("afterPost");
    e.beforeCancel = note("beforeCancel");
    e.afterCancel = note("afterCancel");
    e.beforeDelete = note("beforeDelete");
    e.afterDelete = note("afterDelete");
    e.beforeScroll = note("beforeScroll");
    e.afterScroll = note("afterScroll");

    // Opening ends with afterScroll; insert runs beforeScroll, onNewRecord, afterInsert,
    // afterScroll; cancel, edit and post add no scroll events; delete fires beforeScroll ahead of
    // afterDelete.
    t->open();
    t->next();
    t->insert();
    t->cancel();
    t->edit();
    t->field("N").setAsInteger(9);
    t->post();
    t->deleteRecord();
    t->close();
    EXPECT_EQ(log,
              (Names{"beforeOpen",   "afterOpen",    "afterScroll",  "beforeScroll", "afterScroll",
                     "beforeInsert", "beforeScroll", "onNewRecord",  "afterInsert",  "afterScroll",
                     "beforeCancel", "afterCancel",  "beforeEdit",   "afterEdit",    "beforePost",
                     "afterPost",    "beforeDelete", "beforeScroll", "afterDelete",  "afterScroll",
                     "beforeClose",  "afterClose"}));
    // A refused close leaves the dataset open.
    t->open();
    // Abort in beforeClose makes close return false and leaves the dataset active.
    e.beforeClose = [](data::Dataset&) { throw data::Abort(); };
    EXPECT_FALSE(t->close());
    EXPECT_TRUE(t->isActive());
}

}  // namespace
