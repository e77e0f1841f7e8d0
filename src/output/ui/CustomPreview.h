#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "output/PagedDocument.h"
#include "output/ui/DocumentPreview.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPrintPreviewWidget;
class QPushButton;
class QToolButton;

namespace output::ui {

// The program's one preview window: shows a paged document (a report, a grid printout,
// a month chart), prints it, sets up the page, zooms, pages, finds text, follows the
// outline and exports. Painting goes page by page through the document; Stop ends it
// before the remaining pages.
class TfCustomPreview : public QWidget {
public:
    explicit TfCustomPreview(QWidget* parent = nullptr);
    ~TfCustomPreview() override;

    // The window of the run (made on first use under `parent`'s window).
    static TfCustomPreview* instance(QWidget* parent = nullptr);
    static TfCustomPreview* existingInstance();

    // The interface texts by key: captions, hints, the page of pages, the questions and
    // messages. Until they are given every text shows its key. The window's own caption
    // stays "Custom preview form - " and the document's title.
    void setTexts(const TextOf& text);

    // Replaces the document shown and brings the window to the front, not modally.
    void setDocument(std::shared_ptr<const PagedDocument> document,
                     std::vector<PreviewExport> exports = {});
    const PagedDocument* document() const { return document_.get(); }

    int pageCount() const;
    int currentPage() const;  // from 1
    void goToPage(int page);  // from 1
    QString statusText() const;

    // Looks for the text (any case) on the pages' texts, from the current page on (the
    // next page when the same text is looked for again), round to the first; goes to
    // the page found. False when no page has it.
    bool findText(const QString& text);

    // The export menu's entries: "PDF", "JPEG" then the given exports' filters.
    QStringList exportFilters() const;
    // Writes entry `index` of the export menu to `path` without asking.
    bool exportTo(int index, const QString& path);
    // The files entry `index` writes for `path`: the path, or each page's file for JPEG.
    QStringList exportFiles(int index, const QString& path) const;

    // The export menu's dialogs (tests answer in their place): the save dialog (the
    // proposed file and the filter; empty when cancelled), the question before existing
    // files are replaced (true to replace), the message of a failed export.
    std::function<QString(const QString& proposed, const QString& filter)> chooseExportFile;
    std::function<bool(const QString& question)> askOverwrite;
    std::function<void(const QString& message)> errorBox;

    // The page layout the user chose in page setup; the document's own when none.
    void setUserPageLayout(const std::optional<QPageLayout>& layout);

    // Asks the painting to stop before the next page.
    void stop() { stopRequested_ = true; }
    bool isPrinting() const { return printing_; }

    // Repaints the pages (after a page setup, or to re-read the document).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void applyTexts();
    void fillExportMenu();
    QString text(const char* key) const;
    void paintDocument(QPrinter* printer);
    void updateState();
    void fillOutline();
    void print();
    void pageSetup();
    void exportWithDialog(int index);

    TextOf text_;
    std::shared_ptr<const PagedDocument> document_;
    std::vector<PreviewExport> exports_;
    std::optional<QPageLayout> userLayout_;
    // A document given while the pages of the last one were painted.
    struct Pending {
        std::shared_ptr<const PagedDocument> document;
        std::vector<PreviewExport> exports;
    };
    std::optional<Pending> pending_;
    QPrinter printer_;
    bool printing_ = false;
    bool stopRequested_ = false;
    QString lastFind_;
    QString lastExportDir_;

    QPushButton* bPrint = nullptr;
    QPushButton* bPrinterSetupDialog = nullptr;
    QPushButton* bFirstPage = nullptr;
    QPushButton* bPrevPage = nullptr;
    QPushButton* bNextPage = nullptr;
    QPushButton* bLastPage = nullptr;
    QPushButton* bZoomIn = nullptr;
    QPushButton* bZoomOut = nullptr;
    QPushButton* bFitWidth = nullptr;
    QLineEdit* editFind = nullptr;
    QPushButton* bFind = nullptr;
    QToolButton* bExport = nullptr;
    QPushButton* bStop = nullptr;
    QPushButton* bClose = nullptr;
    QListWidget* listOutline = nullptr;
    QPrintPreviewWidget* PreviewBox1 = nullptr;
    QLabel* StatusBar1 = nullptr;
};

}  // namespace output::ui
