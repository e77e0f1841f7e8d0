#pragma once

#include <cstdint>

#include <QDate>
#include <QString>

namespace db {
class SqlRunner;
class Texts;
}  // namespace db

namespace sheets {

// Creating a person, a registered person or a status from a name typed into a
// box that lists none by that name. The typed text reaches the database as a
// bound value, so quotes, semicolons and dashes are stored as typed. A text
// that is empty or only blanks creates nothing. Each returns the key of the new
// row, or 0 when nothing was written (empty text, a statement the rights
// handler refused: then nothing of the action is kept). Database errors reach
// the caller after everything the action wrote is undone.

// The name of the rate posting of a person the program makes: the text of
// "TNS_NEWPAY", a blank and the day in the user's short date format.
QString newPayName(const db::Texts& texts, const QDate& day);

// A person on an object: the register entry with that name, the rate posting
// (the given name, confirmed and active, the default currency, dated today) and
// the person on the object pointing at both. One transaction. Returns the new
// ID_Person; 0 also when objectId is not positive.
std::int64_t createPersonOnObject(db::SqlRunner& runner, const QString& fio, std::int64_t objectId,
                                  int defaultCurrency, const QString& postName);

// The register entry alone. Returns the new ID_PersonList.
std::int64_t createRegisteredPerson(db::SqlRunner& runner, const QString& fio);

// A status. Returns the new ID_PersonStatus.
std::int64_t createPersonStatus(db::SqlRunner& runner, const QString& name);

}  // namespace sheets
