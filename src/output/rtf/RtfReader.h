#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace output::rtf {

// Reads a rich-text file into a document, replacing its contents.
//
// Kept: paragraphs and line breaks, tabs, paragraph alignment, per-run font
// family, size, bold, italic, underline, strike-out, text and background
// colour. Characters are taken from \uN (skipping the fallback the file gives
// for it, \ucN), from \'xx and from raw 8-bit bytes in the code page of the
// run's font (\fcharset) or of the document (\ansicpg). Table cells are read
// as text separated by tabs, one paragraph per row; the shown result of a
// field is kept; hidden text (\v) is not. Skipped: the font, colour and style tables, document
// info, pictures, headers, footers, footnotes, objects and every destination marked with \*, and
// \bin data.
//
// Returns false (and leaves the document alone) when the data does not start
// as a rich-text file; a file cut short is read as far as it goes.
bool readDocument(const QByteArray& rtf, QTextDocument* document, QString* error = nullptr);

}  // namespace output::rtf
