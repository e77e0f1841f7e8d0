#include <gtest/gtest.h>
#include <sqlite3.h>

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

// Everything a database file holds, as text: its schema and every row of every
// table. Read by the SQLite library, so that pages still in the write-ahead log of
// an open file count, and two files with the same data compare equal whatever
// their page layout and header counters.
std::string databaseContent(const QString& path) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + path.toStdString();
    }
    auto rows = [&](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            out += std::string("error: ") + sqlite3_errmsg(db) + "\n";
            return std::vector<std::string>{};
        }
        std::vector<std::string> first;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                out += t ? reinterpret_cast<const char*>(t) : "~";
                out += '|';
            }
            const unsigned char* t = sqlite3_column_text(st, 0);
            first.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            out += '\n';
        }
        sqlite3_finalize(st);
        return first;
    };
    const std::vector<std::string> tables =
        rows("select name, type, sql from sqlite_master where type = 'table' order by name");
    rows("select name, type, sql from sqlite_master where type <> 'table' order by name");
    for (const std::string& t : tables)
        rows("select * from \"" + t + "\" order by rowid");
    rows("pragma integrity_check");
    sqlite3_close(db);
    return out;
}

std::int64_t objectCount(app::TMainForm& form) {
    auto* db = dynamic_cast<app::JetDatabase*>(form.database());
    return db->connection()->scalar("select count(*) from ObjectTree;").toInt();
}

}  // namespace

TEST(Backup, BackupThenRestoreKeepsTheDataAndReopensTheDatabase) {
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
    std::string atCopyTime;
    boxes.sink.onShow = [&](const app::RecordingSink::Box& b) {
        // The box comes right after the copy, while the database is still closed.
        if (b.kind == BoxKind::Information) {
            EXPECT_FALSE(form->database()->isOpen());
            atCopyTime = databaseContent(folder.path("Marvolin3.mdb"));
        }
    };
    form->Backup();
    EXPECT_EQ(proposed, folder.path("Marvolin3_backup.mdb"));
    ASSERT_TRUE(boxes.sink.contains(BoxKind::Information, "Готово."));
    // the same data (the bytes differ: the file keeps a write-ahead log, the copy does not)
    const std::string backup = databaseContent(folder.path("Marvolin3_backup.mdb"));
    EXPECT_EQ(backup, atCopyTime);
    EXPECT_NE(backup.find("ok|"), std::string::npos);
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
    std::string restored;
    boxes.sink.onShow = [&](const app::RecordingSink::Box& b) {
        if (b.kind == BoxKind::Information) {
            restored = databaseContent(folder.path("Marvolin3.mdb"));
        }
    };
    const int nodesBefore = form->ComplectTree->nodeCount();
    EXPECT_EQ(nodesBefore, objects + 1);
    boxes.sink.answers = {app::BoxAnswer::Yes};  // to the question before the restore
    // whoever holds the connection (the datasets) goes on with the restored file
    jet::Connection* held = form->database()->connection();
    form->RestoreDB();
    EXPECT_EQ(restored, backup);
    EXPECT_TRUE(form->database()->isOpen());
    EXPECT_EQ(form->database()->connection(), held);
    EXPECT_EQ(held->scalar("select count(*) from ObjectTree;").toInt(), objects);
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

    const std::string before = databaseContent(folder.path("Marvolin3.mdb"));
    form->askRestoreFile = [&](const QString&) { return folder.path("typed_by_hand.mdb"); };
    form->RestoreDB();
    ASSERT_EQ(boxes.sink.boxes.size(), 1u);
    EXPECT_EQ(boxes.sink.boxes[0].kind, BoxKind::Error);
    EXPECT_TRUE(boxes.sink.boxes[0].text.contains("typed_by_hand.mdb"));
    EXPECT_EQ(databaseContent(folder.path("Marvolin3.mdb")), before);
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
