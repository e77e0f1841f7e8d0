#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "db/SqlRunner.h"
#include "db/Texts.h"

namespace db::copy {

// The kinds of marked records that can be copied (or moved) to the current object.
enum class Kind {
    Works,        // works to works
    Assignments,  // works to work assignments of the same object
    Supplies,
    Consumption,  // supplies to consumption
    Devices,
    Payments,
    Incoming,
    Plan,  // plan elements with their points and parameters
    Persons,
};

struct KindInfo {
    Kind kind;
    const char* name;       // the command-line name: "works", "supplies", ...
    const char* sheet;      // the sheet that must be shown: "TabSheetWork"
    const char* view;       // the view the marks come from: "WorkView"
    const char* viewKey;    // the key the marks record: "ID_Work"
    const char* table;      // the table of the new record: "Works"
    const char* tableKey;   // its key: "ID_Work"
    bool dialog;            // copy or move is asked; false: always a copy
    bool sameObject;        // enabled only on the object the marks were made on
    const char* refsTable;  // reference check before a move ("Device", "Person"), or null
};

const std::vector<KindInfo>& kinds();
const KindInfo& info(Kind kind);
std::optional<Kind> kindNamed(std::string_view name);

// The enabling rule of the copy button: the first kind whose sheet is the one shown
// and whose view is the one the marks came from. `sameObject` kinds also need the
// current object to be the one the marks were made on.
std::optional<Kind> kindFor(std::string_view shownSheet, std::string_view selectedTable,
                            std::int64_t currentObject, std::int64_t selectedObject);

enum class Outcome { Copied, Moved, Refused, Missing };
const char* outcomeName(Outcome outcome);

struct KeyResult {
    std::int64_t source = 0;
    std::int64_t record = 0;  // the new record's key (0 when refused or missing)
    std::int64_t post = 0;    // the new posting's key (0 when refused or missing)
    Outcome outcome = Outcome::Missing;
};

struct Request {
    Kind kind = Kind::Works;
    std::int64_t object = 0;  // the current object: the records are made there
    std::vector<std::int64_t> keys;
    bool move = false;  // ignored by kinds without the dialog
    int currency = 4;   // the default currency of a new posting
};

struct Report {
    bool noAccess = false;         // the access code lacks a right the action needs
    std::vector<KeyResult> keys;   // one per key, in order, up to where the action ended
    QString refusedWarning;        // the reference lines of the refused keys, or empty
    bool stoppedByRights = false;  // a statement was refused midway; its key undone
    bool anyDone() const;
};

// Copies (or moves) the marked records to `request.object`, each key in one
// transaction: its posting, its record, the posting's and the record's columns from
// the view, for plan elements their points and parameters, and on a move the delete of
// the source. Every statement is checked. The action needs "A" and "E" (and "D" for a
// move) in `accessCode`; without them nothing is done and `noAccess` is set. A key whose
// source is gone is skipped (Missing); a device or person that other rows still refer
// to is not moved (Refused, its lines in `refusedWarning`). A statement refused midway
// undoes its key and ends the action. A database error undoes its key and is raised;
// the keys before it stay. `afterElement` runs after each plan element (its new key).
Report copyRecords(SqlRunner& runner, const Texts& texts, const Request& request,
                   std::string_view accessCode,
                   const std::function<void(std::int64_t record)>& afterElement = {});

}  // namespace db::copy
