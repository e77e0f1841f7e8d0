/*
 * A single top-level window that shows a PagedDocument through a print preview, with page
 * navigation, a text search, printing, page setup and export to PDF, JPEG pages or formats the
 * caller supplies. setDocument stores the document; the preview widget then asks for its pages
 * through paintRequested, and paintDocument draws them. print() also draws through paintDocument,
 * so both share the printing_ and stopRequested_ flags, the optional user page layout and the
 * pending document queued while a painting runs. Captions come from a caller-given lookup that
 * falls back to the key itself, and the export menu's entries line up by index with exportFilters
 * and exportTo.
 */
#include "output/ui/CustomPreview.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "db/Format.h"
#include "output/ui/DocumentExport.h"

namespace output::ui {

namespace {

// A QPointer turns null when the window is deleted, so instance() builds a fresh one after that.
QPointer<TfCustomPreview>& theInstance() {
    static QPointer<TfCustomPreview> window;
    return window;
}

// The caption may be left empty here; applyTexts fills it once the texts are known.
QPushButton* button(QWidget* parent, const char* name, const QString& caption = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A file name made of the document's title.
QString fileBase(const QString& title) {
    // Characters listed in bad and control characters below 32 become underscores, e.g. "Sales:
    // Q1/Q2" gives "Sales_ Q1_Q2"; a blank title gives "document".
    QString name = title.trimmed();
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : name)
        if (bad.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("document") : name;
}

// The first extension of a save dialog's filter: "Rich text (*.rtf)" gives "rtf".
QString filterSuffix(const QString& filter) {
    // Only letters and digits after "*." are taken: "JPEG (*.jpg *.jpeg)" gives "jpg", while "*.*"
    // or a filter without "*." gives an empty suffix, so no extension is proposed.
    const int star = filter.indexOf(QStringLiteral("*."));
    if (star < 0)
        return {};
    int end = star + 2;
    while (end < filter.size() && filter[end].isLetterOrNumber())
        ++end;
    return filter.mid(star + 2, end - star - 2);
}

// Always the first filter, which exportTo handles as index 0.
const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");

}  // namespace

// Qt::Window makes this a top-level window even with a parent. buildWidgets has to run before
// applyTexts, which sets captions on the buttons it creates. The three dialog callbacks are only
// defaults: exportWithDialog checks each for null before using it.
TfCustomPreview::TfCustomPreview(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("fCustomPreview"));
    setWindowTitle(QStringLiteral("Custom preview form"));
    buildWidgets();
    chooseExportFile = [this](const QString& proposed, const QString& filter) {
        // The overwrite question is ours: it names the files really replaced.
        return QFileDialog::getSaveFileName(this, text("TNS_PREVIEW_EXPORT"), proposed, filter,
                                            nullptr, QFileDialog::DontConfirmOverwrite);
    };
    askOverwrite = [this](const QString& question) {
        return QMessageBox::question(this, text("TNS_PREVIEW_EXPORT"), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    errorBox = [this](const QString& message) {
        QMessageBox::critical(this, text("TNS_ERROR"), message);
    };
    applyTexts();
    resize(1100, 760);
    // Centring uses the size just set by resize, so the window's middle lands on the middle of the
    // screen's free area.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    updateState();
}

TfCustomPreview::~TfCustomPreview() = default;

// The parent given by the first call wins: while the window lives, later parents are ignored.
// Without a parent nothing else would delete the window, so it is deleted when the application is
// about to quit.
TfCustomPreview* TfCustomPreview::instance(QWidget* parent) {
    QPointer<TfCustomPreview>& window = theInstance();
    if (!window) {
        window = new TfCustomPreview(parent ? parent->window() : nullptr);
        if (!window->parent())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    return window;
}

// Unlike instance(), never creates the window; gives null if none exists.
TfCustomPreview* TfCustomPreview::existingInstance() {
    return theInstance();
}

void TfCustomPreview::setTexts(const TextOf& text) {
    text_ = text;
    applyTexts();
}

// Without a lookup the key itself is shown, e.g. "TNS_PREVIEW_PRINT".
QString TfCustomPreview::text(const char* key) const {
    const QString k = QString::fromLatin1(key);
    return text_ ? text_(k) : k;
}

// Minimum sizes are measured after the captions change, since caption lengths depend on the texts.
// Narrow buttons get their text width plus 32 pixels, but at least 44: a "+" some 8 pixels wide
// gets 44.
void TfCustomPreview::applyTexts() {
    bPrint->setText(text("TNS_PREVIEW_PRINT"));
    bPrinterSetupDialog->setText(text("TNS_PREVIEW_PRINTER_SETUP"));
    bPrevPage->setText(text("TNS_PREVIEW_PREV_PAGE"));
    bNextPage->setText(text("TNS_PREVIEW_NEXT_PAGE"));
    bFirstPage->setToolTip(text("TNS_PREVIEW_FIRST_PAGE"));
    bLastPage->setToolTip(text("TNS_PREVIEW_LAST_PAGE"));
    bZoomIn->setToolTip(text("TNS_PREVIEW_ZOOM_IN"));
    bZoomOut->setToolTip(text("TNS_PREVIEW_ZOOM_OUT"));
    bFitWidth->setText(text("TNS_PREVIEW_FIT_WIDTH"));
    editFind->setPlaceholderText(text("TNS_PREVIEW_FIND_HINT"));
    bFind->setText(text("TNS_PREVIEW_FIND"));
    bExport->setText(text("TNS_PREVIEW_EXPORT"));
    bStop->setText(text("TNS_PREVIEW_STOP"));
    bClose->setText(text("TNS_CLOSE"));
    for (QPushButton* b :
         {bPrint, bPrinterSetupDialog, bPrevPage, bNextPage, bFitWidth, bFind, bStop, bClose})
        b->setMinimumSize(std::max(75, b->sizeHint().width()), 25);
    bExport->setMinimumSize(std::max(75, bExport->sizeHint().width()), 25);
    // Narrow, but wide enough for their captions inside a skin's padding.
    for (QPushButton* b : {bFirstPage, bLastPage, bZoomIn, bZoomOut})
        b->setMinimumSize(std::max(44, b->fontMetrics().horizontalAdvance(b->text()) + 32), 25);
    // Rebuilt because the JPEG entry's caption comes from the texts.
    fillExportMenu();
    updateState();
}

// Each action captures its index: 0 is PDF, 1 is JPEG pages, and 2 onward are the caller's
// exports, in the order exportFilters gives.
void TfCustomPreview::fillExportMenu() {
    QMenu* menu = bExport->menu();
    menu->clear();
    const QStringList filters = exportFilters();
    for (int i = 0; i < filters.size(); ++i)
        menu->addAction(filters[i] + QStringLiteral("..."), this,
                        [this, i] { exportWithDialog(i); });
}

void TfCustomPreview::buildWidgets() {
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(4, 4, 4, 4);
    bPrint = button(top, "bPrint");
    bPrinterSetupDialog = button(top, "bPrinterSetupDialog");
    bFirstPage = button(top, "bFirstPage", QStringLiteral("|<"));
    bPrevPage = button(top, "bPrevPage");
    bNextPage = button(top, "bNextPage");
    bLastPage = button(top, "bLastPage", QStringLiteral(">|"));
    bZoomIn = button(top, "bZoomIn", QStringLiteral("+"));
    bZoomOut = button(top, "bZoomOut", QStringLiteral("-"));
    bFitWidth = button(top, "bFitWidth");
    editFind = new QLineEdit(top);
    editFind->setObjectName(QStringLiteral("editFind"));
    editFind->setMinimumWidth(80);
    editFind->setMaximumWidth(200);
    bFind = button(top, "bFind");
    bExport = new QToolButton(top);
    bExport->setObjectName(QStringLiteral("bExport"));
    // InstantPopup makes a click open the export menu; the button has no action of its own.
    bExport->setPopupMode(QToolButton::InstantPopup);
    bExport->setMenu(new QMenu(bExport));
    bStop = button(top, "bStop");
    bClose = button(top, "bClose");
    for (QWidget* w : std::initializer_list<QWidget*>{
             bPrint, bPrinterSetupDialog, bFirstPage, bPrevPage, bNextPage, bLastPage, bZoomIn,
             bZoomOut, bFitWidth, editFind, bFind, bExport, bStop, bClose})
        row->addWidget(w);
    row->addStretch();

    printer_.setOutputFormat(QPrinter::NativeFormat);
    auto* split = new QSplitter(Qt::Horizontal, this);
    listOutline = new QListWidget(split);
    listOutline->setObjectName(QStringLiteral("listOutline"));
    PreviewBox1 = new QPrintPreviewWidget(&printer_, split);
    PreviewBox1->setObjectName(QStringLiteral("PreviewBox1"));
    // Filtering the preview and its current children lets eventFilter swallow their paint events
    // while pages are being drawn.
    PreviewBox1->installEventFilter(this);
    for (QWidget* child : PreviewBox1->findChildren<QWidget*>())
        child->installEventFilter(this);
    split->addWidget(listOutline);
    split->addWidget(PreviewBox1);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 720});
    // Stays hidden until fillOutline finds entries.
    listOutline->hide();

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setContentsMargins(6, 2, 6, 2);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top);
    column->addWidget(split, 1);
    column->addWidget(StatusBar1);

    // The preview asks for its pages through this signal; paintDocument draws them onto the
    // printer it passes.
    connect(PreviewBox1, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { paintDocument(printer); });
    connect(PreviewBox1, &QPrintPreviewWidget::previewChanged, this, [this] { updateState(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(bPrinterSetupDialog, &QPushButton::clicked, this, [this] { pageSetup(); });
    connect(bFirstPage, &QPushButton::clicked, this, [this] { goToPage(1); });
    // goToPage ignores a page out of range, so Previous on page 1 does nothing.
    connect(bPrevPage, &QPushButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(bNextPage, &QPushButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(bLastPage, &QPushButton::clicked, this, [this] { goToPage(pageCount()); });
    connect(bZoomIn, &QPushButton::clicked, PreviewBox1, [this] { PreviewBox1->zoomIn(); });
    connect(bZoomOut, &QPushButton::clicked, PreviewBox1, [this] { PreviewBox1->zoomOut(); });
    connect(bFitWidth, &QPushButton::clicked, PreviewBox1, &QPrintPreviewWidget::fitToWidth);
    // Empty text is ignored. On success goToPage has already refreshed the status line; on failure
    // the not-found message is appended to it.
    auto find = [this] {
        if (!editFind->text().isEmpty() && !findText(editFind->text()))
            StatusBar1->setText(statusText() + QStringLiteral(" - ") +
                                db::formatText(text("TNS_PREVIEW_NOT_FOUND"), {editFind->text()}));
    };
    connect(bFind, &QPushButton::clicked, this, find);
    connect(editFind, &QLineEdit::returnPressed, this, find);
    connect(bStop, &QPushButton::clicked, this, [this] { stop(); });
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    // Outline entries hold 0-based pages, goToPage takes 1-based ones; both a click and activation
    // navigate.
    connect(listOutline, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goToPage(item->data(Qt::UserRole).toInt() + 1); });
    connect(listOutline, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { goToPage(item->data(Qt::UserRole).toInt() + 1); });
}

// While a painting runs, the new document waits in pending_ and Stop is requested; a later call
// before it is taken replaces it, so only the newest document is shown. Otherwise the search
// restarts, the menu and outline are rebuilt, the pages are drawn again and the window opens at
// page 1, fitted to width.
void TfCustomPreview::setDocument(std::shared_ptr<const PagedDocument> document,
                                  std::vector<PreviewExport> exports) {
    if (printing_) {
        // The painting going on ends at its next page; the new document follows it.
        pending_ = Pending{std::move(document), std::move(exports)};
        stop();
        return;
    }
    document_ = std::move(document);
    exports_ = std::move(exports);
    lastFind_.clear();

    fillExportMenu();
    fillOutline();
    refresh();
    PreviewBox1->fitToWidth();
    goToPage(1);
    // A minimized window is restored before being raised and activated.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    updateState();
}

void TfCustomPreview::fillOutline() {
    listOutline->clear();
    if (document_)
        for (const PagedDocument::OutlineEntry& e : document_->outline()) {
            auto* item = new QListWidgetItem(e.text, listOutline);
            item->setData(Qt::UserRole, e.page);
        }
    listOutline->setVisible(listOutline->count() > 0);
}

void TfCustomPreview::refresh() {
    PreviewBox1->updatePreview();
    updateState();
}

void TfCustomPreview::setUserPageLayout(const std::optional<QPageLayout>& layout) {
    userLayout_ = layout;
    refresh();
}

// Both the preview's printer and the one from print() arrive here. The printing_ check keeps a
// paint request arriving during processEvents from starting a second, nested painting.
void TfCustomPreview::paintDocument(QPrinter* printer) {
    // Kept for the whole painting, whatever happens to document_ meanwhile.
    const std::shared_ptr<const PagedDocument> document = document_;
    if (!document || printing_)
        return;
    printing_ = true;
    stopRequested_ = false;
    updateState();

    const QPageLayout own = document->pageLayout();
    // A layout chosen in page setup wins over the document's own.
    printer->setPageLayout(userLayout_ ? *userLayout_ : own);
    QPainter painter;
    if (painter.begin(printer)) {
        const double dpi = printer->resolution();
        // Translating by the paint rect's corner moves the origin from the margin to the paper's
        // corner, so the document draws in whole-page coordinates.
        const QRectF paintRect = printer->pageLayout().paintRectPixels(printer->resolution());
        // On paper the user chose, the document's page is scaled to fit it.
        double k = 1.0;
        // k is the smaller ratio, so the whole page fits: A4 (210×297 mm) onto A5 (148×210 mm)
        // gives min(0.705, 0.707) = 0.705; a page of zero size keeps 1.
        if (userLayout_) {
            const QSizeF mine = own.fullRect(QPageLayout::Millimeter).size();
            const QSizeF theirs = userLayout_->fullRect(QPageLayout::Millimeter).size();
            if (mine.width() > 0 && mine.height() > 0)
                k = std::min(theirs.width() / mine.width(), theirs.height() / mine.height());
        }
        // A printer may ask for a range of pages (from 1; 0 means all of them).
        const int count = document->pageCount();
        // E.g. from 2 and to 5 on a 3-page document give first 1 and last 3, so 0-based pages 1
        // and 2 are drawn.
        const int first = printer->fromPage() > 0 ? printer->fromPage() - 1 : 0;
        const int last = printer->toPage() > 0 ? std::min(count, printer->toPage()) : count;
        for (int page = first; page < last; ++page) {
            if (page > first) {
                // Let Stop be pressed between pages.
                QCoreApplication::processEvents();
                if (stopRequested_)
                    break;
                // A new page is started only between pages; the first page is already open once
                // painting begins.
                printer->newPage();
            }
            painter.save();
            painter.translate(-paintRect.topLeft());
            painter.scale(k, k);
            document->paintPage(painter, page, dpi);
            painter.restore();
        }
        painter.end();
    }
    // The view is updated because its paint events were swallowed during the painting.
    printing_ = false;
    stopRequested_ = false;
    PreviewBox1->update();
    if (pending_)
        QTimer::singleShot(0, this, [this] {
            if (!pending_)
                return;
            Pending next = std::move(*pending_);
            pending_.reset();
            setDocument(std::move(next.document), std::move(next.exports));
        });
}

bool TfCustomPreview::eventFilter(QObject* watched, QEvent* event) {
    // While the pages are recorded anew the view must not paint the old ones, which the
    // recording frees, when Stop is given its chance between pages.
    if (printing_ && event->type() == QEvent::Paint)
        return true;
    return QWidget::eventFilter(watched, event);
}

int TfCustomPreview::pageCount() const {
    return PreviewBox1->pageCount();
}

int TfCustomPreview::currentPage() const {
    return PreviewBox1->currentPage();
}

// Pages run from 1 to pageCount; anything else is ignored.
void TfCustomPreview::goToPage(int page) {
    if (page < 1 || page > pageCount())
        return;
    PreviewBox1->setCurrentPage(page);
    updateState();
}

QString TfCustomPreview::statusText() const {
    return db::formatText(text("TNS_PREVIEW_PAGE_OF"),
                          {QString::number(currentPage()), QString::number(pageCount())});
}

// While painting, Stop is the only button left enabled, and Close stays off until painting ends.
// Print also needs at least one page.
void TfCustomPreview::updateState() {
    const int page = currentPage(), count = pageCount();
    bStop->setEnabled(printing_);
    bClose->setEnabled(!printing_);
    bPrint->setEnabled(!printing_ && document_ && count > 0);
    bPrinterSetupDialog->setEnabled(!printing_ && document_);
    bExport->setEnabled(!printing_ && document_);
    bFirstPage->setEnabled(!printing_ && page > 1);
    bPrevPage->setEnabled(!printing_ && page > 1);
    bNextPage->setEnabled(!printing_ && page < count);
    bLastPage->setEnabled(!printing_ && page < count);
    bFind->setEnabled(!printing_ && document_);
    StatusBar1->setText(statusText());
    setWindowTitle(QStringLiteral("Custom preview form - ") +
                   (document_ ? document_->title() : QString()));
}

// Search is case-insensitive, wraps around the document and matches within one text run at a time.
bool TfCustomPreview::findText(const QString& text) {
    if (!document_ || text.isEmpty() || pageCount() == 0)
        return false;
    const int count = pageCount();
    // The same text again goes on past the page of the last match.
    const int start = (text == lastFind_ ? currentPage() : currentPage() - 1) % count;
    lastFind_ = text;
    for (int i = 0; i < count; ++i) {
        const int page = (start + i) % count;
        for (const PagedDocument::TextRun& run : document_->pageTexts(page))
            if (run.text.contains(text, Qt::CaseInsensitive)) {
                goToPage(page + 1);
                return true;
            }
    }
    return false;
}

// The order here must match the indices exportTo and fillExportMenu use.
QStringList TfCustomPreview::exportFilters() const {
    QStringList filters{kPdfFilter, text("TNS_PREVIEW_JPEG_PAGES")};
    for (const PreviewExport& e : exports_)
        filters << e.filter;
    return filters;
}

// JPEG counts as written when writeJpegPages returns any file; an index past the caller's exports,
// or an export without a write function, gives false.
bool TfCustomPreview::exportTo(int index, const QString& path) {
    if (!document_ || index < 0)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    if (index == 0)
        ok = writePdf(*document_, path);
    else if (index == 1)
        ok = !writeJpegPages(*document_, path).isEmpty();
    else if (size_t(index - 2) < exports_.size() && exports_[index - 2].write)
        ok = exports_[index - 2].write(path);
    QApplication::restoreOverrideCursor();
    return ok;
}

// JPEG writes one file per page, named by jpegPagePath; every other format writes just the given
// path.
QStringList TfCustomPreview::exportFiles(int index, const QString& path) const {
    if (index != 1 || !document_)
        return {path};
    QStringList files;
    const int count = document_->pageCount();
    for (int page = 0; page < count; ++page)
        files << jpegPagePath(path, page, count);
    return files;
}

// The proposal joins the last export folder, the cleaned title and the filter's suffix, e.g.
// "/home/u" and "Report 1" with PDF give "/home/u/Report 1.pdf". A cancelled dialog returns an
// empty path and ends here. The chosen folder is remembered even if the export is then refused.
void TfCustomPreview::exportWithDialog(int index) {
    const QStringList filters = exportFilters();
    if (index < 0 || index >= filters.size() || !document_)
        return;
    if (lastExportDir_.isEmpty())
        lastExportDir_ = QDir::homePath();
    const QString suffix = filterSuffix(filters[index]);
    const QString proposed = lastExportDir_ + QLatin1Char('/') + fileBase(document_->title()) +
                             (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    const QString path = chooseExportFile ? chooseExportFile(proposed, filters[index]) : QString();
    if (path.isEmpty())
        return;
    lastExportDir_ = QFileInfo(path).absolutePath();
    // The question names the files the export replaces (the pages' files for JPEG).
    const QStringList files = exportFiles(index, path);
    QStringList existing;
    for (const QString& f : files)
        if (QFileInfo::exists(f))
            existing << QDir::toNativeSeparators(f);
    if (!existing.isEmpty()) {
        // For several files the question gives how many exist out of how many, and names the first
        // existing one.
        const QString question =
            files.size() == 1
                ? db::formatText(text("TNS_PREVIEW_OVERWRITE"), {existing.constFirst()})
                : db::formatText(text("TNS_PREVIEW_OVERWRITE_PAGES"),
                                 {QString::number(existing.size()), QString::number(files.size()),
                                  existing.constFirst()});
        // A missing askOverwrite counts as No.
        if (!askOverwrite || !askOverwrite(question))
            return;
    }
    if (!exportTo(index, path) && errorBox)
        errorBox(
            db::formatText(text("TNS_PREVIEW_WRITE_FAILED"), {QDir::toNativeSeparators(path)}));
}

// A separate high-resolution printer is used, so printing leaves the preview's printer alone. The
// dialog's range is at least 1 to 1, even with no pages; paintDocument then reads the chosen range
// from the printer.
void TfCustomPreview::print() {
    if (!document_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(userLayout_ ? *userLayout_ : document_->pageLayout());
    printer.setDocName(document_->title());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    paintDocument(&printer);
    updateState();
}

// A temporary printer starts from the layout now in use; only an accepted dialog stores its
// layout, which redraws the preview.
void TfCustomPreview::pageSetup() {
    if (!document_)
        return;
    QPrinter printer;
    printer.setPageLayout(userLayout_ ? *userLayout_ : document_->pageLayout());
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        setUserPageLayout(printer.pageLayout());
}

void showPreview(QWidget* parent, std::shared_ptr<const output::PagedDocument> document,
                 std::vector<PreviewExport> exports) {
    TfCustomPreview::instance(parent)->setDocument(std::move(document), std::move(exports));
}

// The texts are set before the document, so the rebuilt menu and status line already use them.
void showPreview(QWidget* parent, const TextOf& text,
                 std::shared_ptr<const output::PagedDocument> document,
                 std::vector<PreviewExport> exports) {
    TfCustomPreview* window = TfCustomPreview::instance(parent);
    window->setTexts(text);
    window->setDocument(std::move(document), std::move(exports));
}

}  // namespace output::ui
