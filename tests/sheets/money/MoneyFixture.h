#pragma once

#include <QVBoxLayout>
#include <memory>

#include "FrameFixture.h"
#include "app/Sheet.h"
#include "app/Sheets.h"
#include "browse/DatasetGridSource.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"

namespace moneytest {

// A stand-in for the persons on the object: one dataset and its grid.
class PersonsSheet : public app::Sheet {
public:
    PersonsSheet(app::SheetContext& c, QWidget* page) : Sheet(c, page), ds(this) {
        ds.setConnection(c.connection());
        ds.setCommandText("select * from PersonView\r\nwhere ID_Object = :ID_Object and\r\n1=1;");
        ds.setKeyFields("ID_Person");
        ds.setMaster(c.dsObjectTree());
        auto* l = new QVBoxLayout(page);
        table = new browse::TZarnDBGrid(page);
        table->setSource(new browse::DatasetGridSource(&ds, table));
        l->addWidget(table);
    }
    ~PersonsSheet() override { delete table; }
    void activate() override { ds.open(); }
    void deactivate() override { ds.close(); }
    data::Dataset* view() const override { return const_cast<data::TZarnADODataSet*>(&ds); }
    browse::TZarnDBGrid* grid() const override { return table; }
    data::TZarnADODataSet ds;
    browse::TZarnDBGrid* table = nullptr;
};

// The money sheets over the supplied database with two objects: each sheet on a page of
// its own, made by the sheet table's factory, found by name as the window finds them.
class MoneyFixture : public frametest::FrameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a sheet of the table on a page of its own; the context finds it by name.
    template <class T>
    T* make(const char* name) {
        const app::SheetInfo* info = app::sheetInfo(name);
        EXPECT_NE(info, nullptr);
        EXPECT_NE(info->factory, nullptr);
        auto* p = new QWidget(page);
        p->setObjectName(QString::fromLatin1(name));
        layout->addWidget(p);
        std::unique_ptr<app::Sheet> made = info->factory(context, p);
        T* sheet = dynamic_cast<T*>(made.get());
        EXPECT_NE(sheet, nullptr);
        context.sheets[QString::fromLatin1(name)] = made.get();
        made_.push_back(std::move(made));
        return sheet;
    }
    void show(app::Sheet* sheet);

    // A registered person placed on an object with a rate posting; returns ID_Person.
    std::int64_t addPerson(int objectId, const std::string& fio);
    // A payment or incoming amount with its posting; returns ID_Pay.
    std::int64_t addPay(int objectId, std::int64_t person, double summa, int currency,
                        bool incoming, bool active = true);
    // A work with amount, price and currency; returns ID_Work.
    std::int64_t addPricedWork(int objectId, const std::string& name, double amount,
                               const std::string& unit, double cost, int currency);

    QVBoxLayout* layout = nullptr;
    PersonsSheet* persons = nullptr;
    std::vector<std::unique_ptr<app::Sheet>> made_;
};

}  // namespace moneytest
