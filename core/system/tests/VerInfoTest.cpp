/*
 * Checks how version data is read from files, first through TVerInfo objects, whose flags and
 * strings are compared field by field, then through GetFileVersion, whose result, error code and
 * text are compared against a table of cases. The client libraries come from KEL_ path macros,
 * while a temporary directory supplies a text file, a missing name and a folder.
 */
#include "TempDir.h"
#include "uVerInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(TVerInfo, ReadsTheFixedPartAndTheStringsOfTheFirstTranslation) {
    TVerInfo info(KEL_SQLWNTM11);
    EXPECT_TRUE(info.Exists);
    EXPECT_TRUE(info.HasVersionInfo);
    EXPECT_TRUE(info.Loaded);
    EXPECT_EQ(info.Major, "11");
    EXPECT_EQ(info.Minor, "2");
    EXPECT_EQ(info.Release, "0");
    EXPECT_EQ(info.Build, "3");
    EXPECT_EQ(info.LanguageName, "Čeština");
    EXPECT_EQ(info.FileVersion, "11.2.0.3");
    EXPECT_EQ(info.FileDescription, "SQLBase client 11");
    EXPECT_EQ(info.ProductName, "SQLBase");
    EXPECT_EQ(info.ProductVersion, "11.2.0.3");
    EXPECT_EQ(info.CompanyName, "");
    EXPECT_EQ(info.Comments, "");
}

// The strings are reached here through the constructor's switch from key 040904B0 to 040904E4,
// while LanguageName still comes from the translation entry itself.
TEST(TVerInfo, EnglishUnicodeTranslationFallsBackToTheAnsiStrings) {
    TVerInfo info(KEL_SQLWNTM10);
    ASSERT_TRUE(info.Loaded);
    EXPECT_EQ(info.LanguageName, "Angličtina (Spojené státy)");
    EXPECT_EQ(info.FileVersion, "10.0.2");
    EXPECT_EQ(info.FileDescription, "SQLBase client 10");
    EXPECT_EQ(info.CompanyName, "Kel test");
    EXPECT_EQ(info.OriginalFileName, "SqlWntm.dll");
    // These numbers come from the fixed part, so they have a fourth component that the FileVersion
    // string "10.0.2" lacks.
    EXPECT_EQ(info.Major + "." + info.Minor + "." + info.Release + "." + info.Build, "10.0.2.1");
}

TEST(TVerInfo, MissingFileAndFileWithoutResource) {
    TVerInfo missing("/nonexistent/libSqlWntm.so");
    EXPECT_FALSE(missing.Exists);
    EXPECT_FALSE(missing.HasVersionInfo);
    EXPECT_FALSE(missing.Loaded);
    TVerInfo plain(KEL_FBCLIENT);
    EXPECT_TRUE(plain.Exists);
    EXPECT_FALSE(plain.HasVersionInfo);
    EXPECT_FALSE(plain.Loaded);
    EXPECT_EQ(plain.FileVersion, "");
}

TEST(GetFileVersion, ErrorCodesAndVersionText) {
    testkit::TempDir dir;
    testkit::WriteFile(dir.File("notes.txt"), "plain text");
    struct Case {
        std::string File;
        bool Result;
        int ErrorCode;
        const char* Version;
    } cases[] = {
        {KEL_SQLWNTM75, true, 0, "7.5.1.0"},
        {KEL_SQLWNTM10, true, 0, "10.0.2"},
        {KEL_SQLWNTM85, true, 0, "8.5.0.0"},
        {dir.File("missing.dll").string(), false, 1, "unchanged"},
        {dir.Path().string(), false, 1, "unchanged"},
        {KEL_FBCLIENT, false, 2, "unchanged"},
        {dir.File("notes.txt").string(), false, 2, "unchanged"},
    };
    for (const Case& c : cases) {
        // Both outputs start with marker values, so a failing call that touches the version text,
        // or a call that never sets the error code, is caught.
        std::string version = "unchanged";
        int errorCode = -1;
        EXPECT_EQ(GetFileVersion(c.File, version, errorCode), c.Result) << c.File;
        EXPECT_EQ(errorCode, c.ErrorCode) << c.File;
        EXPECT_EQ(version, c.Version) << c.File;
    }
}

}  // namespace
