#pragma once

#include <memory>

#include "FrameFixture.h"
#include "app/Sheet.h"
#include "app/Sheets.h"
#include "data/Dataset.h"

namespace frametest {

// A frame fixture with materials, supplies and consumption at hand, and the sheet of
// the test made through its row of the sheet table.
class StockFixture : public FrameFixture {
protected:
    void TearDown() override;

    std::int64_t material(const std::string& name, const std::string& mark = "",
                          const std::string& rate = "");
    // A supply or consumption with its posting; returns the row's key.
    std::int64_t supply(int object, std::int64_t mat, double amount, const std::string& unit,
                        bool active = true, const std::string& name = "old");
    std::int64_t consume(int object, std::int64_t mat, double amount, const std::string& unit,
                         bool active = true, const std::string& name = "old");
    std::int64_t count(const std::string& table);
    std::string postName(const std::string& view, const std::string& key, std::int64_t id);

    // Makes the module of the sheet table's row `name` on the page, shown in the window.
    template <class S>
    S* make(const char* name) {
        const app::SheetInfo* info = app::sheetInfo(name);
        EXPECT_NE(info, nullptr);
        EXPECT_NE(info->factory, nullptr);
        page->setObjectName(QString::fromLatin1(name));
        sheet = info->factory(context, page);
        return static_cast<S*>(sheet.get());
    }
    // Shows the window with the page active, so focus moves as for the user.
    void showActive();
    data::Dataset& view() { return *sheet->view(); }

    std::unique_ptr<app::Sheet> sheet;
};

}  // namespace frametest
