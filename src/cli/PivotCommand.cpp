// marvolin3-cli pivot DB OBJECT work|material|balance [--lang FILE]: a summary of one
// object as its sheet shows it: the visible columns' field names, the rows sorted by
// those columns left to right, then a line "footer" and the three footer rows, all
// tab-separated.
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/ObjectArgs.h"
#include "cli/OnDatabase.h"
#include "data/ZarnADODataSet.h"
#include "db/IniTexts.h"
#include "jet/Connection.h"
#include "summary/PivotDefs.h"

namespace cli {

int runPivot(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("pivot");
    const ArgsWithLanguage a = splitLanguageOption(args);
    // The language option is taken out first; exactly DB, OBJECT and the pivot kind must remain.
    if (!a.ok || a.positional.size() != 3)
        return usageError(io, self);
    std::int64_t object = 0;
    if (!parseWhole(a.positional[1], object))
        return fail(io, "not an object number: " + a.positional[1]);
    // An empty optional means the word is not one of the known kinds.
    const auto kind = summary::pivotKindNamed(a.positional[2]);
    if (!kind)
        return fail(io, "unknown pivot (work, material, balance): " + a.positional[2]);
    db::IniTexts texts;
    // A failed language load ends with status 1 before the database is opened.
    if (!loadLanguage(a, io, texts))
        return 1;
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        // The object check needs the open connection, so it runs inside the callback.
        if (!objectExists(connection, object))
            return fail(io, "no object " + a.positional[1]);
        const summary::PivotDef& def = summary::pivotDef(*kind);
        data::TZarnADODataSet ds;
        ds.setConnection(&connection);
        ds.setCommandText(summary::pivotStatement(def));
        ds.setParam("ID_Object", jet::Value::integer(object));
        // Float cells read through displayTextAt below use this pattern.
        ds.setFloatDisplayFormat(QStringLiteral("0.##"));
        ds.open();
        std::vector<const char*> shown;
        std::string sort;
        // Hidden columns are neither printed nor sorted on; the sort string lists the visible
        // fields in column order, for example "A, B, C".
        for (const summary::PivotColumn& c : def.columns) {
            if (c.hidden)
                continue;
            shown.push_back(c.field);
            sort += (sort.empty() ? "" : ", ") + std::string(c.field);
        }
        // The sort is set before the rows are read, so rowCount and displayTextAt see the sorted
        // order.
        ds.setSort(sort);
        auto line = [&io](const std::vector<QString>& cells) {
            for (std::size_t i = 0; i < cells.size(); ++i)
                io.out << (i ? "\t" : "") << cells[i].toStdString();
            io.out << '\n';
        };
        std::vector<QString> cells;
        for (const char* f : shown)
            cells.push_back(QString::fromLatin1(f));
        line(cells);
        std::vector<int> index;
        // Indexes are looked up once; a negative one prints an empty cell in every row.
        for (const char* f : shown)
            index.push_back(ds.fieldIndex(f));
        for (int r = 0; r < ds.rowCount(); ++r) {
            cells.clear();
            for (int i : index)
                cells.push_back(i >= 0 ? ds.displayTextAt(r, i) : QString());
            line(cells);
        }
        io.out << "footer\n";
        // Each footer cell is computed from the definition, the dataset, the visible field and the
        // footer row index, with the loaded texts passed along.
        for (int row = 0; row < summary::kPivotFooterRows; ++row) {
            cells.clear();
            for (const char* f : shown)
                cells.push_back(summary::pivotFooterText(def, ds, f, row, texts));
            line(cells);
        }
        return 0;
    });
}

}  // namespace cli
