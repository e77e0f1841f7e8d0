/*
 * Supplies the benchmark sheets with a context that keeps one active sheet at a time, sheets by
 * name, lookup refresh callbacks and the tree and posting datasets. loadTexts builds the texts and
 * message boxes and installs the global message sink. openDatasets needs db already open and opens
 * the tree and the posting dataset. showSheet points the posting dataset at the shown sheet's
 * view, so openDatasets must run before any sheet is shown, and selectObject needs the tree it
 * opens.
 */
#pragma once

// The window's side of the money sheets for the benchmark and the screenshot program:
// a database of their own, the object tree, the posting dataset, the lookup lists.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "../BenchSheetContext.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Sheet.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Texts.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"
#include "tree/ObjectTree.h"

namespace moneybench {

struct MoneyContext : benchsheets::BenchSheetContext {
    std::vector<std::function<void()>> lookups;
    std::map<QString, app::Sheet*> sheets;
    app::Sheet* active = nullptr;

    // Showing the active sheet again does nothing; the previous sheet is deactivated before the
    // new one takes over, and a null sheet only clears active, leaving CurrentView and the posting
    // master as they were.
    void showSheet(app::Sheet* sheet) override {
        if (sheet == active)
            return;
        if (active)
            active->deactivate();
        active = sheet;
        if (sheet) {
            state_.CurrentView = sheet->view();
            sheet->activate();
            post->setMaster(sheet->view());
        }
    }
    app::Sheet* activeSheet() const override { return active; }
    // Without a posting dataset only the lookups run; each registered callback is called in order
    // of registration.
    void RefreshLookups() override {
        if (post)
            data::ReopenKeepPosition(*post);
        for (auto& l : lookups)
            l();
    }
    // Nothing is checked for duplicates, so a callback added twice runs twice on every refresh.
    void addLookup(std::function<void()> refresh) override { lookups.push_back(refresh); }
    app::Sheet* sheetObject(const char* name) const override {
        // Unknown names give nullptr.
        const auto i = sheets.find(QString::fromLatin1(name));
        return i == sheets.end() ? nullptr : i->second;
    }

    // The language file, the connection, the tree and the posting dataset over an open
    // database.
    void loadTexts(const QString& languageFile) {
        auto language = std::make_unique<app::LanguageFile>();
        language->load(languageFile);
        text = std::make_unique<app::Texts>(std::move(language));
        boxes = std::make_unique<app::Messages>(*text);
        // The sink stays installed until main sets it back to nullptr.
        app::Messages::setSink(&sink);
    }
    void openDatasets() {
        // A runner already made by the caller is kept.
        if (!sql)
            sql = std::make_unique<db::SqlRunner>(*db);
        tree = std::make_unique<data::TZarnADODataSet>();
        tree::ObjectTree::configureDataset(*tree, db.get());
        tree->open();
        post = std::make_unique<data::TZarnADODataSet>();
        post->setConnection(db.get());
        // One posting is read through its ID_Post parameter, and edits are written back to Posts.
        post->setCommandText("select * from Posts where ID_Post = :ID_Post;");
        post->setUpdateTable("Posts");
        post->open();
    }
    void selectObject(int id) { tree->locate("ID", jet::Value::integer(id)); }
};

}  // namespace moneybench
