// The record's picture from the posting editor: PhotoView follows the "ImageFile"
// field of the shown sheet's record and stores the name chosen in the image viewer.
#include <QAction>
#include <QToolButton>

#include "EditorFixture.h"
#include "data/Helpers.h"
#include "output/ui/ImageBoxForm.h"

namespace editortest {
namespace {

// The editor takes its record dataset from the recordDataset hook, which each test points at
// `record`. The test answers the image viewer through answerDialog.
class PhotoTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // One work of the object gives works a row, and open() fills the editor's own datasets.
        base.addWork(moneytest::MoneyDb::kObject, moneytest::Work{});
        open();
        works.setConnection(base.db.get());
        works.setCommandText("select * from Works where IObject = :O order by ID_Work;");
        works.setParam("O", jet::Value::integer(moneytest::MoneyDb::kObject));
        ASSERT_TRUE(works.open());
        ASSERT_FALSE(works.isEmpty());
        // Returning the member means a test can switch the record before calling updateEnabled.
        editor->recordDataset = [this] { return record; };
    }
    std::string storedName() {
        // Reads the name for the current works row straight from the database, so it sees only
        // what has been posted.
        return base.one("select ImageFile from Works where ID_Work = :I",
                        {{"I", works.field("ID_Work").value()}});
    }
    // The viewer answers: takes the name it was given, closes on `result` with `name`.
    void viewerAnswers(int result, const QString& name) {
        answerDialog = [this, result, name](QDialog& d) {
            auto* viewer = dynamic_cast<output::ui::TImageBoxForm*>(&d);
            EXPECT_NE(viewer, nullptr);
            if (!viewer)
                return int(QDialog::Rejected);
            // given keeps the name the editor passed in, to be checked against the previously
            // stored name.
            given = viewer->FileName;
            viewer->FileName = name;
            return result;
        };
    }

    data::Dataset works;
    data::Dataset* record = nullptr;
    QString given;
};

}  // namespace

// With no record, or with one that has no ImageFile field like the posting, both controls are off.
// A work with an empty name enables them but greys the picture.
TEST_F(PhotoTest, EnabledOnlyForARecordWithAPictureFieldAndGreyedWhileItIsEmpty) {
    struct Case {
        const char* what;
        data::Dataset* dataset;
        bool enabled;
        bool greyed;
    } cases[] = {
        {"no record", nullptr, false, false},
        {"the posting has no picture", &post, false, false},
        {"a work without a picture", &works, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record = c.dataset;
        editor->updateEnabled();
        EXPECT_EQ(editor->PhotoView->isEnabled(), c.enabled);
        EXPECT_EQ(editor->btnPhoto->isEnabled(), c.enabled);
        EXPECT_EQ(editor->photoGreyed(), c.greyed);
    }
    base.db->execute("update Works set ImageFile = 'C:\\pics\\wall.jpg' where ID_Work = :I",
                     {{"I", works.field("ID_Work").value()}});
    // Reloading keeps works on the same row, so the name written to the database is seen.
    data::ReopenKeepPosition(works);
    editor->updateEnabled();
    EXPECT_TRUE(editor->PhotoView->isEnabled());
    EXPECT_FALSE(editor->photoGreyed());
}

TEST_F(PhotoTest, OkWithAnotherNameStoresItCancelAndTheSameNameLeaveTheRecord) {
    record = &works;
    editor->updateEnabled();
    const QString first = QStringLiteral("/home/user/фото/стена.jpg");
    viewerAnswers(QDialog::Accepted, first);
    editor->PhotoView->trigger();
    // No name is stored yet, so the viewer starts empty. OK with a new name stores it and leaves
    // the record posted.
    EXPECT_EQ(given, QString());
    EXPECT_EQ(storedName(), first.toStdString());
    EXPECT_EQ(works.state(), data::State::Browse);
    EXPECT_FALSE(editor->photoGreyed());

    // Cancel: the name chosen in the viewer is dropped.
    viewerAnswers(QDialog::Rejected, QStringLiteral("/other.png"));
    editor->PhotoView->trigger();
    // The viewer was given the stored name. After Cancel, the database still holds it.
    EXPECT_EQ(given, first);
    EXPECT_EQ(storedName(), first.toStdString());

    // OK on the same name: the record is not edited.
    bool edited = false;
    // Records whether works enters Edit at any point from here on.
    QObject::connect(&works, &data::Dataset::stateChanged, &works,
                     [&](data::State s) { edited = edited || s == data::State::Edit; });
    viewerAnswers(QDialog::Accepted, first);
    editor->PhotoView->trigger();
    EXPECT_FALSE(edited);

    // Cleared, then OK: the picture goes from the record.
    viewerAnswers(QDialog::Accepted, QString());
    editor->PhotoView->trigger();
    // An empty name differs from the stored one, so the record is edited, the field emptied and
    // the picture greyed.
    EXPECT_TRUE(edited);
    EXPECT_TRUE(works.field("ImageFile").asString().isEmpty());
    EXPECT_TRUE(editor->photoGreyed());
    // Each of the four triggers opened the viewer once.
    EXPECT_EQ(dialogsShown.count(QStringLiteral("ImageBoxForm")), 4);
}

}  // namespace editortest
