// marvolin3-cli explication DB OBJECT_ID: makes the element rows' view for the
// dimensions in use (the file keeps it), then prints one object's elements as
// the explication sheet's grid shows them, with the dimension columns and
// their footer sums.
#include <map>
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "cli/Output.h"
#include "db/SqlRunner.h"
#include "db/Texts.h"
#include "plan/ExplicView.h"
#include "plan/PlanEditor.h"

namespace cli {

namespace {

// Parses the object ID with stoll, which skips leading spaces and accepts a sign. Trailing text, a
// negative value, a value above INT32_MAX, or a stoll exception (no digits, overflow) gives false.
bool toObject(const std::string& s, int& out) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(s, &used);
        if (used != s.size() || v < 0 || v > INT32_MAX) {
            return false;
        }
        out = int(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The leading columns in print order. Points is not read from the view; it is built from the
// editor's element with the same ID.
const char* const kFixed[] = {"ID_ExplicElem",
                              "Name_ExplicElem",
                              "Kind_ExplicElem",
                              "ClassName_ExplicElem",
                              "Cycled_ExplicElem",
                              "Points",
                              "Amount",
                              "Unit",
                              "Cost",
                              "Summa",
                              "Name_Currency"};

// Joins the element's points as "x,y" pairs separated by single spaces, so two points print as
// "x1,y1 x2,y2". A null element, such as an ID the editor cannot find, gives an empty cell.
std::string points(const plan::TElem* e) {
    std::string out;
    if (!e) {
        return out;
    }
    for (std::size_t i = 0; i < e->Points.size(); ++i) {
        out += (i ? " " : "") + std::to_string(e->Points[i].x()) + "," +
               std::to_string(e->Points[i].y());
    }
    return out;
}

}  // namespace

int runExplication(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("explication");
    int objectId = 0;
    if (args.size() != 2 || !toObject(args[1], objectId)) {
        return usageError(io, self);
    }
    return onDatabase(io, args[0], [&](jet::Connection& connection) {
        db::SqlRunner runner(connection);
        // A null result from the ObjectTree lookup is taken as no such object, and the run stops
        // before the editor is built.
        if (runner
                .field("select ID from ObjectTree where ID = :ID;", "ID", false,
                       {{"ID", jet::Value::integer(objectId)}})
                .isNull()) {
            return fail(io, "no object " + args[1]);
        }
        db::KeyTexts texts;
        plan::PlanEditor editor(runner, texts);
        editor.setObjectId(objectId);
        editor.showSheet();  // the view is made as the sheet makes it when shown
        data::Dataset& view = editor.dsExplicView;
        // Rows are printed in ID_ExplicElem order.
        view.setSort("ID_ExplicElem");

        std::vector<int> ext;  // the dimension columns in view order
        for (int i = 0; i < view.fieldCount(); ++i) {
            if (plan::isExtField(view.fieldDef(i).name)) {
                ext.push_back(i);
            }
        }
        // A std::map copy lets operator[] give an empty caption for a dimension column without
        // one, so the header prints it as "name:".
        std::map<std::string, QString> caption(editor.Captions.begin(), editor.Captions.end());
        for (std::size_t i = 0; i < std::size(kFixed); ++i) {
            io.out << (i ? "\t" : "") << kFixed[i];
        }
        for (int i : ext) {
            const std::string& name = view.fieldDef(i).name;
            io.out << '\t' << name << ':' << caption[name].toStdString();
        }
        io.out << '\n';

        std::vector<double> sums(ext.size(), 0.0);
        std::vector<bool> any(ext.size(), false);
        for (int row = 0; row < view.rowCount(); ++row) {
            // The row's element ID is the link to the editor's element, whose points fill the
            // Points column.
            const int id = int(view.valueAt(row, view.fieldIndex("ID_ExplicElem")).toInt());
            for (std::size_t i = 0; i < std::size(kFixed); ++i) {
                io.out << (i ? "\t" : "");
                if (std::string_view(kFixed[i]) == "Points") {
                    io.out << points(editor.FindElem(id));
                } else {
                    io.out << formatValue(view.valueAt(row, view.fieldIndex(kFixed[i])));
                }
            }
            // Null cells print empty and are left out of the sum. any[k] records whether any value
            // was added, so a column of nothing but nulls gets an empty total instead of 0.
            for (std::size_t k = 0; k < ext.size(); ++k) {
                const jet::Value v = view.valueAt(row, ext[k]);
                io.out << '\t' << formatValue(v);
                if (!v.isNull()) {
                    sums[k] += v.toDouble();
                    any[k] = true;
                }
            }
            io.out << '\n';
        }
        // TOTAL fills the first fixed column, and the loop from 1 adds one tab for each of the
        // other ten. Each sum then starts with its own tab, so it lines up under its dimension
        // column.
        io.out << "TOTAL";
        for (std::size_t i = 1; i < std::size(kFixed); ++i) {
            io.out << '\t';
        }
        for (std::size_t k = 0; k < ext.size(); ++k) {
            io.out << '\t' << (any[k] ? formatValue(jet::Value::real(sums[k])) : std::string());
        }
        io.out << '\n';
        editor.hideSheet();
        return 0;
    });
}

}  // namespace cli
