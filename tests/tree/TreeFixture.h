#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/ZarnADODataSet.h"
#include "db/IniTexts.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"
#include "tree/ObjectTree.h"
#include "tree/TmsDBTreeView.h"
#include "tree/TreeMessages.h"

namespace treetest {

// Records every box and answers the questions from a script (Yes when empty).
class RecordingMessages : public tree::TreeMessages {
public:
    struct Box {
        char kind;  // 'W' warning, 'E' error, 'Q' question
        QString text;
    };
    void warning(const QString& text) override { boxes.push_back({'W', text}); }
    void error(const QString& text) override { boxes.push_back({'E', text}); }
    bool question(const QString& text) override {
        boxes.push_back({'Q', text});
        if (answers.empty())
            return true;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    QStringList texts(char kind) const {
        QStringList out;
        for (const Box& b : boxes) {
            if (b.kind == kind)
                out << b.text;
        }
        return out;
    }

    std::vector<Box> boxes;
    std::deque<bool> answers;
};

// One row of ObjectTree to put into the database before the tree is built.
struct Row {
    int id;
    int owner;
    int type;
    int state;
    const char* title;
};

// A database of the current schema (the supplied one, upgraded with the
// program's Russian language file), its dataset, tree and handler.
class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the supplied tree by these rows (call before start()).
    void setRows(const std::vector<Row>& rows);
    // Builds the tree the way the program starts.
    void start();

    // Rows of a statement, fields joined by "|" (null as "~").
    std::vector<std::string> rows(const std::string& sql, const jet::Params& params = {});
    std::int64_t scalar(const std::string& sql);
    std::string pathOf(int id);
    // The titles of a node's children in display order.
    QStringList childTitles(tree::TmsTreeNode* node) const;
    tree::TmsTreeNode* node(int id) const { return tree->findNode(id); }
    // A work with its posting on an object; returns the posting's key.
    std::int64_t addWork(int objectId, const std::string& name);
    void addDefect(int objectId, const std::string& name);

    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<jet::Connection> connection;
    db::IniTexts texts;
    std::unique_ptr<db::SqlRunner> runner;
    RecordingMessages messages;
    std::unique_ptr<data::TZarnADODataSet> ds;
    std::unique_ptr<tree::TmsDBTreeView> tree;
    std::unique_ptr<tree::ObjectTree> handler;
    int role = 0;
};

}  // namespace treetest
