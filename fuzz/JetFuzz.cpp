// Fuzz target: the Jet SQL layer's lexer, parser and translator on any text,
// SQLite's preparation of what the translator writes, and for a select its first
// rows (the layer's SQL functions on the values of the text). Every input either
// runs or is refused with a jet::Error; nothing else may happen (no crash, no
// other exception, no undefined behaviour).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include <sqlite3.h>

#include <cctype>

#include "FuzzCheck.h"
#include "SchemaFixture.h"
#include "jet/Connection.h"
#include "jet/Error.h"

namespace {

int steps = 0;

// Ends a select that runs too long (a join of many copies of a view).
int progress(void*) {
    return ++steps > 2000 ? 1 : 0;
}

jet::Connection& connection() {
    static std::unique_ptr<jet::Connection> c = [] {
        auto conn = jet::Connection::open(":memory:", jet::Connection::OpenMode::ReadWriteCreate);
        jet::test::createSchema(*conn);
        conn->execute(
            "insert into Posts (Name_Post, Amount, Cost, NDate) values (\"Кладка\", "
            "2.5, 100, #3/15/2024#)");
        sqlite3_progress_handler(conn->handle(), 1000, progress, nullptr);
        return conn;
    }();
    return *c;
}

bool isSelect(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    static const char kWord[] = "select";
    for (std::size_t k = 0; k < 6; ++k, ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != kWord[k])
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 20000)
        return 0;  // longer than any statement of the program by far
    const std::string text(reinterpret_cast<const char*>(data), size);
    jet::Connection& c = connection();
    try {
        // prepared only: running arbitrary statements would change the schema
        // the next inputs are translated against
        jet::Statement st = c.prepare(text);
        (void)st.parameterNames();
        if (isSelect(text) && st.columnCount() > 0) {
            steps = 0;
            for (int row = 0; row < 20 && st.next(); ++row)
                for (int i = 0; i < st.columnCount(); ++i)
                    (void)st.value(i).toText();
        }
    } catch (const jet::Error& e) {
        FUZZ_REQUIRE(e.what()[0] != '\0', "a refusal without a message");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unexpected exception: %s\n", e.what());
        FUZZ_REQUIRE(false, "only jet::Error may leave the layer");
    }
    FUZZ_REQUIRE(!c.inTransaction(), "a refused statement left a transaction open");
    return 0;
}
