/*
 * Reads and writes the lines of a language support file. Reading decodes the bytes as UTF-8 and
 * falls back to the Windows Cyrillic code page when UTF-8 decoding reports an error, then turns
 * every line ending into LF before splitting. Writing goes through QSaveFile, so the target is
 * replaced only when the whole write commits.
 */
#include "output/words/LngFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "db/Cp1251.h"
#include "output/words/InWord.h"

namespace words {

QString decodeLngBytes(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A single invalid byte sends the whole file to the code page, and the byte order mark is
    // removed only on the UTF-8 path.
    if (utf8.hasError()) {
        return db::decodeCp1251(bytes);
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

QStringList readLngLines(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw InWordError(
            QStringLiteral("Не удалось открыть файл %1: %2").arg(name, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw InWordError(
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(name, file.errorString()));
    }
    QString text = decodeLngBytes(bytes);
    // CR LF has to become LF before lone CRs are replaced, or each CR LF would turn into two
    // breaks and leave an empty line between them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // For example, "a\nb\n" splits into "a", "b", "", and only that one trailing empty entry is
    // dropped; blank lines inside the file are kept.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();  // the line break of the last line
    }
    return lines;
}

bool writeLngLines(const QString& name, const QStringList& lines) {
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& line : lines) {
        file.write(line.toUtf8());
        file.write("\r\n");
    }
    // Nothing reaches the named file unless commit succeeds; a failed write leaves the old file in
    // place.
    return file.commit();
}

}  // namespace words
