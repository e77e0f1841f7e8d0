#pragma once

namespace sheets {

// "Same": the copy of the current record with a fresh posting. The posting is copied
// first (name, price, unit, currency, the active mark and the comment; no amount and
// no sum, not confirmed, dated today); the record statement then takes the new
// posting's key and the current record's key, both bound.
struct DupStatement {
    const char* action;    // "WorkDup"
    const char* table;     // "Works" (the largest key of it is the copy)
    const char* keyField;  // "ID_Work"
    // The record statement: head + :NewPost + middle + "where <key> = " + :Key. With an
    // empty middle the record has no posting and the statement is head + :Key.
    const char* head;
    const char* middle;
    const char* where;
    const char* keyFrom;  // the dataset the key is read from
};

// The eight duplicating actions of the record sheets.
const DupStatement* dupStatements(int* count);
const DupStatement* dupStatement(const char* action);  // nullptr when unknown

// The copy of a posting, with its source bound as :ID_Post.
extern const char* const kPostingCopyStatement;

}  // namespace sheets
