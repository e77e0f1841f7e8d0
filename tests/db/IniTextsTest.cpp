/*
 * Tests the reader of language files. IniTexts loads bytes or a file, detects its encoding and
 * takes keys only from the first section. Any missing key is answered with the key itself, and
 * setText and save write changes back in the same encoding and layout. The cp1251 codec is checked
 * byte by byte, formatText fills its %d, %s and indexed places, and a seeded loop feeds the reader
 * random bytes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "db/Cp1251.h"
#include "db/Format.h"
#include "db/IniTexts.h"

namespace {

// Loads text straight from memory, without a file.
db::IniTexts fromText(const char* utf8) {
    db::IniTexts t;
    t.loadBytes(QByteArray(utf8));
    return t;
}

// Mixes comments, blanks, quotes, a repeated key and a line without = so each rule in the table
// below has a line to hit; the Russian section after it shows that only the first section is read.
const char* kFile =
    "; comment before any section\n"
    "TNS_OUTSIDE=ignored\n"
    "[English]\n"
    "TNS_WORKS=Works\n"
    "  TNS_SORTING  =  Sorting  \n"
    "TNS_MATERIALS_NOT SELECTED=No material selected\n"
    "tns_lower=lower-case key\n"
    "; TNS_COMMENTED=never\n"
    "TNS_EMPTY=\n"
    "TNS_QUOTED=\"  quoted  \"\n"
    "TNS_HALFQUOTED=\"open\n"
    "TNS_EQUALS=a=b\n"
    "TNS_WORKS=second line loses\n"
    "no equals sign here\n"
    "[Russian]\n"
    "TNS_WORKS=Работы\n"
    "TNS_ONLY_RUSSIAN=later sections are not read\n";

struct Lookup {
    const char* key;
    const char* expected;
};

TEST(DbIniTexts, LooksUpKeysOfTheFirstSectionByIniRules) {
    db::IniTexts t = fromText(kFile);
    EXPECT_EQ(t.languageName(), "English");
    EXPECT_EQ(t.sectionNames(), QStringList({"English", "Russian"}));
    // Where the expected text equals the key, the key is missing and comes back unchanged, leading
    // blank included.
    const Lookup cases[] = {
        {"TNS_WORKS", "Works"},       // first line of a key wins
        {"tns_works", "Works"},       // case-insensitive
        {" TNS_SORTING", "Sorting"},  // leading blank of the asked key ignored
        {"TNS_SORTING", "Sorting"},   // blanks around key and value removed
        {"TNS_MATERIALS_NOT SELECTED", "No material selected"},  // inner blank kept
        {"TNS_LOWER", "lower-case key"},
        {"TNS_EMPTY", ""},             // present but empty: not the key
        {"TNS_QUOTED", "  quoted  "},  // one pair of quotes removed
        {"TNS_HALFQUOTED", "\"open"},
        {"TNS_EQUALS", "a=b"},                     // value after the first "="
        {"TNS_COMMENTED", "TNS_COMMENTED"},        // comment line: missing
        {"TNS_OUTSIDE", "TNS_OUTSIDE"},            // before the first section: missing
        {"TNS_ONLY_RUSSIAN", "TNS_ONLY_RUSSIAN"},  // later section: missing
        {" TNS_GROUPING", " TNS_GROUPING"},        // missing: the key with its blank
        {"TNS_MISSING", "TNS_MISSING"},
    };
    for (const auto& c : cases) {
        // Streams the key so the failing case can be told apart.
        EXPECT_EQ(t.text(QString::fromUtf8(c.key)).toStdString(), c.expected) << c.key;
    }
    // contains trims and ignores case like text, but is false for keys of later sections.
    EXPECT_TRUE(t.contains(" tns_sorting"));
    EXPECT_FALSE(t.contains("TNS_ONLY_RUSSIAN"));
}

// A failed load returns false and leaves an empty set, in which every lookup returns its key and
// the language name is empty.
TEST(DbIniTexts, WithoutFileEveryKeyAnswersItself) {
    db::IniTexts t;
    EXPECT_FALSE(t.load("/nonexistent/folder/Lang.ini"));
    EXPECT_EQ(t.text("TNS_WORKS"), "TNS_WORKS");
    EXPECT_TRUE(t.languageName().isEmpty());
}

TEST(DbIniTexts, ReadsTheRussianCodePage) {
    db::IniTexts t;
    // load finds the cp1251 encoding by itself, and the texts compare as Unicode.
    ASSERT_TRUE(t.load(QStringLiteral(TEST_LANG_DIR "/cp1251.ini")));
    EXPECT_EQ(t.encoding(), db::IniTexts::Encoding::Cp1251);
    EXPECT_EQ(t.languageName(), "Russian");
    EXPECT_EQ(t.text("TNS_WORKS"), QString::fromUtf8("Работы"));
    EXPECT_EQ(t.text(" TNS_SORTING"), QString::fromUtf8("Сортировка"));
    EXPECT_EQ(t.text("TNS_MATERIALS_NOT SELECTED"), QString::fromUtf8("Материал не выбран"));
    EXPECT_EQ(t.text("TNS_QUOTED"), QString::fromUtf8("  в кавычках  "));
    EXPECT_EQ(t.text("TNS_COMMENTED"), "TNS_COMMENTED");
}

// A UTF-8 byte order mark is reported as its own encoding and kept out of the section name.
TEST(DbIniTexts, Utf8WithAndWithoutByteOrderMark) {
    db::IniTexts plain = fromText("[Russian]\nTNS_WORKS=Работы\n");
    EXPECT_EQ(plain.encoding(), db::IniTexts::Encoding::Utf8);
    EXPECT_EQ(plain.text("TNS_WORKS"), QString::fromUtf8("Работы"));
    db::IniTexts bom = fromText("\xEF\xBB\xBF[Russian]\nTNS_WORKS=Работы\n");
    EXPECT_EQ(bom.encoding(), db::IniTexts::Encoding::Utf8Bom);
    EXPECT_EQ(bom.languageName(), "Russian");
    EXPECT_EQ(bom.text("TNS_WORKS"), QString::fromUtf8("Работы"));
}

TEST(DbIniTexts, CodePageTableMatchesTheStandardOne) {
    // Spot checks against the published cp1251 table.
    const std::pair<unsigned char, char16_t> known[] = {
        {0x80, 0x0402}, {0x88, 0x20AC}, {0x98, 0xFFFD}, {0xA8, 0x0401},
        {0xB8, 0x0451}, {0xB9, 0x2116}, {0xC0, 0x0410}, {0xDF, 0x042F},
        {0xE0, 0x0430}, {0xFF, 0x044F}, {0x41, 0x0041}};
    // Each byte decodes alone to exactly one UTF-16 unit, the one paired with it above.
    for (auto [byte, code] : known) {
        QString s = db::decodeCp1251(QByteArray(1, char(byte)));
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].unicode(), code) << int(byte);
    }
    // Every assigned byte survives the way back; characters outside become "?".
    for (int b = 0; b < 256; ++b) {
        // 0x98 is paired with 0xFFFD above, so it is not expected to map back to itself.
        if (b == 0x98)
            continue;
        QByteArray one(1, char(b));
        EXPECT_EQ(db::encodeCp1251(db::decodeCp1251(one)), one) << b;
    }
    // A character with no byte in the code page encodes as ?.
    EXPECT_EQ(db::encodeCp1251(QString::fromUtf8("日")), QByteArray("?"));
}

TEST(DbIniTexts, SetTextAndSaveKeepTheFileAndItsCodePage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Lang.ini");
    QFile::copy(QStringLiteral(TEST_LANG_DIR "/cp1251.ini"), path);
    // The copy is made writable so save can overwrite it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::IniTexts t;
    ASSERT_TRUE(t.load(path));
    // A key given in another case replaces the existing line instead of adding one.
    t.setText("tns_works", QString::fromUtf8("Доллар США"));  // existing key, other case
    t.setText("TNS_DOLL", "USD");                             // new key
    ASSERT_TRUE(t.save());

    db::IniTexts again;
    ASSERT_TRUE(again.load(path));
    // A reload finds cp1251 again, the changed and new keys, and an untouched key as before.
    EXPECT_EQ(again.encoding(), db::IniTexts::Encoding::Cp1251);
    EXPECT_EQ(again.text("TNS_WORKS"), QString::fromUtf8("Доллар США"));
    EXPECT_EQ(again.text("TNS_DOLL"), "USD");
    EXPECT_EQ(again.text(" TNS_SORTING"), QString::fromUtf8("Сортировка"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("; TNS_COMMENTED"));  // comment kept
    EXPECT_TRUE(bytes.contains("\r\n"));             // line ends kept
    // Written once, so save did not add the new key twice.
    EXPECT_EQ(bytes.count("TNS_DOLL"), 1);
}

TEST(DbIniTexts, SetTextOnAFileWithoutSectionsCreatesTheFirst) {
    db::IniTexts t;
    // With no sections yet, the third argument names the section that setText creates, and it
    // becomes the language name.
    t.setText("TNS_UE", QString::fromUtf8("Рубли"), "Russian");
    EXPECT_EQ(t.languageName(), "Russian");
    EXPECT_EQ(t.text("TNS_UE"), QString::fromUtf8("Рубли"));
}

struct FormatCase {
    const char* pattern;
    QStringList args;
    const char* expected;
};

// Plain %d and %s take the arguments in order, %n:s takes argument n, %% gives one %, and a place
// with no argument, an unknown letter or a lone % at the end is left as written: %1:s before %0:s
// with a and b gives b before a.
TEST(DbFormat, FillsPlacesInOrder) {
    const FormatCase cases[] = {
        {"Used by %d supplies.", {"2"}, "Used by 2 supplies."},
        {"From %s to %s", {"", "4.43"}, "From  to 4.43"},
        {"100%% of %s", {"x"}, "100% of x"},
        {"%1:s before %0:s", {"a", "b"}, "b before a"},
        {"no argument %d", {}, "no argument %d"},
        {"unknown %x place", {"a"}, "unknown %x place"},
        {"trailing %", {"a"}, "trailing %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db::formatText(QString::fromUtf8(c.pattern), c.args).toStdString(), c.expected)
            << c.pattern;
    }
}

}  // namespace

namespace {

TEST(DbIniTexts, RandomBytesNeverBreakTheReader) {
    std::uint32_t seed = 12345;  // fixed: the same bytes on every run
    auto next = [&seed] {
        // One step of a linear congruential generator, wrapping mod 2^32 through unsigned
        // overflow; the top eight bits give 0 to 255.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    const char alphabet[] = "[]=; \t\r\n\"'TNS_abc\xD0\xE0\xFF\xC3";
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        // Lengths run from 0 to 199, so empty input is possible.
        const int length = int(next() % 200);
        for (int i = 0; i < length; ++i) {
            // One draw in four takes any byte, the rest a character from the alphabet; sizeof
            // alphabet - 1 leaves out the terminating null.
            bytes.append(next() % 4 == 0 ? char(next()) : alphabet[next() % (sizeof alphabet - 1)]);
        }
        db::IniTexts t;
        t.loadBytes(bytes);
        // A key that is surely absent answers itself; lookups of keys near the
        // content never fail.
        EXPECT_EQ(t.text("TNS_SURELY_ABSENT_KEY"), "TNS_SURELY_ABSENT_KEY");
        (void)t.text("TNS_abc");
        (void)t.languageName();
        // Setting a key must work on whatever the reader made of the bytes, and the lookup below
        // ignores case.
        t.setText("TNS_SET", "value");
        EXPECT_EQ(t.text("tns_set"), "value");
    }
}

}  // namespace
