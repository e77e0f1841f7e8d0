/*
 * Guards datasets and queries with a rights check. Each of the four before-steps asks
 * OnCheckAccess with its letter and throws Abort when refused, before the base Dataset step runs.
 * Queries run their statement through the connection, and CheckedExecSQL first maps the statement
 * text to a letter with classifyStatement.
 */
#include "data/ZarnADODataSet.h"

#include <cctype>
#include <string>

namespace data {

char classifyStatement(std::string_view sql) {
    // The statement's own words, lower-cased. Texts in quotes and names in
    // brackets are values and names, not words of the statement.
    bool hasInsert = false, hasUpdate = false, hasDelete = false, hasSelect = false;
    std::string word;
    // flush records the word just ended; it runs at every non-name character, before each quote or
    // bracket and once after the loop, so the last word counts too.
    auto flush = [&] {
        if (word == "insert")
            hasInsert = true;
        else if (word == "update")
            hasUpdate = true;
        else if (word == "delete")
            hasDelete = true;
        else if (word == "select")
            hasSelect = true;
        word.clear();
    };
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // Quoted texts and bracketed names are skipped to their closing mark and add to no word; a
        // doubled quote mark is stepped over, while brackets have no doubling.
        if (c == '\'' || c == '"' || c == '[') {
            flush();
            const char close = c == '[' ? ']' : c;
            for (++i; i < sql.size(); ++i) {
                if (sql[i] != close)
                    continue;
                if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                    ++i;  // a doubled quote stays inside the text
                    continue;
                }
                break;
            }
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
            static_cast<unsigned char>(c) >= 0x80)
            word += char(std::tolower(static_cast<unsigned char>(c)));
        else
            flush();
    }
    flush();
    // The letter goes by priority, not by order in the text: "select ...; delete ..." still gives
    // 'D'.
    if (hasInsert)
        return 'A';
    if (hasUpdate)
        return 'E';
    if (hasDelete)
        return 'D';
    if (hasSelect)
        return 'R';
    return 'U';
}

bool TZarnADODataSet::checkAccess(const QString& letter) {
    if (!OnCheckAccess)
        return true;
    // Allow starts true, so a handler that leaves it alone allows the operation.
    bool allow = true;
    OnCheckAccess(this, letter, allow);
    return allow;
}

void TZarnADODataSet::doBeforeOpen() {
    // Throwing Abort here keeps Dataset's own before-handlers from running when access is refused.
    if (!checkAccess(QStringLiteral("R")))
        throw Abort();
    Dataset::doBeforeOpen();
}

void TZarnADODataSet::doBeforeInsert() {
    if (!checkAccess(QStringLiteral("A")))
        throw Abort();
    Dataset::doBeforeInsert();
}

void TZarnADODataSet::doBeforeEdit() {
    if (!checkAccess(QStringLiteral("E")))
        throw Abort();
    Dataset::doBeforeEdit();
}

void TZarnADODataSet::doBeforeDelete() {
    if (!checkAccess(QStringLiteral("D")))
        throw Abort();
    Dataset::doBeforeDelete();
}

std::int64_t TZarnADOQuery::ExecSQL() {
    if (!connection())
        throw Error("query has no connection");
    // Returns what the connection's execute gives for the command text and the parameters.
    return connection()->execute(commandText(), params());
}

std::int64_t TZarnADOQuery::CheckedExecSQL() {
    const char letter = classifyStatement(commandText());
    // The letter is passed as a one-character string; a refused statement returns -1 without
    // running.
    if (!checkAccess(QString(QChar(letter))))
        return -1;
    return ExecSQL();
}

}  // namespace data
