#pragma once

#include <QDialog>

namespace app {
class Texts;
}
namespace data {
class Dataset;
}
namespace browse {
class TZarnDBGrid;
class DatasetGridSource;
}  // namespace browse
class QPushButton;

namespace sheets {

// The frame of the three choice dialogs: a read-only grid `Grid` over a dataset
// given at each use, and the buttons `btnOk` ("TNS_SELECT", accepts) and
// `btnClose` ("TNS_BUTTON_CLOSE", rejects) at the right edge, 20 pixels apart.
// OK is offered only while the dataset has a current row.
class LookupGridForm : public QDialog {
    Q_OBJECT
public:
    // The grid's rows; nullptr leaves it empty.
    void setDataset(data::Dataset* dataset);
    data::Dataset* dataset() const { return dataset_; }

    browse::TZarnDBGrid* Grid;
    QPushButton* btnOk;
    QPushButton* btnClose;

protected:
    LookupGridForm(const app::Texts& texts, QWidget* parent);
    // Adds the grid's columns for a new dataset.
    virtual void addColumns() = 0;
    void updateOk();

    const app::Texts& texts_;

private:
    data::Dataset* dataset_ = nullptr;
    browse::DatasetGridSource* source_ = nullptr;
};

// The price choice of the posting editor: earlier prices of postings of the same
// name (columns Name_Post, ExtInfo, Category, Cost, Unit, Name_Currency).
class TLookupCostForm : public LookupGridForm {
    Q_OBJECT
public:
    explicit TLookupCostForm(const app::Texts& texts, QWidget* parent = nullptr);

protected:
    void addColumns() override;
};

// The sum choice: a person's postings (columns Name_Post, FIO, Summa,
// Name_Currency, Category, Commited) with three money-green footer rows: the
// names of the dollar, the euro and the conventional unit under Name_Currency
// and the sum of the rows in each of these currencies under Summa.
class TLookupSummaForm : public LookupGridForm {
    Q_OBJECT
public:
    explicit TLookupSummaForm(const app::Texts& texts, QWidget* parent = nullptr);

protected:
    void addColumns() override;
};

// The person pick: the current object's people (Name_PersonStatus, FIO), columns
// fitted to the width, sorted by a click on a title; caption "TNS_PERSONAL".
class TLookupPersonForm : public LookupGridForm {
    Q_OBJECT
public:
    explicit TLookupPersonForm(const app::Texts& texts, QWidget* parent = nullptr);

protected:
    void addColumns() override;
};

}  // namespace sheets
