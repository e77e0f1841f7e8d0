#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jet/Ast.h"
#include "jet/Catalog.h"
#include "jet/Column.h"

namespace jet {

// One step of a translation, run by the connection in order.
struct Step {
    enum class Kind : std::uint8_t {
        Run,             // run the SQLite statement `text`
        SaveIndexes,     // remember the indexes of the table `text`, about to be rebuilt
        RestoreIndexes,  // create the remembered indexes again
    };
    Kind kind = Kind::Run;
    std::string text;
};

// What a Jet statement becomes on SQLite.
struct Translation {
    enum class Action : std::uint8_t { Query, Modify, Schema, Transaction };
    Action action = Action::Modify;
    std::vector<Step> steps;              // one statement to run for most
    std::vector<std::string> parameters;  // ":Name" places without the colon, first use order
    std::vector<Column> columns;          // result columns as far as they are known
    bool columnsKnown = false;
    bool changesSchema = false;

    void add(std::string sqlite) { steps.push_back({Step::Kind::Run, std::move(sqlite)}); }
    // The one statement of a single-step translation.
    bool single() const { return steps.size() == 1 && steps[0].kind == Step::Kind::Run; }
};

// Turns Jet SQL into SQLite SQL through the syntax tree. Needs the catalogue for column
// types (to pick native operators) and for Jet's name rules.
class Translator {
public:
    explicit Translator(Catalog& catalog) : catalog_(catalog) {}

    Translation translate(std::string_view jetSql);
    // The columns a select statement yields (for the catalogue's views).
    std::vector<Column> analyzeSelect(std::string_view jetSelect);

private:
    Catalog& catalog_;
};

// Quotes a name for SQLite: "Name".
std::string quoteName(std::string_view name);
std::string quoteText(std::string_view text);

}  // namespace jet
