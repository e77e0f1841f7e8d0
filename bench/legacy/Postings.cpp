/*
 * Builds an in-memory source for an older-format file with four tables, ObjectTree, Currency,
 * Posts and Works, and fills them with generated rows. ObjectTree holds one root folder with ID 1
 * and `objects` objects under it, numbered from ID 2. Each posting gets exactly one work that
 * points back to it, and the works are spread over the objects in turn. Every field value cycles
 * with the row index, with no randomness, so the same arguments always yield the same rows.
 */
#include "Postings.h"

#include <string>

using jet::Value;
using legacy::ColumnKind;

namespace legacybench {

legacy::MemorySource postingsSource(int objects, int postings) {
    legacy::MemorySource source;
    auto& tree = source.add({"ObjectTree",
                             {{"ID", ColumnKind::Counter},
                              {"OwnerID", ColumnKind::Long},
                              {"Type", ColumnKind::Integer},
                              {"State", ColumnKind::Integer},
                              {"Title", ColumnKind::Text, 100},
                              {"Path", ColumnKind::Text, 250}}});
    // The root row has ID 1 and owner 0. Every object names 1 as its owner, and object o gets ID o
    // + 2, e.g. o = 0 is "Объект 1" with ID 2.
    tree.rows.push_back({Value::integer(1), Value::integer(0), Value::integer(0), Value::integer(1),
                         Value::text("Объекты"), Value::text("")});
    for (int o = 0; o < objects; ++o) {
        const std::string title = "Объект " + std::to_string(o + 1);
        tree.rows.push_back({Value::integer(o + 2), Value::integer(1), Value::integer(1),
                             Value::integer(0), Value::text(title), Value::text(title)});
    }
    auto& currency = source.add(
        {"Currency",
         {{"ID_Currency", ColumnKind::Counter}, {"Name_Currency", ColumnKind::Text, 25}}});
    currency.rows = {{Value::integer(2), Value::text("Доллар")},
                     {Value::integer(3), Value::text("Евро")},
                     {Value::integer(4), Value::text("У.е.")}};
    auto& posts = source.add({"Posts",
                              {{"ID_Post", ColumnKind::Counter},
                               {"Name_Post", ColumnKind::Text, 250},
                               {"Amount", ColumnKind::Decimal, 0, 18, 2},
                               {"Unit", ColumnKind::Text, 25},
                               {"Cost", ColumnKind::Decimal, 0, 18, 6},
                               {"Summa", ColumnKind::Decimal, 0, 18, 6},
                               {"ICurrency", ColumnKind::Long},
                               {"NDate", ColumnKind::DateTime},
                               {"Active", ColumnKind::YesNo},
                               {"Commited", ColumnKind::YesNo}}});
    auto& works = source.add({"Works",
                              {{"ID_Work", ColumnKind::Counter},
                               {"IObject", ColumnKind::Long},
                               {"IPost", ColumnKind::Long},
                               {"BeginDate", ColumnKind::DateTime},
                               {"EndDate", ColumnKind::DateTime}}});
    const char* names[] = {"Кладка стен", "Штукатурка", "Стяжка пола", "Монтаж кровли",
                           "Окраска фасада"};
    // Both tables get one row per posting, so space for all of them is reserved up front.
    posts.rows.reserve(std::size_t(postings));
    works.rows.reserve(std::size_t(postings));
    for (int i = 0; i < postings; ++i) {
        jet::DateTime d;
        // i = 13 gives year 2006, month 2 and day 14. The day stays within 1 to 28, so it exists
        // in every month.
        d.year = 2003 + i % 5;
        d.month = 1 + i % 12;
        d.day = 1 + i % 28;
        // Amount runs from 1 to 97 and cost from 10.5 to 22.5, and Summa is their product, e.g. i
        // = 13 gives 14 × 10.5 = 147.
        const double amount = 1 + i % 97;
        const double cost = 10.5 + i % 13;
        posts.rows.push_back({Value::integer(i + 1),
                              Value::text(std::string(names[i % 5]) + " " + std::to_string(i)),
                              Value::real(amount), Value::text("м2"), Value::real(cost),
                              Value::real(amount * cost), Value::integer(2 + i % 3), Value::date(d),
                              Value::boolean(i % 7 != 0), Value::boolean(i % 3 == 0)});
        jet::DateTime end = d;
        // The end date is three days after the start, capped at day 28, e.g. a start on day 27
        // ends on day 28.
        end.day = std::min(28, d.day + 3);
        // Work i + 1 points to posting i + 1 and to object 2 + i % objects, e.g. with 20 objects,
        // i = 21 goes to object 3.
        works.rows.push_back({Value::integer(i + 1), Value::integer(2 + i % objects),
                              Value::integer(i + 1), Value::date(d), Value::date(end)});
    }
    return source;
}

}  // namespace legacybench
