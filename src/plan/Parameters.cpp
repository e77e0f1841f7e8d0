/*
 * Builds the parameter and dimension datasets on the runner's connection and hooks their events.
 * New rows get a default name from the texts and are posted at once. A parameter's delete first
 * removes its dimensions by statement. setDimentionDetail swaps dsDimention between the full and
 * the detail query.
 */
#include "plan/Parameters.h"

#include "data/Errors.h"
#include "jet/Transaction.h"

namespace plan {

namespace {

const char* const kFullDimentions = "select  *  from Dimentions;";
const char* const kDetailDimentions = "select * from Dimentions where IParameter = :ID_Parameter;";

}  // namespace

ParameterData::ParameterData(db::SqlRunner& runner, const db::Texts& texts)
    : runner_(runner), texts_(texts) {
    jet::Connection* c = &runner.connection();
    dsParameter.setObjectName(QStringLiteral("dsParameter"));
    dsParameter.setConnection(c);
    dsParameter.setCommandText("select * from [Parameters];");
    dsDimention.setObjectName(QStringLiteral("dsDimention"));
    dsDimention.setConnection(c);
    dsDimention.setCommandText(kFullDimentions);

    // New rows are named and posted at once.
    dsParameter.events.afterInsert = [this](data::Dataset& ds) {
        ds.field("Name_Parameter").setAsString(texts_.text(QStringLiteral("TNS_NEW_PARAMETER")));
        ds.post();
    };
    dsDimention.events.afterInsert = [this](data::Dataset& ds) {
        ds.field("Name_Dimention").setAsString(texts_.text(QStringLiteral("TNS_NEW_DIMENTION")));
        ds.post();
    };
    // Only in detail mode does a posted dimension take the current parameter's key; in full mode
    // IParameter stays as the row has it.
    dsDimention.events.beforePost = [this](data::Dataset& ds) {
        if (detail_ && dsParameter.isActive() && !dsParameter.isEmpty()) {
            ds.field("IParameter").setAsInteger(dsParameter.field("ID_Parameter").asInteger());
        }
    };
    // The parameter's dimensions go first; the measurements stay as they are.
    dsParameter.events.beforeDelete = [this](data::Dataset& ds) {
        const std::int64_t id = ds.field("ID_Parameter").asInteger();
        // A negative result from execChecked throws data::Abort out of the event, so the
        // parameter's own delete does not go on.
        if (runner_.execChecked(
                "delete * from Dimentions where IParameter = " + std::to_string(id) + ";") < 0) {
            throw data::Abort();
        }
    };
    dsParameter.events.afterDelete = [this](data::Dataset&) {
        if (dsDimention.isActive() && !detail_) {
            dsDimention.requery();
        }
    };
}

void ParameterData::setDimentionDetail(bool on) {
    if (on == detail_) {
        return;
    }
    detail_ = on;
    // The dataset is closed around the change of query and master and reopened only when it was
    // open before, so a closed one stays closed.
    const bool wasOpen = dsDimention.isActive();
    if (wasOpen) {
        dsDimention.close();
    }
    dsDimention.setCommandText(on ? kDetailDimentions : kFullDimentions);
    dsDimention.setMaster(on ? &dsParameter : nullptr);
    dsDimention.setMasterFields(on ? "ID_Parameter" : "");
    if (wasOpen) {
        dsDimention.open();
    }
}

void ParameterData::open() {
    // dsParameter opens first because in detail mode dsDimention reads with its master's
    // ID_Parameter; close runs the other way round.
    dsParameter.open();
    dsDimention.open();
}

void ParameterData::close() {
    dsDimention.close();
    dsParameter.close();
}

bool ParameterData::deleteParameter() {
    if (!dsParameter.isActive() || dsParameter.isEmpty()) {
        return false;
    }
    jet::Transaction transaction(runner_.connection());
    // When deleteRecord fails the transaction is never committed, and the dimensions' delete made
    // in beforeDelete runs inside it.
    if (!dsParameter.deleteRecord()) {
        return false;
    }
    transaction.commit();
    return true;
}

}  // namespace plan
