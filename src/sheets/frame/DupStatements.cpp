/*
 * Holds the fixed text of the Same statements: one DupStatement per duplicating action and the
 * single posting-copy statement. Callers look an entry up by its action name, or take the whole
 * array with its count.
 */
#include "sheets/frame/DupStatements.h"

#include <cstring>
#include <iterator>

namespace sheets {

namespace {

// For example, WorkDup joins to "insert into Works ( IObject, IPost, PersonAmountH, PersonAmountU
// ) select IObject," :NewPost ",PersonAmountH,PersonAmountU from Works where ID_Work = " :Key, so
// IPost gets the new posting and the other fields are copied. DefectDup has no IPost and dates its
// copy with Date(). PayDup and IncomingDup differ only in keyFrom.
const DupStatement kDups[] = {
    {"WorkDup", "Works", "ID_Work",
     "insert into Works ( IObject, IPost, PersonAmountH, PersonAmountU ) select IObject,",
     ",PersonAmountH,PersonAmountU from Works ", "where ID_Work = ", "dsWork"},
    {"PersonWorkDup", "PersonWork", "ID_PersonWork",
     "insert into PersonWork ( IWork, IPost, IPerson ) select IWork,", ",IPerson from PersonWork ",
     "where ID_PersonWork = ", "dsPersonWorkView"},
    {"SupplyDup", "[Supply]", "ID_Supply",
     "insert into [Supply] ( IObject, IPost, IMaterial, Vendor ) select IObject,",
     ",IMaterial,Vendor from [Supply] ", "where ID_Supply = ", "dsSupplyView"},
    {"RasMatDup", "RasMat", "ID_RasMat",
     "insert into RasMat ( IObject, IPost, IMaterial ) select IObject,", ",IMaterial from RasMat ",
     "where ID_RasMat = ", "dsRasMatView"},
    {"DefectDup", "Defects", "ID_Defect",
     "insert into Defects (IObject,NDate,Name_Defect,BriefCase,[Action]) select "
     "IObject,Date(),Name_Defect,BriefCase,[Action] from Defects ",
     "", "where ID_Defect = ", "dsDefect"},
    {"DeviceDup", "Device", "ID_Device",
     "insert into Device ( IObject, IPost, IPerson, IDevType ) select IObject,",
     ",IPerson, IDevType from Device ", "where ID_Device = ", "dsDevice"},
    {"PayDup", "Pays", "ID_Pay",
     "insert into Pays ( IObject, IPost, IPerson, Incoming ) select IObject,",
     ",IPerson, Incoming from Pays ", "where ID_Pay = ", "dsPay"},
    {"IncomingDup", "Pays", "ID_Pay",
     "insert into Pays ( IObject, IPost, IPerson, Incoming ) select IObject,",
     ",IPerson, Incoming from Pays ", "where ID_Pay = ", "dsIncoming"},
};

}  // namespace

const char* const kPostingCopyStatement =
    "INSERT INTO Posts ( name_post, amount, cost, unit, summa, icurrency, active, commited, "
    "comments, ndate ) SELECT name_post, null, cost, unit, null, icurrency, active, false, "
    "comments, date() FROM Posts where ID_Post = :ID_Post;";

// The count is optional: a null pointer skips writing it. The array is static, so the pointer
// stays valid.
const DupStatement* dupStatements(int* count) {
    if (count)
        *count = int(std::size(kDups));
    return kDups;
}

// This is a linear search with an exact strcmp, and the first match wins. action must not be null.
const DupStatement* dupStatement(const char* action) {
    for (const DupStatement& d : kDups)
        if (std::strcmp(d.action, action) == 0)
            return &d;
    return nullptr;
}

}  // namespace sheets
