#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace legacy {
class TableSource;
}

namespace app {

class Texts;
class Messages;
struct ProgramFiles;

// Imports `source` into the new database `target` under a progress dialog
// (one step per table, the table's name and rows read so far; Cancel stops
// it and leaves no file). Errors are shown in the error box. True when the
// new database was made. `onProgress`, when set, is called after each update
// of the dialog with the dialog itself.
bool runJetImport(QWidget* parent, const Texts& texts, const Messages& messages,
                  legacy::TableSource& source, const QString& target,
                  const std::function<void(QWidget* dialog)>& onProgress = {});

// File > Import a Jet database file: asks for the Jet file and the name of
// the new database, imports it, then offers to open the new database in a
// new window of the program (which opens the database of its folder: offered
// when the new file has the program's database name).
void importJetFile(QWidget* parent, const Texts& texts, const Messages& messages,
                   const ProgramFiles& files);

}  // namespace app
