/*
 * Drives the preview window through showPreview with small TestDocument pages, and checks its
 * paging, caption, button states, zoom, find, outline, stopping, exports and the naming of JPEG
 * page files. Each test reaches the window through TfCustomPreview::existingInstance. A later
 * showPreview hands the same window a new document instead of making a second window.
 * TestDocument's onPaint callback and painted count let a test act in the middle of a painting.
 * pdfPages asks the pdfinfo program how many pages an exported PDF has.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "LangTexts.h"
#include "TestDocument.h"
#include "output/ui/CustomPreview.h"
#include "output/ui/DocumentExport.h"
#include "output/ui/DocumentPreview.h"

using output::ui::TfCustomPreview;

namespace {

// Three pages, where "apples" appears on pages 1 and 3 once case is ignored ("Apples" and "Plums
// and apples"), and "pears" appears only on page 2.
std::shared_ptr<TestDocument> threePages() {
    auto doc = std::make_shared<TestDocument>(
        std::vector<QString>{QStringLiteral("Apples"), QStringLiteral("Pears"),
                             QStringLiteral("Plums and apples")},
        QStringLiteral("Fruit"));
    // Each outline entry pairs a title with a zero-based page index. "Plums" at 2 is the third
    // page, so the outline test expects a click on it to make currentPage 3.
    doc->outline_ = {{QStringLiteral("Apples"), 0}, {QStringLiteral("Plums"), 2}};
    return doc;
}

// findChild gives nullptr when no child has that name, so a misspelt name crashes the caller's
// click instead of failing an expectation.
QPushButton* buttonOf(TfCustomPreview* w, const char* name) {
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

// What pdfinfo says of a file: its "Pages:" line's number, -1 when it cannot read it.
int pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    // Waits up to 30 seconds. A missing pdfinfo, a timeout or a nonzero exit all give -1, so the
    // page-count expectation fails instead of hanging.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    // Takes the digits after "Pages:" and its spacing. For example, "Pages:          3" gives 3.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST(CustomPreview, ShowsEveryPageWithPageOfPagesAndCaption) {
    output::ui::showPreview(nullptr, englishTexts(), threePages());
    TfCustomPreview* w = TfCustomPreview::existingInstance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pageCount(), 3);
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(w->statusText(), QStringLiteral("Page 1 of 3"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Custom preview form - Fruit"));
    // On page 1 only the backward button is off. Stop is off because no painting is running once
    // showPreview has returned here.
    EXPECT_FALSE(buttonOf(w, "bPrevPage")->isEnabled());
    EXPECT_TRUE(buttonOf(w, "bNextPage")->isEnabled());
    EXPECT_FALSE(buttonOf(w, "bStop")->isEnabled());
    EXPECT_TRUE(buttonOf(w, "bPrint")->isEnabled());

    buttonOf(w, "bNextPage")->click();
    EXPECT_EQ(w->currentPage(), 2);
    buttonOf(w, "bLastPage")->click();
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_EQ(w->statusText(), QStringLiteral("Page 3 of 3"));
    EXPECT_TRUE(buttonOf(w, "bPrevPage")->isEnabled());
    EXPECT_FALSE(buttonOf(w, "bNextPage")->isEnabled());
    buttonOf(w, "bFirstPage")->click();
    EXPECT_EQ(w->currentPage(), 1);

    // Opened fitting the page width; zoom in and out leave it, fit width comes back.
    auto* box = w->findChild<QPrintPreviewWidget*>(QStringLiteral("PreviewBox1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // The fitted factor is kept as the reference, because the zoom steps are judged against it
    // rather than against fixed numbers.
    const double fitted = box->zoomFactor();
    buttonOf(w, "bZoomIn")->click();
    // Zooming in leaves fit-to-width for a custom zoom. Two zoom-outs after that single zoom-in
    // must end below the fitted factor.
    EXPECT_EQ(box->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_GT(box->zoomFactor(), fitted);
    buttonOf(w, "bZoomOut")->click();
    buttonOf(w, "bZoomOut")->click();
    EXPECT_LT(box->zoomFactor(), fitted);
    buttonOf(w, "bFitWidth")->click();
    EXPECT_EQ(box->zoomMode(), QPrintPreviewWidget::FitToWidth);
}

TEST(CustomPreview, OneWindowForTheRunTakesTheNewDocument) {
    output::ui::showPreview(nullptr, englishTexts(), threePages());
    TfCustomPreview* first = TfCustomPreview::existingInstance();
    // Moving to page 3 and hiding the window lets the next showPreview prove that it shows the
    // window again and restarts at page 1 of the new document.
    first->goToPage(3);
    first->hide();
    auto one = std::make_shared<TestDocument>(std::vector<QString>{QStringLiteral("Only")},
                                              QStringLiteral("Single"));
    // Without texts the window keeps the ones it has.
    output::ui::showPreview(nullptr, one);
    // The same pointer means showPreview reused the window instead of creating another.
    EXPECT_EQ(TfCustomPreview::existingInstance(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->pageCount(), 1);
    EXPECT_EQ(first->statusText(), QStringLiteral("Page 1 of 1"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Custom preview form - Single"));
    EXPECT_FALSE(buttonOf(first, "bNextPage")->isEnabled());
}

TEST(CustomPreview, FindGoesToThePageAndOnToTheNext) {
    output::ui::showPreview(nullptr, englishTexts(), threePages());
    TfCustomPreview* w = TfCustomPreview::existingInstance();
    // Find ignores case, as "pears" finds "Pears" and "APPLES" finds "Apples". Each search starts
    // after the current page and wraps to the first page.
    EXPECT_TRUE(w->findText(QStringLiteral("pears")));
    EXPECT_EQ(w->currentPage(), 2);
    // "apples" is on pages 1 and 3: from page 2 the next one is 3, then round to 1.
    EXPECT_TRUE(w->findText(QStringLiteral("APPLES")));
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_TRUE(w->findText(QStringLiteral("APPLES")));
    EXPECT_EQ(w->currentPage(), 1);
    // A text that is on no page returns false and leaves the current page unchanged.
    EXPECT_FALSE(w->findText(QStringLiteral("cherries")));
    EXPECT_EQ(w->currentPage(), 1);
}

TEST(CustomPreview, OutlineListsTheSectionsAndGoesToTheirPages) {
    output::ui::showPreview(nullptr, englishTexts(), threePages());
    TfCustomPreview* w = TfCustomPreview::existingInstance();
    auto* list = w->findChild<QListWidget*>(QStringLiteral("listOutline"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isHidden());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Plums"));
    // The signal is emitted directly, as a mouse click on the item would emit it, so the item does
    // not have to be on screen.
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(w->currentPage(), 3);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(w->currentPage(), 1);

    // A document without sections has no outline to show.
    output::ui::showPreview(
        nullptr, englishTexts(),
        std::make_shared<TestDocument>(std::vector<QString>{QStringLiteral("x")}));
    // The outline list is the same widget as before. A document without sections hides it and
    // empties it instead of leaving the old entries.
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(list->count(), 0);
}

TEST(CustomPreview, StopEndsThePaintingBeforeTheRemainingPages) {
    std::vector<QString> words(12, QStringLiteral("page"));
    auto doc = std::make_shared<TestDocument>(words);
    bool sawPrinting = false;
    // onPaint gets the zero-based index of the page being painted. At index 3, the fourth page,
    // the callback checks the painting state (Stop on, Close and Print off) and clicks Stop from
    // inside the painting. The four pages painted so far, 0 to 3, are kept, which gives pageCount
    // 4.
    doc->onPaint = [&](int index) {
        TfCustomPreview* w = TfCustomPreview::existingInstance();
        if (index == 3) {
            sawPrinting = w->isPrinting() &&
                          w->findChild<QPushButton*>(QStringLiteral("bStop"))->isEnabled() &&
                          !w->findChild<QPushButton*>(QStringLiteral("bClose"))->isEnabled() &&
                          !w->findChild<QPushButton*>(QStringLiteral("bPrint"))->isEnabled();
            w->findChild<QPushButton*>(QStringLiteral("bStop"))->click();
        }
    };
    output::ui::showPreview(nullptr, englishTexts(), doc);
    TfCustomPreview* w = TfCustomPreview::existingInstance();
    EXPECT_TRUE(sawPrinting);
    EXPECT_EQ(w->pageCount(), 4);
    EXPECT_FALSE(w->isPrinting());
    EXPECT_TRUE(buttonOf(w, "bClose")->isEnabled());
    EXPECT_FALSE(buttonOf(w, "bStop")->isEnabled());
    // The stop holds for that painting only: the next one paints every page.
    doc->onPaint = nullptr;
    // refresh starts a new painting without the stop, so all twelve pages appear.
    w->refresh();
    EXPECT_EQ(w->pageCount(), 12);
}

TEST(CustomPreview, ExportsPdfJpegAndTheGivenFormats) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString written;
    // The given export comes after the two built-in entries, PDF at index 0 and JPEG pages at
    // index 1, so its filter is index 2.
    std::vector<output::ui::PreviewExport> exports{
        {QStringLiteral("Text (*.txt)"), [&](const QString& path) {
             written = path;
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
         }}};
    output::ui::showPreview(nullptr, englishTexts(), threePages(), exports);
    TfCustomPreview* w = TfCustomPreview::existingInstance();
    ASSERT_EQ(w->exportFilters().size(), 3);
    EXPECT_EQ(w->exportFilters()[2], QStringLiteral("Text (*.txt)"));

    const QString pdf = dir.filePath(QStringLiteral("fruit.pdf"));
    ASSERT_TRUE(w->exportTo(0, pdf));
    EXPECT_EQ(pdfPages(pdf), 3);

    const QString jpg = dir.filePath(QStringLiteral("fruit.jpg"));
    ASSERT_TRUE(w->exportTo(1, jpg));
    // With three pages, fruit.jpg becomes fruit-1.jpg to fruit-3.jpg, each numbered from one, and
    // fruit.jpg itself is never written.
    for (int i = 1; i <= 3; ++i) {
        QImage page(dir.filePath(QStringLiteral("fruit-%1.jpg").arg(i)));
        ASSERT_FALSE(page.isNull()) << i;
        // A4 at 150 dots per inch, portrait.
        EXPECT_NEAR(page.width(), 1240, 2);
        EXPECT_NEAR(page.height(), 1754, 2);
    }
    EXPECT_FALSE(QFile::exists(jpg));

    const QString txt = dir.filePath(QStringLiteral("fruit.txt"));
    EXPECT_TRUE(w->exportTo(2, txt));
    EXPECT_EQ(written, txt);
    // A folder that does not exist cannot take the PDF.
    EXPECT_FALSE(w->exportTo(0, dir.filePath(QStringLiteral("none/x.pdf"))));
}

TEST(DocumentExport, JpegPageNames) {
    struct Case {
        const char* path;
        int index, count;
        const char* expected;
    } cases[] = {
        {"/t/a.jpg", 0, 1, "/t/a.jpg"},
        {"/t/a.jpg", 0, 2, "/t/a-1.jpg"},
        {"/t/a.b.jpeg", 9, 12, "/t/a.b-10.jpeg"},
        {"/t/a", 1, 2, "/t/a-2.jpg"},
    };
    // A single page keeps the chosen name. With more pages, "-n" (index plus one) goes before the
    // last extension, so a.b.jpeg at index 9 gives a.b-10.jpeg, and a path without an extension
    // gets ".jpg".
    for (const Case& c : cases)
        EXPECT_EQ(output::ui::jpegPagePath(QString::fromLatin1(c.path), c.index, c.count),
                  QString::fromLatin1(c.expected))
            << c.path;
}

TEST(CustomPreview, ADocumentGivenWhilePaintingFollowsWhenThePaintingStops) {
    std::vector<QString> words(10, QStringLiteral("old"));
    auto old = std::make_shared<TestDocument>(words, QStringLiteral("Old"));
    auto next = std::make_shared<TestDocument>(
        std::vector<QString>{QStringLiteral("new"), QStringLiteral("new")}, QStringLiteral("New"));
    // showPreview is called while the third page (index 2) is painting. The old painting stops
    // after that page, so painted is 3, and the new document waits until the painting has ended.
    old->onPaint = [&](int index) {
        if (index == 2)
            output::ui::showPreview(nullptr, next);
    };
    output::ui::showPreview(nullptr, englishTexts(), old);
    TfCustomPreview* w = TfCustomPreview::existingInstance();
    // The old painting ended after the page it was on.
    EXPECT_EQ(old->painted, 3);
    EXPECT_EQ(w->document(), old.get());
    // The waiting document is taken up through the event loop, so until events are processed the
    // window still holds the old one.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->document(), next.get());
    EXPECT_EQ(w->pageCount(), 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Custom preview form - New"));
    EXPECT_FALSE(w->isPrinting());
}
