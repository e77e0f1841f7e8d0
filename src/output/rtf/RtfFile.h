#pragma once

#include <QString>

class QTextDocument;

namespace output::rtf {

// Loads a notes or report file into a document. A rich-text file is read with
// readDocument; any other file is taken as plain text (UTF-8 when it is valid
// UTF-8, otherwise the Cyrillic Windows code page). Returns false with the
// reason when the file cannot be read; the document is then left alone.
bool loadFile(const QString& path, QTextDocument* document, QString* error = nullptr);

// Writes the document as rich text. The file is replaced only once the new
// content is completely written, so a failed save keeps the previous file.
bool saveFile(const QString& path, const QTextDocument& document, QString* error = nullptr);

}  // namespace output::rtf
