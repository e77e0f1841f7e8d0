/*
 * Wraps a command's database work: it opens the file, runs the callback, and turns jet or data
 * errors into a failed status carrying the message.
 */
#include "cli/OnDatabase.h"

#include "cli/Command.h"
#include "data/Errors.h"
#include "jet/Error.h"

namespace cli {

int onDatabase(Io& io, const std::string& path,
               const std::function<int(jet::Connection& connection)>& work) {
    try {
        auto connection = jet::Connection::open(path);
        return work(*connection);
    } catch (const jet::Error& e) {
        return fail(io, e.what());
    } catch (const data::Error& e) {
        return fail(io, e.what());
    }
}

}  // namespace cli
