#pragma once

// Postings on a temporary database for the tests of the edit boxes bound to fields:
// a dataset over the table (written back) and one over a view (read-only).

#include <memory>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "data/DataSource.h"
#include "data/ZarnADODataSet.h"
#include "jet/Connection.h"

namespace dbcontrols {

class PostsDb {
public:
    PostsDb() {
        db = jet::Connection::open(dir_.filePath("posts.db").toStdString(),
                                   jet::Connection::OpenMode::ReadWriteCreate);
        db->execute(
            "create table Posts (ID_Post int IDENTITY UNIQUE PRIMARY KEY, Name_Post text(10), "
            "Amount decimal(18,2), Qty int, Summa decimal(18,4), NDate datetime, "
            "Commited bit, Unit text(25), ICurrency int)");
        db->execute(
            "create table Currency (ID_Currency int IDENTITY UNIQUE PRIMARY KEY, "
            "Name_Currency text(20), Rate double)");
        db->execute("create view PostView as select ID_Post, Name_Post, Summa from Posts");
        db->execute(
            "insert into Posts (Name_Post, Amount, Qty, Summa, NDate, Commited, Unit, ICurrency) "
            "values ('door', 3, 7, 1234.5, #2/1/2024#, true, 'pcs', 2)");
        db->execute(
            "insert into Posts (Name_Post, Amount, Qty, Summa, NDate, Commited, Unit, ICurrency) "
            "values ('window', 1.25, 2, 10.125, #12/31/2023#, false, 'm2', 3)");
        db->execute("insert into Posts (Name_Post) values (null)");
        for (const char* name : {"rouble", "dollar", "euro"})
            db->execute("insert into Currency (Name_Currency) values (:n)",
                        {{"n", jet::Value::text(name)}});
    }
    std::unique_ptr<jet::Connection> db;

private:
    QTemporaryDir dir_;
};

// The postings dataset with its data source, and a window to put boxes on. The
// focus can go to `other` to leave a box.
struct Form {
    PostsDb base;
    data::TZarnADODataSet posts;
    data::DataSource source{&posts};
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    QLineEdit* other = new QLineEdit(&window);

    Form() {
        posts.setConnection(base.db.get());
        posts.setCommandText("select * from [Posts] order by ID_Post;");
        posts.open();
        posts.setDisplayFormat("Summa", "0.##");
        layout->addWidget(other);
    }

    template <class Box>
    Box* add() {
        auto* box = new Box(&window);
        layout->addWidget(box);
        return box;
    }

    bool show() {
        window.resize(300, 300);
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    jet::Value stored(const char* field, int id) {
        jet::Result r =
            base.db->query(std::string("select ") + field + " from Posts where ID_Post = :id",
                           {{"id", jet::Value::integer(id)}});
        return r.rows.at(0).at(0);
    }
};

}  // namespace dbcontrols
