#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "output/report/data/PaySheetData.h"

class QToolButton;
class QWidget;

namespace jet {
class Connection;
}
namespace words {
class TInWord;
}
namespace summary {
class CommonReportSheet;
}
namespace output {
class PagedDocument;
}

namespace app {

class Messages;
class Texts;
struct SheetState;

// The window's report commands: ReportPreview (btnReportPreview), WordReport
// (btnReportWord), PrintWayBill, PrintPaySheet (ToolButton12) and the pay sheet's
// marking on the work-assignment grid (GridPersonWorkMouseUp). A refused report shows
// its error box and nothing else.
class ReportCommands : public QObject {
    Q_OBJECT
public:
    // What the commands read of the window.
    struct Window {
        QWidget* widget = nullptr;
        const Texts* texts = nullptr;
        const Messages* messages = nullptr;
        SheetState* state = nullptr;
        std::function<jet::Connection*()> connection;
        std::function<summary::CommonReportSheet*()> reportSheet;
        // The current object: its key and path.
        std::function<std::int64_t()> objectId;
        std::function<QString()> objectPath;
        // The timesheet's chosen date (its month goes into the report).
        std::function<QDate()> tabelDate;
        std::function<words::TInWord*()> words;
        QString programFolder;  // where "report.rtf" is written
    };
    ReportCommands(Window window, QToolButton* preview, QToolButton* word);

    void ReportPreview();
    void WordReport();
    void PrintWayBill();
    void PrintPaySheet();
    // The marked assignments, in marking order, become the pay sheet's rows.
    void GridPersonWorkMouseUp(const std::vector<int>& selectedKeys);
    // Enables btnReportPreview and btnReportWord for the reports sheet's choice.
    void update();
    bool canReport() const;

    // Where a document goes: the preview window (tests look at what is shown).
    std::function<void(std::shared_ptr<const output::PagedDocument>)> show;
    // Opening the exported file (the system's program for it).
    std::function<void(const QString& path)> openFile;

    const report::PaySheetTables& paySheet() const { return paySheet_; }

private:
    enum class Output { Preview, Word };
    void run(Output output);
    void runWayBill(Output output, bool refill);
    void runPaySheet(Output output);
    void showRefusal(const QString& key) const;
    int sortChoice() const;
    std::shared_ptr<words::TInWord> amountWords();
    // Hears the reports sheet's choices, so the buttons follow each tick and selection.
    void followChoices();

    Window window_;
    QPointer<QObject> followed_;  // the reports sheet heard
    QToolButton* preview_;
    QToolButton* word_;
    report::PaySheetTables paySheet_;  // dsPaySheet and dsPersonPaySheet
    report::MarkingOrder marking_;
    std::shared_ptr<words::TInWord> builtIn_;  // when the window has no words of its own
};

}  // namespace app
