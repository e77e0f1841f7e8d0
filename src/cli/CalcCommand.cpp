// marvolin3-cli calc [TEXT ...]: evaluates calculation texts as the calculator window
// does, one names table for all of them.
#include <QString>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>

#include "cli/Command.h"
#include "output/calc/Evaluator.h"
#include "output/calc/ResultFormat.h"

namespace cli {

int runCalc(const std::vector<std::string>& args, Io& io) {
    std::vector<std::string> texts = args;
    // With no arguments, all of standard input is read as a single text.
    if (texts.empty()) {
        texts.emplace_back(std::istreambuf_iterator<char>(io.in), std::istreambuf_iterator<char>());
    }
    output::calc::Evaluator evaluator;
    // Evaluation errors are written and flushed as they are reported, so they stay in order with
    // the results; they do not stop the run.
    evaluator.setErrorSink([&io](const QString& error) {
        io.err << "ошибка: " << error.toStdString() << '\n';
        io.err.flush();
    });
    for (const std::string& text : texts) {
        try {
            // A text that yields no result prints nothing. The single evaluator keeps its names
            // across texts.
            if (const auto result = evaluator.evaluate(QString::fromStdString(text))) {
                io.out << "Результат = " << output::calc::formatResult(*result).toStdString()
                       << '\n';
                io.out.flush();
            }
        } catch (const output::calc::NumberRejected& rejected) {
            // A rejected number ends the whole run with status 1, and the texts after it are not
            // evaluated.
            return fail(io, "'" + rejected.run().toStdString() + "' is not a number");
        }
    }
    return 0;
}

}  // namespace cli
