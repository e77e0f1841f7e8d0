/*
 * Turns the reports sheet's choice into laid-out pages. The pages go either to show (the preview)
 * or to "report.rtf" in the program folder, which openFile then opens. run passes a separate
 * document to runWayBill or runPaySheet; otherwise it builds the common report from the sheet's
 * choice and the window's callbacks. The pay sheet is built from paySheet_, which
 * GridPersonWorkMouseUp rebuilds from the marked assignment keys, so marking has to happen first
 * for the pay sheet to have rows. Each generation runs inside browse::guarded, and a ReportRefused
 * shows only its error text.
 */
#include "app/ReportCommands.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>

#include "app/Messages.h"
#include "app/SheetState.h"
#include "app/Texts.h"
#include "browse/ErrorBoundary.h"
#include "output/report/ReportEngine.h"
#include "output/report/data/DMReport.h"
#include "output/report/data/ReportRefused.h"
#include "output/report/data/layouts/Layouts.h"
#include "output/report/export/ReportExport.h"
#include "output/ui/DocumentPreview.h"
#include "output/words/InWord.h"
#include "summary/sheets/CommonReportSheet.h"

namespace app {

namespace {

// The preview's exports beyond its own PDF and pictures, all from the laid-out pages.
std::vector<output::ui::PreviewExport> reportExports(
    std::shared_ptr<const report::ReportDocument> document, const output::ui::TextOf& text) {
    // by wraps a writer of laid-out pages into a preview export. The lambda captures the
    // document's shared pointer, so the document stays alive as long as the export does.
    auto by = [document](const QString& filter,
                         bool (*write)(const report::LaidOutReport&, const QString&)) {
        return output::ui::PreviewExport{filter, [document, write](const QString& path) {
                                             return write(document->report(), path);
                                         }};
    };
    std::vector<output::ui::PreviewExport> out;
    // RTF gets its own lambda because exportRtf takes a mode; the preview exports Wysiwyg, while
    // the Word command writes the common report as Flowing.
    out.push_back({QStringLiteral("RTF (*.rtf)"), [document](const QString& path) {
                       return report::exportRtf(document->report(), path, report::RtfMode::Wysiwyg);
                   }});
    // The .xls, .xlsx and XML sheet entries all call exportXlsx; only their filter texts differ.
    out.push_back(by(QStringLiteral("Excel (*.xls)"), report::exportXlsx));
    out.push_back(by(QStringLiteral("Excel 2007 (*.xlsx)"), report::exportXlsx));
    out.push_back(by(text(QStringLiteral("TNS_EXPORT_XML_SHEET")), report::exportXlsx));
    out.push_back(by(QStringLiteral("HTML (*.html)"), report::exportHtml));
    out.push_back(by(QStringLiteral("CSV (*.csv)"), report::exportCsv));
    out.push_back(by(text(QStringLiteral("TNS_EXPORT_TEXT")), report::exportText));
    out.push_back(by(text(QStringLiteral("TNS_EXPORT_MATRIX_TEXT")), report::exportMatrixText));
    return out;
}

}  // namespace

ReportCommands::ReportCommands(Window window, QToolButton* preview, QToolButton* word)
    : QObject(window.widget), window_(std::move(window)), preview_(preview), word_(word) {
    // show and openFile are public members, so they can be replaced. The extra exports are offered
    // only when the document is a ReportDocument; any other paged document gets only the preview's
    // own exports.
    show = [this](std::shared_ptr<const output::PagedDocument> document) {
        auto report = std::dynamic_pointer_cast<const report::ReportDocument>(document);
        // Without texts, each key is shown as itself.
        const output::ui::TextOf text = [texts = window_.texts](const QString& key) {
            return texts ? texts->text(key) : key;
        };
        output::ui::showPreview(
            window_.widget, text, document,
            report ? reportExports(report, text) : std::vector<output::ui::PreviewExport>{});
    };
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    // Either button may be null, and every use of them is checked.
    if (preview_)
        connect(preview_, &QToolButton::clicked, this, [this] { ReportPreview(); });
    if (word_)
        connect(word_, &QToolButton::clicked, this, [this] { WordReport(); });
    // Only with a widget do the way bill and pay sheet commands become window actions with
    // translated text. The hidden ToolButton12 triggers the pay sheet action through
    // setDefaultAction.
    if (QWidget* w = window_.widget) {
        auto action = [this, w](const char* name, const char* key,
                                void (ReportCommands::*command)()) {
            auto* a = new QAction(w);
            a->setObjectName(QString::fromLatin1(name));
            a->setText(window_.texts ? window_.texts->text(QString::fromLatin1(key))
                                     : QString::fromLatin1(key));
            connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
            w->addAction(a);
            return a;
        };
        action("PrintWayBill", "TNS_WAYBILL", &ReportCommands::PrintWayBill);
        QAction* paySheet = action("PrintPaySheet", "TNS_PAYSHEET", &ReportCommands::PrintPaySheet);
        auto* button = new QToolButton(w);
        button->setObjectName(QStringLiteral("ToolButton12"));
        button->setDefaultAction(paySheet);
        button->hide();  // placed by the window (its tool bar) when it has one
    }
    // Sets the starting enabled state, so both buttons start off until something reportable is
    // chosen.
    update();
}

// In mode 1 at least one item of ReportList must be both checked and enabled, so two checked but
// disabled items give false. In mode 2 at least one item of ReportList2 must be selected. With
// neither radio checked the result is false.
bool ReportCommands::canReport() const {
    summary::CommonReportSheet* s = window_.reportSheet ? window_.reportSheet() : nullptr;
    if (!s)
        return false;
    if (s->rbCommonReport1->isChecked()) {
        for (int i = 0; i < s->ReportList->count(); ++i) {
            const QListWidgetItem* item = s->ReportList->item(i);
            if (item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsEnabled))
                return true;
        }
        return false;
    }
    return s->rbCommonReport2->isChecked() && !s->ReportList2->selectedItems().isEmpty();
}

void ReportCommands::followChoices() {
    summary::CommonReportSheet* s = window_.reportSheet ? window_.reportSheet() : nullptr;
    // followed_ remembers the sheet that is already connected, so repeated update calls add no
    // duplicate connections. As a QPointer it clears when that sheet is destroyed, and a later
    // sheet then gets connected.
    if (!s || followed_ == s)
        return;
    followed_ = s;
    auto again = [this] { update(); };
    if (s->ReportList)
        connect(s->ReportList, &QListWidget::itemChanged, this, again);
    if (s->ReportList2)
        connect(s->ReportList2, &QListWidget::itemSelectionChanged, this, again);
    for (QRadioButton* choice : {s->rbCommonReport1, s->rbCommonReport2})
        if (choice)
            connect(choice, &QRadioButton::toggled, this, again);
}

void ReportCommands::update() {
    followChoices();
    const bool on = canReport();
    if (preview_)
        preview_->setEnabled(on);
    if (word_)
        word_->setEnabled(on);
}

int ReportCommands::sortChoice() const {
    summary::CommonReportSheet* s = window_.reportSheet ? window_.reportSheet() : nullptr;
    return s ? s->choice().sort : 0;
}

// The window's own TInWord is wrapped with a no-op deleter, so the shared pointer never deletes
// it. Otherwise one built-in instance is created on first use and reused after that.
std::shared_ptr<words::TInWord> ReportCommands::amountWords() {
    if (words::TInWord* w = window_.words ? window_.words() : nullptr)
        return std::shared_ptr<words::TInWord>(w, [](words::TInWord*) {});  // the window's
    if (!builtIn_)
        builtIn_ = std::make_shared<words::TInWord>();
    return builtIn_;
}

void ReportCommands::showRefusal(const QString& key) const {
    if (window_.messages)
        window_.messages->error(window_.texts ? window_.texts->text(key) : key);
}

void ReportCommands::ReportPreview() {
    run(Output::Preview);
}

void ReportCommands::WordReport() {
    run(Output::Word);
}

void ReportCommands::PrintWayBill() {
    runWayBill(Output::Preview, true);
}

void ReportCommands::PrintPaySheet() {
    runPaySheet(Output::Preview);
}

void ReportCommands::run(Output output) {
    summary::CommonReportSheet* s = window_.reportSheet ? window_.reportSheet() : nullptr;
    // canReport is checked again, so a call made while the buttons are disabled does nothing.
    if (!s || !canReport())
        return;
    const summary::ReportChoice choice = s->choice();
    // Document 0 is the way bill. Preview refills it from the selected table and keys, while Word
    // uses the way bill as already filled. Document 1 is the pay sheet. Any other value does
    // nothing.
    if (choice.mode == summary::ReportChoice::Mode::Separate) {
        if (choice.document == 0)
            runWayBill(output, output == Output::Preview);
        else if (choice.document == 1)
            runPaySheet(output);
        return;
    }
    jet::Connection* connection = window_.connection ? window_.connection() : nullptr;
    if (!connection)
        return;
    browse::guarded([&] {
        browse::WaitCursor wait;
        report::CommonReportRequest request;
        request.sections = choice.sections;
        request.objectPath = window_.objectPath ? window_.objectPath() : QString();
        request.dateCondition = choice.dateCondition;
        request.dateDescription = choice.dateDescription;
        request.sort = choice.sort;
        // When a callback is missing, the object path is empty, the date is today and the object
        // id is 1.
        request.tabelDate = window_.tabelDate ? window_.tabelDate() : QDate::currentDate();
        // The module and textOf read window_.texts without a null check, so texts must be set for
        // a report to run.
        const report::TDMReport module(*connection, *window_.texts, amountWords());
        const report::TextOf textOf = [this](const QString& key) {
            return window_.texts->text(key);
        };
        report::LaidOutReport pages =
            report::layOut(report::commonReportLayout(choice.sections, textOf),
                           module.common(request, window_.objectId ? window_.objectId() : 1));
        // Preview hands the pages to show and returns before any file is written.
        if (output == Output::Preview) {
            show(std::make_shared<report::ReportDocument>(std::move(pages)));
            return;
        }
        // The common report flows in the word processor, headers as the document's own.
        const QString path = QDir(window_.programFolder).filePath(QStringLiteral("report.rtf"));
        // The file is opened only when the export succeeds. Every run writes to the same
        // report.rtf.
        if (report::exportRtf(pages, path, report::RtfMode::Flowing))
            openFile(path);
    });
}

void ReportCommands::runWayBill(Output output, bool refill) {
    jet::Connection* connection = window_.connection ? window_.connection() : nullptr;
    if (!connection)
        return;
    browse::guarded([&] {
        const report::TDMReport module(*connection, *window_.texts, amountWords());
        report::ReportData data;
        // ReportRefused is caught inside the guarded lambda, so only the refusal text is shown;
        // any other exception goes on to guarded.
        try {
            data = refill ? module.wayBill(
                                {window_.state ? window_.state->SelectedTable : QString(),
                                 window_.state ? window_.state->SelectedKeys : std::vector<int>{}},
                                sortChoice())
                          : module.wayBillAsFilled(sortChoice());
        } catch (const report::ReportRefused& refused) {
            showRefusal(refused.key());
            return;
        }
        report::LaidOutReport pages = report::layOut(report::wayBillLayout(), data);
        if (output == Output::Preview) {
            show(std::make_shared<report::ReportDocument>(std::move(pages)));
            return;
        }
        const QString path = QDir(window_.programFolder).filePath(QStringLiteral("report.rtf"));
        if (report::exportRtf(pages, path, report::RtfMode::Wysiwyg))
            openFile(path);
    });
}

void ReportCommands::runPaySheet(Output output) {
    browse::guarded([&] {
        report::ReportData data;
        try {
            data = report::paySheetData(paySheet_, sortChoice(),
                                        report::propisFunction(amountWords()));
        } catch (const report::ReportRefused& refused) {
            showRefusal(refused.key());
            return;
        }
        report::LaidOutReport pages = report::layOut(report::paySheetLayout(), data);
        if (output == Output::Preview) {
            show(std::make_shared<report::ReportDocument>(std::move(pages)));
            return;
        }
        const QString path = QDir(window_.programFolder).filePath(QStringLiteral("report.rtf"));
        if (report::exportRtf(pages, path, report::RtfMode::Wysiwyg))
            openFile(path);
    });
}

void ReportCommands::GridPersonWorkMouseUp(const std::vector<int>& selectedKeys) {
    jet::Connection* connection = window_.connection ? window_.connection() : nullptr;
    // An empty marking order or a missing connection empties both pay sheet tables. Otherwise the
    // rows are read in marking order.
    const std::vector<int>& order = marking_.update(selectedKeys);
    if (order.empty() || !connection) {
        paySheet_.rebuild({});
        return;
    }
    paySheet_.rebuild(report::readPaySheetRows(*connection, order));
}

}  // namespace app
