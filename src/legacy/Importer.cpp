/*
 * Builds a new database file from a TableSource. importDatabase creates our supplied database in a
 * temporary file beside the target and upgrades it to the current schema. Inside one transaction
 * the Importer then copies every source table into it, and the upgrade runs again with the version
 * the source stored. The file is renamed into place only after the commit. Importer::run handles
 * the source's tables in order; importTable maps columns by name or creates the table, then
 * inserts the rows through one prepared statement. The progress callback is asked at each table's
 * start, every 500 rows and at its end; a false answer throws ImportCancelled, so nothing is
 * committed and the temporary file is removed.
 */
#include "legacy/Importer.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "db/Quote.h"
#include "db/Schema.h"
#include "db/Security.h"
#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "jet/Error.h"
#include "jet/Transaction.h"

namespace legacy {

namespace {

// Progress is reported when the rows read are a multiple of this. A table of 1234 rows reports at
// 500 and 1000, then once more with 1234 at its end.
constexpr std::int64_t kProgressEvery = 500;

// Compares std::tolower of each byte, so ID_Info and id_info match. The sizes are checked first,
// so std::equal never reads past the end of b.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A bracket inside the name would end the quoted identifier early, so such a name is refused
// rather than escaped.
std::string bracketed(const std::string& name) {
    if (name.find(']') != std::string::npos || name.find('[') != std::string::npos) {
        throw ImportError("the name " + name + " cannot be used in our database");
    }
    return "[" + name + "]";
}

// Removes the file together with the journal, WAL and shared-memory files a SQLite database may
// keep beside it. Errors go to ec and are ignored, so a file that is not there is no failure.
void removeWithCompanions(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::filesystem::remove(path + suffix, ec);
    }
}

// Holds references only, so the source, connection and options must outlive it.
class Importer {
public:
    Importer(TableSource& source, jet::Connection& connection, const ImportOptions& options)
        : source_(source), connection_(connection), options_(options) {}

    // Results follow the source's table order, and the first failing table stops the whole run.
    // ImportCancelled derives from ImportError, so it is caught first and rethrown as it is; the
    // general handler would otherwise turn it into a plain ImportError with the table's name.
    std::vector<TableResult> run() {
        std::vector<SourceTable> tables = source_.tables();
        std::vector<TableResult> out;
        out.reserve(tables.size());
        for (std::size_t i = 0; i < tables.size(); ++i) {
            try {
                out.push_back(importTable(tables[i], int(i), int(tables.size())));
            } catch (const ImportCancelled&) {
                throw;
            } catch (const std::exception& e) {
                throw ImportError("table " + tables[i].name + ": " + e.what());
            }
        }
        return out;
    }

private:
    // With no callback the import goes on; otherwise the callback's false means cancel.
    bool tell(const ImportProgress& p) { return !options_.progress || options_.progress(p); }

    TableResult importTable(const SourceTable& table, int index, int count) {
        TableResult result;
        result.name = table.name;
        // tableRows stays -1 until the table ends, because the total is not known beforehand.
        ImportProgress progress{index, count, table.name, 0, -1};
        if (!tell(progress)) {
            throw ImportCancelled();
        }

        // Which target column each source column goes to (-1: none).
        std::vector<std::string> targetNames;
        std::vector<int> sourceIndex;
        // For a table the current schema knows, each source column is matched to a target column
        // by name, ignoring case. A target column that received a source column is marked in
        // filled.
        if (db::currentTable(table.name)) {
            const std::vector<jet::Column> columns = connection_.tableColumns(table.name);
            std::vector<bool> filled(columns.size(), false);
            for (std::size_t s = 0; s < table.columns.size(); ++s) {
                auto it = std::find_if(columns.begin(), columns.end(), [&](const jet::Column& c) {
                    return sameName(c.name, table.columns[s].name);
                });
                // Example: a source column that the target table lacks is reported in
                // extraColumns, and its values are skipped.
                if (it == columns.end()) {
                    result.extraColumns.push_back(table.columns[s].name);
                    continue;
                }
                filled[std::size_t(it - columns.begin())] = true;
                targetNames.push_back(it->name);
                sourceIndex.push_back(int(s));
            }
            // A target column that no source column matched is left out of the insert, so it gets
            // whatever an omitted column receives.
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (!filled[c]) {
                    result.missingColumns.push_back(columns[c].name);
                }
            }
            // The source's rows take the place of the ones our new database
            // came with (currencies, states, the first object...).
            connection_.execute("delete from " + bracketed(table.name) + ";");
        } else {
            // A table the schema does not know must not clash with an existing table or view of
            // the same name before it is created.
            if (connection_.tableExists(table.name) || connection_.viewExists(table.name)) {
                throw ImportError("our database already has a table or view of that name");
            }
            createTable(table);
            result.created = true;
            for (std::size_t s = 0; s < table.columns.size(); ++s) {
                targetNames.push_back(table.columns[s].name);
                sourceIndex.push_back(int(s));
            }
        }
        // This happens when a known table shares no column name with the source. Only the rows are
        // counted, rowsWritten stays 0 and no insert is prepared.
        if (targetNames.empty()) {
            // Nothing to write; the rows are still counted.
            source_.readRows(table, [&](const std::vector<jet::Value>&) {
                ++result.rowsRead;
                return true;
            });
            return result;
        }

        // For target columns A and B this builds: insert into [T] ( [A], [B] ) values ( :p0, :p1
        // ); The parameters are named by position, so any column name can be bound.
        std::string sql = "insert into " + bracketed(table.name) + " ( ";
        std::string values;
        std::vector<std::string> params;
        for (std::size_t i = 0; i < targetNames.size(); ++i) {
            params.push_back("p" + std::to_string(i));
            sql += (i ? ", " : "") + bracketed(targetNames[i]);
            values += (i ? ", :" : ":") + params.back();
        }
        sql += " ) values ( " + values + " );";
        // Prepared once. For each row it is bound, executed and reset, so the next row's values
        // can be bound to the same statement.
        jet::Statement insert = connection_.prepare(sql);

        bool cancelled = false;
        // Target column i takes the row's value at sourceIndex[i]. Returning false stops readRows;
        // the flag lets the cancel be thrown after the source's loop has returned, instead of from
        // inside it.
        source_.readRows(table, [&](const std::vector<jet::Value>& row) {
            ++result.rowsRead;
            for (std::size_t i = 0; i < params.size(); ++i) {
                insert.bind(params[i], row[std::size_t(sourceIndex[i])]);
            }
            insert.execute();
            insert.reset();
            ++result.rowsWritten;
            if (result.rowsRead % kProgressEvery == 0) {
                progress.rows = result.rowsRead;
                if (!tell(progress)) {
                    cancelled = true;
                    return false;
                }
            }
            return true;
        });
        if (cancelled) {
            throw ImportCancelled();
        }
        // The end report gives rows and tableRows the same count, for example 1234 and 1234, which
        // tells the listener the table is done.
        progress.rows = result.rowsRead;
        progress.tableRows = result.rowsRead;
        if (!tell(progress)) {
            throw ImportCancelled();
        }
        return result;
    }

    // Every column is created nullable. Only the first counter column becomes the primary key; for
    // (ID counter, Ref counter, Name text) this makes [ID] counter PRIMARY KEY, [Ref] int null,
    // and [Name] with the type jetTypeOf gives, plus null.
    void createTable(const SourceTable& table) {
        if (table.columns.empty()) {
            throw ImportError("the table has no columns");
        }
        std::string ddl = "create table " + bracketed(table.name) + " ( ";
        bool counterSeen = false;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const SourceColumn& c = table.columns[i];
            ddl += (i ? ", " : "") + bracketed(c.name) + " ";
            if (c.kind == ColumnKind::Counter && !counterSeen) {
                ddl += "counter PRIMARY KEY";
                counterSeen = true;
            } else if (c.kind == ColumnKind::Counter) {
                ddl += "int null";  // only one counter per table
            } else {
                ddl += jetTypeOf(c) + " null";
            }
        }
        ddl += " );";
        connection_.execute(ddl);
    }

    TableSource& source_;
    jet::Connection& connection_;
    const ImportOptions& options_;
};

// No storedVersion is set here; the second upgrade sets it from the source's Info row.
db::UpgradeContext upgradeContext(const ImportOptions& options) {
    db::UpgradeContext context;
    context.programVersion = options.programVersion;
    context.languageName = options.languageName;
    context.notice = [](const QString&) {};
    return context;
}

}  // namespace

ImportResult importDatabase(TableSource& source, const std::string& target,
                            const ImportOptions& options) {
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        throw ImportError(target + " already exists; an existing database is never replaced");
    }
    // The process id in the name keeps two processes importing to the same target apart. A
    // leftover from an earlier run with the same name is removed first.
    const std::string part = target + "." + std::to_string(::getpid()) + ".importing";
    removeWithCompanions(part);
    db::KeyTexts keys;
    // keys lives to the end of the function, so the reference stays valid when no language texts
    // are given.
    const db::Texts& texts = options.texts ? *options.texts : keys;

    ImportResult result;
    result.toVersion = options.programVersion;
    try {
        db::createSuppliedDatabase(part);
        {
            // This block closes the connection, committed or not, before the file is renamed.
            auto connection = jet::Connection::open(part, jet::Connection::OpenMode::ReadWrite);
            db::SqlRunner runner(*connection);
            jet::Transaction transaction(*connection);

            // Our new database first gets every table and column of the current
            // schema, so each known table of the source finds all its columns.
            db::upgradeDatabase(runner, texts, upgradeContext(options));

            Importer importer(source, *connection, options);
            result.tables = importer.run();

            // The source's own version decides what the upgrade still fixes.
            jet::Result stored =
                runner.query("select Info_name from Info where ID_Info = 2;", false);
            db::UpgradeContext context = upgradeContext(options);
            // If the source has a non-null version in row 2, it becomes fromVersion and the
            // upgrade's stored version, and the row is then set to the program's version. For
            // example, a source with 4.10 is upgraded as coming from 4.10, and Info then says
            // programVersion. Otherwise any null row 2 is deleted and a new one is inserted.
            if (!stored.rows.empty() && !stored.rows.front().front().isNull()) {
                result.fromVersion = stored.rows.front().front().toText();
                context.storedVersion = result.fromVersion;
                runner.execUnchecked("update Info set Info_name = " +
                                     db::jetQuote(options.programVersion) + " where ID_Info = 2;");
            } else {
                runner.execUnchecked("delete from Info where ID_Info = 2;");
                runner.execUnchecked("insert into Info ( ID_Info, Info_name ) values ( 2, " +
                                     db::jetQuote(options.programVersion) + " );");
            }
            // Runs the upgrade again, now with the source's version in the context when it had
            // one.
            db::upgradeDatabase(runner, texts, context);
            const bool adminRow =
                !runner.query("select ID_Info from Info where ID_Info = 3;", false).rows.empty();
            // An administrator row that readAdministrator rejects is deleted and flagged in the
            // result.
            if (adminRow && !db::security::readAdministrator(runner)) {
                runner.execUnchecked("delete from Info where ID_Info = 3;");
                result.administratorDropped = true;
            }
            // The final report has table equal to tableCount and an empty name. A cancel here
            // still discards everything, because commit has not run.
            if (options.progress &&
                !options.progress(ImportProgress{
                    int(result.tables.size()), int(result.tables.size()), std::string(), 0, -1})) {
                throw ImportCancelled();
            }
            transaction.commit();
        }
        // Checked again because the target may have appeared during the import, and
        // std::filesystem::rename would replace it.
        if (std::filesystem::exists(target, ec)) {
            throw ImportError(target + " appeared while the import ran; it is left as it is");
        }
        std::filesystem::rename(part, target);
    } catch (const ImportError&) {
        removeWithCompanions(part);
        throw;
    } catch (const std::exception& e) {
        removeWithCompanions(part);
        throw ImportError(e.what());
    }
    return result;
}

}  // namespace legacy
