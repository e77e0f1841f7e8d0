#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <string>

#include "db/SqlRunner.h"
#include "db/Texts.h"

namespace db {

// Key of the row just inserted: the largest key of the table, 0 when empty
// (checked read). `table` and `keyField` are names written by the program.
std::int64_t MaxID(SqlRunner& runner, std::string_view table, std::string_view keyField);

// Earlier entries of a free-text field: distinct non-null values in sort
// order, values differing only in case listed once, at most 100 (unchecked).
// A read error gives an empty list.
QStringList DistinctList(SqlRunner& runner, std::string_view table, std::string_view field);

// Number of rows of `table` whose `field` equals `key` (checked read; a
// refusal raises AccessRefused, the silent cancel of the delete being checked).
std::int64_t CountRefs(SqlRunner& runner, std::string_view table, std::string_view field,
                       std::int64_t key);

// Deletes every record of an object of the tree (checked deletes, in the
// order plans, defects, devices, payments, people, consumption, supply,
// works), then runs the four clean-up procedures unchecked, which remove the
// postings, assignments, plan points and plan values left without owner.
// All in one transaction: when the rights handler refuses one of the deletes
// nothing is deleted and false is returned; a database error raises after
// undoing everything.
bool deleteObjectRecords(SqlRunner& runner, std::int64_t objectId);

// One line of a reference check: the rows of `table` whose `field` holds the
// key are counted, and when there are any the text of `textKey` is formatted
// with the count.
struct RefCheck {
    const char* table;
    const char* field;
    const char* textKey;
};

// The reference checks before a delete. Each returns the message for the row
// with key `key`: one line per referring table in order (text formatted with
// the count, then "\r"), empty when nothing refers to the row.
class RefChecks {
public:
    RefChecks(SqlRunner& runner, const Texts& texts) : runner_(runner), texts_(texts) {}

    QString RefsOfMaterial(std::int64_t key) const;
    QString RefsOfPerson(std::int64_t key) const;
    QString RefsOfPersonStatus(std::int64_t key) const;
    QString RefsOfSupplyState(std::int64_t key) const;
    QString RefsOfPersonList(std::int64_t key) const;
    QString RefsOfMaker(std::int64_t key) const;
    QString RefsOfWork(std::int64_t key) const;
    QString RefsOfDevType(std::int64_t key) const;
    QString RefsOfDevice(std::int64_t key) const;
    // Users of a role.
    QString RefsOfRole(std::int64_t key) const;
    // The records of an object of the tree (DescribeObjectRecords).
    QString RefsOfObject(std::int64_t key) const;

    // The warning shown for a non-empty check: the lines, then the text of
    // "TNS_MESSAGE_CANCEL".
    QString warningText(const QString& refs) const;

    // The pattern behind all of them.
    QString check(std::span<const RefCheck> rows, std::int64_t key) const;

private:
    SqlRunner& runner_;
    const Texts& texts_;
};

}  // namespace db
