#pragma once

#include <QString>

#include "app/ProgramFiles.h"

namespace app {

class Texts;

// The file the restore command proposes: the copy made last when it is still there,
// else the file restored from last time, else the default backup name in the program
// folder. The live database itself is never proposed. Names may be relative to the
// program folder; the result is absolute.
QString restoreProposal(const ProgramFiles& files, const QString& lastBackup,
                        const QString& lastRestore);

// Whether two names lead to the same file (after links and "..").
bool sameFile(const QString& a, const QString& b);

// The question asked before a restore: the copy's file and the time it was made,
// in the interface language ("TNS_RESTORE_CONFIRM").
QString restoreQuestion(const Texts& texts, const QString& copy);

}  // namespace app
