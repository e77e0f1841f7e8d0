/*
 * Holds the month shared by both charts and the panel that edits it. setMonth shows a month in the
 * year spin box and the month combo box and stores it in chartMonth(). The step buttons, Now and
 * user edits then call the refresh hook that the chart sets. settingUp_ and the focus test keep
 * the box signals from asking for a refresh while the program sets the boxes.
 */
#include "summary/sheets/MonthPanel.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace summary {

// A function-local static, set to the current year and month on the first call. After that it
// changes only through the returned reference.
YearMonth& chartMonth() {
    static YearMonth month{QDate::currentDate().year(), QDate::currentDate().month()};
    return month;
}

MonthPanel::MonthPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelControlsGanttWork"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    auto* labYear = new QLabel(this);
    labYear->setObjectName(QStringLiteral("labYearGanttWork"));
    l->addWidget(labYear);
    editYear = new QSpinBox(this);
    editYear->setObjectName(QStringLiteral("editYearGanttWork"));
    editYear->setRange(kMinYear, kMaxYear);
    labYear->setBuddy(editYear);
    l->addWidget(editYear);
    auto* labMonth = new QLabel(this);
    labMonth->setObjectName(QStringLiteral("labMonthGanttWork"));
    l->addWidget(labMonth);
    comboMonth = new QComboBox(this);
    comboMonth->setObjectName(QStringLiteral("comboMonthGanttWork"));
    const QLocale locale;
    // Combo index i holds month i+1; month() and setMonth both rely on this.
    for (int m = 1; m <= 12; ++m)
        comboMonth->addItem(locale.standaloneMonthName(m, QLocale::LongFormat));
    labMonth->setBuddy(comboMonth);
    l->addWidget(comboMonth);
    prevMonth = new QToolButton(this);
    prevMonth->setObjectName(QStringLiteral("sbPrevMonthGanttWork"));
    prevMonth->setText(QStringLiteral("<<"));
    l->addWidget(prevMonth);
    nextMonth = new QToolButton(this);
    nextMonth->setObjectName(QStringLiteral("sbNextMonthGanttWork"));
    nextMonth->setText(QStringLiteral(">>"));
    l->addWidget(nextMonth);
    now = new QPushButton(this);
    now->setObjectName(QStringLiteral("btnNowGanttWork"));
    l->addWidget(now);
    l->addStretch(1);

    // The panel starts on the shared month before the signals are connected, so this first setting
    // asks for no refresh.
    setMonth(chartMonth());
    connect(editYear, &QSpinBox::valueChanged, this, [this] {
        if (!settingUp_ && editYear->hasFocus())
            changed();
    });
    connect(comboMonth, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingUp_ && comboMonth->hasFocus())
            changed();
    });
    connect(prevMonth, &QToolButton::clicked, this, [this] { step(-1); });
    connect(nextMonth, &QToolButton::clicked, this, [this] { step(1); });
    connect(now, &QPushButton::clicked, this, [this] { toNow(); });
}

YearMonth MonthPanel::month() const {
    return {editYear->value(), comboMonth->currentIndex() + 1};
}

// A month that fails validMonth is ignored, leaving both boxes and the shared month unchanged.
void MonthPanel::setMonth(YearMonth month) {
    if (!validMonth(month))
        return;
    settingUp_ = true;
    editYear->setValue(month.year);
    comboMonth->setCurrentIndex(month.month - 1);
    settingUp_ = false;
    chartMonth() = month;
}

// Unlike setMonth, step and toNow call refresh afterwards whenever one is set.
void MonthPanel::step(int delta) {
    setMonth(stepMonth(month(), delta));
    if (refresh)
        refresh();
}

void MonthPanel::toNow() {
    const QDate today = QDate::currentDate();
    setMonth({today.year(), today.month()});
    if (refresh)
        refresh();
}

// Reads the month back from the boxes, so the shared month follows a user edit at once.
void MonthPanel::changed() {
    chartMonth() = month();
    if (refresh)
        refresh();
}

}  // namespace summary
