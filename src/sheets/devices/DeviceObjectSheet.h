#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBNumberEdit;
}  // namespace browse

namespace sheets {

// The uses of devices on the current object: which device, who is responsible there,
// from when to when, the period in days (computed on request only), the depreciation
// typed by hand, and the use's posting named after the device.
class DeviceObjectSheet : public DatasetSheet {
    Q_OBJECT
public:
    DeviceObjectSheet(app::SheetContext& context, QWidget* page);

    void activate() override;
    void deactivate() override;

    // CountDeviceObjectPeriodExecute: the whole days between the two dates into Period,
    // posted; nothing when a date is empty. False when nothing was stored.
    bool CountDeviceObjectPeriod();

    browse::DBLookupComboBox* editDeviceObjectName = nullptr;
    browse::DBEdit* editDeviceObjectComments = nullptr;
    browse::DBLookupComboBox* editDeviceObjectPerson = nullptr;
    browse::DBDateEdit* editDeviceObjectBeginDate = nullptr;
    browse::DBDateEdit* editDeviceObjectEndDate = nullptr;
    browse::DBNumberEdit* editDeviceObjectPeriod = nullptr;
    browse::DBNumberEdit* editDeviceObjectAmort = nullptr;
    data::TZarnADODataSet* dsDeviceView2 = nullptr;
    data::TZarnADODataSet* dsPerson2 = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;
};

std::unique_ptr<app::Sheet> makeDeviceObjectSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
