/*
 * Access codes are strings of rights letters, and a right is granted when its letter occurs
 * anywhere in the code. classifyStatement turns a statement into the letter it asks for.
 * accessCode picks a sheet's code from the role and target, while sheetAccessCode first reads the
 * role's Oper rows and then passes them to accessCode. decide turns a code and an asked letter
 * into allow or show-error, and toggleLetter edits a code as the roles sheet does.
 */
#include "db/Rights.h"

#include <cctype>

#include "db/SqlRunner.h"

namespace db::rights {

// "READ" grants R, E, A and D; an empty code grants nothing.
bool allows(std::string_view code, char letter) {
    return code.find(letter) != std::string_view::npos;
}

// Keywords are found by a small scanner. Quoted text and bracketed names are skipped, and runs of
// letters, digits, "_" and bytes of 0x80 and above form one word. The flags are ranked after the
// scan and not in statement order, so "insert into T select ..." gives 'A'.
char classifyStatement(std::string_view s) {
    bool hasInsert = false, hasUpdate = false, hasDelete = false, hasSelect = false;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        char c = s[i];
        if (c == '"' || c == '\'') {  // text constant; a doubled quote stays inside
            ++i;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote, or past the end when the quote is never closed, so the
            // outer loop stops.
            ++i;
            continue;
        }
        if (c == '[') {  // bracketed name
            while (i < n && s[i] != ']') {
                ++i;
            }
            ++i;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
            static_cast<unsigned char>(c) >= 0x80) {
            std::size_t start = i;
            while (i < n && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' ||
                             static_cast<unsigned char>(s[i]) >= 0x80)) {
                ++i;
            }
            std::string word;
            for (std::size_t k = start; k < i; ++k) {
                word += char(std::tolower(static_cast<unsigned char>(s[k])));
            }
            hasInsert |= word == "insert";
            hasUpdate |= word == "update";
            hasDelete |= word == "delete";
            hasSelect |= word == "select";
            continue;
        }
        ++i;
    }
    if (hasInsert)
        return kAdd;
    if (hasUpdate)
        return kEdit;
    if (hasDelete)
        return kDelete;
    if (hasSelect)
        return kRead;
    return kOther;
}

// Order matters. The security sheets are decided first, so kNotLoggedIn gets "" there but "R"
// elsewhere. The users and roles sheets are open to kAdministrator alone, not kAdministrator2. An
// ordinary role gets its code only from exactly one Oper row that also grants R: one row "RE"
// gives "RE", while two rows or "E" alone give "".
std::string accessCode(int role, int targetCode, const std::vector<std::string>& operCodes) {
    const bool admin = role == kAdministrator || role == kAdministrator2;
    if (targetCode == kSecuritySheet) {
        return (role == kNoAdministrator || admin) ? std::string(kAll) : std::string();
    }
    if (targetCode == kUsersSheet || targetCode == kRolesSheet) {
        return role == kAdministrator ? std::string(kAll) : std::string();
    }
    if (role == kNoAdministrator || admin) {
        return std::string(kAll);
    }
    if (role == kNotLoggedIn) {
        return "R";
    }
    if (operCodes.size() == 1 && allows(operCodes.front(), kRead)) {
        return operCodes.front();
    }
    return {};
}

std::string sheetAccessCode(SqlRunner& runner, int role, int targetCode) {
    std::vector<std::string> codes;
    const bool ordinary = role != kNoAdministrator && role != kNotLoggedIn &&
                          role != kAdministrator && role != kAdministrator2;
    // Oper is read only when accessCode would consult it; the text is built from two integers, so
    // nothing else enters the statement.
    if (ordinary && targetCode != kSecuritySheet && targetCode != kUsersSheet &&
        targetCode != kRolesSheet) {
        jet::Result r =
            runner.query("select CodeOper from Oper where IRole = " + std::to_string(role) +
                             " and CodeTarget = " + std::to_string(targetCode) + ";",
                         false);
        for (const auto& row : r.rows) {
            codes.push_back(row.front().toText());
        }
    }
    return accessCode(role, targetCode, codes);
}

// Any role of 1000 or above passes, covering both administrator values. Ordinary roles and
// kNotLoggedIn are refused.
bool mayDeleteObject(int role) {
    return role == kNoAdministrator || role >= kAdministrator;
}

Decision decide(std::string_view accessCode, char letter) {
    Decision d;
    d.allow = allows(accessCode, letter);
    // The error box appears only when the code grants read: "R" asking for E is denied with the
    // box, while "" is denied silently.
    d.showNoAccess = !d.allow && allows(accessCode, kRead);
    return d;
}

std::string toggleLetter(std::string_view code, char letter, int position) {
    std::string out(code);
    auto at = out.find(letter);
    if (at != std::string::npos) {
        out.erase(at, 1);
        return out;
    }
    // Positions are 1-based and clamped: 0 or less inserts at the front and a position beyond the
    // end appends. "RD" toggling E at 2 gives "RED".
    std::size_t pos = position < 1 ? 0 : std::size_t(position - 1);
    if (pos > out.size()) {
        pos = out.size();
    }
    out.insert(pos, 1, letter);
    return out;
}

}  // namespace db::rights
