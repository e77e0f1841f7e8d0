/*
 * Checks the two language files under data/ against the program's sources and against each other.
 * keysInSources reads every .cpp and .h file under src and collects quoted "TNS_..." literals
 * through keysInText. The LangFiles fixture reads both files with readIni in SetUp, and the tests
 * look keys up only in the first section of each file. Scanned keys are normalized with
 * upper(trim()), the same way readIni normalizes keys, so spelling differences in blanks or case
 * still match. The remaining tests compare the two key sets, reject duplicate or empty values and
 * double quotes, and check each text's printf conversions against formatKeys.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "LangIni.h"

namespace fs = std::filesystem;
using namespace langtest;

namespace {

std::string sourceDir() {
    // An unset variable and an empty one both fall back to the compile-time macro; callers append
    // "/src" or "/data/..." to the result, so it must not end in a slash.
    const char* env = std::getenv("MARVOLIN_SOURCE_DIR");
    return env && *env ? env : MARVOLIN_SOURCE_DIR_DEFAULT;
}

// The text keys written as string literals in a piece of source: "TNS_..." with
// an optional leading blank (a few keys are looked up that way) and at most one
// inner blank word (two keys carry one).
std::set<std::string> keysInText(const std::string& text) {
    // Compiled once. Trace of the test input: "TNS_MATERIALS_NOT SELECTED" matches through the
    // optional word, but "TNS_A TNS_B" does not, because after the blank [A-Za-z]+ takes "TNS" and
    // then meets "_" instead of the closing quote. "TNS_" fails because at least one character
    // must follow the prefix.
    static const std::regex literal("\"( ?TNS_[A-Za-z0-9_+\\-]+(?: [A-Za-z]+)?)\"");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal);
         it != std::sregex_iterator(); ++it) {
        // Group 1 drops the quotes but keeps a leading blank, so " TNS_SORTING" is stored with its
        // blank and callers must trim before lookup.
        keys.insert((*it)[1]);
    }
    return keys;
}

// files is optional: with null only the key set is built; otherwise it also receives the path of
// every file that holds at least one key.
std::set<std::string> keysInSources(std::vector<std::string>* files) {
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(sourceDir()) / "src")) {
        const auto ext = entry.path().extension();
        // Directories and other extensions are skipped; the extension comparison is
        // case-sensitive, so ".CPP" is not read.
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        // Read in binary and whole through rdbuf, so the bytes reach the regex unchanged.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto found = keysInText(text.str());
        if (!found.empty() && files)
            files->push_back(entry.path().string());
        // The set merges keys that several files share.
        keys.insert(found.begin(), found.end());
    }
    return keys;
}

const Section& firstSection(const std::vector<Section>& file) {
    static const Section none;
    // An empty file yields a shared empty Section, so russian() and english() never call front()
    // on an empty vector.
    return file.empty() ? none : file.front();
}

class LangFiles : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a file without
    // sections.
    void SetUp() override {
        russianFile_ = readIni(sourceDir() + "/data/Lang.ini");
        englishFile_ = readIni(sourceDir() + "/data/Lang.English.ini");
        ASSERT_FALSE(russianFile_.empty()) << "data/Lang.ini has no section";
        ASSERT_FALSE(englishFile_.empty()) << "data/Lang.English.ini has no section";
    }
    // Only the first section is consulted; FirstSectionsAreTheLanguages checks that it is the
    // language's own section.
    const Section& russian() const { return firstSection(russianFile_); }
    const Section& english() const { return firstSection(englishFile_); }

    std::vector<Section> russianFile_;
    std::vector<Section> englishFile_;
};

TEST(LangKeyScan, FindsEveryFormOfKeyLiteral) {
    const std::string code =
        "texts.get(\"TNS_WORKS\"); tr(QStringLiteral(\"TNS_M+\")); x(u\"TNS_M-\");\n"
        "label(\" TNS_SORTING\"); err(\"TNS_MATERIALS_NOT SELECTED\");\n"
        "if (key.startsWith(\"TNS_\")) {} s = \"not TNS_KEY\"; t = \"TNS_A TNS_B\";";
    // Left out: "TNS_" (nothing after the prefix), "not TNS_KEY" (text before the prefix) and
    // "TNS_A TNS_B" (the second word carries an underscore).
    const std::set<std::string> expected = {"TNS_WORKS", "TNS_M+", "TNS_M-", " TNS_SORTING",
                                            "TNS_MATERIALS_NOT SELECTED"};
    EXPECT_EQ(keysInText(code), expected);
}

TEST_F(LangFiles, FirstSectionsAreTheLanguages) {
    EXPECT_EQ(russian().name, "Russian");
    EXPECT_EQ(english().name, "English");
}

// The code by which the program loads Qt's own texts for the language.
TEST_F(LangFiles, NameTheCodeOfTheirLanguage) {
    EXPECT_EQ(russian().values.at("TNS_LANGUAGE_CODE"), "ru");
    EXPECT_EQ(english().values.at("TNS_LANGUAGE_CODE"), "en");
}

TEST_F(LangFiles, EveryKeyTheProgramLooksUpIsInBothFiles) {
    std::vector<std::string> files;
    const auto keys = keysInSources(&files);
    // The program does look texts up: a scan that finds nothing is broken.
    ASSERT_FALSE(keys.empty()) << "no text keys found under " << sourceDir() << "/src";
    for (const std::string& key : keys) {
        // A key written as " TNS_SORTING" is looked up as "TNS_SORTING"; the failure message keeps
        // the key as written in the source.
        const std::string k = upper(trim(key));
        EXPECT_TRUE(russian().values.count(k)) << "Lang.ini lacks " << key;
        EXPECT_TRUE(english().values.count(k)) << "Lang.English.ini lacks " << key;
    }
}

TEST_F(LangFiles, BothFilesHaveTheSameKeysOnceEach) {
    std::set<std::string> ru, en;
    for (const auto& [k, v] : russian().values)
        ru.insert(k);
    for (const auto& [k, v] : english().values)
        en.insert(k);
    std::vector<std::string> onlyRu, onlyEn;
    // set_difference needs sorted input, which std::set gives; a key present only in Lang.ini ends
    // up in onlyRu.
    std::set_difference(ru.begin(), ru.end(), en.begin(), en.end(), std::back_inserter(onlyRu));
    std::set_difference(en.begin(), en.end(), ru.begin(), ru.end(), std::back_inserter(onlyEn));
    EXPECT_TRUE(onlyRu.empty()) << "only in Lang.ini: " << ::testing::PrintToString(onlyRu);
    EXPECT_TRUE(onlyEn.empty()) << "only in Lang.English.ini: " << ::testing::PrintToString(onlyEn);
    // readIni records a key here each time it repeats within a section, while values keeps only
    // the last value.
    EXPECT_TRUE(russian().duplicates.empty()) << ::testing::PrintToString(russian().duplicates);
    EXPECT_TRUE(english().duplicates.empty()) << ::testing::PrintToString(english().duplicates);
    for (const Section* s : {&russian(), &english()}) {
        for (const auto& [k, v] : s->values)
            EXPECT_FALSE(v.empty()) << s->name << " " << k;
    }
}

// Texts that are format templates, with the conversions the program fills in.
const std::map<std::string, std::vector<std::string>>& formatKeys() {
    // Built once by the immediately invoked lambda: the initializer holds templates with mixed or
    // repeated conversions, and the loop below adds the keys that take one number.
    static const std::map<std::string, std::vector<std::string>> keys = [] {
        std::map<std::string, std::vector<std::string>> m = {
            {"TNS_UPDATEBASE", {"%s", "%s"}},
            {"TNS_UNABLE_TO_OPEN_DATABASE", {"%s"}},
            {"TNS_MESSAGE_CONVERT", {"%s"}},
            {"TNS_DATEFILTER_LAST", {"%d"}},
            {"TNS_DATEFILTER_PERIOD", {"%s", "%s"}},
            {"TNS_DIGIT_NOT_FOUND", {"%s"}},
            {"TNS_PREPAREBASE", {"%s"}},
            {"TNS_RESTORE_CONFIRM", {"%s", "%s"}},
            {"TNS_RATE_NOT_NUMBER", {"%s", "%s"}},
            {"TNS_IMPORT_JET_PROGRESS", {"%s", "%s", "%s", "%s"}},
            {"TNS_IMPORT_JET_OPEN", {"%s"}},
            {"TNS_IMPORT_JET_MADE", {"%s", "%s"}},
            {"TNS_CALC_NOT_A_NUMBER", {"%s"}},
            {"TNS_PREVIEW_PAGE_OF", {"%d", "%d"}},
            {"TNS_PREVIEW_NOT_FOUND", {"%s"}},
            {"TNS_PREVIEW_OVERWRITE", {"%s"}},
            {"TNS_PREVIEW_OVERWRITE_PAGES", {"%s", "%s", "%s"}},
            {"TNS_PREVIEW_WRITE_FAILED", {"%s"}},
            {"TNS_IMAGE_LOAD_FAILED", {"%s"}},
        };
        for (const char* k : {"TNS_SUPPLY_DEL_MATERIAL",
                              "TNS_RASMAT_DEL_MATERIAL",
                              "TNS_PERSON_DEL_DEVICE",
                              "TNS_PERSON_DEL_PAY",
                              "TNS_PERSON_DEL_PERSONWORK",
                              "TNS_TABEL_DEL_PERSON",
                              "TNS_PERSONLIST_DEL_PERSONSTATUS",
                              "TNS_SUPPLY_DEL_SUPPLYSTATE",
                              "TNS_PERSON_DEL_PERSONLIST",
                              "TNS_MAKER_MATERIAL_DEL",
                              "TNS_WORK_PERSONWORK_DEL",
                              "TNS_DEVICE_DEVTYPE_DEL",
                              "TNS_DEVICEOBJECT_DEVTYPE_DEL",
                              "TNS_DEVICEOBJECT_DEVICE_DEL",
                              "TNS_USER_DEL",
                              "TNS_OBJECT_WORK_DEL",
                              "TNS_OBJECT_RASMAT_DEL",
                              "TNS_OBJECT_SUPPLY_DEL",
                              "TNS_OBJECT_DEFECT_DEL",
                              "TNS_OBJECT_PAYS_DEL",
                              "TNS_OBJECT_PERSONS_DEL",
                              "TNS_OBJECT_DEVICE_DEL",
                              "TNS_OBJECT_EXPLICATION_DEL"}) {
            // Assigning with operator[] would overwrite an entry of the same name from the
            // initializer list.
            m[k] = {"%d"};
        }
        return m;
    }();
    return keys;
}

TEST_F(LangFiles, PlaceholdersAreExactlyWhatTheProgramFillsIn) {
    for (const Section* s : {&russian(), &english()}) {
        for (const auto& [key, value] : s->values) {
            const auto it = formatKeys().find(key);
            // A key that is not listed must contain no conversion at all, so a stray "%s" in an
            // ordinary text fails; listed keys must match count, order and spelling exactly, while
            // "%%" is allowed because placeholders skips it.
            const std::vector<std::string> expected =
                it == formatKeys().end() ? std::vector<std::string>{} : it->second;
            EXPECT_EQ(placeholders(value), expected) << s->name << " " << key << "=" << value;
        }
        // Without this loop a template missing from a file would never be checked, because the
        // first loop only walks keys that are present.
        for (const auto& [key, conversions] : formatKeys()) {
            EXPECT_TRUE(s->values.count(key)) << s->name << " lacks the template " << key;
        }
    }
}

TEST_F(LangFiles, BackupReminderCarriesItsDayCount) {
    for (const Section* s : {&russian(), &english()}) {
        const auto it = s->values.find("TNS_BACKUP_REMAINIG");
        ASSERT_NE(it, s->values.end()) << s->name;
        // The text must hold a '#' followed directly by a digit; an ASSERT failure leaves the
        // test, so English is not checked when Russian fails.
        const auto hash = it->second.find('#');
        ASSERT_NE(hash, std::string::npos) << s->name;
        // Rules out a '#' in the last position before the index hash + 1 is read.
        ASSERT_LT(hash + 1, it->second.size()) << s->name;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(it->second[hash + 1]))) << s->name;
    }
}

// Some texts are written into database views and statements between double
// quotes when the schema is upgraded; a quote inside a text would break them.
TEST_F(LangFiles, TextsHoldNoDoubleQuotes) {
    for (const Section* s : {&russian(), &english()}) {
        for (const auto& [key, value] : s->values) {
            EXPECT_EQ(value.find('"'), std::string::npos) << s->name << " " << key;
        }
    }
}

TEST(LangIniReader, FollowsIniRules) {
    const fs::path path = fs::temp_directory_path() / "marvolin_lang_test.ini";
    {
        std::ofstream out(path, std::ios::binary);
        // A byte-order mark, CRLF endings, a comment, a lower-case key padded with blanks, a value
        // that contains '=', and TNS_A given twice in one section.
        out << "\xEF\xBB\xBF; comment\r\n[First]\r\n  tns_a = one \r\nTNS_B=x=y\r\nTNS_A=two\r\n"
               "[Second]\r\nTNS_C=three\r\n";
    }
    const auto file = readIni(path.string());
    // Removed before the ASSERTs, so a failure does not leave the file behind.
    fs::remove(path);
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].name, "First");
    // "  tns_a = one \r" is read as TNS_A=one; the later TNS_A=two replaces it and is recorded
    // once in duplicates.
    EXPECT_EQ(file[0].values.at("TNS_A"), "two");
    // The line is split at the first '=' only, so the value keeps "x=y".
    EXPECT_EQ(file[0].values.at("TNS_B"), "x=y");
    EXPECT_EQ(file[0].duplicates, std::vector<std::string>{"TNS_A"});
    EXPECT_EQ(file[1].values.at("TNS_C"), "three");
    // "%%" is dropped, and "%5.2f" is kept whole, with its width and precision.
    EXPECT_EQ(placeholders("%d of %s, 100%% and %5.2f"),
              (std::vector<std::string>{"%d", "%s", "%5.2f"}));
}

}  // namespace
