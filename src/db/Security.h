#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/SqlRunner.h"
#include "db/Texts.h"

namespace db::security {

// Passwords are never stored. What is stored is a salted, deliberately slow
// hash (libsodium's Argon2id "crypto_pwhash_str" form, about 100 characters,
// starting with "$argon2"), checked with crypto_pwhash_str_verify.
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view storedHash, std::string_view password);
bool isPasswordHash(std::string_view text);

// The administrator record, row 3 of Info: the name marker, the name, the
// hash marker and the password hash. No row (or a row in another form, such
// as one written by an older program) means no administrator.
inline constexpr std::string_view kNameMarker = "<admin>";
inline constexpr std::string_view kHashMarker = "<pwhsh>";
inline constexpr std::size_t kMaxNameLength = 20;      // the security sheet's box
inline constexpr std::size_t kMaxPasswordLength = 10;  // the security sheet's box

struct Administrator {
    std::string name;
    std::string passwordHash;
};

// Reads row 3 (unchecked). Empty when no administrator is defined.
std::optional<Administrator> readAdministrator(SqlRunner& runner);

// Stores the administrator (checked statements, the record passed as a bound
// value). An empty name or password removes the record instead (the caller
// asks "TNS_DEL_ADMIN" first). Returns false, storing nothing, for a name or
// password longer than the sheet's boxes allow or a name holding a marker.
bool storeAdministrator(SqlRunner& runner, std::string_view name, std::string_view password);
void removeAdministrator(SqlRunner& runner);

// Sets a user's password (stores its hash; checked update).
void setUserPassword(SqlRunner& runner, std::int64_t userId, std::string_view password);

// Replaces every password still stored as typed (from an older file) by its
// hash. Run by the upgrade.
void hashStoredPasswords(SqlRunner& runner);

// The login decision.
struct LoginResult {
    enum class Kind {
        Administrator,  // role 1000, user name = text of "TNS_ADMIN"
        User,           // role = the user's IRole, user name = FIO
        NoRole,         // the user has no role: "TNS_NO_ROLE", the program ends
        NoUser,         // no such user (or several): "TNS_NO_USER", the program ends
        Cancelled,      // empty name or password: the program ends
    };
    Kind kind = Kind::NoUser;
    int role = 0;
    QString userName;
};

// Name and password equal to the administrator's (exact comparison of the
// name, hash check of the password) give the administrator; otherwise users
// are looked up by login (bound value, compared without regard to case as the
// database compares texts) and the typed password checked against each hash.
LoginResult login(SqlRunner& runner, const Texts& texts, std::string_view name,
                  std::string_view password);

// Whether the login dialog is needed at all: an administrator is defined.
bool loginRequired(SqlRunner& runner);

}  // namespace db::security
