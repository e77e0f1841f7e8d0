/*
 * Builds the reports sheet: a checkable list of the common report sections, a list of separate
 * documents, and a date panel inside a scroll area. Two radio buttons choose which list is
 * enabled. activate() re-applies read rights to each section, and choice() gathers the mode,
 * sections, document and period into a ReportChoice for the report builder.
 */
#include "summary/sheets/CommonReportSheet.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/PanelDate.h"
#include "browse/core/DateConditions.h"
#include "db/Rights.h"
#include "db/SqlRunner.h"

namespace summary {

CommonReportSheet::CommonReportSheet(app::SheetContext& context, QWidget* page)
    : Sheet(context, page) {
    // Column 0 holds the sections, column 1 the documents, and column 2 the date panel spanning
    // both rows.
    auto* l = new QGridLayout(page);
    rbCommonReport1 = new QRadioButton(page);
    rbCommonReport1->setObjectName(QStringLiteral("rbCommonReport1"));
    // With auto exclusivity off, chooseCommon and chooseSeparate keep the two buttons exclusive
    // and switch the enabled list at the same time.
    rbCommonReport1->setAutoExclusive(false);
    rbCommonReport1->setChecked(true);
    ReportList = new QListWidget(page);
    ReportList->setObjectName(QStringLiteral("ReportList"));
    // Items are created without text, and setLabels fills them. Item i stands for
    // kReportSectionList[i], which applyRights and choice rely on.
    for (int i = 0; i < kReportSections; ++i) {
        auto* item = new QListWidgetItem(ReportList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    rbCommonReport2 = new QRadioButton(page);
    rbCommonReport2->setObjectName(QStringLiteral("rbCommonReport2"));
    rbCommonReport2->setAutoExclusive(false);
    ReportList2 = new QListWidget(page);
    ReportList2->setObjectName(QStringLiteral("ReportList2"));
    for (std::size_t i = 0; i < kReportDocuments.size(); ++i)
        new QListWidgetItem(ReportList2);
    // The document list starts disabled because common mode is the initial choice.
    ReportList2->setEnabled(false);
    // The report period and its sort choice.
    PanelDateSlot = new QWidget(page);
    PanelDateSlot->setObjectName(QStringLiteral("PanelDateSlot"));
    auto* slotLayout = new QVBoxLayout(PanelDateSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // Scrolled when the window is narrow, so the panel never widens the window.
    auto* scroll = new QScrollArea(PanelDateSlot);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget(scroll);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    PanelDate = new browse::PanelDate(holder);
    PanelDate->setObjectName(QStringLiteral("PanelDate"));
    holderLayout->addWidget(PanelDate);
    holderLayout->addStretch(1);
    scroll->setWidget(holder);
    slotLayout->addWidget(scroll);
    l->addWidget(rbCommonReport1, 0, 0);
    l->addWidget(ReportList, 1, 0);
    l->addWidget(rbCommonReport2, 0, 1);
    l->addWidget(ReportList2, 1, 1);
    l->addWidget(PanelDateSlot, 0, 2, 2, 1);
    l->setColumnStretch(0, 2);
    l->setColumnStretch(1, 1);
    l->setColumnStretch(2, 1);
    // clicked fires only on user action, so the setChecked calls inside the handlers do not
    // re-enter them.
    connect(rbCommonReport1, &QRadioButton::clicked, this, [this] { chooseCommon(); });
    connect(rbCommonReport2, &QRadioButton::clicked, this, [this] { chooseSeparate(); });
    setLabels();
}

// Can be called again to relabel every item and the date panel from the current texts.
void CommonReportSheet::setLabels() {
    const app::Texts& t = context().texts();
    rbCommonReport1->setText(t.text(QStringLiteral("TNS_COMMON_REPORT")));
    rbCommonReport2->setText(t.text(QStringLiteral("TNS_SEPARATE_REPORT")));
    for (int i = 0; i < kReportSections; ++i)
        ReportList->item(i)->setText(t.text(QString::fromLatin1(kReportSectionList[i].captionKey)));
    for (int i = 0; i < static_cast<int>(kReportDocuments.size()); ++i)
        ReportList2->item(i)->setText(t.text(QString::fromLatin1(kReportDocuments[i])));
    PanelDate->setTexts([&t](const QString& key) { return t.text(key); });
}

// The document selection is cleared so that switching back to separate mode starts with no
// document chosen.
void CommonReportSheet::chooseCommon() {
    rbCommonReport1->setChecked(true);
    rbCommonReport2->setChecked(false);
    ReportList->setEnabled(true);
    ReportList2->clearSelection();
    ReportList2->setCurrentRow(-1);
    ReportList2->setEnabled(false);
}

// Section ticks are kept while their list is disabled.
void CommonReportSheet::chooseSeparate() {
    rbCommonReport2->setChecked(true);
    rbCommonReport1->setChecked(false);
    ReportList2->setEnabled(true);
    ReportList->setEnabled(false);
}

// Without a runner the access code is empty. An item without the read right loses only
// ItemIsEnabled, so its tick stays but choice() ignores it.
void CommonReportSheet::applyRights() {
    db::SqlRunner* r = context().runner();
    const int role = context().session().CurrentRole;
    for (int i = 0; i < kReportSections; ++i) {
        const std::string code =
            r ? db::rights::sheetAccessCode(*r, role, kReportSectionList[i].target) : std::string();
        QListWidgetItem* item = ReportList->item(i);
        const Qt::ItemFlags base = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        item->setFlags(db::rights::allows(code, 'R') ? base | Qt::ItemIsEnabled : base);
    }
}

void CommonReportSheet::activate() {
    applyRights();
}

ReportChoice CommonReportSheet::choice() const {
    ReportChoice c;
    c.mode =
        rbCommonReport2->isChecked() ? ReportChoice::Mode::Separate : ReportChoice::Mode::Common;
    for (int i = 0; i < kReportSections; ++i) {
        const QListWidgetItem* item = ReportList->item(i);
        // A section counts only when it is ticked and its item is enabled. This is reported in
        // either mode.
        c.sections[i] = item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsEnabled);
    }
    // document stays -1 when no document is selected or the mode is common.
    if (c.mode == ReportChoice::Mode::Separate && !ReportList2->selectedItems().isEmpty())
        c.document = ReportList2->row(ReportList2->selectedItems().front());
    fillPeriod(c);
    return c;
}

// The panel is rebuilt first so that the condition, description and sort reflect its current
// inputs. A from-to period reads both date boxes. A last-days period sets only `from`, to today
// minus the day count, and only when it yields a condition. Any other case leaves both ends open.
void CommonReportSheet::fillPeriod(ReportChoice& c) const {
    PanelDate->rebuild();
    c.dateCondition = PanelDate->condition();
    c.dateDescription = PanelDate->description();
    c.sort = PanelDate->sortChoice();
    if (PanelDate->rbFromTo->isChecked()) {
        c.from = browse::readDateBox(PanelDate->editFromDate->displayText());
        c.to = browse::readDateBox(PanelDate->editToDate->displayText());
    } else if (PanelDate->rbLastDays->isChecked() && !c.dateCondition.isEmpty()) {
        c.from = QDate::currentDate().addDays(-PanelDate->editLastDays->value());
    }
}

// The sheet is created on `page`, and ownership passes to the caller.
std::unique_ptr<app::Sheet> makeCommonReportSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<CommonReportSheet>(context, page);
}

}  // namespace summary
