/*
 * Hashes and checks passwords with libsodium and keeps the administrator record in row 3 of Info
 * as a single text made of a marker, the name, a marker and the hash. readAdministrator parses
 * that text, and storeAdministrator builds it and writes it with an insert or an update. login
 * tries the administrator first, then looks users up by login and verifies each row's hash. Reads
 * here are unchecked, except the existence query in storeAdministrator; writes are checked, except
 * the bulk rehash run by the upgrade.
 */
#include "db/Security.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

#include "jet/Error.h"

namespace db::security {

namespace {

void initSodium() {
    // The lambda runs once, on the first call. A function-local static is initialised
    // thread-safely, and sodium_init gives 0 or 1 on success and -1 on failure. Because the result
    // is kept, a failed start throws again on every later call.
    static const bool ready = [] { return sodium_init() >= 0; }();
    if (!ready) {
        throw std::runtime_error("The password library could not be initialised");
    }
}

}  // namespace

std::string hashPassword(std::string_view password) {
    initSodium();
    // crypto_pwhash_STRBYTES leaves room for the terminating NUL the library writes, so the
    // std::string built below ends exactly at the end of the hash text.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("Not enough memory to hash the password");
    }
    return std::string(out);
}

bool verifyPassword(std::string_view storedHash, std::string_view password) {
    initSodium();
    // A text of STRBYTES characters or more cannot be a library hash, and rejecting it also bounds
    // the NUL-terminated copy passed to the verify call. Plain, empty or foreign text yields
    // false, not an exception.
    if (!isPasswordHash(storedHash) || storedHash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    std::string hash(storedHash);  // NUL-terminated for the library
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool isPasswordHash(std::string_view text) {
    return text.starts_with("$argon2");
}

std::optional<Administrator> readAdministrator(SqlRunner& runner) {
    jet::Result r = runner.query("select Info_Name from Info where ID_Info = 3;", false);
    if (r.rows.size() != 1) {
        return std::nullopt;
    }
    const std::string text = r.rows.front().front().toText();
    if (!text.starts_with(kNameMarker)) {
        return std::nullopt;
    }
    // The hash never holds "<", so the last marker is the real one.
    const auto at = text.rfind(kHashMarker);
    // Example: "<admin>boss<pwhsh>$argon2id..." gives at = 11, so the name is the 4 characters
    // starting at 7 and the hash starts at 18. A record of only "<admin><pwhsh>..." gives an empty
    // name and is refused below.
    if (at == std::string::npos || at < kNameMarker.size()) {
        return std::nullopt;
    }
    Administrator admin;
    admin.name = text.substr(kNameMarker.size(), at - kNameMarker.size());
    admin.passwordHash = text.substr(at + kHashMarker.size());
    if (admin.name.empty() || !isPasswordHash(admin.passwordHash)) {
        return std::nullopt;
    }
    return admin;
}

bool storeAdministrator(SqlRunner& runner, std::string_view name, std::string_view password) {
    if (name.empty() || password.empty()) {
        removeAdministrator(runner);
        return true;
    }
    // Lengths are counted in QString UTF-16 units, not UTF-8 bytes, so a 20-letter Cyrillic name
    // of 40 bytes still fits kMaxNameLength.
    const QString qName = QString::fromUtf8(name.data(), qsizetype(name.size()));
    const QString qPassword = QString::fromUtf8(password.data(), qsizetype(password.size()));
    if (std::size_t(qName.size()) > kMaxNameLength ||
        std::size_t(qPassword.size()) > kMaxPasswordLength ||
        name.find(kHashMarker) != std::string_view::npos) {
        return false;
    }
    const std::string record = std::string(kNameMarker) + std::string(name) +
                               std::string(kHashMarker) + hashPassword(password);
    const jet::Params params{{"Info_Name", jet::Value::text(record)}};
    // This read is checked, so a refused read raises AccessRefused before anything is written.
    // Whether the row exists decides between insert and update.
    jet::Result r = runner.query("select Info_Name from Info where ID_Info = 3;", true);
    if (r.rows.empty()) {
        runner.execChecked("insert into Info (Info_Name,ID_Info) values (:Info_Name,3);", params);
    } else {
        runner.execChecked("update Info set Info_Name = :Info_Name where ID_Info = 3;", params);
    }
    return true;
}

void removeAdministrator(SqlRunner& runner) {
    runner.execChecked("delete from Info where ID_Info = 3;");
}

void setUserPassword(SqlRunner& runner, std::int64_t userId, std::string_view password) {
    runner.execChecked("update Users set [Password] = :Password where ID_User = :ID_User;",
                       {{"Password", jet::Value::text(hashPassword(password))},
                        {"ID_User", jet::Value::integer(userId)}});
}

void hashStoredPasswords(SqlRunner& runner) {
    jet::Result r =
        runner.query("select ID_User, [Password] from Users where [Password] is not null;", false);
    for (const auto& row : r.rows) {
        const std::string stored = row[1].toText();
        // Empty texts and values already in hash form are skipped, so a second run of the upgrade
        // never hashes a hash.
        if (stored.empty() || isPasswordHash(stored)) {
            continue;
        }
        runner.execUnchecked("update Users set [Password] = :Password where ID_User = :ID_User;",
                             {{"Password", jet::Value::text(hashPassword(stored))},
                              {"ID_User", jet::Value::integer(row[0].toInt())}});
    }
}

bool loginRequired(SqlRunner& runner) {
    return readAdministrator(runner).has_value();
}

LoginResult login(SqlRunner& runner, const Texts& texts, std::string_view name,
                  std::string_view password) {
    LoginResult result;
    if (name.empty() || password.empty()) {
        result.kind = LoginResult::Kind::Cancelled;
        return result;
    }
    if (auto admin = readAdministrator(runner)) {
        // With no administrator, or a differing name or password, control falls through to the
        // Users lookup, so a user whose name matches the administrator's can still log in with
        // their own password.
        if (admin->name == name && verifyPassword(admin->passwordHash, password)) {
            result.kind = LoginResult::Kind::Administrator;
            result.role = 1000;
            result.userName = texts.text(QStringLiteral("TNS_ADMIN"));
            return result;
        }
    }
    jet::Result users =
        runner.query("select FIO, IRole, [Password] from Users where UCase(Login) = UCase(:Login);",
                     false, {{"Login", jet::Value::text(std::string(name))}});
    std::vector<const std::vector<jet::Value>*> matches;
    for (const auto& row : users.rows) {
        if (verifyPassword(row[2].toText(), password)) {
            matches.push_back(&row);
        }
    }
    // Two or more rows with this login whose hashes all accept the password count as no user, the
    // same as zero rows.
    if (matches.size() != 1) {
        result.kind = LoginResult::Kind::NoUser;
        return result;
    }
    const auto& row = *matches.front();
    result.userName = QString::fromStdString(row[0].toText());
    if (row[1].isNull() || row[1].toInt() == 0) {
        result.kind = LoginResult::Kind::NoRole;
        return result;
    }
    result.kind = LoginResult::Kind::User;
    result.role = int(row[1].toInt());
    return result;
}

}  // namespace db::security
