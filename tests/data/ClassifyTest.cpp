#include <gtest/gtest.h>

#include "data/ZarnADODataSet.h"

namespace {

struct Case {
    const char* sql;
    char letter;
};

// The statements the program runs through the checked executor, and the
// letters they must ask for.
const Case kCases[] = {
    {"insert into Posts (ICurrency,Name_Post,NDate) values (2,\"x\",Date());", 'A'},
    {"INSERT INTO Oper SELECT \"READ\" AS CodeOper, Targets.CodeTarget AS CodeTarget, "
     "Roles.ID_Role AS IRole FROM Targets, Roles WHERE Roles.ID_Role not in (select IRole from "
     "Oper group by IRole);",
     'A'},  // insert wins over select
    {"UPDATE Posts, WorkView SET Posts.Name_Post = WorkView.Name_Post where WorkView.ID_Work = 1;",
     'E'},
    {"update Info set Info_Name = 'x' where ID_Info = 3;", 'E'},
    {"delete from Info where ID_Info = 3;", 'D'},
    {"delete from Oper where IRole not in (select ID_Role from Roles);",
     'D'},  // delete before select
    {"select max( ID_Post ) as m from Posts;", 'R'},
    {" SELECT count(*) as [count]  FROM Supply WHERE Supply.IMaterial = 5 ;", 'R'},
    {"create view GanttWorkView as select * from WorkView;", 'R'},  // a view from a select reads
    {"drop view GanttWorkView;", 'U'},
    {"Execute ClearPosts;", 'U'},
    {"", 'U'},
    // Words are matched whole: names that merely contain a word do not count.
    {"select Updated, DeleteMark from Inserts;", 'R'},
    {"drop table Selection;", 'U'},
    // Quoted texts and bracketed names are values, not words of the statement.
    {"update Posts set Name_Post = 'insert door' where ID_Post = 1;", 'E'},
    {"update Posts set Name_Post = \"it's a \"\"select\"\" one\" where ID_Post = 1;", 'E'},
    {"select [delete] from [insert];", 'R'},
    {"insert into Info (Info_Name,ID_Info) values ('update',3);", 'A'},
    // Case does not matter.
    {"DeLeTe * FROM Works WHERE ID_Work = 2", 'D'},
};

TEST(ClassifyStatement, LetterOfEachStatement) {
    for (const Case& c : kCases)
        EXPECT_EQ(data::classifyStatement(c.sql), c.letter) << c.sql;
}

}  // namespace
