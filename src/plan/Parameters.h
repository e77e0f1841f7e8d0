#pragma once

#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "db/Texts.h"

namespace plan {

// The parameters and their dimensions (units): the reference lists of the
// measurements. dsDimention reads every dimension (full mode), or only those of
// the current parameter (detail mode, a detail of dsParameter by ID_Parameter):
// the reference sheet and the editing of a measurement use the detail mode,
// the lookup of a measurement's dimension the full one.
class ParameterData {
public:
    ParameterData(db::SqlRunner& runner, const db::Texts& texts);
    ParameterData(const ParameterData&) = delete;
    ParameterData& operator=(const ParameterData&) = delete;

    data::TZarnADODataSet dsParameter;
    data::TZarnADODataSet dsDimention;

    bool dimentionDetail() const { return detail_; }
    // Switches the mode; an open dsDimention is read again.
    void setDimentionDetail(bool on);

    void open();
    void close();

    // A parameter's delete runs inside one transaction with its dimensions'
    // delete (the measurements that use them stay); false when refused.
    bool deleteParameter();

private:
    db::SqlRunner& runner_;
    const db::Texts& texts_;
    bool detail_ = false;
};

}  // namespace plan
