/*
 * Builds a throwaway database file inside a QTemporaryDir, with ObjectTree, Posts and Works tables
 * and a WorkView joining each work to its object and posting. The constructor takes one number per
 * object. It inserts object N titled "object N" and gives it that many works, each with its own
 * posting named "work N.w" with a Summa of w times 10. addWork can add more rows the same way
 * later. Tests run statements straight through the public db connection.
 */
#pragma once

// A small database with objects, postings, works and the works view, for the
// dataset tests that run statements.

#include <memory>
#include <string>

#include <QTemporaryDir>

#include "jet/Connection.h"

namespace testdata {

class WorksDb {
public:
    // objects: number of objects; works[i]: number of works of object i + 1.
    explicit WorksDb(std::initializer_list<int> worksPerObject) {
        // The database file lives in the temporary directory created by dir_.
        path_ = dir_.filePath("works.db").toStdString();
        db = jet::Connection::open(path_, jet::Connection::OpenMode::ReadWriteCreate);
        db->execute(
            "create table ObjectTree (ID int IDENTITY UNIQUE PRIMARY KEY, OwnerID int, Type "
            "smallint, "
            "State smallint, Title text(100), Path text(250))");
        db->execute(
            "create table Posts (ID_Post int IDENTITY UNIQUE PRIMARY KEY, Name_Post text(250), "
            "Amount decimal(18,2), Unit text(25), Cost decimal(18,6), Summa decimal(18,6), "
            "ICurrency int, "
            "NDate datetime, Active bit, Commited bit)");
        db->execute(
            "create table Works (ID_Work int IDENTITY UNIQUE PRIMARY KEY, IObject int, IPost int, "
            "BeginDate datetime, PersonAmountH decimal(6,2))");
        // The view renames ObjectTree.Path to Title, ObjectTree.ID to ID_Object and
        // Posts.ICurrency to ID_Currency. Its left joins keep a work even when its object or
        // posting is absent.
        db->execute(
            "create view WorkView as SELECT ObjectTree.Path AS Title, Posts.Name_Post, "
            "Posts.Amount, "
            "Posts.Unit, Posts.Summa, Works.BeginDate, Works.ID_Work, ObjectTree.ID AS ID_Object, "
            "Posts.ID_Post, Posts.ICurrency AS ID_Currency FROM (Works LEFT JOIN ObjectTree ON "
            "Works.IObject=ObjectTree.ID) LEFT JOIN Posts ON Works.IPost=Posts.ID_Post;");
        int object = 0;
        for (int count : worksPerObject) {
            ++object;
            db->execute(
                "insert into ObjectTree (OwnerID, Type, State, Title, Path) values (0, 1, 1, :t, "
                ":t)",
                {{"t", jet::Value::text("object " + std::to_string(object))}});
            // Works are linked to the key the database actually gave the object, not to the loop
            // counter.
            const std::int64_t id = db->lastInsertId();
            for (int w = 1; w <= count; ++w)
                addWork(id, "work " + std::to_string(object) + "." + std::to_string(w), w * 10.0);
        }
    }

    // Inserts a posting and then a work pointing at it, and returns the work's key. The posting's
    // currency is 2 unless given.
    std::int64_t addWork(std::int64_t object, const std::string& name, double summa,
                         int currency = 2) {
        // Amount 1, unit "m2", Active true and Commited false are fixed. NDate and Cost stay
        // unset.
        db->execute(
            "insert into Posts (Name_Post, Amount, Unit, Summa, ICurrency, Active, Commited) "
            "values (:n, 1, 'm2', :s, :c, true, false)",
            {{"n", jet::Value::text(name)},
             {"s", jet::Value::real(summa)},
             {"c", jet::Value::integer(currency)}});
        const std::int64_t post = db->lastInsertId();
        db->execute("insert into Works (IObject, IPost) values (:o, :p)",
                    {{"o", jet::Value::integer(object)}, {"p", jet::Value::integer(post)}});
        return db->lastInsertId();
    }

    std::unique_ptr<jet::Connection> db;

private:
    QTemporaryDir dir_;
    std::string path_;
};

}  // namespace testdata
