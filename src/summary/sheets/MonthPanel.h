#pragma once

#include <QWidget>
#include <functional>

#include "summary/GanttView.h"

class QComboBox;
class QSpinBox;
class QToolButton;
class QPushButton;

namespace summary {

// The chosen month, shared by both charts.
YearMonth& chartMonth();

// The month panel above a chart: the year (1900-3000), the month by the locale's
// standalone names, "<<" and ">>" stepping across years, and Now. A change asks for a
// refresh: stepping and Now always, the year and month boxes only while they have the
// focus (so that setting them from the program reads nothing).
class MonthPanel : public QWidget {
    Q_OBJECT
public:
    explicit MonthPanel(QWidget* parent = nullptr);

    QSpinBox* editYear = nullptr;      // editYearGanttWork
    QComboBox* comboMonth = nullptr;   // comboMonthGanttWork
    QToolButton* prevMonth = nullptr;  // sbPrevMonthGanttWork
    QToolButton* nextMonth = nullptr;  // sbNextMonthGanttWork
    QPushButton* now = nullptr;        // btnNowGanttWork

    YearMonth month() const;
    // Shows the month (and makes it the shared one) without asking for a refresh.
    void setMonth(YearMonth month);
    void step(int delta);
    void toNow();

    std::function<void()> refresh;

private:
    void changed();
    bool settingUp_ = false;
};

}  // namespace summary
