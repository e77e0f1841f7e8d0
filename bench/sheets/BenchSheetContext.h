#pragma once

// What the sheet benchmarks give a sheet of the window: the connection and its statement
// runner, texts and boxes (recorded, never shown), the session and sheet state, the
// object tree and the posting dataset. Showing sheets, sections and lookups does
// nothing here; a benchmark that needs them overrides those members.
#include <functional>
#include <memory>

#include "app/Messages.h"
#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Texts.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"

namespace benchsheets {

struct BenchSheetContext : app::SheetContext {
    std::unique_ptr<jet::Connection> db;
    std::unique_ptr<db::SqlRunner> sql;
    std::unique_ptr<app::Texts> text;
    std::unique_ptr<app::Messages> boxes;
    app::RecordingSink sink;
    app::Session session_;
    app::SheetState state_;
    std::unique_ptr<data::TZarnADODataSet> tree;
    std::unique_ptr<data::TZarnADODataSet> post;  // none for a sheet without postings

    jet::Connection* connection() const override { return db.get(); }
    db::SqlRunner* runner() const override { return sql.get(); }
    const app::Texts& texts() const override { return *text; }
    const app::Messages& messages() const override { return *boxes; }
    app::Session& session() override { return session_; }
    app::SheetState& state() override { return state_; }
    void guard(data::TZarnADODataSet&) override {}
    data::TZarnADODataSet* dsObjectTree() const override { return tree.get(); }
    data::TZarnADODataSet* dsPost() const override { return post.get(); }
    void registerGrid(browse::TZarnDBGrid*, const QString&, int) override {}
    security::AccessStore* accessStore() const override { return nullptr; }
    QString sectionText() const override { return {}; }
    void showSection(const QString&) override {}
    void setReturnButtons(bool) override {}
    void showSheet(app::Sheet*) override {}
    app::Sheet* activeSheet() const override { return nullptr; }
    void RefreshLookups() override {}
    void addLookup(std::function<void()>) override {}
};

}  // namespace benchsheets
