/*
 * Checks the rights rules of db::rights without a database. It covers how a statement's words
 * choose an operation letter, which access code a role gets for a sheet, and what a handler
 * decides from that code and a letter. It also covers how the roles sheet toggles one letter of a
 * code and which roles may delete objects. Each test runs a table of inputs against the expected
 * result.
 */
#include <gtest/gtest.h>

#include "db/Rights.h"

namespace {

using namespace db::rights;

// Select reads as 'R', insert as 'A', update as 'E', delete as 'D', and anything else as 'U'. When
// a statement holds both insert or update and a select, it is classed by the insert or update; a
// create view built on a select still reads as 'R'.
TEST(DbRights, StatementsAreClassifiedByTheirWords) {
    const std::pair<const char*, char> cases[] = {
        {"select * from Works", 'R'},
        {"SELECT count(*) as [count] FROM Supply", 'R'},
        {"insert into Posts (ICurrency,NDate) values (4,Date());", 'A'},
        {"INSERT INTO Oper SELECT \"READ\" AS CodeOper FROM Targets, Roles", 'A'},
        {"update Posts set Summa = 1 where ID_Post in (select ID_Post from Posts)", 'E'},
        {"UPDATE Posts, PayView SET Posts.Name_Post = PayView.Name_Post", 'E'},
        {"delete * from Pays where IObject = 3;", 'D'},
        {"Create view WorkPost as select * from WorkView", 'R'},
        {"drop view WorkView;", 'U'},
        {"Execute ClearPosts", 'U'},
        // Text constants, bracketed names and longer words do not count.
        {"select * from Posts where Name_Post = \"insert\"", 'R'},
        {"update Posts set Name_Post = \"delete \"\"me\"\" insert\" where ID_Post = 1", 'E'},
        {"select [Delete] from RoleOperView", 'R'},
        {"select Inserted, Updated, Deleted from T", 'R'},
        {"delete from Info where ID_Info = 3;", 'D'},
        {"", 'U'},
    };
    // The statement is streamed into the failure message so a failing case names itself.
    for (const auto& [sql, letter] : cases) {
        EXPECT_EQ(classifyStatement(sql), letter) << sql;
    }
}

// Role key, sheet key, the CodeOper values the role has for that sheet, and the code expected
// back.
struct CodeCase {
    int role;
    int target;
    std::vector<std::string> oper;
    const char* expected;
};

// Role 0 and an empty oper list stand for no administrator being defined, and -1 stands for nobody
// logged in. An ordinary role gets its single row's code only when that code holds 'R'; zero or
// two rows give "". Sheet 90 is readable by 0 and 1001 but not by role 5 even with "READ", and
// sheets 91 and 92 open only for 1000.
TEST(DbRights, AccessCodeOfASheetPerRole) {
    const CodeCase cases[] = {
        {0, 10, {}, "READ"},     // no administrator defined
        {-1, 10, {}, "R"},       // nobody logged in yet
        {1000, 10, {}, "READ"},  // administrator
        {1001, 10, {}, "READ"},
        {5, 10, {"R"}, "R"},  // ordinary role: its code when it reads
        {5, 10, {"READ"}, "READ"},
        {5, 10, {"ED"}, ""},         // no "R": not readable at all
        {5, 10, {}, ""},             // no row
        {5, 10, {"R", "READ"}, ""},  // not exactly one row
        {0, 90, {}, "READ"},         // security sheet
        {1001, 90, {}, "READ"},
        {5, 90, {"READ"}, ""},
        {-1, 90, {}, ""},
        {1000, 91, {}, "READ"},  // users and roles: administrator only
        {0, 91, {}, ""},
        {1001, 92, {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(accessCode(c.role, c.target, c.oper), c.expected)
            << "role " << c.role << " target " << c.target;
    }
}

// A letter is allowed when the code holds it, and 'U' does not occur in "READ". When refused, the
// no-access box shows only if the code still holds 'R'; an empty code hides the sheet without a
// box.
TEST(DbRights, HandlerDecision) {
    EXPECT_TRUE(decide("READ", 'D').allow);
    auto readOnlyEdit = decide("R", 'E');
    EXPECT_FALSE(readOnlyEdit.allow);
    EXPECT_TRUE(readOnlyEdit.showNoAccess);  // may read the sheet: the box tells why
    auto none = decide("", 'R');
    EXPECT_FALSE(none.allow);
    EXPECT_FALSE(none.showNoAccess);          // curtain, no box
    EXPECT_FALSE(decide("READ", 'U').allow);  // never granted
}

// Toggling removes a letter the code already holds; otherwise it inserts the letter so that it
// lands at the given 1-based place. For example, "RED" with 'A' at place 3 gives "RE"+"A"+"D" =
// "READ". A place past the end appends, so "" with 'D' at 4 gives "D".
TEST(DbRights, ToggleLetterAsTheRolesSheet) {
    EXPECT_EQ(toggleLetter("RED", 'A', 3), "READ");
    EXPECT_EQ(toggleLetter("READ", 'R', 1), "EAD");
    EXPECT_EQ(toggleLetter("", 'D', 4), "D");
    EXPECT_EQ(toggleLetter("R", 'E', 2), "RE");
}

// Roles 0, 1000 and 1001 may delete objects; nobody logged in (-1) and an ordinary role (7) may
// not.
TEST(DbRights, DeletingObjects) {
    EXPECT_TRUE(mayDeleteObject(0));
    EXPECT_TRUE(mayDeleteObject(1000));
    EXPECT_TRUE(mayDeleteObject(1001));
    EXPECT_FALSE(mayDeleteObject(-1));
    EXPECT_FALSE(mayDeleteObject(7));
}

}  // namespace
