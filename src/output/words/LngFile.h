#pragma once

#include <QString>
#include <QStringList>

namespace words {

// The lines of a language support file: UTF-8 when the bytes are valid UTF-8
// (a byte order mark is dropped), otherwise the Windows Cyrillic code page.
// Lines end in CR LF, LF or CR and are otherwise kept as they stand. Raises
// InWordError when the file cannot be read.
QStringList readLngLines(const QString& name);
// Writes the lines in UTF-8 with CR LF; false when the file cannot be written.
bool writeLngLines(const QString& name, const QStringList& lines);
// Decoding alone, for bytes already read.
QString decodeLngBytes(const QByteArray& bytes);

}  // namespace words
