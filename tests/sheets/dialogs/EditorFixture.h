#pragma once

// The posting editor on the works of one object of a small database: the
// object tree, the works view (the master of the posting dataset), the
// posting dataset and the people of the object, with message boxes recorded
// and dialogs answered by the test.

#include <gtest/gtest.h>

#include <QDialog>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>

#include "MoneyDb.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Texts.h"
#include "data/Dataset.h"
#include "db/SqlRunner.h"
#include "sheets/dialogs/PostEditor.h"

namespace editortest {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = app::Messages::setSink(&sink);
        objectTree.setConnection(base.db.get());
        objectTree.setCommandText("select * from ObjectTree order by ID;");
        view.setConnection(base.db.get());
        post.setConnection(base.db.get());
        post.setCommandText("select * from Posts\r\nwhere ID_Post = :ID_Post;");
        post.setMasterFields("ID_Post");
        persons.setConnection(base.db.get());
        persons.setCommandText("select * from PersonView where ID_Object = :ID_Object;");
        persons.setParam("ID_Object", jet::Value::integer(moneytest::MoneyDb::kObject));
        editor = new sheets::PostEditor(runner, texts, messages, session, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        editor->setPostDataset(&post);
        editor->setMasterView(&view);
        editor->setPostViewName(QStringLiteral("WorkPost"));
        editor->setObjectTree(&objectTree);
        editor->setPersonList(&persons);
        editor->execDialog = [this](QDialog& d) {
            dialogsShown.push_back(d.objectName());
            return answerDialog ? answerDialog(d) : int(QDialog::Rejected);
        };
    }
    void TearDown() override { app::Messages::setSink(previousSink); }

    // Opens the datasets on the works of the object (view in ID_Work order)
    // or on another view statement.
    void open(const std::string& viewStatement =
                  "select * from WorkView where ID_Object = :ID_Object order by ID_Work;") {
        ASSERT_TRUE(objectTree.open());
        ASSERT_TRUE(objectTree.locate("ID", jet::Value::integer(moneytest::MoneyDb::kObject)));
        view.setCommandText(viewStatement);
        view.setParam("ID_Object", jet::Value::integer(moneytest::MoneyDb::kObject));
        ASSERT_TRUE(view.open());
        post.setMaster(&view);
        ASSERT_TRUE(post.open());
        persons.open();
    }
    std::string stored(std::int64_t id, const std::string& fields = "Summa, Cost, ICurrency") {
        return base.one("select " + fields + " from Posts where ID_Post = :I",
                        {{"I", jet::Value::integer(id)}});
    }
    bool boxShown(app::BoxKind kind, const char* text) const { return sink.contains(kind, text); }

    moneytest::MoneyDb base;
    db::SqlRunner runner{*base.db};
    app::Texts texts{nullptr};
    app::Messages messages{texts};
    app::Session session;
    app::RecordingSink sink;
    app::MessageSink* previousSink = nullptr;
    data::Dataset objectTree;
    data::Dataset view;
    data::Dataset post;
    data::Dataset persons;
    QWidget window;
    sheets::PostEditor* editor = nullptr;
    std::function<int(QDialog&)> answerDialog;
    QStringList dialogsShown;
};

}  // namespace editortest
