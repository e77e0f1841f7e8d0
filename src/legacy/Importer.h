#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/Texts.h"
#include "legacy/Source.h"

namespace legacy {

// What became of one table of the source.
struct TableResult {
    std::string name;
    std::int64_t rowsRead = 0;
    std::int64_t rowsWritten = 0;
    bool created = false;                     // a table our schema does not know, made as it stands
    std::vector<std::string> extraColumns;    // only the source has them: not imported
    std::vector<std::string> missingColumns;  // the source lacks them: left empty
};

struct ImportResult {
    std::vector<TableResult> tables;
    std::optional<std::string> fromVersion;  // the source's row 2 of Info, when it has one
    std::string toVersion;
    // The source kept an administrator in the old program's reversible form:
    // that record is not carried over (it would count as no administrator and
    // keep the password readable); the administrator must be defined again.
    bool administratorDropped = false;
};

// Where the import stands: told when a table begins, every few hundred rows
// and when it ends.
struct ImportProgress {
    int table = 0;  // 0-based
    int tableCount = 0;
    std::string name;
    std::int64_t rows = 0;        // rows of this table read so far
    std::int64_t tableRows = -1;  // rows of this table, when the source knows; else -1
};

struct ImportOptions {
    const db::Texts* texts = nullptr;  // the language's texts for the views; keys when none
    QString languageName;              // first section of the language file
    std::string programVersion = "4.43";
    // Returns false to cancel: nothing is left behind.
    std::function<bool(const ImportProgress&)> progress;
};

// The import was cancelled through the progress callback.
class ImportCancelled : public ImportError {
public:
    ImportCancelled() : ImportError("the import was cancelled") {}
};

// Makes a new database at `target` from every table of `source`: our
// supplied database, brought up to the current schema; a table our schema
// knows takes the source's rows in place of its own, column by column of the
// same name, keys kept; a table it does not know is created with the source's
// columns and filled; then the upgrade runs on the result with the source's
// version. Everything is written to a file beside `target` in one
// transaction and renamed into place only when complete, so a failure or a
// cancel leaves no file. Throws ImportError (or ImportCancelled, or
// jet::Error wrapped as ImportError) and never replaces an existing file.
ImportResult importDatabase(TableSource& source, const std::string& target,
                            const ImportOptions& options);

}  // namespace legacy
