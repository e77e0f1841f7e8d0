/*
 * Builds the shared test data: a seven-column QStandardItemModel of six payment rows and a
 * TZarnDBGrid bound to it through a ModelGridSource keyed on the ID column. GridOverPayments owns
 * all three, declared so the model exists before the source and grid that point at it and is
 * destroyed after them. Tests change the model directly through rows, drive the grid through grid,
 * and read the shown row order through ids().
 */
#pragma once

#include <QDate>
#include <QStandardItemModel>
#include <memory>

#include "browse/GridSource.h"
#include "browse/ZarnDBGrid.h"

// A small sheet of payments: the fields of the payments view that the grid's
// behaviour depends on, with rows chosen so that every filter form and both sort
// directions give a different answer.
struct PaymentRows {
    // Column indexes of the model, in the order of the header labels set in make().
    static constexpr int kId = 0, kName = 1, kFio = 2, kSumma = 3, kNDate = 4, kActive = 5,
                         kCommited = 6;

    static std::unique_ptr<QStandardItemModel> make() {
        auto m = std::make_unique<QStandardItemModel>(0, 7);
        m->setHorizontalHeaderLabels(
            {"ID_Pay", "Name_Post", "FIO", "Summa", "NDate", "Active", "Commited"});
        struct Row {
            int id;
            QVariant name, fio, summa;
            QDate date;
            const char* active;
            const char* commited;
        };
        // Each row probes an edge case: row 4 has an empty name and row 5 a null one, row 6 a
        // lower-case paint and no sum, rows 1 and 5 share the sum 100, and rows 3 and 6 share the
        // date 31.3.2006.
        const Row rows[] = {
            {1, "Plaster", "Ivanov", 100.0, QDate(2006, 3, 1), "+", "+"},
            {2, "Paint", "Petrov", 250.5, QDate(2006, 3, 15), "-", "+"},
            {3, "Tiles", "Ivanov", 40.0, QDate(2006, 3, 31), "+", "-"},
            {4, "", "Sidorov", 7.25, QDate(2006, 4, 1), "+", "+"},
            {5, QVariant(), "Petrov", 100.0, QDate(2006, 2, 28), "-", "-"},
            {6, "paint", "Antonov", QVariant(), QDate(2006, 3, 31), "+", "+"},
        };
        for (const Row& r : rows) {
            QList<QStandardItem*> items;
            // Values are stored under EditRole; a QVariant() stays null, so the null name and sum
            // remain distinct from empty text.
            auto item = [](const QVariant& v) {
                auto* i = new QStandardItem;
                i->setData(v, Qt::EditRole);
                return i;
            };
            items << item(r.id) << item(r.name) << item(r.fio) << item(r.summa) << item(r.date)
                  << item(QString(r.active)) << item(QString(r.commited));
            // appendRow takes ownership of the items, so they are not deleted here.
            m->appendRow(items);
        }
        return m;
    }
};

// The grid over those rows with a column per field.
struct GridOverPayments {
    // Declared first so it is built before, and destroyed after, the source and grid that hold raw
    // pointers to it.
    std::unique_ptr<QStandardItemModel> rows = PaymentRows::make();
    std::unique_ptr<browse::ModelGridSource> source;
    std::unique_ptr<browse::TZarnDBGrid> grid;

    explicit GridOverPayments(bool defineColumns = true) {
        source = std::make_unique<browse::ModelGridSource>(rows.get());
        // Row identity comes from the ID column; tests pass these IDs as bookmarks and check the
        // current row by them.
        source->setKeyField(PaymentRows::kId);
        grid = std::make_unique<browse::TZarnDBGrid>();
        if (defineColumns) {
            grid->addColumn("ID_Pay", "No", 40);
            // Titles with a '|' share their first part: Name and Whom sit under one Payment title,
            // which the printer test counts once.
            grid->addColumn("Name_Post", "Payment|Name", 120);
            grid->addColumn("FIO", "Payment|Whom", 100);
            // The format 0.## shows 100.0 as 100 and 250.5 as 250.5, as the copy and footer tests
            // expect.
            grid->addColumn("Summa", "Money|Sum", 80)->setDisplayFormat("0.##");
            grid->addColumn("NDate", "Date", 80);
            grid->addColumn("Active", "Act", 30);
            grid->addColumn("Commited", "Com", 30);
        }
        grid->setSource(source.get());
        grid->resize(500, 300);
    }

    // The keys of the shown rows, top to bottom.
    std::vector<int> ids() const {
        // Reads through source->model(), which reflects sorting and filtering, so the result is
        // the shown order rather than the raw rows.
        std::vector<int> out;
        for (int r = 0; r < source->model()->rowCount(); ++r)
            out.push_back(source->value(r, PaymentRows::kId).toInt());
        return out;
    }
};
