#pragma once

#include <string>
#include <vector>

#include "db/Texts.h"

namespace db {

// A view or procedure the upgrade drops and creates again.
struct ViewText {
    std::string name;
    std::string statement;  // the "Create view ..." / "Create procedure ..." text, filled in
};

// The views and procedures re-created by every upgrade, in creation order,
// with their interface texts (category names, device captions) taken from
// `texts` now. Ends with TabelView2.
std::vector<ViewText> upgradeViews(const Texts& texts);

// The two views created after TabelView2 has become readable: TabelReport and
// TabelPivot.
std::vector<ViewText> timesheetReportViews();

// The same list of one name (empty statement when the name is unknown).
ViewText upgradeView(const std::string& name, const Texts& texts);

}  // namespace db
