#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
}  // namespace browse

namespace sheets {

// The common list of devices, whatever object is current: type, responsible person,
// date put into service, numbers, supplier, and the device's own posting named after
// its type. A typed unknown type is made (name only); a typed new person is made on
// the current object; a device with uses is not deleted.
class DeviceSheet : public DatasetSheet {
    Q_OBJECT
public:
    DeviceSheet(app::SheetContext& context, QWidget* page);

    void activate() override;
    void deactivate() override;

    browse::DBLookupComboBox* editDeviceDevType = nullptr;
    browse::DBEdit* editDeviceComments = nullptr;
    browse::DBLookupComboBox* editDevicePerson = nullptr;
    browse::DBDateEdit* editDeviceSetDate = nullptr;
    browse::DBEdit* editDeviceAnumber = nullptr;
    browse::DBEdit* editDeviceZnumber = nullptr;
    browse::DBComboBox* editDeviceVendor = nullptr;
    data::TZarnADODataSet* dsDevTypeView2 = nullptr;
    data::TZarnADODataSet* dsPerson2 = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;
};

std::unique_ptr<app::Sheet> makeDeviceSheet(app::SheetContext& context, QWidget* page);

// The columns the device grids and lists share, with their title keys.
void titleDeviceFields(app::SheetContext& context, data::Dataset& dataset);

}  // namespace sheets
