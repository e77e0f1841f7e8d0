#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "app/Sheet.h"
#include "summary/Expenses.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QScrollArea;
namespace browse {
class DBEdit;
}
namespace data {
class DataSource;
class TZarnADODataSet;
}  // namespace data

namespace summary {

// The object's expenses: the works' and supplies' totals and four surcharges or
// deductions, each a percentage of the object (edited here) on a base chosen by its
// radio group (kept in the layout file), each recordable as a payment of the object.
class SpecPaySheet : public app::Sheet {
    Q_OBJECT
public:
    SpecPaySheet(app::SheetContext& context, QWidget* page);
    ~SpecPaySheet() override;

    void activate() override;
    void deactivate() override;
    data::Dataset* view() const override;
    QStringList layoutPaths() const override;

    // The summary read again with the chosen bases, the object row saved first.
    void rebuild();
    // Asks, then records the group's amount as a payment of the object.
    void recordGroup(int group);
    ExpenseBases bases() const;
    void setBase(int group, ExpenseBase base);

    struct Group {
        QGroupBox* box = nullptr;
        browse::DBEdit* percent = nullptr;  // editAdditionalExpensesPC
        QButtonGroup* base = nullptr;       // rgAdditionalExpenses
        QWidget* baseBox = nullptr;
        browse::DBEdit* amount = nullptr;  // editAdditionalExpenses
        QPushButton* record = nullptr;     // btnSetAdditionalExpenses
    };
    std::array<Group, 4> groups;
    browse::DBEdit* DBEditEh1 = nullptr;
    browse::DBEdit* DBEditEh2 = nullptr;
    browse::DBEdit* DBEditEh3 = nullptr;
    data::TZarnADODataSet* dsCommonSumma = nullptr;
    // Where the layout file keeps each group's base.
    static QString basePath(int group);

private:
    void build();
    void setLabels();
    void saveObjectRow();
    void applyStoredBases();

    data::DataSource* srcCommonSumma_ = nullptr;
    data::DataSource* srcObject_ = nullptr;
    QScrollArea* area_ = nullptr;
    bool applying_ = false;
    QMetaObject::Connection treeState_;
};

std::unique_ptr<app::Sheet> makeSpecPaySheet(app::SheetContext& context, QWidget* page);

}  // namespace summary
