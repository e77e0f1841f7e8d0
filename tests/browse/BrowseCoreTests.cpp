// The browsing rules without widgets: statement parts, group queries and nodes, the
// date and period conditions, the header and status texts.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "browse/core/BrowseTexts.h"
#include "browse/core/DateConditions.h"
#include "browse/core/GroupTree.h"
#include "browse/core/StatementParts.h"
#include "jet/Connection.h"

using namespace browse;

namespace {

// One row of the table: the statement, whether a master is bound, and the expected view name, base
// condition and name-found flag.
struct ParseCase {
    const char* statement;
    bool master;
    const char* view;
    const char* base;
    bool found;
};

// Every case is parsed with master field ID_Object and value 15. With a master and a ":ID_Object"
// present, the base condition is the text between "where" and ";", with the parameter replaced by
// 15. Otherwise it is the anchor "1=1". Keywords and the parameter name match in any case. The
// view name runs to the next blank or terminator, with an opening parenthesis dropped. When no
// name is found the base condition is still the anchor.
TEST(StatementParts, TableOfStatements) {
    const ParseCase cases[] = {
        {"select * from WorkView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;", true, "WorkView",
         " ID_Object = 15 and\r\n1=1\r\n", true},
        {"select  *  from PayView\r\nwhere ID_Object =:ID_Object and \r\n1=1\r\n;", true, "PayView",
         " ID_Object =15 and \r\n1=1\r\n", true},
        // No parameter of the master in it: the anchor alone.
        {"select * from MaterialView\r\nwhere\r\n1=1\r\n;", true, "MaterialView", "1=1", true},
        // No master: the anchor alone, whatever the condition says.
        {"select * from WorkView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;", false,
         "WorkView", "1=1", true},
        {"select * from (PersonView) where 1=1;", false, "PersonView)", "1=1", true},
        {"SELECT * FROM Devices where id_object = :id_OBJECT and 1=1;", true, "Devices",
         " id_object = 15 and 1=1", true},
        // One line, no blank after the name: it ends at the terminator.
        {"select * from WorkView;", false, "WorkView", "1=1", true},
        // Neither a blank nor a terminator after the name.
        {"select * from WorkView", false, "WorkView", "1=1", false},
        {"select 1", false, "", "1=1", false},
    };
    for (const ParseCase& c : cases) {
        const StatementParts p =
            parseStatement(QString::fromLatin1(c.statement), c.master, "ID_Object", "15");
        EXPECT_EQ(p.viewName.toStdString(), c.view) << c.statement;
        EXPECT_EQ(p.baseCondition.toStdString(), c.base) << c.statement;
        EXPECT_EQ(p.nameFound, c.found) << c.statement;
    }
}

// Both forms put a lone "\r" before the anchor. Parsing the show-all form while bound gives just
// the anchor, because there is no parameter to bind. Parsing the object form replaces ":ID_Object"
// with 7 and keeps the text up to the terminator.
TEST(StatementParts, BothShowAllFormsAreBuiltOnTheAnchor) {
    EXPECT_EQ(showAllStatement("PayView", "1=1"), "select * from PayView where \r1=1;");
    EXPECT_EQ(objectStatement("PayView", "1=1"),
              "select * from PayView where ID_Object=:ID_Object and \r1=1;");
    // The show-all form parsed again while bound to the tree: no parameter, the anchor.
    const StatementParts p =
        parseStatement(showAllStatement("PayView", "1=1"), true, "ID_Object", "7");
    EXPECT_EQ(p.viewName, "PayView");
    EXPECT_EQ(p.baseCondition, "1=1");
    const StatementParts q =
        parseStatement(objectStatement("PayView", "1=1"), true, "ID_Object", "7");
    EXPECT_EQ(q.viewName, "PayView");
    EXPECT_EQ(q.baseCondition, " ID_Object=7 and \r1=1");
}

// At level k the query selects fields 0..k and counts field k with nulls mapped to "<empty>". It
// adds " F = :F and " for each parent field, nearest parent first, before the base, and groups by
// fields 0..k. For example, level 2 puts Name_Post before FIO.
TEST(GroupQueries, TextsForOneToThreeLevels) {
    const QStringList g{"FIO", "Name_Post", "Unit"};
    const QString base = "\r\nID_Object = 15 and\r\n1=1\r\n";
    EXPECT_EQ(groupQueryText("PayView", g, 0, base).toStdString(),
              "select FIO,count(IIf(IsNull(FIO), \"<empty>\", FIO)) from PayView where "
              "\r\nID_Object = 15 and\r\n1=1\r\n  group by FIO;");
    EXPECT_EQ(groupQueryText("PayView", g, 1, base).toStdString(),
              "select FIO,Name_Post,count(IIf(IsNull(Name_Post), \"<empty>\", Name_Post)) from "
              "PayView where  FIO = :FIO and \r\nID_Object = 15 and\r\n1=1\r\n  group by "
              "FIO,Name_Post;");
    EXPECT_EQ(groupQueryText("PayView", g, 2, "1=1").toStdString(),
              "select FIO,Name_Post,Unit,count(IIf(IsNull(Unit), \"<empty>\", Unit)) from "
              "PayView where  Name_Post = :Name_Post and  FIO = :FIO and 1=1  group by "
              "FIO,Name_Post,Unit;");
}

// A null value takes the not-set text and an empty string the empty text. The filters are "=NULL"
// for null and "=''" for an empty string. Other values are single-quoted with inner quotes
// doubled, and numbers are quoted as well.
TEST(GroupNodes, TextsAndFilters) {
    const GroupNodeTexts t{"(not set)", "(empty)", "Quantity"};
    EXPECT_EQ(groupNodeText("Name", QVariant("Ivanov"), 3, t), "Name: Ivanov (Quantity=3)");
    EXPECT_EQ(groupNodeText("Name", QVariant(), 2, t), "Name: (not set) (Quantity=2)");
    EXPECT_EQ(groupNodeText("Name", QVariant(QString("")), 1, t), "Name: (empty) (Quantity=1)");
    EXPECT_EQ(groupNodeFilter(QVariant("Ivanov")), "'Ivanov'");
    EXPECT_EQ(groupNodeFilter(QVariant()), "=NULL");
    EXPECT_EQ(groupNodeFilter(QVariant(QString(""))), "=''");
    EXPECT_EQ(groupNodeFilter(QVariant("O'Brien")), "'O''Brien'");
    EXPECT_EQ(groupNodeFilter(QVariant(qlonglong(42))), "'42'");
}

// groupedTitle replaces an earlier suffix instead of adding a second one, so after two rebuilds
// only "(2)" remains. ungroupedTitle removes the suffix and leaves a plain title as it is.
TEST(GroupNodes, TitleSuffixStaysSingleAfterRebuilds) {
    QString title = "Name";
    title = groupedTitle(title, "Group", 1);
    title = groupedTitle(title, "Group", 2);
    EXPECT_EQ(title, "Name  Group(2)");
    EXPECT_EQ(ungroupedTitle(title, "Group"), "Name");
    EXPECT_EQ(ungroupedTitle("Name", "Group"), "Name");
}

// Repeats are found regardless of case, so "fio" is refused after "FIO". Both calls return false
// when nothing changed, and the list keeps its insertion order.
TEST(GroupNodes, GroupingListKeepsOrderWithoutRepeats) {
    QStringList f;
    EXPECT_TRUE(addGroupField(f, "FIO"));
    EXPECT_TRUE(addGroupField(f, "Unit"));
    EXPECT_FALSE(addGroupField(f, "fio"));
    EXPECT_EQ(f, QStringList({"FIO", "Unit"}));
    EXPECT_TRUE(removeGroupField(f, "FIO"));
    EXPECT_FALSE(removeGroupField(f, "FIO"));
    EXPECT_EQ(f, QStringList({"Unit"}));
}

// A view of payments with nulls, empty texts, a quote and a second object.
class GroupDatabase : public ::testing::Test {
protected:
    // The pid and a counter make the file name unique across processes and across fixtures in one
    // run. The file is removed first so that rows left by an earlier run cannot add to the counts.
    void SetUp() override {
        static int counter = 0;
        path_ =
            std::filesystem::temp_directory_path() /
            ("browse_core_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".db");
        std::filesystem::remove(path_);
        c = jet::Connection::open(path_.string(), jet::Connection::OpenMode::ReadWriteCreate);
        c->execute(
            "create table Pays (ID_Pay counter primary key, IObject integer, "
            "FIO text(50), Name_Post text(50))");
        // Object 15 gets nine rows covering a repeated pair, a name differing only in case, nulls
        // in each column, an empty text and a quote. The single row of object 16 must be filtered
        // out by the master condition.
        const char* rows[][3] = {
            {"15", "'Ivanov'", "'Bricks'"}, {"15", "'Ivanov'", "'Bricks'"},
            {"15", "'ivanov'", "'Sand'"},   {"15", "'Petrov'", "null"},
            {"15", "null", "'Sand'"},       {"15", "null", "'Sand'"},
            {"15", "null", "null"},         {"15", "''", "'Wood'"},
            {"15", "'O''Brien'", "'Sand'"}, {"16", "'Sidorov'", "'Bricks'"},
        };
        for (const auto& r : rows)
            c->execute(std::string("insert into Pays (IObject, FIO, Name_Post) values (") + r[0] +
                       ", " + r[1] + ", " + r[2] + ")");
        // The view renames IObject to ID_Object, so the master condition parsed from the statement
        // applies to it.
        c->execute(
            "create view PayView as select ID_Pay, IObject as ID_Object, FIO, Name_Post "
            "from Pays");
    }
    void TearDown() override {
        // The connection is closed before its file is deleted.
        c.reset();
        std::filesystem::remove(path_);
    }
    // The tree made as the level queries make it: one query per parent node, the
    // parent values bound; a null parent is matched by "Is Null" in place of "= :g".
    std::vector<GroupNode> perNode(const QStringList& fields, const QString& base, int level,
                                   const jet::Params& parents) {
        QString sql = groupQueryText("PayView", fields, level, base);
        jet::Params params;
        for (int k = 0; k < level; ++k) {
            const jet::Value& v = parents[k].second;
            if (v.isNull())
                sql.replace(" " + fields[k] + " = :" + fields[k], " " + fields[k] + " Is Null");
            else
                params.push_back(parents[k]);
        }
        std::vector<GroupNode> out;
        // Because the select lists fields 0..level before the count, the value of this level is at
        // index level and the count is the last column.
        for (const auto& row : c->query(sql.toStdString(), params).rows) {
            GroupNode n;
            n.level = level;
            const jet::Value& v = row.at(level);
            n.value = v.isNull() ? QVariant() : QVariant(QString::fromStdString(v.toText()));
            n.count = row.back().toInt();
            // Recursion stops at the last field, so the leaves have no children.
            if (level + 1 < fields.size()) {
                jet::Params next = parents;
                next.emplace_back(fields[level].toStdString(), v);
                n.children = perNode(fields, base, level + 1, next);
            }
            out.push_back(std::move(n));
        }
        return out;
    }
    // Both trees must match node for node in the same order. Values are compared with
    // sameGroupValue and counts exactly, down every level.
    static void expectSame(const std::vector<GroupNode>& a, const std::vector<GroupNode>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_TRUE(sameGroupValue(a[i].value, b[i].value))
                << a[i].value.toString().toStdString() << " / "
                << b[i].value.toString().toStdString();
            EXPECT_EQ(a[i].count, b[i].count) << a[i].value.toString().toStdString();
            expectSame(a[i].children, b[i].children);
        }
    }
    std::filesystem::path path_;
    std::unique_ptr<jet::Connection> c;
};

// readGroupTree builds the whole tree from one query and must match the per-node tree. For object
// 15 the first level has five nodes: null with 3, the empty text, the case-variant name with 3,
// and two single rows. The null node's children are null and Sand (2), so null sorts first.
TEST_F(GroupDatabase, OneQueryGivesTheNodesAndCountsOfTheLevelQueries) {
    const QStringList fields{"FIO", "Name_Post"};
    const QString base = parseStatement(
                             "select * from PayView\r\nwhere ID_Object = "
                             ":ID_Object and\r\n1=1\r\n;",
                             true, "ID_Object", "15")
                             .baseCondition;
    const std::vector<GroupNode> tree = readGroupTree(*c, "PayView", fields, base);
    expectSame(tree, perNode(fields, base, 0, {}));
    // Object 16's person is not there; "Ivanov" and "ivanov" are one group of 3.
    ASSERT_EQ(tree.size(), 5u);
    EXPECT_FALSE(tree[0].value.isValid());
    EXPECT_EQ(tree[0].count, 3);
    // The null node has its children though its parent value is null.
    ASSERT_EQ(tree[0].children.size(), 2u);
    EXPECT_EQ(tree[0].children[1].value.toString(), "Sand");
    EXPECT_EQ(tree[0].children[1].count, 2);
    EXPECT_EQ(tree[1].value.toString(), "");
    EXPECT_EQ(groupNodeFilter(tree[1].value), "=''");
    const auto ivanov = std::find_if(tree.begin(), tree.end(), [](const GroupNode& n) {
        return n.value.toString().compare("ivanov", Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(ivanov, tree.end());
    EXPECT_EQ(ivanov->count, 3);
    ASSERT_EQ(ivanov->children.size(), 2u);
    EXPECT_EQ(ivanov->children[0].count, 2);
    const auto brien = std::find_if(tree.begin(), tree.end(), [](const GroupNode& n) {
        return n.value.toString() == "O'Brien";
    });
    ASSERT_NE(brien, tree.end());
    // Its filter, run as a condition, finds its row.
    const QString filter = groupNodeFilter(brien->value);
    EXPECT_EQ(
        c->scalar(("select count(*) from PayView where FIO = " + filter).toStdString()).toInt(), 1);
}

// With ID_Object as the first level, object 16 is included as a node of its own. An unknown column
// makes readGroupTree throw.
TEST_F(GroupDatabase, ThreeLevelsAndABadColumn) {
    const QStringList fields{"ID_Object", "FIO", "Name_Post"};
    expectSame(readGroupTree(*c, "PayView", fields, "1=1"), perNode(fields, "1=1", 0, {}));
    EXPECT_THROW(readGroupTree(*c, "PayView", {"Nope"}, "1=1"), std::exception);
}

// The two dates may come in either order. A missing date gives a one-sided test, equal dates give
// "=", and two missing dates give an empty string. Dates are written day.month.year without
// leading zeros. readDateBox rejects the blank mask, impossible dates such as 29 February of a
// non-leap year, and trailing characters.
TEST(DateFilter, DialogTable) {
    const QDate m1(2006, 3, 1), m31(2006, 3, 31);
    EXPECT_EQ(dateFilterExpression(m1, m31), " >= 1.3.2006 and <= 31.3.2006");
    EXPECT_EQ(dateFilterExpression(m31, m1), " >= 1.3.2006 and <= 31.3.2006");
    EXPECT_EQ(dateFilterExpression(m1, std::nullopt), " >= 1.3.2006");
    EXPECT_EQ(dateFilterExpression(std::nullopt, m31), " <= 31.3.2006");
    EXPECT_EQ(dateFilterExpression(m31, m31), " = 31.3.2006");
    EXPECT_EQ(dateFilterExpression(std::nullopt, std::nullopt), "");
    EXPECT_EQ(readDateBox("  .  .    "), std::nullopt);
    EXPECT_EQ(readDateBox("29.02.2023"), std::nullopt);
    EXPECT_EQ(readDateBox("29.02.2024"), QDate(2024, 2, 29));
    EXPECT_EQ(readDateBox("01.03.2006"), m1);
    EXPECT_EQ(readDateBox("1.3.06x"), std::nullopt);
}

// For FromTo the condition orders the dates and writes them as #m/d/yyyy#, while the description
// keeps the boxes exactly as typed, blank mask included. An unreadable date beside a blank one
// gives no condition. LastDays with 0 days gives neither condition nor description, and All
// ignores the dates.
TEST(DateFilter, PeriodTable) {
    const QString per = "for the period from %s to %s", last = "for the last %d days";
    struct Case {
        PeriodKind kind;
        const char* from;
        const char* to;
        int days;
        const char* condition;
        const char* description;
    } cases[] = {
        {PeriodKind::FromTo, "01.03.2006", "31.03.2006", 7, " Between #3/1/2006# and #3/31/2006#",
         "for the period from 01.03.2006 to 31.03.2006"},
        {PeriodKind::FromTo, "31.03.2006", "01.03.2006", 7, " Between #3/1/2006# and #3/31/2006#",
         "for the period from 31.03.2006 to 01.03.2006"},
        {PeriodKind::FromTo, "01.03.2006", "  .  .    ", 7, " >= #3/1/2006#",
         "for the period from 01.03.2006 to   .  .    "},
        {PeriodKind::FromTo, "  .  .    ", "31.03.2006", 7, " <= #3/31/2006#",
         "for the period from   .  .     to 31.03.2006"},
        {PeriodKind::FromTo, "05.03.2006", "05.03.2006", 7, " = #3/5/2006#",
         "for the period from 05.03.2006 to 05.03.2006"},
        {PeriodKind::FromTo, "  .  .    ", "32.01.2006", 7, "",
         "for the period from   .  .     to 32.01.2006"},
        {PeriodKind::LastDays, "", "", 7, ">= DateAdd(\"d\",-7,Date())", "for the last 7 days"},
        {PeriodKind::LastDays, "", "", 0, "", ""},
        {PeriodKind::All, "01.03.2006", "31.03.2006", 7, "", ""},
    };
    for (const Case& c : cases) {
        const PeriodCondition p = periodCondition(c.kind, c.from, c.to, c.days, per, last);
        EXPECT_EQ(p.condition.toStdString(), c.condition) << c.from << " " << c.to;
        EXPECT_EQ(p.description.toStdString(), c.description) << c.from << " " << c.to;
    }
}

// Keys not listed fall back to themselves. As the table fixes it, the hidden-columns part is
// followed by a comma without a blank and later parts by ", ", and grouping alone keeps a leading
// blank.
TEST(BrowseTexts, StateLabelCombinations) {
    const TextLookup text = [](const QString& k) {
        if (k == "TNS_INVISIBLE_COLUMNS")
            return QString("hidden columns");
        if (k == "TNS_FILTER")
            return QString("filter");
        if (k == "TNS_SORTING")
            return QString("sorting");
        if (k == "TNS_GROUPING")
            return QString("grouping");
        return k;
    };
    struct Case {
        GridStateFlags f;
        const char* label;
    } cases[] = {
        {{false, false, false, false}, ""},
        {{true, true, true, false}, "hidden columns,filter, sorting"},
        {{false, false, false, true}, " grouping"},
        {{false, true, false, true}, "filter, grouping"},
        {{true, true, true, true}, "hidden columns,filter, sorting, grouping"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridStateText(c.f, text).toStdString(), c.label);
}

// The lookup drops a key's first four characters, so the texts show the key remainders. With no
// data only that one text is shown. The export name keeps an extension that already matches in any
// case; otherwise it appends the new one even after a different extension.
TEST(BrowseTexts, StatusLineAndExportName) {
    const TextLookup text = [](const QString& k) { return k.mid(4); };
    EXPECT_EQ(statusLineText(true, 12, 3, text), "ROWCOUNT = 12  CURRENT = 3");
    EXPECT_EQ(statusLineText(false, 0, 0, text), "NODATA");
    EXPECT_EQ(withExportExtension("rows.CSV", "csv"), "rows.CSV");
    EXPECT_EQ(withExportExtension("rows", "csv"), "rows.csv");
    EXPECT_EQ(withExportExtension("rows.txt", "xls"), "rows.txt.xls");
}

}  // namespace
