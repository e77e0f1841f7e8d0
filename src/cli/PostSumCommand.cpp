// marvolin3-cli postsum DB ID_POST [--lang FILE]: the sum button of the
// posting editor on one posting; prints the stored sum.
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "cli/Output.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "db/IniTexts.h"
#include "jet/Connection.h"
#include "jet/Error.h"
#include "sheets/rules/PostSum.h"

namespace cli {

int runPostSum(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("postsum");
    const ArgsWithLanguage a = splitLanguageOption(args);
    if (!a.ok || a.positional.size() != 2) {
        return usageError(io, self);
    }
    // The posting key must be the whole second argument; trailing text or a value outside long
    // long is a usage error.
    std::int64_t id = 0;
    try {
        std::size_t used = 0;
        id = std::stoll(a.positional[1], &used);
        if (used != a.positional[1].size()) {
            return usageError(io, self);
        }
    } catch (const std::exception&) {
        return usageError(io, self);
    }
    db::IniTexts texts;
    if (!loadLanguage(a, io, texts)) {
        return 1;
    }
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        data::Dataset post;
        post.setConnection(&connection);
        post.setCommandText("select * from Posts where ID_Post = :ID_Post;");
        post.setParam("ID_Post", jet::Value::integer(id));
        post.open();
        // An empty result means no posting has that key, which ends with status 1.
        if (post.isEmpty()) {
            return fail(io, "no posting " + a.positional[1]);
        }
        // The sum rule reports messages as text keys, which are written translated to standard
        // error, one per line.
        const bool done = sheets::CountSumExecute(
            post, [&](const QString& key) { io.err << texts.text(key).toStdString() << '\n'; });
        // The Summa field is printed only when the rule reports it done; the status is 0 either
        // way.
        if (done) {
            io.out << formatValue(post.field("Summa").value()) << '\n';
        }
        return 0;
    });
}

}  // namespace cli
