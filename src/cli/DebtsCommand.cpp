// marvolin3-cli debts DB (--object ID | --all) [--by-person]: the debts
// sheet's rows and its three currency footers, or each person's balance.
#include <ostream>

#include <QFileInfo>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/MoneyTable.h"
#include "cli/OnDatabase.h"
#include "data/Dataset.h"
#include "sheets/rules/Debts.h"

namespace cli {

// Options may stand anywhere among the arguments, and exactly one of --all and --object must be
// given; a --lang option is refused here.
int runDebts(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("debts");
    std::vector<std::string> rest;
    bool all = false;
    bool byPerson = false;
    std::string object;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--all") {
            all = true;
        } else if (args[i] == "--by-person") {
            byPerson = true;
        } else if (args[i] == "--object" && i + 1 < args.size()) {
            object = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    const ArgsWithLanguage a = splitLanguageOption(rest);
    // all == !object.empty() is true when both selectors or neither was given.
    if (!a.ok || a.langGiven || a.positional.size() != 1 || all == !object.empty()) {
        return usageError(io, self);
    }
    std::int64_t id = 0;
    // The ID is parsed only for --object; with --all, id stays 0 and no parameter is bound.
    if (!all && !parseKey(object, id)) {
        return usageError(io, self);
    }
    const std::string& path = a.positional[0];
    // A missing file is reported here, before any connection is opened.
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        return fail(io, "no database file " + path);
    }
    return onDatabase(io, path, [&](jet::Connection& connection) {
        data::Dataset view;
        view.setConnection(&connection);
        // Ordering by FIO and then ID_Post keeps each person's rows together in the output.
        view.setCommandText(all ? "select * from DebtView order by FIO, ID_Post;"
                                : "select * from DebtView where ID_Object = :ID_Object order "
                                  "by FIO, ID_Post;");
        if (!all) {
            view.setParam("ID_Object", jet::Value::integer(id));
        }
        view.open();
        // --by-person replaces the row listing and footers with one line per balance from
        // personBalances, each of its three sums formatted by accountSumText.
        if (byPerson) {
            io.out << "FIO\tName_PersonStatus\tSummaDoll\tSummaEuro\tSummaUE\n";
            for (const sheets::PersonBalance& b : sheets::personBalances(view)) {
                io.out << b.fio.toStdString() << '\t' << b.status.toStdString() << '\t'
                       << sheets::accountSumText(b.doll).toStdString() << '\t'
                       << sheets::accountSumText(b.euro).toStdString() << '\t'
                       << sheets::accountSumText(b.ue).toStdString() << '\n';
            }
            return 0;
        }
        std::vector<std::string> fields = {"Name_Post", "Summa", "Name_Currency",
                                           "Category",  "NDate", "Commited"};
        // FIO and Name_PersonStatus go in after Name_Post, giving Name_Post, FIO,
        // Name_PersonStatus, Summa, Name_Currency, Category, NDate, Commited; --all then adds
        // Title as the last column.
        fields.insert(fields.begin() + 1, {"FIO", "Name_PersonStatus"});
        if (all) {
            fields.push_back("Title");
        }
        printRows(view, fields, io.out);
        printFooter(view, io.out);
        return 0;
    });
}

}  // namespace cli
