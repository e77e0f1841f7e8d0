#pragma once

#include <QByteArray>
#include <QString>

namespace db {

// The Windows code page of Russian (cp1251), by a table of our own: Qt has no
// codec for it without ICU. Bytes below 0x80 are ASCII; the one unassigned
// byte (0x98) decodes to U+FFFD.
QString decodeCp1251(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray encodeCp1251(const QString& text);
// The 128 code points of the bytes 0x80..0xFF, for readers that decode byte by byte.
const char16_t* cp1251HighHalf();

}  // namespace db
