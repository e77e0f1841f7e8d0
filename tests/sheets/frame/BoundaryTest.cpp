// The error boundary: a move or a sort that the rows refuse or fail leaves the grid on
// the rows' own cursor and no hourglass behind; an exception escaping into the event
// loop is caught by the application object and reported like any other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include "browse/DatasetGridSource.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/MemTable.h"
#include "jet/Error.h"

namespace {

// Records what reaches the boundary instead of showing it.
struct Reports {
    // Installs a handler that sorts each reported exception: a data::Abort is recorded as "abort",
    // any other std::exception as its what() text. The handler in place before is kept in old.
    Reports() {
        old = browse::setErrorHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const data::Abort&) {
                seen.push_back("abort");
            } catch (const std::exception& ex) {
                seen.push_back(ex.what());
            }
        });
    }
    // Puts back the handler that was in place before, so one test's recorder does not stay
    // installed for the next test.
    ~Reports() { browse::setErrorHandler(old); }
    browse::ErrorHandler old;
    std::vector<std::string> seen;
};

// A four-row in-memory table, with IDs 1 to 4 and names "n1" to "n4", shown in a grid through a
// DatasetGridSource. The table and the grid both start on the first row.
struct Rows {
    Rows() {
        table.addField("ID", jet::ColumnType::Integer);
        table.addField("Name", jet::ColumnType::Text, 50);
        table.createTable();
        for (int i = 1; i <= 4; ++i)
            table.appendRecord({jet::Value::integer(i), jet::Value::text("n" + std::to_string(i))});
        table.first();
        source = new browse::DatasetGridSource(&table, &grid);
        grid.setSource(source);
        grid.resize(400, 300);
        grid.show();
        // Puts the grid on row 0, so each case starts from the same cursor the table has after
        // first().
        grid.setCurrentRow(0);
    }
    // Leaves the first row being edited; its post fails as `fail` says.
    void pendingEdit(std::function<void()> fail) {
        // The hook runs on every post of the table, so the first move off the edited row calls
        // fail. A test clears the hook when it wants posts to succeed again.
        table.events.beforePost = [fail](data::Dataset&) { fail(); };
        // An ASSERT in a void helper returns only from this helper, not from the calling test.
        ASSERT_TRUE(table.edit());
        table.field("Name").setAsString("changed");
    }
    data::MemTable table;
    browse::TZarnDBGrid grid;
    browse::DatasetGridSource* source = nullptr;
};

// One way the pending row's post can end. A data::Abort is the refused case and has a null
// reported, so its report is not checked. A jet::Error is the failed case and must be reported
// with its message.
struct MoveCase {
    const char* name;
    std::function<void()> fail;
    const char* reported;
};

TEST(ErrorBoundary, AMoveThePendingRowRefusesOrFailsLeavesTheGridOnTheRowsCursor) {
    const std::vector<MoveCase> cases = {
        {"refused", [] { throw data::Abort{}; }, nullptr},
        {"failed", [] { throw jet::Error(jet::Error::Kind::Constraint, "constraint failed"); },
         "constraint failed"},
    };
    // Each case builds its own Reports and Rows, so no handler or table carries over. Reports is
    // declared first, so it is destroyed after the grid.
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reports reports;
        Rows rows;
        rows.pendingEdit(c.fail);
        // Asking for row 2 forces a post of the edited row 0, and that post throws. The table's
        // cursor and the grid's cursor must both stay on 0.
        rows.grid.setCurrentRow(2);
        EXPECT_EQ(rows.table.currentRow(), 0);
        EXPECT_EQ(rows.grid.currentRow(), 0);
        if (c.reported) {
            ASSERT_EQ(reports.seen.size(), 1u);
            EXPECT_EQ(reports.seen[0], c.reported);
        }
        // Once the row can be posted the grid moves again.
        rows.table.events.beforePost = nullptr;
        // With the hook gone the pending post succeeds, and the same request moves both cursors to
        // row 2.
        rows.grid.setCurrentRow(2);
        EXPECT_EQ(rows.table.currentRow(), 2);
        EXPECT_EQ(rows.grid.currentRow(), 2);
    }
}

TEST(ErrorBoundary, ARefusedSortLeavesNoHourglass) {
    Reports reports;
    Rows rows;
    rows.pendingEdit([] { throw data::Abort{}; });
    // Checking that no override cursor is set before the click makes the check after the click
    // meaningful.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    rows.grid.clickTitle(rows.grid.columnByField("Name"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Here the abort must reach the handler as exactly one "abort" entry. The move test does not
    // check this.
    EXPECT_EQ(reports.seen, std::vector<std::string>{"abort"});
    EXPECT_EQ(rows.grid.currentRow(), rows.table.currentRow());
}

// A QObject whose event() throws for QEvent::User. It shows what the application object does with
// an exception thrown while an event is delivered.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw jet::Error(jet::Error::Kind::Engine, "disk I/O error");
        return QObject::event(e);
    }
};

TEST(ErrorBoundary, AnExceptionReachingTheEventLoopIsReportedAndTheLoopGoesOn) {
    Reports reports;
    Throwing target;
    QEvent e(QEvent::User);
    // The synchronous path: the exception must not reach the caller of sendEvent, yet it must
    // still be reported.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&target, &e));
    // The posted copy goes through the queue and is delivered by processEvents. A second report
    // shows the loop went on after the first exception.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.seen, (std::vector<std::string>{"disk I/O error", "disk I/O error"}));
}

// guarded returns false when the action threw, whether it threw an abort or another exception, and
// true when it ran through. The handler is restored at the end, and EXPECT failures do not skip
// that step.
TEST(ErrorBoundary, WithoutAHandlerAnAbortIsDroppedAndGuardedSaysTheActionEnded) {
    auto old = browse::setErrorHandler(nullptr);
    EXPECT_FALSE(browse::guarded([] { throw data::Abort{}; }));
    EXPECT_FALSE(browse::guarded([] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(browse::guarded([] {}));
    browse::setErrorHandler(old);
}

}  // namespace
