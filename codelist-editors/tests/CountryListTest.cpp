// The country list: every form of a code, the malformed ones, the table
// read once for many lookups, and a failed read tried again.
#include "EditorKit.h"

#include "KelErrorCode.h"
#include "uCodeListEditors.h"
#include "uFKDZETR.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

class CountryListTest : public EditorTest {
protected:
    void TearDown() override {
        FreeCountryList();
        EditorTest::TearDown();
    }
};

TEST_F(CountryListTest, EachFormOfACodeGivesTheTwoLetterCode) {
    struct Case {
        const char* Code;
        const char* TwoLetters;
        int Error;  // 0: none
    } const cases[] = {
        {"cz", "CZ", 0},   {"CZ", "CZ", 0},   {"CZE", "CZ", 0},  {"cze", "CZ", 0},  {"203", "CZ", 0},
        {"DEU", "DE", 0},  {"276", "DE", 0},  {"QQ", "", 0},     {"QQQ", "", 0},    {"999", "", 0},
        {"", "", 0},       {"C", "", 21448},  {"CZEC", "", 21447}, {"C1", "", 21451}, {"C1Z", "", 21450},
        {"1Z", "", 21451}, {"12", "", 21451}, {"Č", "", 21448},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        if (c.Error) {
            EXPECT_EQ(testkit::ErrorCode([&] { CountryCode2C(c.Code); }), c.Error);
        } else {
            EXPECT_EQ(CountryCode2C(c.Code), c.TwoLetters);
        }
    }
}

// After the first lookup the table is gone from the database: the hundred
// lookups after it read nothing.
TEST_F(CountryListTest, AHundredLookupsReadTheTableOnce) {
    EXPECT_EQ(CountryCode2C("CZ"), "CZ");
    ASSERT_NE(CountryList, nullptr);
    EXPECT_TRUE(CountryList->FirstRowFetched);
    Exec("DELETE FROM KDZETR");
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(CountryCode2C(i % 2 ? "CZE" : "203"), "CZ");
        EXPECT_EQ(CountryCode2C("SVK"), "SK");
    }
    FinalizeCodeListEditors();
    EXPECT_EQ(CountryList, nullptr);
    EXPECT_EQ(CountryCode2C("CZ"), "") << "read again, from the empty table";
}

TEST_F(CountryListTest, AFailedReadLeavesNoListAndTheNextLookupReadsAgain) {
    Exec("DROP TABLE KDZETR");
    EXPECT_THROW(CountryCode2C("CZ"), std::exception);
    EXPECT_EQ(CountryList, nullptr);
    Exec("CREATE TABLE KDZETR (KDZE2C CHAR(2), KDZE3C CHAR(3), KDZENU CHAR(3), ATCLEU CHAR(1), ATIBAN CHAR(1), "
         "DMCLEUOD DATE, KDZEDIC VARCHAR(10))");
    Exec("INSERT INTO KDZETR (KDZE2C, KDZE3C, KDZENU) VALUES ('CZ', 'CZE', '203')");
    EXPECT_EQ(CountryCode2C("203"), "CZ");
}

}  // namespace
