/*
 * Loads and saves documents on disk. loadFile reads the bytes and tries readDocument, falling back
 * to plain text through plainText; saveFile writes the output of writeDocument through QSaveFile.
 */
#include "output/rtf/RtfFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>

#include "output/rtf/RtfCodePage.h"
#include "output/rtf/RtfDocumentWriter.h"
#include "output/rtf/RtfReader.h"

namespace output::rtf {

namespace {

// UTF-8 is tried first. Any invalid sequence switches the whole file to the Cyrillic page, decoded
// byte by byte, so a file is never read half in one encoding and half in the other.
QString plainText(const QByteArray& data) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    const CodePage cyrillic(1251);
    text.clear();
    text.reserve(data.size());
    for (char c : data)
        text += cyrillic.decode(static_cast<unsigned char>(c));
    return text;
}

}  // namespace

bool loadFile(const QString& path, QTextDocument* document, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // readDocument rejects data that does not start with "{\rtf" and leaves the document
    // untouched, so the plain-text path replaces the content itself.
    if (!readDocument(data, document)) {
        QString text = plainText(data);
        // A UTF-8 byte-order mark survives decoding as U+FEFF and would otherwise show as the
        // first character.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        document->setPlainText(text);
    }
    return true;
}

bool saveFile(const QString& path, const QTextDocument& document, QString* error) {
    // QSaveFile writes to a temporary file, and only commit replaces the target.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(writeDocument(document));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace output::rtf
