// The window's import dialog: one step per table with the table's name, Cancel
// leaves no file, an error goes to the error box.
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QTemporaryDir>
#include <QWidget>

#include "app/JetImport.h"
#include "app/Messages.h"
#include "app/Texts.h"
#include "legacy/MemorySource.h"

using jet::Value;
using legacy::ColumnKind;

namespace {

// Notes has 1200 rows, more than the 1000 the dialog label is expected to show for it while that
// table is running.
legacy::MemorySource threeTables() {
    legacy::MemorySource source;
    source
        .add({"Currency",
              {{"ID_Currency", ColumnKind::Counter}, {"Name_Currency", ColumnKind::Text, 25}}})
        .rows = {{Value::integer(2), Value::text("Dollar")}};
    auto& notes = source.add({"Notes", {{"ID", ColumnKind::Counter}, {"Note", ColumnKind::Memo}}});
    for (int i = 1; i <= 1200; ++i) {
        notes.rows.push_back({Value::integer(i), Value::text("note " + std::to_string(i))});
    }
    source.add({"Extra", {{"Flag", ColumnKind::YesNo}}}).rows = {{Value::boolean(true)}};
    return source;
}

struct JetImportDialog : ::testing::Test {
    JetImportDialog() {
        auto file = std::make_unique<app::LanguageFile>();
        // Unlike LangFilesTest, no default is used here: MARVOLIN_SOURCE_DIR must be set.
        file->load(qEnvironmentVariable("MARVOLIN_SOURCE_DIR") + "/data/Lang.English.ini");
        texts = std::make_unique<app::Texts>(std::move(file));
        messages = std::make_unique<app::Messages>(*texts);
        // Boxes go to the recording sink, and the destructor puts back the previous sink so later
        // tests are unaffected.
        previous = app::Messages::setSink(&sink);
    }
    ~JetImportDialog() override { app::Messages::setSink(previous); }

    QTemporaryDir dir;
    QWidget window;
    app::RecordingSink sink;
    app::MessageSink* previous = nullptr;
    std::unique_ptr<app::Texts> texts;
    std::unique_ptr<app::Messages> messages;
};

TEST_F(JetImportDialog, ShowsEachTableAndMakesTheFile) {
    auto source = threeTables();
    const QString target = dir.filePath("new.mdb");
    QStringList labels;
    int maximum = -1;
    const bool made =
        app::runJetImport(&window, *texts, *messages, source, target, [&](QWidget* w) {
            auto* d = qobject_cast<QProgressDialog*>(w);
            ASSERT_NE(d, nullptr);
            maximum = d->maximum();
            // Only changes of label are recorded, so repeated updates with the same text appear
            // once.
            if (labels.isEmpty() || labels.back() != d->labelText()) {
                labels << d->labelText();
            }
        });
    EXPECT_TRUE(made);
    EXPECT_TRUE(QFileInfo::exists(target));
    // One progress step for each of the three tables.
    EXPECT_EQ(maximum, 3);
    EXPECT_TRUE(labels.contains("Table Currency (1 of 3), rows read: 0"))
        << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains("Table Notes (2 of 3), rows read: 1000"))
        << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains("Table Extra (3 of 3), rows read: 1"))
        << labels.join('|').toStdString();
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(JetImportDialog, CancelLeavesNothing) {
    auto source = threeTables();
    const QString target = dir.filePath("new.mdb");
    const bool made =
        app::runJetImport(&window, *texts, *messages, source, target, [&](QWidget* w) {
            auto* d = qobject_cast<QProgressDialog*>(w);
            if (d->labelText().contains("Notes")) {
                // Cancelling while Notes is shown must make runJetImport return false and leave no
                // file at all, hidden ones included, and it must show no box.
                d->cancel();
            }
        });
    EXPECT_FALSE(made);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(JetImportDialog, ErrorGoesToTheErrorBox) {
    auto source = threeTables();
    const QString target = dir.filePath("new.mdb");
    // An empty file already at the target makes the import fail, and the failure must reach the
    // sink as an error box.
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_FALSE(app::runJetImport(&window, *texts, *messages, source, target));
    EXPECT_TRUE(sink.contains(app::BoxKind::Error, "already exists"));
}

}  // namespace
