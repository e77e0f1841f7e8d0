#pragma once

#include <QString>
#include <QStringList>

#include "jet/Connection.h"

namespace browse {

// The statement of a filter cell's drop-down: the distinct values of field F in the
// rows of the sheet's statement S, each wrapped in single quotes so that a chosen
// entry is at once a filter expression:
//   select  "'" + F + "'" as F from ( S ) group by F;
// S is taken without its first ";".
QString valueListStatement(const QString& sheetStatement, const QString& field);

// Runs the statement with the sheet statement's parameters (the master's current
// values) and returns the values in the order the database gives them; null values
// are left out; a quote inside a value is doubled. Throws jet::Error when the statement cannot run.
QStringList readValueList(jet::Connection& connection, const QString& statement,
                          const jet::Params& params);

}  // namespace browse
