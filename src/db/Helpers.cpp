/*
 * Provides small database helpers: the newest key of a table, the earlier values of a free-text
 * field, the count of rows referring to a key, and the deletion of all records of a tree object in
 * one transaction. RefChecks turns fixed lists of referring table fields into warning lines
 * formatted from the language texts. Table and field names are pasted into the SQL text, and keys
 * are written in as decimal numbers.
 */
#include "db/Helpers.h"

#include <array>

#include "db/Format.h"
#include "jet/Error.h"
#include "jet/Transaction.h"

namespace db {

std::int64_t MaxID(SqlRunner& runner, std::string_view table, std::string_view keyField) {
    std::string sql =
        "select max( " + std::string(keyField) + " ) as m from " + std::string(table) + ";";
    jet::Value m = runner.field(sql, "m", true);
    // max over an empty table is null, read here as 0.
    return m.isNull() ? 0 : m.toInt();
}

QStringList DistinctList(SqlRunner& runner, std::string_view table, std::string_view field) {
    const std::string f(field);
    const std::string sql = "select distinct " + f + " from " + std::string(table) + " where " + f +
                            " is not null order by " + f + ";";
    QStringList list;
    try {
        jet::Result r = runner.query(sql, false);
        for (const auto& row : r.rows) {
            // The limit counts entries kept after case duplicates are dropped, not rows read.
            if (list.size() >= 100) {
                break;
            }
            QString value = QString::fromStdString(row.front().toText());
            // Of values differing only in case, the first in the query's sort order is kept.
            if (!list.contains(value, Qt::CaseInsensitive)) {
                list.append(value);
            }
        }
    } catch (const jet::Error&) {
        // Only jet::Error is caught, and a partly filled list is dropped with it.
        list.clear();
    }
    return list;
}

std::int64_t CountRefs(SqlRunner& runner, std::string_view table, std::string_view field,
                       std::int64_t key) {
    const std::string t(table);
    const std::string sql = " SELECT count(*) as [count]  FROM " + t + " WHERE " + t + "." +
                            std::string(field) + " = " + std::to_string(key) + " ;";
    jet::Result r = runner.query(sql, true);
    int index = r.columnIndex("count");
    // -1 means the count column or its row is missing, apart from 0 referring rows;
    // RefChecks::check adds no line for either.
    if (index < 0 || r.rows.empty()) {
        return -1;
    }
    return r.rows.front()[std::size_t(index)].toInt();
}

bool deleteObjectRecords(SqlRunner& runner, std::int64_t objectId) {
    static const char* const tables[] = {"Explication", "Defects", "DeviceObject", "Pays",
                                         "Persons",     "RasMat",  "[Supply]",     "Works"};
    const std::string id = std::to_string(objectId);
    // The assignments of the object's works go with them: their postings keep
    // them alive for the clean-up procedures, which would otherwise leave them.
    // One action: the records, the assignments and the clean-up go together
    // or not at all.
    // A refused delete ends the action: leaving the scope undoes the deletes
    // already made, so the object keeps all its records.
    jet::Transaction transaction(runner.connection());
    // The assignments go first because they are found through the object's works, which the loop
    // below deletes; in the other order the subquery would find no works and the assignments would
    // stay.
    if (runner.execChecked(
            "delete * from PersonWork where IWork in (select ID_Work from Works where IObject = " +
            id + ");") < 0) {
        return false;
    }
    for (const char* table : tables) {
        if (runner.execChecked(std::string("delete * from ") + table + " where IObject = " + id +
                               ";") < 0) {
            return false;
        }
    }
    // The procedures' results are not checked, so a refused clean-up does not stop the commit.
    runner.execUnchecked("Execute ClearPosts");
    runner.execUnchecked("Execute ClearPersonWork;");
    runner.execUnchecked("Execute ClearExplicPoints;");
    runner.execUnchecked("Execute ClearExplicParams;");
    transaction.commit();
    return true;
}

// Each row of the list is counted in order, and a count of 0 or -1 adds nothing. Example: two
// devices with IPerson equal to the key give the person text formatted with "2", then "\r".
QString RefChecks::check(std::span<const RefCheck> rows, std::int64_t key) const {
    QString message;
    for (const RefCheck& row : rows) {
        std::int64_t count = CountRefs(runner_, row.table, row.field, key);
        if (count > 0) {
            message +=
                formatText(texts_.text(QString::fromLatin1(row.textKey)), {QString::number(count)});
            message += u'\r';
        }
    }
    return message;
}

// Each line already ends in "\r", so the cancel text follows directly.
QString RefChecks::warningText(const QString& refs) const {
    return refs + texts_.text(QStringLiteral("TNS_MESSAGE_CANCEL"));
}

namespace {
constexpr std::array kMaterial{RefCheck{"Supply", "IMaterial", "TNS_SUPPLY_DEL_MATERIAL"},
                               RefCheck{"RasMat", "IMaterial", "TNS_RASMAT_DEL_MATERIAL"}};
constexpr std::array kPerson{RefCheck{"Device", "IPerson", "TNS_PERSON_DEL_DEVICE"},
                             RefCheck{"Pays", "IPerson", "TNS_PERSON_DEL_PAY"},
                             RefCheck{"PersonWork", "IPerson", "TNS_PERSON_DEL_PERSONWORK"},
                             RefCheck{"Tabel", "IPerson", "TNS_TABEL_DEL_PERSON"}};
constexpr std::array kPersonStatus{
    RefCheck{"PersonList", "IPersonStatus", "TNS_PERSONLIST_DEL_PERSONSTATUS"}};
constexpr std::array kSupplyState{RefCheck{"Supply", "IState", "TNS_SUPPLY_DEL_SUPPLYSTATE"}};
constexpr std::array kPersonList{RefCheck{"Persons", "IPersonList", "TNS_PERSON_DEL_PERSONLIST"}};
constexpr std::array kMaker{RefCheck{"Materials", "IMaker", "TNS_MAKER_MATERIAL_DEL"}};
constexpr std::array kWork{RefCheck{"PersonWork", "IWork", "TNS_WORK_PERSONWORK_DEL"}};
// The second check counts rows of a view by its ID_DevType column rather than of a table.
constexpr std::array kDevType{
    RefCheck{"Device", "IDevType", "TNS_DEVICE_DEVTYPE_DEL"},
    RefCheck{"DeviceObjectView", "ID_DevType", "TNS_DEVICEOBJECT_DEVTYPE_DEL"}};
constexpr std::array kDevice{RefCheck{"DeviceObject", "IDevice", "TNS_DEVICEOBJECT_DEVICE_DEL"}};
constexpr std::array kRole{RefCheck{"Users", "IRole", "TNS_USER_DEL"}};
// Lists the same eight tables that deleteObjectRecords deletes from, in another order.
constexpr std::array kObject{RefCheck{"Works", "IObject", "TNS_OBJECT_WORK_DEL"},
                             RefCheck{"RasMat", "IObject", "TNS_OBJECT_RASMAT_DEL"},
                             RefCheck{"Supply", "IObject", "TNS_OBJECT_SUPPLY_DEL"},
                             RefCheck{"Defects", "IObject", "TNS_OBJECT_DEFECT_DEL"},
                             RefCheck{"Pays", "IObject", "TNS_OBJECT_PAYS_DEL"},
                             RefCheck{"Persons", "IObject", "TNS_OBJECT_PERSONS_DEL"},
                             RefCheck{"DeviceObject", "IObject", "TNS_OBJECT_DEVICE_DEL"},
                             RefCheck{"Explication", "IObject", "TNS_OBJECT_EXPLICATION_DEL"}};
}  // namespace

QString RefChecks::RefsOfMaterial(std::int64_t k) const {
    return check(kMaterial, k);
}
QString RefChecks::RefsOfPerson(std::int64_t k) const {
    return check(kPerson, k);
}
QString RefChecks::RefsOfPersonStatus(std::int64_t k) const {
    return check(kPersonStatus, k);
}
QString RefChecks::RefsOfSupplyState(std::int64_t k) const {
    return check(kSupplyState, k);
}
QString RefChecks::RefsOfPersonList(std::int64_t k) const {
    return check(kPersonList, k);
}
QString RefChecks::RefsOfMaker(std::int64_t k) const {
    return check(kMaker, k);
}
QString RefChecks::RefsOfWork(std::int64_t k) const {
    return check(kWork, k);
}
QString RefChecks::RefsOfDevType(std::int64_t k) const {
    return check(kDevType, k);
}
QString RefChecks::RefsOfDevice(std::int64_t k) const {
    return check(kDevice, k);
}
QString RefChecks::RefsOfRole(std::int64_t k) const {
    return check(kRole, k);
}
QString RefChecks::RefsOfObject(std::int64_t k) const {
    return check(kObject, k);
}

}  // namespace db
