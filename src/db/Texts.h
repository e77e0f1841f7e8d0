#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace db {

// The interface texts of the running language, looked up by key ("TNS_WORKS").
// The database layer takes the category names built into views and the
// messages of its helpers through this interface; the program's language file
// implements it (see IniTexts).
class Texts {
public:
    virtual ~Texts() = default;

    // The text of a key; the key itself, as given, when the language has none.
    // Never fails.
    virtual QString text(const QString& key) const = 0;

    // The same in UTF-8, for callers that build statements as std::string.
    std::string textUtf8(std::string_view key) const {
        return text(QString::fromUtf8(key.data(), qsizetype(key.size()))).toStdString();
    }
};

// Texts that know no key: every lookup answers the key itself. Used where no
// language file is at hand (tools, tests).
class KeyTexts : public Texts {
public:
    QString text(const QString& key) const override { return key; }
};

}  // namespace db
