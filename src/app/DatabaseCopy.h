#pragma once

#include <QString>

namespace app {

// The result of copying a database file.
enum class CopyResult {
    Copied,
    SourceUnreadable,   // missing, unreadable or not a database: nothing was written
    DestinationFailed,  // the destination could not be written: it is left as it was
};

// Copies a database file (backup and restore) through the Jet layer. The source is read
// as a consistent database: a read transaction is held on it while it is copied, so no
// writer can be half-way through. The copy goes to a temporary file in the destination's
// folder and replaces the destination only when complete, so a failure never leaves a
// half-written database behind; what the engine kept beside the old destination (its
// write-ahead log, shared-memory index, journal) is removed with it. A source kept with a
// rollback journal is copied byte for byte; one with a write-ahead log is copied whole,
// log included, as a single file. `error` receives the reason on failure.
CopyResult copyDatabaseFile(const QString& source, const QString& destination, QString* error);

}  // namespace app
