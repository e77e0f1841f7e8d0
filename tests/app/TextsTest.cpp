/*
 * Checks the language texts, the program's file names and the numeric locale guard. Texts is built
 * from a loaded LanguageFile. It looks keys up in the file's first section only and falls back to
 * the key itself. It fills %s and %d places in order, and writes back into the first section.
 * ProgramFiles derives each file name from the folder and the program name. NumericLocaleGuard
 * swaps a decimal comma for a point while it lives and restores the default afterwards.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/NumericLocale.h"
#include "app/ProgramFiles.h"
#include "app/Texts.h"

namespace {

// Writes the given bytes as the language file and loads them, so each test reads exactly the text
// it supplies. The file lives in the caller's temporary folder and goes away with it.
std::unique_ptr<app::LanguageFile> languageFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    f.close();
    auto l = std::make_unique<app::LanguageFile>();
    l->load(path);
    return l;
}

}  // namespace

// Only the first section, [English], is searched. Keys match despite a leading blank or a
// different case, and a key may itself contain a blank. A key that is not found comes back
// unchanged, blank included.
TEST(Texts, LooksUpTheFirstSectionAndShowsMissingKeys) {
    QTemporaryDir dir;
    app::Texts t(languageFile(dir.filePath("Lang.ini"),
                              "[English]\nTNS_MATERIALS=Materials\ntns_sorting=Sorting\n"
                              "TNS_MATERIALS_NOT SELECTED=No material\n"
                              "[Russian]\nTNS_WORKS=Работы\n"));
    EXPECT_EQ(t.languageName(), "English");
    struct Case {
        const char* key;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"TNS_MATERIALS", "Materials"},
        {"TNS_WORKS", "TNS_WORKS"},          // only in a later section: the key shows
        {" TNS_SORTING", "Sorting"},         // leading blank and other case still find it
        {" TNS_GROUPING", " TNS_GROUPING"},  // missing: the key with its blank
        {"TNS_MATERIALS_NOT SELECTED", "No material"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(t.text(QString::fromUtf8(c.key)), QString::fromUtf8(c.text));
    }
}

// load reports the missing file with false, yet the Texts built on it still works: every key
// returns itself and the language name is empty.
TEST(Texts, WithoutALanguageFileEveryKeyShowsItself) {
    auto l = std::make_unique<app::LanguageFile>();
    EXPECT_FALSE(l->load("/nonexistent/folder/Lang.ini"));
    app::Texts t(std::move(l));
    EXPECT_EQ(t.text("TNS_WORKS"), "TNS_WORKS");
    EXPECT_EQ(t.languageName(), "");
}

// Places are filled left to right from the list. An empty first value leaves empty quotes, as in
// the upgrade question for a database with no stored version.
TEST(Texts, FormatKeysFillTheirPlaces) {
    QTemporaryDir dir;
    app::Texts t(languageFile(dir.filePath("Lang.ini"),
                              "[Russian]\nTNS_UPDATEBASE=Обновить базу с версии \"%s\" до \"%s\"?\n"
                              "TNS_USER_DEL=Пользователей с этой ролью: %d\n"));
    EXPECT_EQ(t.format("TNS_UPDATEBASE", {"", "4.43"}), "Обновить базу с версии \"\" до \"4.43\"?");
    EXPECT_EQ(t.format("TNS_USER_DEL", {"2"}), "Пользователей с этой ролью: 2");
}

// The key is present in both sections, and the write goes into the first one, [Russian]. A fresh
// LanguageFile loaded after the first Texts is destroyed proves the change reached the file.
TEST(Texts, TheOneWriteGoesToTheFirstSectionAndIsReadAtTheNextStart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Lang.ini");
    {
        app::Texts t(
            languageFile(path, "[Russian]\nTNS_DOLL=Доллар\n[English]\nTNS_DOLL=Dollar\n"));
        ASSERT_TRUE(t.write("TNS_DOLL", "USD"));
        // The written text is also seen at once, without reloading.
        EXPECT_EQ(t.text("TNS_DOLL"), "USD");
    }
    auto l = std::make_unique<app::LanguageFile>();
    ASSERT_TRUE(l->load(path));
    app::Texts t2(std::move(l));
    EXPECT_EQ(t2.text("TNS_DOLL"), "USD");
}

TEST(Texts, ProgramVersionIsTheBuiltOne) {
    EXPECT_EQ(app::programVersion(), "4.43");
}

// The database and layout names come from the program name, the others are fixed, and the skins
// folder keeps a trailing slash. backupNameFor inserts "_backup" before the first dot, as
// "base.v2.mdb" becomes "base_backup.v2.mdb", or appends it when there is no dot.
TEST(ProgramFiles, NamesBesideTheProgram) {
    const auto f = app::ProgramFiles::forFolder("/opt/marvolin", "Marvolin3");
    EXPECT_EQ(f.database(), "/opt/marvolin/Marvolin3.mdb");
    EXPECT_EQ(f.layoutFile(), "/opt/marvolin/Marvolin3.ini");
    EXPECT_EQ(f.languageFile(), "/opt/marvolin/Lang.ini");
    EXPECT_EQ(f.notesFile(), "/opt/marvolin/notepad.rtf");
    EXPECT_EQ(f.skinsFolder(), "/opt/marvolin/Skins/");
    EXPECT_EQ(f.defaultBackupName(), "Marvolin3_backup.mdb");
    EXPECT_EQ(app::backupNameFor("base.v2.mdb"), "base_backup.v2.mdb");
    EXPECT_EQ(app::backupNameFor("base"), "base_backup");
}

// The default locale is set by hand and restored at the end, so the outcome does not depend on the
// machine and other tests keep their locale.
TEST(NumericLocale, CommaBecomesPointForTheRunAndComesBack) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    {
        app::NumericLocaleGuard guard;
        EXPECT_TRUE(guard.switched());
        EXPECT_EQ(QLocale().decimalPoint(), ".");
        bool ok = false;
        EXPECT_DOUBLE_EQ(QLocale().toDouble("27.4", &ok), 27.4);
        EXPECT_TRUE(ok);
        // Formatting gives a point and no group separator while the guard lives.
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1234.50");
    }
    EXPECT_EQ(QLocale().decimalPoint(), ",");
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A locale that already uses a point is left alone, and switched() reports false.
        app::NumericLocaleGuard guard;
        EXPECT_FALSE(guard.switched());
    }
    QLocale::setDefault(saved);
}
