#pragma once

#include <QByteArray>
#include <QString>

namespace report::exporting {

// Writes the bytes to the file, replacing it only once everything is written; false
// when the file cannot be written (a folder, a missing folder, no rights).
bool writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace report::exporting
