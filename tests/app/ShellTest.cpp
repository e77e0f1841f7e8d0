// The shell as a first-time user meets it: the left column's panels keep their sizes,
// the restore asks first, a new database is prepared without an "upgrade from ''".
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ProgramFolder.h"
#include "app/JetDatabase.h"
#include "jet/Connection.h"
#include "tree/ObjectTree.h"
#include "tree/TmsDBTreeView.h"

using app::BoxKind;

namespace {

// Counts rows through the form's own connection; the dynamic_cast relies on makeForm's factory
// making a JetDatabase.
std::int64_t objectCount(app::TMainForm& form) {
    auto* db = dynamic_cast<app::JetDatabase*>(form.database());
    return db->connection()->scalar("select count(*) from ObjectTree;").toInt();
}

// Starts, shows and waits until exposed and a bit longer, so layout and splitter sizes have
// settled before a test reads them.
std::unique_ptr<app::TMainForm> shown(const ProgramFolder& folder) {
    auto form = folder.makeForm();
    EXPECT_TRUE(form->startUp());
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::qWait(30);
    return form;
}

// Sets the file's modification time so the restore question shows a known time; setFileTime needs
// an open file, hence ReadWrite.
void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace

// Splitter sizes set once must come back unchanged on each of five later starts.
TEST(ShellLayout, LeftColumnPanelsComeBackExactlyAfterFiveRestarts) {
    ProgramFolder folder;
    BoxRecorder boxes;
    QList<int> left;
    {
        auto form = shown(folder);
        // The user drags the handles: a taller section list, a smaller notes panel.
        const QList<int> before = form->LeftSplitter->sizes();
        ASSERT_EQ(before.size(), 4);
        QList<int> sizes = before;
        // +57 - 23 - 34 = 0, so the total height is unchanged and setSizes need not rescale.
        sizes[1] += 57;
        sizes[3] -= 23;
        sizes[0] -= 34;
        form->LeftSplitter->setSizes(sizes);
        QTest::qWait(10);
        // The sizes the splitter actually took, which may differ from those asked; these are what
        // must come back.
        left = form->LeftSplitter->sizes();
        ASSERT_GT(left[1], before[1]);
        // Closing saves the layout; the block ends so this form is gone before the next start.
        form->close();
    }
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        auto form = shown(folder);
        EXPECT_EQ(form->LeftSplitter->sizes(), left);
        // The section list is the second splitter widget, so its height is left[1].
        EXPECT_EQ(form->PanelTreeViewTab->height(), left[1]);
        form->close();
    }
}

TEST(ShellLayout, AHiddenPanelStaysHiddenAndTheOthersKeepTheirSizes) {
    ProgramFolder folder;
    BoxRecorder boxes;
    QList<int> left;
    {
        auto form = shown(folder);
        // Hides the group panel before the sizes are changed.
        form->actions.at("ToggleGroupBox")->trigger();
        QList<int> sizes = form->LeftSplitter->sizes();
        sizes[1] = 301;
        // Keeps the first panel at 100 or more.
        sizes[0] = std::max(sizes[0] - 50, 100);
        form->LeftSplitter->setSizes(sizes);
        QTest::qWait(10);
        left = form->LeftSplitter->sizes();
        form->close();
    }
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        auto form = shown(folder);
        // The hidden panel is still hidden after each restart.
        EXPECT_TRUE(form->PanelGroupTree->isHidden());
        EXPECT_EQ(form->LeftSplitter->sizes(), left);
        form->close();
    }
}

// The restore proposes the last backup, asks before replacing and shows the copy's name and time.
TEST(ShellRestore, AsksFirstNamingTheCopyAndItsDate) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    ASSERT_TRUE(form->Login());
    const std::int64_t objects = objectCount(*form);
    // Replaces the save dialog with a fixed file name.
    form->askBackupFile = [&](const QString&) { return folder.path("friday.mdb"); };
    form->Backup();
    ASSERT_TRUE(QFile::exists(folder.path("friday.mdb")));
    // The question below must show this modification time.
    setModified(folder.path("friday.mdb"), QDateTime(QDate(2026, 3, 6), QTime(17, 45)));
    // An object added after the backup, so a restore shows as the count falling back.
    form->objectTree()->AddNode()->trigger();
    ASSERT_EQ(objectCount(*form), objects + 1);

    // The copy made last is proposed.
    QString proposed;
    // Records the proposed path and accepts it unchanged.
    form->askRestoreFile = [&](const QString& p) {
        proposed = p;
        return p;
    };
    struct Case {
        const char* name;
        app::BoxAnswer answer;
        std::int64_t objectsAfter;
    };
    // No runs first and leaves the database as it was, so the Yes case still starts from objects +
    // 1.
    for (const Case& c : {Case{"No keeps the database", app::BoxAnswer::No, objects + 1},
                          Case{"Yes restores the copy", app::BoxAnswer::Yes, objects}}) {
        SCOPED_TRACE(c.name);
        boxes.sink.boxes.clear();
        // The recording sink answers the question with this.
        boxes.sink.answers = {c.answer};
        form->RestoreDB();
        EXPECT_EQ(proposed, folder.path("friday.mdb"));
        ASSERT_FALSE(boxes.sink.boxes.empty());
        const auto& question = boxes.sink.boxes.front();
        EXPECT_EQ(question.kind, BoxKind::Question);
        EXPECT_TRUE(question.text.contains("friday.mdb")) << question.text.toStdString();
        EXPECT_TRUE(question.text.contains("06.03.2026 17:45")) << question.text.toStdString();
        // Only a restore that happened ends with an information box.
        EXPECT_EQ(boxes.count(BoxKind::Information), c.answer == app::BoxAnswer::Yes ? 1 : 0);
        // After either answer the database is open.
        EXPECT_TRUE(form->database()->isOpen());
        EXPECT_EQ(objectCount(*form), c.objectsAfter);
    }
    form->close();
}

// Choosing the live database file as the copy is refused with an error, before any question, and
// the file stays byte for byte the same.
TEST(ShellRestore, TheLiveDatabaseIsNeitherProposedNorCopiedOverItself) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    boxes.sink.boxes.clear();
    // A layout that remembers the database itself as the last restore's file.
    form->OpenDialogBackupFileName = folder.path("Marvolin3.mdb");
    QString proposed;
    form->askRestoreFile = [&](const QString& p) {
        proposed = p;
        // The "./" component means the path must be normalized, not compared as text, to spot the
        // live file.
        return folder.path("./Marvolin3.mdb");
    };
    const QByteArray before = folder.read("Marvolin3.mdb");
    boxes.sink.answers = {app::BoxAnswer::Yes};
    form->RestoreDB();
    EXPECT_EQ(proposed, folder.path("Marvolin3_backup.mdb"));
    ASSERT_EQ(boxes.sink.boxes.size(), 1u);
    // A single error box: no question was asked.
    EXPECT_EQ(boxes.sink.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(boxes.sink.boxes[0].text, "Это сама база, а не копия.");
    // Byte comparison of the whole file before and after.
    EXPECT_EQ(folder.read("Marvolin3.mdb"), before);
    EXPECT_TRUE(form->database()->isOpen());
    form->close();
}

// A database holding an older version gets one information box naming the old and the new version.
TEST(ShellStart, AnOlderFileKeepsTheUpgradeNoticeWithItsVersion) {
    ProgramFolder folder;
    {
        // A direct connection inside a block, closed before the form opens the file.
        auto c =
            jet::Connection::open(QFile::encodeName(folder.path("Marvolin3.mdb")).toStdString());
        // Info row 2 holds the stored version text; it is replaced by an older one.
        c->execute("delete from Info where ID_Info = 2;");
        c->execute("insert into Info (ID_Info, Info_Name) values (2, '4.20');");
    }
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    // Exactly one box is shown: the upgrade notice.
    ASSERT_EQ(boxes.sink.boxes.size(), 1u);
    EXPECT_EQ(boxes.sink.boxes[0].kind, BoxKind::Information);
    EXPECT_EQ(boxes.sink.boxes[0].text,
              "База данных версии \"4.20\" будет обновлена до версии \"4.43\".");
    // StoredVersion still holds the version read from the file.
    EXPECT_EQ(form->StoredVersion, "4.20");
    form->close();
}

// The Edit menu lists the object tree's commands, and after a backup reopens the tree they are the
// new tree's actions.
TEST(ShellMenus, TheEditMenuCarriesTheTreesCommandsAfterEveryReopen) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    ASSERT_TRUE(form->Login());  // no administrator: every right
    auto* edit = form->menuBar()->findChild<QMenu*>("Edit1");
    ASSERT_NE(edit, nullptr);
    auto names = [edit] {
        QStringList n;
        for (QAction* a : edit->actions()) {
            // Separators are shown as "|" so the expected list can show where they sit.
            n << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        }
        return n;
    };
    const QStringList expected = {"EditCut1", "EditCopy1", "EditPaste1", "EditSelectAll1", "|",
                                  "AddNode",  "AddObject", "RenameNode", "DelNode"};
    EXPECT_EQ(names(), expected);
    // A backup closes and reopens the tree with new commands: the menu follows.
    form->askBackupFile = [&](const QString&) { return folder.path("copy.mdb"); };
    form->Backup();
    EXPECT_EQ(names(), expected);
    QAction* add = nullptr;
    for (QAction* a : edit->actions()) {
        // Keeps the last action named AddObject.
        add = a->objectName() == "AddObject" ? a : add;
    }
    // The menu must hold the reopened tree's action, not one from before the backup.
    ASSERT_EQ(add, form->objectTree()->AddObject());
    const std::int64_t objects = objectCount(*form);
    add->trigger();
    EXPECT_EQ(objectCount(*form), objects + 1);
    form->close();
}

// With the materials section's tabs too wide for the window, the right scroll arrow must reach the
// last one even though the hidden tabs of other sections follow it.
TEST(ShellTabs, TheScrollArrowReachesTheTabsThatDoNotFit) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = shown(folder);
    form->ShowSection(form->texts().text("TNS_MATERIALS"));
    // 1000 pixels wide is meant to leave the seven materials tabs without room; the assertion
    // below says so if they fit.
    form->resize(1000, 800);
    QTest::qWait(50);
    QTabBar* tabs = form->FormPanel->tabBar();
    QToolButton* right = nullptr;
    // The tab bar's scroll buttons are QToolButton children; the one with the right arrow is kept.
    for (QToolButton* b : tabs->findChildren<QToolButton*>()) {
        right = b->arrowType() == Qt::RightArrow ? b : right;
    }
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(right->isVisible()) << "the materials' tabs fit: make the window narrower";
    int first = -1;
    int last = -1;
    // The first and last visible tab indices; the hidden tabs of other sections lie outside this
    // range.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->isTabVisible(i)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    ASSERT_GT(tabs->tabRect(last).right(), right->x());  // the last tab is cut off
    // The sheets of the other sections lie hidden after the materials' last one: the
    // arrow must still scroll.
    EXPECT_TRUE(right->isEnabled());
    int clicks = 0;
    // At most ten clicks, so an arrow that never disables cannot loop forever.
    while (right->isEnabled() && clicks < 10) {
        right->click();
        QTest::qWait(10);
        ++clicks;
    }
    // The first visible tab has scrolled off the left edge.
    EXPECT_LT(tabs->tabRect(first).left(), 0);
    EXPECT_LT(tabs->tabRect(last).right(), right->x());  // the last tab shows whole
    EXPECT_FALSE(right->isEnabled());                    // and the arrow rests
    form->close();
}
