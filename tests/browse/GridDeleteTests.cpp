/*
 * Checks how Ctrl+Delete and deleteCurrentRow remove the current row of the payments grid. A table
 * of cases combines read-only mode, the confirmation setting and the answer the askDelete hook
 * gives, and each case states whether a question was asked and whether the row went. A second test
 * sends the question through the textLookup hook.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "GridFixture.h"

using namespace browse;

namespace {

// One row of the case table: the grid settings to apply, the answer the askDelete hook returns,
// and the expected outcome in asked and deleted.
struct DeleteCase {
    const char* name;
    bool readOnly;
    bool confirm;
    bool answer;  // to the question, when asked
    bool asked;
    bool deleted;
};

class GridDelete : public ::testing::TestWithParam<DeleteCase> {};

}  // namespace

TEST_P(GridDelete, CtrlDeleteDeletesTheCurrentRowAsTheGridAllows) {
    const DeleteCase& c = GetParam();
    GridOverPayments g;
    g.grid->setReadOnly(c.readOnly);
    g.grid->setConfirmDelete(c.confirm);
    QStringList questions;
    // The hook records every question so the test can count them; with confirm off or the grid
    // read-only it must not be called at all.
    g.grid->askDelete = [&](const QString& q) {
        questions << q;
        return c.answer;
    };
    g.grid->show();
    // The key click needs a shown, exposed widget with focus, hence show, the wait and setFocus
    // before it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.grid.get()));
    g.grid->setFocus();
    g.grid->setCurrentRow(2);  // ID 3
    QTest::keyClick(g.grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(questions.size(), c.asked ? 1 : 0);
    if (c.asked) {
        EXPECT_EQ(questions.first(), QString::fromUtf8("Удалить запись?"));
    }
    if (c.deleted) {
        // Row index 2 holds ID 3 in the fixture's unsorted order, so a delete leaves IDs 1, 2, 4,
        // 5, 6 and row 2 then holds ID 4.
        EXPECT_EQ(g.ids(), (std::vector<int>{1, 2, 4, 5, 6}));
        EXPECT_EQ(g.rows->rowCount(), 5);
        // The next row becomes the current one.
        EXPECT_EQ(g.grid->currentRow(), 2);
    } else {
        EXPECT_EQ(g.ids(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
}

// The last lambda names each instantiation after its case. ReadOnly expects no question even
// though confirm and the answer are both true: read-only stops the delete before anything is
// asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridDelete,
    ::testing::Values(DeleteCase{"AnsweredYes", false, true, true, true, true},
                      DeleteCase{"AnsweredNo", false, true, false, true, false},
                      DeleteCase{"WithoutQuestion", false, false, false, false, true},
                      DeleteCase{"ReadOnly", true, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridDeleteText, TheQuestionComesFromTheTextsWhenTheyHaveIt) {
    GridOverPayments g;
    // The lookup gives a text for the question's key and returns any other key unchanged; the
    // question asked must be that text.
    g.grid->textLookup = [](const QString& key) {
        return key == "TNS_DELETE_RECORD_QUESTION" ? QString("Delete the record?") : key;
    };
    QString asked;
    g.grid->askDelete = [&](const QString& q) {
        asked = q;
        return false;
    };
    g.grid->setCurrentRow(0);
    // Answering no makes deleteCurrentRow return false; the grid is never shown here, so the
    // method works without a visible widget.
    EXPECT_FALSE(g.grid->deleteCurrentRow());
    EXPECT_EQ(asked, "Delete the record?");
}
