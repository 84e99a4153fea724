/*
 * Checks how the builder's command line is read and which options the builder refuses. The first
 * tests parse argument lists and compare the resulting options, and the connect name made from
 * them. Two table-driven suites then cover the failures: one passes bad argument lists to the
 * parser, the other passes option sets straight to BuildDatabase, so its checks are tested without
 * the parser. No case here is meant to build a database.
 */
#include "DbBuildErrors.h"
#include "DbBuildOptions.h"
#include "DbBuilder.h"
#include "KelErrors.h"
#include "uScrDf.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The database name stands last, after switches with and without a value.
TEST(BuildCommandLine, TakesEveryOption) {
    const TCommandLine line =
        ParseBuildCommandLine({"--engine", "firebird", "--dir", "/srv/fdb", "--address", "db.local/3051", "--company",
                               "12", "--year", "2011", "--demo", "--replace", "--functions", "f.sql", "UCTO"});
    const TBuildOptions& o = line.Options;
    EXPECT_FALSE(line.Help);
    EXPECT_EQ(o.Engine, TSqlEngine::Firebird);
    EXPECT_EQ(o.Directory, "/srv/fdb");
    EXPECT_EQ(o.Address, "db.local/3051");
    // The given company replaces the default one instead of joining it.
    EXPECT_EQ(o.Companies, std::vector<int>{12});
    EXPECT_EQ(o.Years, std::vector<int>{2011});
    EXPECT_TRUE(o.Demo);
    EXPECT_TRUE(o.Replace);
    EXPECT_EQ(o.ServerFunctions, "f.sql");
    EXPECT_EQ(o.Name, "UCTO");
    // Address, colon, folder, then a backslash before the file name, even though the folder is
    // written with slashes.
    EXPECT_EQ(BuildConnectName(o), "db.local/3051:/srv/fdb\\UCTO.FDB");
}

// Only the name is given, so the other values come from the defaults. On SqlBase the connect name
// is the bare database name, without folder or extension.
TEST(BuildCommandLine, DefaultsToCompanyOneOf2008OnTheSqlBaseBridge) {
    const TBuildOptions o = ParseBuildCommandLine({"DEMO"}).Options;
    EXPECT_EQ(o.Engine, TSqlEngine::SqlBase);
    EXPECT_EQ(o.Companies, std::vector<int>{1});
    EXPECT_EQ(o.Years, std::vector<int>{2008});
    EXPECT_FALSE(o.Demo);
    EXPECT_FALSE(o.Replace);
    EXPECT_EQ(BuildConnectName(o), "DEMO");
    // Asking for help needs no database name, although a line without one is otherwise an error.
    EXPECT_TRUE(ParseBuildCommandLine({"--help"}).Help);
}

// Values are collected in the order given, even when companies and years alternate.
TEST(BuildCommandLine, RepeatedCompaniesAndYears) {
    const TBuildOptions o =
        ParseBuildCommandLine({"--company", "2", "--year", "2023", "--company", "5", "--year", "2024", "X"}).Options;
    EXPECT_EQ(o.Companies, (std::vector<int>{2, 5}));
    EXPECT_EQ(o.Years, (std::vector<int>{2023, 2024}));
}

// One refused command line; Name becomes the last part of the test's name, so it may hold only
// characters that GoogleTest allows there.
struct BadLine {
    const char* Name;
    std::vector<std::string> Args;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.Name; }

class BuildCommandLineErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(BuildCommandLineErrors, AreRefusedWithTheNumberedError) {
    try {
        ParseBuildCommandLine(GetParam().Args);
        // FAIL records the failure and returns without throwing, so the handler below cannot
        // swallow it. An exception of another type leaves the test and fails it as well.
        FAIL() << "accepted";
    } catch (const EKel& error) {
        EXPECT_EQ(error.Code, errBuildCommandLine);
    }
}

// Each line has one fault. In MissingValue the option stands last, with nothing after it to take
// as its year.
INSTANTIATE_TEST_SUITE_P(Cases, BuildCommandLineErrors,
                         ::testing::Values(BadLine{"NoName", {"--demo"}}, BadLine{"TwoNames", {"A", "B"}},
                                           BadLine{"UnknownOption", {"--force", "A"}},
                                           BadLine{"MissingValue", {"A", "--year"}},
                                           BadLine{"WordForNumber", {"--company", "one", "A"}},
                                           BadLine{"UnknownEngine", {"--engine", "oracle", "A"}}),
                         [](const auto& row) { return std::string(row.param.Name); });

// An option set with the error code expected for it, as not all refusals share one code.
struct BadOptions {
    const char* Name;
    TBuildOptions Options;
    int Code;
};

// The starting point for the cases: a given name and a folder that does not exist. The helpers
// below change only what their case is about.
TBuildOptions Named(std::string name, TSqlEngine engine = TSqlEngine::SqlBase) {
    TBuildOptions options;
    options.Name = std::move(name);
    options.Engine = engine;
    options.Directory = "/nonexistent/never-made";
    return options;
}

void PrintTo(const BadOptions& c, std::ostream* os) { *os << c.Name; }

class BuildOptionErrors : public ::testing::TestWithParam<BadOptions> {};

// Refused before any file is touched: the folder given does not exist and
// must not come into being.
TEST_P(BuildOptionErrors, AreRefusedBeforeAnythingIsMade) {
    try {
        BuildDatabase(GetParam().Options);
        FAIL() << "accepted";
    } catch (const EKel& error) {
        EXPECT_EQ(error.Code, GetParam().Code);
    }
    // Also checked after the expected error, since a folder made before the refusal would
    // otherwise go unnoticed.
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/never-made"));
}

// Replaces the whole list, so an empty argument really leaves no company instead of the default
// one.
TBuildOptions WithCompanies(std::vector<int> companies) {
    TBuildOptions options = Named("DEMO");
    options.Companies = std::move(companies);
    return options;
}

TBuildOptions WithYears(std::vector<int> years) {
    TBuildOptions options = Named("DEMO");
    options.Years = std::move(years);
    return options;
}

// Serves two opposite cases: an address on an engine that takes none, and a Firebird address
// without the folder it needs.
TBuildOptions WithAddress(TSqlEngine engine, std::string directory) {
    TBuildOptions options = Named("DEMO", engine);
    options.Address = "localhost";
    options.Directory = std::move(directory);
    return options;
}

// Everything but the script is valid, so the missing file is what the builder must report.
TBuildOptions WithFunctions() {
    TBuildOptions options = Named("DEMO", TSqlEngine::Firebird);
    options.ServerFunctions = "/nonexistent/ServerFunctions.sql";
    return options;
}

// The years 2008 and 2108 are each valid but share the digits 08 that physical names carry, so
// their tables would collide. CompanyTwice repeats a number that is not next to its twin, so
// comparing neighbours would not find it. The year 1899 expects the error of the name rules, not
// that of the command line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildOptionErrors,
    ::testing::Values(BadOptions{"EmptyName", Named(""), errBuildCommandLine},
                      BadOptions{"NameTooLongForSqlBase", Named("NINECHARS"), errBuildCommandLine},
                      BadOptions{"PathInName", Named("../X"), errBuildCommandLine},
                      BadOptions{"QuoteInName", Named("A'B", TSqlEngine::Firebird), errBuildCommandLine},
                      BadOptions{"NoCompany", WithCompanies({0}), errBuildCommandLine},
                      BadOptions{"EmptyCompanyList", WithCompanies({}), errBuildCommandLine},
                      BadOptions{"CompanyTwice", WithCompanies({1, 2, 1}), errBuildCommandLine},
                      BadOptions{"EmptyYearList", WithYears({}), errBuildCommandLine},
                      BadOptions{"YearsOfOneName", WithYears({2008, 2108}), errBuildCommandLine},
                      BadOptions{"YearOutOfRange", WithYears({2008, 1899}), errScrYear},
                      BadOptions{"AddressOnSqlBase", WithAddress(TSqlEngine::SqlBase, "/x"), errBuildCommandLine},
                      BadOptions{"AddressWithoutDirectory", WithAddress(TSqlEngine::Firebird, ""),
                                 errBuildCommandLine},
                      BadOptions{"MissingFunctionsScript", WithFunctions(), errBuildServerFunctions}),
    [](const auto& row) { return std::string(row.param.Name); });

}  // namespace
