/*
 * Drives the main form's start-up against a throwaway program folder from ProgramFolder. A
 * supplied database without a version is stamped with the program's version and announced once. A
 * database file that cannot be opened, or one held locked by another connection, ends the start
 * with a single error box and leaves the folder as it was. Closing writes the layout and the
 * notes, and the next start on the same folder reads them back. Each test keeps a BoxRecorder
 * alive while boxes are caught in its sink and calls startUp before using the form.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTextEdit>
#include <QToolButton>

#include "ProgramFolder.h"
#include "app/JetDatabase.h"
#include "app/NotesPanel.h"
#include "jet/Connection.h"

using app::BoxKind;

// The same folder is started twice, so the first start's write of the version is what the second
// one reads. That is why the second start shows no box at all.
TEST(Startup, FreshSuppliedDatabaseIsUpgradedOnceWithItsNotice) {
    ProgramFolder folder;
    {
        BoxRecorder boxes;
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        // Exactly one information box: the notice for a database whose stored version is empty.
        ASSERT_EQ(boxes.count(BoxKind::Information), 1);
        // A file without a version is prepared for its first use (OK only), not
        // "upgraded from version \"\"".
        EXPECT_EQ(boxes.sink.boxes[0].text, "Новая база данных готовится к работе с версией 4.43.");
        EXPECT_EQ(boxes.sink.boxes[0].title, "Сообщение");
        // StoredVersion is the version read before the upgrade, so it stays empty for the supplied
        // file even though the database now holds 4.43.
        EXPECT_EQ(form->StoredVersion, "");
        EXPECT_EQ(form->windowTitle(), "Марволин v4.43");
        auto* db = dynamic_cast<app::JetDatabase*>(form->database());
        ASSERT_NE(db, nullptr);
        // The version lands in the database itself, in the Info row with ID_Info 2. That row is
        // what gives the second start its StoredVersion of "4.43".
        EXPECT_EQ(
            db->connection()->scalar("select Info_Name from Info where ID_Info = 2;").toText(),
            "4.43");
        form->close();
    }
    {
        BoxRecorder boxes;
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        EXPECT_EQ(boxes.sink.boxes.size(), 0u);
        EXPECT_EQ(form->StoredVersion, "4.43");
        form->close();
    }
}

// Three files that cannot serve as a database. The folder is built with Database::None, so the
// only file there is the one a case writes, or none at all.
TEST(Startup, AnUnreadableDatabaseShowsTheEngineMessageAndCreatesNothing) {
    struct Case {
        const char* name;
        QByteArray content;  // written as the database file; empty: no file at all
    };
    const std::vector<Case> cases = {
        {"missing file", {}},
        {"text file", QByteArray("Смета на ремонт кровли, версия 2.\r\n").repeated(200)},
        {"zeroes", QByteArray(8192, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder(ProgramFolder::Database::None);
        if (!c.content.isEmpty()) {
            folder.write("Marvolin3.mdb", c.content);
        }
        // Taken after the case's file is written and before the form exists. Any database, layout
        // or notes file left behind by the failed start then shows up as a difference.
        const QStringList before = folder.entries();
        BoxRecorder boxes;
        {
            auto form = folder.makeForm();
            EXPECT_FALSE(form->startUp());
            EXPECT_FALSE(form->started());
            // Ending the program: the window is destroyed without being shown.
        }
        // One box only: the engine's error, with no upgrade notice after it.
        ASSERT_EQ(boxes.sink.boxes.size(), 1u);
        EXPECT_EQ(boxes.sink.boxes[0].kind, BoxKind::Error);
        EXPECT_EQ(boxes.sink.boxes[0].title, "Ошибка");
        EXPECT_FALSE(boxes.sink.boxes[0].text.isEmpty());
        // Nothing created (no database, layout or notes file), nothing changed.
        EXPECT_EQ(folder.entries(), before);
        if (!c.content.isEmpty()) {
            EXPECT_EQ(folder.read("Marvolin3.mdb"), c.content);
        }
    }
}

// The notes go out as RTF and the layout as an ini file on close. A second form on the same folder
// must show the same plain text.
TEST(Startup, ClosingWritesLayoutAndNotes) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    form->show();
    form->Notes->editor()->setPlainText("Завезти цемент в пятницу");
    form->close();
    EXPECT_TRUE(folder.entries().contains("Marvolin3.ini"));
    EXPECT_TRUE(folder.read("notepad.rtf").startsWith("{\\rtf"));

    auto again = folder.makeForm();
    ASSERT_TRUE(again->startUp());
    EXPECT_EQ(again->Notes->editor()->toPlainText(), "Завезти цемент в пятницу");
    again->close();
}

TEST(Startup, NotesFromAWordProcessorAreLoadedAndTodayGoesOnItsOwnLine) {
    ProgramFolder folder;
    folder.write("notepad.rtf",
                 "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
                 "\\viewkind4\\uc1\\pard\\f0\\fs20 \\b \\'cf\\'f0\\'ee\\'f0\\'e0\\'e1\\b0  "
                 "\\u1048?\\u1074?\\u1072?\\u1085?"
                 "\\u1086?\\u1074? \\par 8-916-000-00-00}");
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    // Clearing here means the final check sees only boxes raised from this point on, by the button
    // or by closing.
    boxes.sink.boxes.clear();  // the upgrade notice of the fresh database
    const QString text = form->Notes->editor()->toPlainText();
    EXPECT_TRUE(text.startsWith("Прораб Иванов")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("8-916-000-00-00")) << text.toStdString();
    form->Notes->btnNow()->click();
    const QStringList lines = form->Notes->editor()->toPlainText().split('\n');
    // The date follows the system locale's short format, so the expectation is built the same way
    // rather than written out.
    EXPECT_EQ(lines.last(), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    // The old last line is still whole, so the date was not glued onto it.
    EXPECT_EQ(lines.at(lines.size() - 2), "8-916-000-00-00");
    form->close();
    EXPECT_TRUE(boxes.sink.boxes.empty());
}

// The first start upgrades the file. A second SQLite connection then holds an exclusive
// transaction on it, so the next start fails with the engine's message and writes nothing.
TEST(Startup, ADatabaseLockedByAnotherProgramEndsTheStartWithTheEngineMessage) {
    ProgramFolder folder;
    {
        // Bring it to the program's version first, so that only the lock stands in the way.
        BoxRecorder boxes;
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        form->close();
    }
    // Read after the upgrading start has closed, so these bytes already include the version; the
    // final comparison only catches writes from the failed start.
    const QByteArray before = folder.read("Marvolin3.mdb");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.files().database()).constData(), &other),
              SQLITE_OK);
    // The file keeps its committed pages in a write-ahead log, where a writer does not
    // stop readers: the other program locks it for itself.
    ASSERT_EQ(sqlite3_exec(other, "pragma locking_mode = exclusive; begin exclusive", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    BoxRecorder boxes;
    {
        auto form = folder.makeForm();
        EXPECT_FALSE(form->startUp());
    }
    // The lock is released before any assertion, so a failing ASSERT cannot return early and leave
    // the other connection open.
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(boxes.sink.boxes.size(), 1u);
    EXPECT_EQ(boxes.sink.boxes[0].kind, BoxKind::Error);
    EXPECT_TRUE(boxes.sink.boxes[0].text.contains("locked"))
        << boxes.sink.boxes[0].text.toStdString();
    // Byte for byte the same: the failed start changed nothing in the database file.
    EXPECT_EQ(folder.read("Marvolin3.mdb"), before);
}
