#pragma once

#include <QString>
#include <QStringList>

namespace db {

// Fills a text template of the language file the way the program's texts are
// written: "%s" and "%d" take the next argument, "%N:s" / "%N:d" argument N
// (counted from 0), "%%" is a percent sign. A place without an argument, or
// one this function does not know, is left as it stands.
QString formatText(const QString& pattern, const QStringList& args);

}  // namespace db
