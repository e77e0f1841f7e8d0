#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/IniTexts.h"
#include "db/Upgrade.h"

// The notice before the upgrade names the old version; a file that holds no version
// yet is announced as being prepared for its first use, never as "version  ".
TEST(DbUpgradeNotice, NamesTheStoredVersionOrAnnouncesTheFirstUse) {
    const db::IniTexts english = testdb::language("English.ini");
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"no version row", std::nullopt, "A new database is made ready for version 4.43."},
        {"empty version", std::string(), "A new database is made ready for version 4.43."},
        {"older version", std::string("4.20"),
         "The database of version \"4.20\" is brought up to version 4.43."},
        {"blank is a version", std::string(" "),
         "The database of version \" \" is brought up to version 4.43."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::UpgradeContext context;
        context.storedVersion = c.stored;
        context.programVersion = "4.43";
        EXPECT_EQ(db::upgradeNotice(english, context).toStdString(), c.expected);
    }
}
