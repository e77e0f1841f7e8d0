#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class SqlRunner;
}

namespace db::rights {

// Rights letters. A code ("READ", "R", "ED", "") grants a right when its
// letter occurs anywhere in it.
inline constexpr char kRead = 'R';
inline constexpr char kAdd = 'A';
inline constexpr char kEdit = 'E';
inline constexpr char kDelete = 'D';
inline constexpr char kOther = 'U';  // any other checked statement; never granted

inline constexpr std::string_view kAll = "READ";

// Role values of the run state besides the keys of ordinary roles.
inline constexpr int kNoAdministrator = 0;  // no administrator defined: everything allowed
inline constexpr int kNotLoggedIn = -1;     // administrator defined, nobody logged in
inline constexpr int kAdministrator = 1000;
inline constexpr int kAdministrator2 = 1001;  // treated as the administrator

// Target codes of the security sheets (not rights areas).
inline constexpr int kSecuritySheet = 90;
inline constexpr int kUsersSheet = 91;
inline constexpr int kRolesSheet = 92;

bool allows(std::string_view code, char letter);

// The letter a checked statement asks for, from its words: "insert" gives
// "A", else "update" "E", else "delete" "D", else "select" "R", else "U".
// Words are compared without regard to case; text inside quotes and brackets
// does not count, nor does a word that merely contains one of these (so a
// column "Inserted" or a name "delete me" in quotes changes nothing).
char classifyStatement(std::string_view statement);

// The code a sheet gets for a role. `operCodes` are the CodeOper values of the
// Oper rows of (role, target); it is consulted for ordinary roles only.
std::string accessCode(int role, int targetCode, const std::vector<std::string>& operCodes);

// The same, reading Oper through the executor (unchecked) for ordinary roles.
std::string sheetAccessCode(SqlRunner& runner, int role, int targetCode);

// Whether deleting an object of the tree is allowed for the role.
bool mayDeleteObject(int role);

// The rights handler's decision for one asked letter.
struct Decision {
    bool allow = false;
    bool showNoAccess = false;  // show the "TNS_NO_ACCESS" error box
};
Decision decide(std::string_view accessCode, char letter);

// A rights letter toggled in a code as the roles sheet does it: removed when
// present, else inserted at `position` (1 = Read, 2 = Edit, 3 = Add,
// 4 = Delete; beyond the end appends).
std::string toggleLetter(std::string_view code, char letter, int position);

}  // namespace db::rights
