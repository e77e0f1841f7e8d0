#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QRadioButton;
class QSpinBox;
class QGroupBox;
class QLabel;

namespace browse {

// The report period of the reports sheet (PanelDate): a period between two dates,
// the last N days or all dates, and the sort choice of the report. Leaving the panel
// builds the condition on NDate and its description, which the report builder reads.
class PanelDate : public QWidget {
    Q_OBJECT
public:
    explicit PanelDate(QWidget* parent = nullptr);
    ~PanelDate() override;
    void setTexts(const std::function<QString(const QString&)>& text);

    QRadioButton* rbFromTo = nullptr;
    QRadioButton* rbLastDays = nullptr;
    QRadioButton* rbDateAll = nullptr;
    QLineEdit* editFromDate = nullptr;
    QLineEdit* editToDate = nullptr;
    QSpinBox* editLastDays = nullptr;
    QGroupBox* RadioGroupSortReport = nullptr;
    QRadioButton* rbSortByDate = nullptr;
    QRadioButton* rbSortByName = nullptr;

    // What the report builder reads: " Between #3/1/2006# and #3/31/2006#" (to follow
    // "NDate"), its description, and the sort choice (0 by date, 1 by name).
    const QString& condition() const { return condition_; }
    const QString& description() const { return description_; }
    int sortChoice() const;

    // Builds both texts from the panel as it stands (done when the focus leaves it).
    void rebuild();

private:
    QLabel* labBetween_ = nullptr;
    QLabel* labAnd_ = nullptr;
    QLabel* labLast_ = nullptr;
    QString periodFormat_;
    QString lastFormat_;
    QString condition_;
    QString description_;
};

}  // namespace browse
