/*
 * Lays out the report period panel: three exclusive radio choices (between two dates, the last N
 * days, all dates) with their date edits and day count, and a sort group beside them. setTexts
 * fills the captions through a lookup function and also keeps the two description formats that
 * rebuild passes on. A focus change that leaves the panel calls rebuild, which hands the current
 * choice and values to periodCondition and stores the condition and description it returns. Until
 * the first rebuild both texts are empty.
 */
#include "browse/PanelDate.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "browse/core/DateConditions.h"

namespace browse {

PanelDate::PanelDate(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelDate"));
    auto* l = new QGridLayout(this);
    rbFromTo = new QRadioButton(this);
    rbFromTo->setObjectName(QStringLiteral("rbFromTo"));
    rbLastDays = new QRadioButton(this);
    rbLastDays->setObjectName(QStringLiteral("rbLastDays"));
    rbDateAll = new QRadioButton(this);
    rbDateAll->setObjectName(QStringLiteral("rbDateAll"));
    // The three period choices share this parent, so Qt makes them exclude each other; All is
    // checked at start, so an untouched panel builds the All kind.
    rbDateAll->setChecked(true);
    labBetween_ = new QLabel(this);
    labAnd_ = new QLabel(this);
    labLast_ = new QLabel(this);
    editFromDate = new QLineEdit(this);
    editFromDate->setObjectName(QStringLiteral("editFromDate"));
    editToDate = new QLineEdit(this);
    editToDate->setObjectName(QStringLiteral("editToDate"));
    // rebuild reads displayText, so a date typed only in part reaches periodCondition with the
    // mask's dots and blank places still in it.
    for (QLineEdit* e : {editFromDate, editToDate})
        e->setInputMask(QStringLiteral("99.99.9999"));
    editLastDays = new QSpinBox(this);
    editLastDays->setObjectName(QStringLiteral("editLastDays"));
    editLastDays->setRange(0, 1000);
    editLastDays->setValue(7);
    RadioGroupSortReport = new QGroupBox(this);
    RadioGroupSortReport->setObjectName(QStringLiteral("RadioGroupSortReport"));
    auto* sl = new QVBoxLayout(RadioGroupSortReport);
    rbSortByDate = new QRadioButton(RadioGroupSortReport);
    rbSortByName = new QRadioButton(RadioGroupSortReport);
    rbSortByDate->setChecked(true);
    sl->addWidget(rbSortByDate);
    sl->addWidget(rbSortByName);

    l->addWidget(rbFromTo, 0, 0);
    l->addWidget(labBetween_, 0, 1);
    l->addWidget(editFromDate, 0, 2);
    l->addWidget(labAnd_, 0, 3);
    l->addWidget(editToDate, 0, 4);
    l->addWidget(rbLastDays, 1, 0);
    l->addWidget(labLast_, 1, 1);
    l->addWidget(editLastDays, 1, 2);
    // All spans the first three grid columns, and the sort group stands at the right across all
    // three rows.
    l->addWidget(rbDateAll, 2, 0, 1, 3);
    l->addWidget(RadioGroupSortReport, 0, 5, 3, 1);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Rebuilds only when the focus moves from a widget inside the panel to one outside it, or
        // to no widget; tabbing from editFromDate to editToDate leaves both texts as they were.
        if (old && isAncestorOf(old) && !(now && isAncestorOf(now)))
            rebuild();
    });
}

PanelDate::~PanelDate() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void PanelDate::setTexts(const std::function<QString(const QString&)>& text) {
    labBetween_->setText(text(QStringLiteral("TNS_DATE_BETWEEN")));
    labAnd_->setText(text(QStringLiteral("TNS_DATE_AND")));
    labLast_->setText(text(QStringLiteral("TNS_LAST_DAYS")));
    rbDateAll->setText(text(QStringLiteral("TNS_SHOWALL")));
    RadioGroupSortReport->setTitle(text(QStringLiteral("TNS_SORTING")));
    rbSortByDate->setText(text(QStringLiteral("TNS_SORT_BY_DATE")));
    rbSortByName->setText(text(QStringLiteral("TNS_SORT_BY_NAME")));
    // The two formats are not shown anywhere; they are kept only for rebuild, and stay empty until
    // setTexts has run.
    periodFormat_ = text(QStringLiteral("TNS_DATEFILTER_PERIOD"));
    lastFormat_ = text(QStringLiteral("TNS_DATEFILTER_LAST"));
}

int PanelDate::sortChoice() const {
    return rbSortByName->isChecked() ? 1 : 0;
}

void PanelDate::rebuild() {
    // The checked choice is tested in this order; when neither dated choice is checked, the kind
    // is All.
    const PeriodKind kind = rbFromTo->isChecked()     ? PeriodKind::FromTo
                            : rbLastDays->isChecked() ? PeriodKind::LastDays
                                                      : PeriodKind::All;
    const PeriodCondition p =
        periodCondition(kind, editFromDate->displayText(), editToDate->displayText(),
                        editLastDays->value(), periodFormat_, lastFormat_);
    condition_ = p.condition;
    description_ = p.description;
}

}  // namespace browse
