#pragma once

#include <QByteArray>

class QTextDocument;

namespace output::rtf {

// Writes a rich-text document: one paragraph per block with its alignment,
// and per run of text its font, size, bold, italic, underline, strike-out,
// text colour and background colour. The file declares the Cyrillic code page
// (\ansicpg1251); every non-ASCII character is written as \uN with its
// code-page byte as the fallback, so both old and new readers keep the text.
QByteArray writeDocument(const QTextDocument& document);

}  // namespace output::rtf
