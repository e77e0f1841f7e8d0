// The window's part of the reports: the report commands get what they read of the
// window, and the marks of the work-assignment grid make the pay sheet's rows.
#include <QDateEdit>
#include <QToolBar>
#include <QToolButton>

#include "app/MainForm.h"
#include "app/ReportCommands.h"
#include "app/Sheet.h"
#include "app/SheetHost.h"
#include "data/ZarnADODataSet.h"
#include "summary/sheets/CommonReportSheet.h"

namespace app {

// The window's readers are handed over as lambdas, so each value is read when a report asks for
// it, not when this runs. The connection, report sheet, object row and tabel date therefore follow
// whatever is current at the moment of use.
void TMainForm::wireReportCommands() {
    ReportCommands::Window w;
    w.widget = this;
    w.texts = texts_.get();
    w.messages = messages_.get();
    w.state = &state_;
    w.connection = [this] { return host_ ? host_->connection() : nullptr; };
    w.reportSheet = [this] {
        return qobject_cast<summary::CommonReportSheet*>(sheetObject("TabSheetCommonReport"));
    };
    auto objectRow = [this] {
        return dsObjectTree_ && dsObjectTree_->isActive() && !dsObjectTree_->isEmpty();
    };
    // Without an open, non-empty object tree the id falls back to 1, and the path below falls back
    // to an empty string.
    w.objectId = [this, objectRow]() -> std::int64_t {
        return objectRow() ? dsObjectTree_->field("ID").asInteger() : 1;
    };
    w.objectPath = [this, objectRow] {
        return objectRow() ? dsObjectTree_->field("Path").asString() : QString();
    };
    // The date editor is looked up under the tabel sheet's page each time. With no sheet, no page
    // or no such editor, today's date is used.
    w.tabelDate = [this] {
        const Sheet* t = sheetObject("TabSheetTabel");
        const auto* edit = t && t->page()
                               ? t->page()->findChild<QDateEdit*>(QStringLiteral("editTabelDate"))
                               : nullptr;
        return edit ? edit->date() : QDate::currentDate();
    };
    w.words = [this] { return InWord; };
    w.programFolder = files_.folder;
    reports_ = new ReportCommands(std::move(w), buttons.at(QStringLiteral("btnReportPreview")),
                                  buttons.at(QStringLiteral("btnReportWord")));
    // The pay sheet's button on the tool bar.
    if (auto* b = findChild<QToolButton*>(QStringLiteral("ToolButton12")); b && ToolBar) {
        ToolBar->addWidget(b);
        b->show();
    }
}

// Only marks from a view named PersonWorkView, compared without regard to case, reach the report
// commands. Marks from any other view are dropped.
void TMainForm::personWorkMarked(const QString& viewName, const std::vector<int>& keys) {
    if (reports_ && viewName.compare(QStringLiteral("PersonWorkView"), Qt::CaseInsensitive) == 0)
        reports_->GridPersonWorkMouseUp(keys);
}

}  // namespace app
