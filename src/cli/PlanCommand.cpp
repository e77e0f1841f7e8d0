// marvolin3-cli plan DB OBJECT_ID [--lang FILE] [--currency N]: replays mouse,
// key and command events read from standard input on the plan editor over
// one object's elements, then prints the elements as they stand.
#include <istream>
#include <ostream>
#include <sstream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "data/Errors.h"
#include "db/IniTexts.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"
#include "jet/Error.h"
#include "plan/ElemKinds.h"
#include "plan/PlanEditor.h"

namespace cli {

namespace {

// Parses a whole int. Trailing text, a value too large for long long (an exception), or a value
// outside the 32-bit int range all give false; out is written only on success.
bool toInt(const std::string& s, int& out) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(s, &used);
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) {
            return false;
        }
        out = int(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reads exactly `count` whole numbers after the event word.
bool numbers(std::istringstream& words, int count, std::vector<int>& out) {
    out.clear();
    std::string w;
    for (int i = 0; i < count; ++i) {
        int v = 0;
        if (!(words >> w) || !toInt(w, v)) {
            return false;
        }
        out.push_back(v);
    }
    // Any word after the expected numbers makes the line invalid, so "down 3 4 5" fails.
    return !(words >> w);
}

// One event; an empty result when it ran, else what was wrong with the line.
std::string replay(plan::PlanEditor& editor, const std::string& line) {
    std::istringstream words(line);
    std::string event;
    words >> event;
    std::vector<int> n;
    // down, move and hover take X and Y; move and hover share ImageExplicMouseMove, with the flag
    // true only for move.
    if (event == "down" || event == "move" || event == "hover") {
        if (!numbers(words, 2, n)) {
            return "\"" + event + "\" needs X and Y";
        }
        if (event == "down") {
            editor.ImageExplicMouseDown(n[0], n[1]);
        } else {
            editor.ImageExplicMouseMove(n[0], n[1], event == "move");
        }
    } else if (event == "up" || event == "esc" || event == "key" || event == "grid" ||
               event == "reload") {
        // These events take no arguments; a count of zero only checks that the line ends after the
        // word.
        if (!numbers(words, 0, n)) {
            return "\"" + event + "\" takes nothing after it";
        }
        if (event == "up") {
            editor.ImageExplicMouseUp();
        } else if (event == "esc" || event == "key") {
            // esc and key share FormKeyDown, and the flag tells them apart.
            editor.FormKeyDown(event == "esc");
        } else if (event == "grid") {
            editor.GridExplicEnter();
        } else {
            editor.objectChanged();
        }
    } else if (event == "insert") {
        // The index is checked against kElemKinds before Insert runs.
        if (!numbers(words, 1, n) || n[0] < 0 || n[0] >= int(plan::kElemKinds.size())) {
            return "\"insert\" needs a row from 0 to 13";
        }
        editor.Insert(n[0]);
    } else if (event == "row" || event == "delete") {
        if (!numbers(words, 1, n)) {
            return "\"" + event + "\" needs an element ID";
        }
        // The element is looked up in the editor's view first; row and delete run only when locate
        // succeeds.
        if (!editor.dsExplicView.locate("ID_ExplicElem", jet::Value::integer(n[0]))) {
            return "no element " + std::to_string(n[0]) + " among the object's rows";
        }
        if (event == "row") {
            editor.GridRowChanged();
        } else {
            editor.DeleteCurrentRow();
        }
    } else if (event == "name") {
        // The name is the rest of the raw line after the event word, with only one leading space
        // removed, so "name  Gate" gives " Gate"; an empty name is passed on as well.
        const std::size_t at = line.find("name");
        std::string name = line.substr(at + 4);
        if (!name.empty() && name.front() == ' ') {
            name.erase(0, 1);
        }
        if (!editor.SetElemName(QString::fromStdString(name))) {
            return "no element row to name";
        }
    } else {
        return "unknown event \"" + event + "\"";
    }
    return {};
}

void print(const plan::PlanEditor& editor, std::ostream& out) {
    out << "ID\tClassName\tName\tKind\tCycled\tX\tY\tPoints\n";
    // Cycled prints as -1 or 0, and points print as x,y pairs separated by single spaces.
    for (const plan::TElem* e : editor.ElemList) {
        out << e->ID << '\t' << e->ClassName() << '\t' << e->Name.toStdString() << '\t'
            << e->Kind.toStdString() << '\t' << (e->Cycled ? -1 : 0) << '\t' << e->X << '\t' << e->Y
            << '\t';
        for (std::size_t i = 0; i < e->Points.size(); ++i) {
            out << (i ? " " : "") << e->Points[i].x() << ',' << e->Points[i].y();
        }
        out << '\n';
    }
}

}  // namespace

int runPlan(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("plan");
    // "--currency N" is taken out before the language option is read.
    std::vector<std::string> rest;
    int currency = 4;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--currency") {
            // A missing or non-int value after --currency is a usage error; when the option is
            // repeated, the last value wins.
            if (i + 1 >= args.size() || !toInt(args[i + 1], currency)) {
                return usageError(io, self);
            }
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    const ArgsWithLanguage a = splitLanguageOption(rest);
    int objectId = 0;
    // The object ID must fit an int, not only a 64-bit key.
    if (!a.ok || a.positional.size() != 2 || !toInt(a.positional[1], objectId)) {
        return usageError(io, self);
    }
    db::IniTexts texts;
    if (!loadLanguage(a, io, texts)) {
        return 1;
    }
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        db::SqlRunner runner(connection);
        // The object is checked with a query before the editor is built; a null ID field means
        // there is no such row.
        if (runner
                .field("select ID from ObjectTree where ID = :ID;", "ID", false,
                       {{"ID", jet::Value::integer(objectId)}})
                .isNull()) {
            return fail(io, "no object " + a.positional[1]);
        }
        plan::PlanEditor editor(runner, texts);
        // DefaultCurrency and the object are both set before showSheet is called.
        editor.DefaultCurrency = currency;
        editor.setObjectId(objectId);
        editor.showSheet();
        std::string line;
        int number = 0;
        // number counts every input line, blank ones too, so error messages give the line's real
        // position in the input.
        while (std::getline(io.in, line)) {
            ++number;
            // A trailing carriage return from CRLF input is dropped before parsing.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // Lines of only spaces and tabs are skipped.
            if (line.find_first_not_of(" \t") == std::string::npos) {
                continue;
            }
            const std::string wrong = replay(editor, line);
            if (!wrong.empty()) {
                // The first bad line stops the replay; windowClosing is not called and nothing is
                // printed.
                return fail(io, "line " + std::to_string(number) + ": " + wrong);
            }
        }
        editor.windowClosing();  // a changed current element is stored, as at close
        print(editor, io.out);
        return 0;
    });
}

}  // namespace cli
