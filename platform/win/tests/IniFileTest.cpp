/*
 * Checks TIniFile against a sample that mixes Windows and Unix line ends, stray lines, quotes,
 * padding and a section name used twice. Lookups ignore case, work on trimmed names and values,
 * and answer the caller's default when the key is not there. The fixture writes the sample into a
 * temporary folder before a test runs; the last test uses an empty folder instead.
 */
#include "IniFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// TORVAN.INI as an installation writes it, with Windows line ends.
const char kTorvanIni[] =
    "; TORVAN workstation\r\n"
    "orphan=before any section\r\n"
    "[TORVAN]\r\n"
    "DATABASE=UCTO2004\r\n"
    "\r\n"
    "[ BryInterB ]\r\n"
    "  ip =  192.168.1.10  \r\n"
    "DBDIR=C:\\FDB\\data\\new\r\n"
    "Empty=\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Formula=a=b\r\n"
    "NoEquals\r\n"
    "Název=Účetnictví\r\n"
    "[torvan]\r\n"
    "DATABASE=second section of the name\r\n"
    "OTHER=only here\r\n"
    "[Last]\n"
    "key=unix line end";

class TorvanIni : public ::testing::Test {
protected:
    void SetUp() override { testkit::WriteFile(dir.File("TORVAN.INI"), kTorvanIni); }
    testkit::TempDir dir;
};

TEST_F(TorvanIni, ReadsValuesAsTheyStand) {
    TIniFile ini(dir.File("TORVAN.INI").string());
    // A repeated section adds to the first: DATABASE keeps the value from [TORVAN], OTHER comes
    // from [torvan]. Quotes go only as a matching pair, and padding inside them stays. The value
    // starts after the first equals sign, so Formula gives a=b.
    struct Case {
        const char* Section;
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"TORVAN", "DATABASE", "UCTO2004"},
        {"torvan", "database", "UCTO2004"},
        {"BRYINTERB", "IP", "192.168.1.10"},
        {"BRYINTERB", "DBDIR", "C:\\FDB\\data\\new"},
        {"BRYINTERB", "Empty", ""},
        {"BRYINTERB", "Quoted", "  padded  "},
        {"BRYINTERB", "Single", "x"},
        {"BRYINTERB", "Half", "\"open"},
        {"BRYINTERB", "Formula", "a=b"},
        {"BRYINTERB", "NoEquals", ""},
        {"BRYINTERB", "Název", "Účetnictví"},
        {"TORVAN", "OTHER", "only here"},
        {"Last", "KEY", "unix line end"},
        {"TORVAN", "orphan", "default"},
        {"TORVAN", "IP", "default"},
        {"MISSING", "DATABASE", "default"},
    };
    // The default tells an absent key from an empty one: Empty and NoEquals both give an empty
    // string.
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "default"), c.Expected) << c.Section << "/" << c.Key;
}

TEST_F(TorvanIni, SectionsAndValuesExist) {
    TIniFile ini(dir.File("TORVAN.INI").string());
    EXPECT_TRUE(ini.SectionExists("bryinterb"));
    EXPECT_FALSE(ini.SectionExists("BRY"));
    EXPECT_TRUE(ini.ValueExists("BRYINTERB", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("BRYINTERB", "DATABASE"));
    // Names come in file order, trimmed and in their own case, and the repeated section is listed
    // again.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"TORVAN", "BryInterB", "torvan", "Last"}));
}

TEST(IniFile, MissingFileGivesDefaultsAndIsNotCreated) {
    testkit::TempDir dir;
    TIniFile ini(dir.File("TORVAN.INI").string());
    EXPECT_EQ(ini.ReadString("BRYINTERB", "DBDIR", "C:\\FDB"), "C:\\FDB");
    EXPECT_FALSE(ini.SectionExists("BRYINTERB"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("TORVAN.INI")));
}

}  // namespace
