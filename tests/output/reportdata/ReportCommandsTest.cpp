// The window's report commands over the reports sheet, offscreen: which choice enables
// the two buttons, the error boxes of refused documents, the pay sheet's marking, the
// common report in the preview with its page count, and the word-processor file.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

#include "FrameFixture.h"
#include "app/ReportCommands.h"
#include "app/Sheets.h"
#include "output/report/ReportEngine.h"
#include "output/ui/CustomPreview.h"
#include "summary/sheets/CommonReportSheet.h"

namespace frametest {
namespace {

class ReportCommandsTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // Gives object 2 the path that objectPath returns below, so the report's path condition
        // and the object key name the same node.
        connection->execute("update ObjectTree set Path = \"Объект 1\" where ID = 2;");
        page->setObjectName(QStringLiteral("TabSheetCommonReport"));
        sheet = app::sheetInfo("TabSheetCommonReport")->factory(context, page);
        // The factory hands back the generic sheet. The cast is checked so that every test can
        // reach the common-report sheet's lists and radio buttons.
        reports = dynamic_cast<summary::CommonReportSheet*>(sheet.get());
        ASSERT_NE(reports, nullptr);
        context.session_.CurrentRole = 0;  // no administrator: every section allowed
        // The sheet is activated before the commands exist, so its lists are filled when the
        // commands first read them.
        reports->activate();
        // Both buttons are children of the window, which deletes them along with itself; the
        // fixture keeps only plain pointers.
        preview = new QToolButton(window.get());
        word = new QToolButton(window.get());
        // The lambdas capture this and are called later, so the commands always read the fixture's
        // current connection and sheet, not values taken here.
        app::ReportCommands::Window w;
        w.widget = window.get();
        w.texts = texts.get();
        w.messages = messages.get();
        w.state = &context.state_;
        w.connection = [this] { return connection.get(); };
        w.reportSheet = [this] { return reports; };
        w.objectId = [] { return std::int64_t(2); };
        w.objectPath = [] { return QStringLiteral("Объект 1"); };
        w.programFolder = dir.path();
        commands = std::make_unique<app::ReportCommands>(w, preview, word);
        // Replacing openFile records the written path instead of handing the file to the system,
        // and the Word test checks that path.
        commands->openFile = [this](const QString& path) { opened << path; };
    }
    void TearDown() override {
        // The commands go first because they reach the sheet through the raw pointer that
        // reportSheet returns, and the sheet is destroyed on the next line.
        commands.reset();
        sheet.reset();
        FrameFixture::TearDown();
    }
    // Returns the text of the last error box shown, or an empty string when none was shown.
    QString errorText() const { return boxes.boxes.empty() ? QString() : boxes.boxes.back().text; }

    std::unique_ptr<app::Sheet> sheet;
    // Points into sheet and owns nothing, so it stays valid only as long as sheet does.
    summary::CommonReportSheet* reports = nullptr;
    QToolButton* preview = nullptr;
    QToolButton* word = nullptr;
    std::unique_ptr<app::ReportCommands> commands;
    QStringList opened;
};

TEST_F(ReportCommandsTest, ButtonsFollowTheChoice) {
    // Before any update nothing is ticked, so the preview starts disabled.
    EXPECT_FALSE(preview->isEnabled());
    reports->ReportList->item(0)->setCheckState(Qt::Checked);
    commands->update();
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(word->isEnabled());
    // The second radio button switches to the list of separate documents, where a choice is made
    // by selecting a line rather than ticking it.
    reports->rbCommonReport2->click();
    commands->update();
    EXPECT_FALSE(preview->isEnabled());  // a separate document, none selected
    reports->ReportList2->item(1)->setSelected(true);
    commands->update();
    EXPECT_TRUE(word->isEnabled());
}

// Once the commands have seen the sheet (it was shown), ticking, choosing and selecting
// on it turn the buttons on and off at once, without waiting for another update.
TEST_F(ReportCommandsTest, ButtonsFollowTheSheetAsTheUserChooses) {
    // This first update is what lets the commands follow the sheet; the later changes are checked
    // with no further call.
    commands->update();
    EXPECT_FALSE(preview->isEnabled());
    reports->ReportList->item(3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(word->isEnabled());
    reports->ReportList->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(word->isEnabled());
    reports->rbCommonReport2->click();
    reports->ReportList2->item(0)->setSelected(true);
    EXPECT_TRUE(preview->isEnabled());
    reports->rbCommonReport1->click();
    EXPECT_FALSE(preview->isEnabled());
}

TEST_F(ReportCommandsTest, RefusedDocumentsShowTheirErrorAndNothingElse) {
    int shown = 0;
    // Counting the documents passed to show tells whether a refused command still reached the
    // preview.
    commands->show = [&shown](std::shared_ptr<const output::PagedDocument>) { ++shown; };
    reports->rbCommonReport2->click();
    reports->ReportList2->item(0)->setSelected(true);
    commands->ReportPreview();  // nothing marked on the supply grid
    EXPECT_EQ(errorText(), texts->text(QStringLiteral("TNS_MATERIALS_NOT SELECTED")));
    commands->PrintPaySheet();  // nothing marked on the assignments grid
    EXPECT_EQ(errorText(), texts->text(QStringLiteral("TNS_PERSONWORK_NOT SELECTED")));

    const std::int64_t work = addWork(2, "Стены");
    addAssignment(work, "Штукатурка");
    // Reading the largest key right after each insert gives that assignment's ID.
    const int first = int(scalar("select max(ID_PersonWork) from PersonWork;"));
    addAssignment(work, "Покраска");
    const int second = int(scalar("select max(ID_PersonWork) from PersonWork;"));
    // Only the second assignment is moved to currency 3, so marking both mixes two currencies.
    connection->execute("update Posts set ICurrency = 3 where Name_Post = \"Покраска\";");
    commands->GridPersonWorkMouseUp({second});
    // The expected first row is Покраска, the second assignment, so the pay sheet keeps the order
    // of marking and not the order of IDs.
    commands->GridPersonWorkMouseUp({first, second});  // the first marked second
    ASSERT_EQ(commands->paySheet().rows.size(), 2u);
    EXPECT_EQ(commands->paySheet().rows[0].Name_Post.toString(), QStringLiteral("Покраска"));
    commands->PrintPaySheet();
    EXPECT_EQ(errorText(), texts->text(QStringLiteral("TNS_CONVERT_ONE_CURRENCY")));
    EXPECT_EQ(shown, 0);

    commands->GridPersonWorkMouseUp({first});  // the other unmarked: one currency
    ASSERT_EQ(commands->paySheet().rows.size(), 1u);
    commands->PrintPaySheet();
    EXPECT_EQ(shown, 1);
    // An empty marking empties the rows, so a later PrintPaySheet would again find nothing
    // selected.
    commands->GridPersonWorkMouseUp({});
    EXPECT_TRUE(commands->paySheet().rows.empty());
}

TEST_F(ReportCommandsTest, CommonReportGoesToThePreviewWithItsPages) {
    for (int i = 0; i < 70; ++i)
        addWork(2, QStringLiteral("Работа %1").arg(i, 2, 10, QLatin1Char('0')).toStdString());
    // Every posting gets amount 1, cost 2 and sum 2, so each row carries values.
    connection->execute("update Posts set Amount = 1, Cost = 2, Summa = 2;");
    reports->ReportList->item(0)->setCheckState(Qt::Checked);
    // With sections 0 and 14 ticked, the 70 rows fill two pages.
    reports->ReportList->item(14)->setCheckState(Qt::Checked);
    commands->update();
    preview->click();
    // The preview is a single window, found through existingInstance after the click has opened
    // it.
    output::ui::TfCustomPreview* shown = output::ui::TfCustomPreview::existingInstance();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->document(), nullptr);
    EXPECT_EQ(shown->pageCount(), 2);
    EXPECT_EQ(shown->document()->pageCount(), 2);
    EXPECT_TRUE(boxes.boxes.empty());
    // In the window's language, the report's own export entries included.
    EXPECT_EQ(shown->statusText(), QStringLiteral("Страница 1 из 2"));
    const QStringList filters = shown->exportFilters();
    for (const char* entry : {"Страницы в JPEG (*.jpg)", "Таблица XML (*.xml)", "Текст (*.txt)",
                              "Текст для матричного принтера (*.prn)"})
        EXPECT_TRUE(filters.contains(QString::fromUtf8(entry))) << entry;
}

TEST_F(ReportCommandsTest, WordReportWritesReportRtfAndOpensIt) {
    addWork(2, "Стены");
    reports->ReportList->item(0)->setCheckState(Qt::Checked);
    commands->update();
    word->click();
    // The file is written into the program folder that the Window was given, under the name
    // report.rtf.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("report.rtf"));
    EXPECT_EQ(opened, QStringList{path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_FALSE(rtf.contains("\\page"));  // the common report flows
    EXPECT_TRUE(rtf.contains("\\'d1\\'f2\\'e5\\'ed\\'fb") || rtf.contains("\\u1057"))
        << rtf.toStdString();  // the row "Стены", in the code page or as Unicode
}

}  // namespace
}  // namespace frametest
