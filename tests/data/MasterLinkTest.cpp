#include <gtest/gtest.h>

#include "TestTables.h"

// Details linked to their master on the client: the master field is no
// parameter of the detail's statement (a memory table has none at all).

namespace {

using namespace testdata;
using Names = std::vector<std::string>;

std::unique_ptr<data::MemTable> works() {
    return table({{"ID_Work", ColumnType::Integer}, {"Name_Post", ColumnType::Text}},
                 {{I(1), T("walls")}, {I(2), T("floor")}, {I(3), T("roof")}, {I(4), T("doors")}});
}

// Several rows per work, one work without rows, one row without a work.
std::unique_ptr<data::MemTable> assignments() {
    return table({{"IWork", ColumnType::Integer},
                  {"ID_Work", ColumnType::Integer},
                  {"FIO", ColumnType::Text}},
                 {{I(1), I(1), T("Ivanov")},
                  {I(2), I(2), T("Petrov")},
                  {I(1), I(1), T("Sidorov")},
                  {N(), N(), T("nobody")},
                  {I(3), D(3.0), T("Orlov")}});
}

TEST(ClientLink, DetailShowsTheRowsOfTheMastersCurrentRow) {
    auto master = works();
    auto detail = assignments();
    detail->setMaster(master.get());
    detail->setMasterFields("ID_Work");
    struct Case {
        int masterRow;
        Names fio;
    };
    const Case cases[] = {
        {2, {"Petrov"}}, {1, {"Ivanov", "Sidorov"}},
        {3, {"Orlov"}},  // a stored 3.0 equals the master's 3
        {4, {}},         {1, {"Ivanov", "Sidorov"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.masterRow);
        detail->last();  // the detail stands on its first row after every move
        ASSERT_TRUE(master->setRecNo(c.masterRow));
        EXPECT_EQ(column(*detail, "FIO"), c.fio);
        EXPECT_EQ(detail->recordCount(), static_cast<int>(c.fio.size()));
        EXPECT_EQ(detail->recNo(), c.fio.empty() ? 0 : 1);
        EXPECT_EQ(detail->isEmpty(), c.fio.empty());
    }
}

TEST(ClientLink, OwnFieldNamesNoMasterRowAndUnlinking) {
    auto master = works();
    auto detail = assignments();
    detail->setMasterFields("ID_Work");
    detail->setDetailFields("IWork");
    detail->setMaster(master.get());  // attached while open: narrowed at once
    EXPECT_EQ(column(*detail, "FIO"), (Names{"Ivanov", "Sidorov"}));
    master->next();
    EXPECT_EQ(column(*detail, "FIO"), (Names{"Petrov"}));

    // A master without rows, or closed, leaves the detail empty.
    master->emptyTable();
    EXPECT_TRUE(detail->isEmpty());
    master->appendRecord({I(3), T("roof")});
    EXPECT_EQ(column(*detail, "FIO"), (Names{"Orlov"}));
    master->close();
    EXPECT_TRUE(detail->isEmpty());

    // Unlinked, every row shows again, in the order held.
    detail->setMaster(nullptr);
    EXPECT_EQ(column(*detail, "FIO"), (Names{"Ivanov", "Petrov", "Sidorov", "nobody", "Orlov"}));
}

TEST(ClientLink, FilterSortCloneAndPendingRowWithTheLink) {
    auto master = works();
    auto detail = assignments();
    detail->setMaster(master.get());
    detail->setMasterFields("ID_Work");
    detail->setSort("FIO DESC");
    EXPECT_EQ(column(*detail, "FIO"), (Names{"Sidorov", "Ivanov"}));
    detail->setFilter("FIO <> 'Ivanov'");
    detail->setFiltered(true);
    EXPECT_EQ(column(*detail, "FIO"), (Names{"Sidorov"}));
    detail->setFiltered(false);
    auto copy = detail->clone();  // the same rows: the link goes along
    EXPECT_EQ(column(*copy, "FIO"), (Names{"Sidorov", "Ivanov"}));
    copy->setSort("");
    EXPECT_EQ(column(*copy, "FIO"), (Names{"Ivanov", "Sidorov"}));

    // A changed detail row is posted before the master moves on.
    ASSERT_TRUE(detail->locate("FIO", T("Ivanov")));
    ASSERT_TRUE(detail->edit());
    detail->field("FIO").setAsString("Ivanova");
    master->next();
    EXPECT_EQ(detail->state(), data::State::Browse);
    master->prior();
    EXPECT_EQ(column(*detail, "FIO"), (Names{"Sidorov", "Ivanova"}));
}

TEST(ClientLink, DetailTellsItsNewRowOnceForEachMoveOfTheMaster) {
    auto master = works();
    auto detail = assignments();
    detail->setMaster(master.get());
    detail->setMasterFields("ID_Work");
    std::vector<std::string> seen;  // the detail's current row at each of its afterScroll
    detail->events.afterScroll = [&](data::Dataset& ds) {
        seen.push_back(ds.isEmpty() ? "-" : ds.field("FIO").asText());
    };
    master->next();
    master->next();
    master->next();       // a work without assignments
    master->moveBy(-3);   // back to the first work in one move
    master->setRecNo(1);  // no move: nothing to tell
    EXPECT_EQ(seen, (std::vector<std::string>{"Petrov", "Orlov", "-", "Ivanov"}));
    // Moves while the master's controls are held back come as one at the end.
    seen.clear();
    master->disableControls();
    master->next();
    master->next();
    EXPECT_TRUE(seen.empty());
    master->enableControls();
    EXPECT_EQ(seen, (std::vector<std::string>{"Orlov"}));
}

TEST(ClientLink, ADetailWithoutTheLinkedFieldIsAnError) {
    auto master = works();
    auto detail = table({{"FIO", ColumnType::Text}}, {{T("Ivanov")}});
    detail->setMasterFields("ID_Work");
    EXPECT_THROW(detail->setMaster(master.get()), data::Error);
}

}  // namespace
