#pragma once

#include <QDialog>

namespace app {
class Texts;
}
namespace data {
class DataSource;
}
namespace browse {
class DBNumberEdit;
}
class QPushButton;

namespace sheets {

// The three quantities of a posting (caption "TNS_AMOUNT"): editCurAmount on
// Amount, editSmetaAmount on Required, editPlanAmount on Plan, all bound to the
// posting editor's source; btnOk ("TNS_BUTTON_OK") accepts and btnClose
// ("TNS_BUTTON_CANCEL") rejects. Enter reaching the dialog itself presses btnClose.
class TAmountForm : public QDialog {
    Q_OBJECT
public:
    TAmountForm(const app::Texts& texts, data::DataSource* srcPost, QWidget* parent = nullptr);

    browse::DBNumberEdit* editCurAmount;
    browse::DBNumberEdit* editSmetaAmount;
    browse::DBNumberEdit* editPlanAmount;
    QPushButton* btnOk;
    QPushButton* btnClose;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace sheets
