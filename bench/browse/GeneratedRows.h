/*
 * Builds a fixed table model of made-up work rows and sets up the grid columns that show them. The
 * constructor fills every row once from a seeded pseudo-random sequence; rowCount, columnCount,
 * data and headerData then only read that vector. The header names equal the field names that
 * defineWorkColumns asks for. data answers display and edit roles alike and turns the two flags
 * into "+" or "-" text. defineWorkColumns adds the columns by those field names, sets number
 * formats, adds a one-row footer with a sum under Summa and a text under Name_Post, and freezes
 * the first two columns.
 */
#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// Rows of a works sheet made up for measurements and pictures: names, people, units,
// sums, dates and the two marks, spread so that sorts and filters have work to do.
class GeneratedRows : public QAbstractTableModel {
public:
    // FieldCount ends the enum, so it equals the column count of ten, and the cases in data's
    // switch are the column numbers 0 to 9.
    enum Field { Id, Name, Fio, Unit, Amount, Cost, Summa, NDate, Active, Commited, FieldCount };

    explicit GeneratedRows(int rows) {
        static const char* names[] = {"Plastering walls",   "Laying tiles",    "Painting ceiling",
                                      "Screed floor",       "Wiring sockets",  "Mounting drywall",
                                      "Installing windows", "Roof insulation", "Facade cleaning",
                                      "Plumbing risers"};
        static const char* people[] = {"Ivanov I.I.",  "Petrov P.P.",    "Sidorov S.S.",
                                       "Antonov A.A.", "Kuznetsov K.K.", "Smirnov S.A.",
                                       "Popov P.A.",   "Vasiliev V.V."};
        static const char* units[] = {"m2", "m", "pcs", "m3", "h"};
        // Fixed seed: each construction replays the same sequence, so a 1000-row model holds the
        // first 1000 rows of a 100 000-row one.
        quint32 seed = 12345;
        auto next = [&seed] {
            // Linear congruential step in 32-bit unsigned arithmetic, which wraps modulo 2^32; the
            // returned value keeps bits 16 to 30, so it lies in 0..32767.
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7fff;
        };
        rows_.reserve(rows);
        const QDate start(2005, 1, 1);
        for (int i = 0; i < rows; ++i) {
            Row r;
            r.id = i + 1;
            // A work name plus a number below 500, e.g. "Laying tiles 123", gives at most 5000
            // different names over all rows, so names repeat often.
            r.name = QString::fromLatin1(names[next() % 10]) + ' ' + QString::number(next() % 500);
            r.fio = QString::fromLatin1(people[next() % 8]);
            r.unit = QString::fromLatin1(units[next() % 5]);
            // Amount runs from 0.0 to 999.9 in steps of 0.1 and cost from 0.00 to 199.99; summa is
            // their product, e.g. 12.3 × 4.56 = 56.088.
            r.amount = (next() % 10000) / 10.0;
            r.cost = (next() % 20000) / 100.0;
            r.summa = r.amount * r.cost;
            // Dates fall within 1500 days after the start.
            r.date = start.addDays(next() % 1500);
            // About six rows in seven are active and four in five are committed.
            r.active = next() % 7 != 0;
            r.commited = next() % 5 != 0;
            rows_.push_back(std::move(r));
        }
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // Flat table: a valid parent has no children.
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : FieldCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only the display and edit roles carry values, and both return the same thing; the
        // dataset copy in the benchmarks reads the edit role.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const Row& r = rows_[index.row()];
        switch (index.column()) {
            case Id:
                return r.id;
            case Name:
                return r.name;
            case Fio:
                return r.fio;
            case Unit:
                return r.unit;
            case Amount:
                return r.amount;
            case Cost:
                return r.cost;
            case Summa:
                return r.summa;
            case NDate:
                return r.date;
            case Active:
                // The flags become "+" or "-" text, which is what the filter expression '+' is
                // matched against.
                return r.active ? QStringLiteral("+") : QStringLiteral("-");
            case Commited:
                return r.commited ? QStringLiteral("+") : QStringLiteral("-");
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        static const QStringList fields = {"ID_Work", "Name_Post", "FIO",   "Unit",   "Amount",
                                           "Cost",    "Summa",     "NDate", "Active", "Commited"};
        // Horizontal titles are taken from the list by section, and QStringList::value gives an
        // empty string past its end; every other request goes to the base class.
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return fields.value(section);
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    struct Row {
        int id = 0;
        QString name, fio, unit;
        double amount = 0, cost = 0, summa = 0;
        QDate date;
        bool active = true, commited = true;
    };
    std::vector<Row> rows_;
};

// The columns of the works grid: two title levels, a display format, a footer sum.
#include "browse/ZarnDBGrid.h"

// Each addColumn ties a field name from headerData's list to a title and a width; titles with a
// '|' carry two levels, and Name and Performer both sit under Work.
inline void defineWorkColumns(browse::TZarnDBGrid& grid) {
    using namespace browse;
    grid.addColumn("ID_Work", "No", 60);
    grid.addColumn("Name_Post", "Work|Name", 190);
    grid.addColumn("FIO", "Work|Performer", 120);
    grid.addColumn("Unit", "Quantity|Unit", 50);
    grid.addColumn("Amount", "Quantity|Amount", 70)->setDisplayFormat("0.##");
    grid.addColumn("Cost", "Money|Price", 70)->setDisplayFormat("0.00");
    GridColumn* sum = grid.addColumn("Summa", "Money|Sum", 120);
    sum->setDisplayFormat("#,##0.00");
    grid.addColumn("NDate", "Date", 80);
    grid.addColumn("Active", "Act", 35);
    grid.addColumn("Commited", "Com", 35);
    // This comes before the setFooter calls that address footer row 0.
    grid.setFooterRowCount(1);
    sum->setFooter(0, FooterKind::Sum);
    grid.columnByField("Name_Post")->setFooter(0, FooterKind::Text, "Total");
    // ID_Work and Name_Post, the first two columns added, are the frozen ones.
    grid.setFrozenCols(2);
}
