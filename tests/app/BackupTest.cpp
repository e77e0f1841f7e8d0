#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <QAction>
#include "ProgramFolder.h"
#include "app/JetDatabase.h"
#include "jet/Connection.h"
#include "tree/ObjectTree.h"
#include "tree/TmsDBTreeView.h"

using app::BoxKind;

namespace {

std::int64_t objectCount(app::TMainForm& form) {
    auto* db = dynamic_cast<app::JetDatabase*>(form.database());
    return db->connection()->scalar("select count(*) from ObjectTree;").toInt();
}

}  // namespace

TEST(Backup, BackupThenRestoreIsByteEqualAndReopensTheDatabase) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    ASSERT_TRUE(form->Login());  // no administrator: every right
    boxes.sink.boxes.clear();
    const std::int64_t objects = objectCount(*form);

    // First backup ever: the program folder and "Marvolin3_backup.mdb" are proposed.
    QString proposed;
    form->askBackupFile = [&](const QString& p) {
        proposed = p;
        return p;
    };
    QByteArray atCopyTime;
    boxes.sink.onShow = [&](const app::RecordingSink::Box& b) {
        // The box comes right after the copy, while the database is still closed.
        if (b.kind == BoxKind::Information) {
            EXPECT_FALSE(form->database()->isOpen());
            atCopyTime = folder.read("Marvolin3.mdb");
        }
    };
    form->Backup();
    EXPECT_EQ(proposed, folder.path("Marvolin3_backup.mdb"));
    ASSERT_TRUE(boxes.sink.contains(BoxKind::Information, "Готово."));
    const QByteArray backup = folder.read("Marvolin3_backup.mdb");
    EXPECT_EQ(backup, atCopyTime);
    EXPECT_TRUE(form->database()->isOpen());
    EXPECT_EQ(form->SaveDialogBackupFileName, folder.path("Marvolin3_backup.mdb"));

    // Work goes on after the backup ...
    // Work goes on: a new object in the tree.
    form->objectTree()->AddNode()->trigger();
    EXPECT_EQ(objectCount(*form), objects + 1);

    // ... and the restore brings the backup back as it was.
    form->askRestoreFile = [&](const QString& p) {
        proposed = p;
        return folder.path("Marvolin3_backup.mdb");
    };
    QByteArray restored;
    boxes.sink.onShow = [&](const app::RecordingSink::Box& b) {
        if (b.kind == BoxKind::Information) {
            restored = folder.read("Marvolin3.mdb");
        }
    };
    const int nodesBefore = form->ComplectTree->nodeCount();
    EXPECT_EQ(nodesBefore, objects + 1);
    boxes.sink.answers = {app::BoxAnswer::Yes};  // to the question before the restore
    form->RestoreDB();
    EXPECT_EQ(restored, backup);
    EXPECT_TRUE(form->database()->isOpen());
    EXPECT_EQ(objectCount(*form), objects);
    // The object tree is built again from the restored file, its second node selected.
    EXPECT_EQ(form->ComplectTree->nodeCount(), objects);
    EXPECT_EQ(form->ComplectTree->selectedNode(), form->ComplectTree->nodeAt(1));
    EXPECT_EQ(boxes.count(BoxKind::Error), 0);
    form->close();
}

TEST(Backup, CancelledDialogChangesNothingAndMissingSourceKeepsTheDatabase) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    boxes.sink.boxes.clear();
    form->askBackupFile = [](const QString&) { return QString(); };
    form->Backup();
    EXPECT_TRUE(boxes.sink.boxes.empty());
    EXPECT_TRUE(form->database()->isOpen());
    EXPECT_FALSE(QFileInfo::exists(folder.path("Marvolin3_backup.mdb")));

    const QByteArray before = folder.read("Marvolin3.mdb");
    form->askRestoreFile = [&](const QString&) { return folder.path("typed_by_hand.mdb"); };
    form->RestoreDB();
    ASSERT_EQ(boxes.sink.boxes.size(), 1u);
    EXPECT_EQ(boxes.sink.boxes[0].kind, BoxKind::Error);
    EXPECT_TRUE(boxes.sink.boxes[0].text.contains("typed_by_hand.mdb"));
    EXPECT_EQ(folder.read("Marvolin3.mdb"), before);
    EXPECT_TRUE(form->database()->isOpen());
    EXPECT_GT(objectCount(*form), 0);
    form->close();
}

TEST(Backup, ReminderAtCloseFollowsTheDigitAfterTheHash) {
    struct Case {
        const char* name;
        int ageDays;  // of the remembered backup; -1: none remembered
        bool asked;
    };
    const std::vector<Case> cases = {
        {"four days old, limit three", 4, true},
        {"made today", 0, false},
        {"no backup made yet", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        BoxRecorder boxes;
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        boxes.sink.boxes.clear();
        if (c.ageDays >= 0) {
            folder.write("old_copy.mdb", "x");
            QFile f(folder.path("old_copy.mdb"));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-c.ageDays).addSecs(-60),
                                      QFileDevice::FileModificationTime));
            f.close();
            form->SaveDialogBackupFileName = folder.path("old_copy.mdb");
        }
        boxes.sink.answers = {app::BoxAnswer::No};
        form->close();
        EXPECT_EQ(boxes.count(BoxKind::WarningYesNo), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(boxes.sink.boxes[0].text.contains("больше 3 дней"));
        }
    }
}
