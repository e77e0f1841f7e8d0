#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Messages.h"
#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Texts.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"

namespace frametest {

// The window's side of a sheet, over a database of the current schema: what the
// window's SheetHost does, without the window.
class TestContext : public app::SheetContext {
public:
    jet::Connection* connection() const override { return connection_; }
    db::SqlRunner* runner() const override { return runner_; }
    const app::Texts& texts() const override { return *texts_; }
    const app::Messages& messages() const override { return *messages_; }
    app::Session& session() override { return session_; }
    app::SheetState& state() override { return state_; }
    void guard(data::TZarnADODataSet& dataset) override;
    data::TZarnADODataSet* dsObjectTree() const override { return tree_; }
    data::TZarnADODataSet* dsPost() const override { return post_; }
    void registerGrid(browse::TZarnDBGrid*, const QString& path, int) override {
        gridPaths.push_back(path);
    }
    security::AccessStore* accessStore() const override { return nullptr; }
    QString sectionText() const override { return section; }
    void showSection(const QString& text) override {
        shownSections.push_back(text);
        section = text;
    }
    void setReturnButtons(bool visible) override { returnButtons = visible; }
    void showSheet(app::Sheet* sheet) override;
    app::Sheet* activeSheet() const override { return active; }
    void RefreshLookups() override;
    void addLookup(std::function<void()> refresh) override { lookups.push_back(refresh); }
    std::optional<QString> layoutValue(const QString& path) const override {
        const auto it = layout.find(path);
        return it == layout.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    void setLayoutValue(const QString& path, const QString& value) override {
        layout[path] = value;
    }
    app::Sheet* sheetObject(const char* name) const override {
        const auto i = sheets.find(QString::fromLatin1(name));
        return i == sheets.end() ? nullptr : i->second;
    }

    jet::Connection* connection_ = nullptr;
    db::SqlRunner* runner_ = nullptr;
    const app::Texts* texts_ = nullptr;
    const app::Messages* messages_ = nullptr;
    data::TZarnADODataSet* tree_ = nullptr;
    data::TZarnADODataSet* post_ = nullptr;
    app::Session session_;
    app::SheetState state_;
    // The rights letters the datasets and the statements get.
    QString datasetRights = QStringLiteral("RAED");
    QString statementRights = QStringLiteral("RAEDU");
    std::vector<QString> gridPaths;
    std::map<QString, QString> layout;  // the layout file's values of the sheets' paths
    std::vector<QString> shownSections;
    std::vector<std::function<void()>> lookups;
    int refreshes = 0;
    QString section;
    bool returnButtons = false;
    app::Sheet* active = nullptr;
    std::vector<app::Sheet*> shownSheets;
    // The modules sheetObject finds, by sheet name.
    std::map<QString, app::Sheet*> sheets;
};

// A supplied database with two objects (1 and 2) and the program's Russian texts;
// boxes are recorded.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new empty page in place of the current one, for a test that builds a second
    // sheet after the first is gone (a page carries the widgets of one sheet, as in
    // the window).
    void freshPage();

    // A work with its posting on an object; returns the work's key.
    std::int64_t addWork(int objectId, const std::string& name, const std::string& unit = "m2");
    // An assignment of a work (with a posting of its own); returns its posting's key.
    std::int64_t addAssignment(std::int64_t workId, const std::string& name);
    std::int64_t scalar(const std::string& sql, const jet::Params& params = {});
    std::vector<std::string> rows(const std::string& sql, const jet::Params& params = {});
    // Makes the current object of the tree dataset.
    void selectObject(int id);

    QTemporaryDir dir;
    std::unique_ptr<jet::Connection> connection;
    std::unique_ptr<db::SqlRunner> runner;
    std::unique_ptr<app::Texts> texts;
    std::unique_ptr<app::Messages> messages;
    app::RecordingSink boxes;
    app::MessageSink* oldSink = nullptr;
    std::unique_ptr<data::TZarnADODataSet> tree;
    std::unique_ptr<data::TZarnADODataSet> post;
    TestContext context;
    std::unique_ptr<QWidget> window;
    QWidget* page = nullptr;
};

}  // namespace frametest
