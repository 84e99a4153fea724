// Accounting periods, codes and document keys of the common library in the
// work context: two companies whose periods are named differently.

#include "WorkContext.h"

#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelTexts.h"
#include "SysExceptions.h"
#include "cQueryG.h"
#include "uPeriods.h"
#include "uValueCheck.h"

#include <gtest/gtest.h>

namespace {

using namespace testkit;

// A period of company 1 that the tests add for a while.
void AddPeriod(int year, const std::string& name) {
    TqrWrk work;
    work.Query->SetSQL("INSERT INTO RR001 (RR, RRRR, UCOBOD, UCOBDO, OZUCOB) VALUES (:1, :2, :3, :4, :5)");
    work.Query->Prepare();
    work.Query->ParamByNumber(1).SetAsInteger(year % 100);
    work.Query->ParamByNumber(2).SetAsInteger(year);
    work.Query->ParamByNumber(3).SetAsDate(EncodeDate(year, 1, 1));
    work.Query->ParamByNumber(4).SetAsDate(EncodeDate(year, 12, 31));
    work.Query->ParamByNumber(5).SetAsString(name);
    work.Query->Execute();
    work.Query->Commit();
}

// Every test reads the periods afresh.
class Periods : public WorkContextTest {
protected:
    void SetUp() override {
        WorkContextTest::SetUp();
        FreePeriodList();
    }
    void TearDown() override {
        FreePeriodList();
        WorkContextTest::TearDown();
    }
};

// Company 1 names its periods by the year, company 2 with letters.
TEST_F(Periods, NamesOfEachCompanysPeriods) {
    struct Case {
        int Company;
        int Year;
        const char* Name;  // empty: no period
    } const cases[] = {{1, 2023, "23"}, {1, 2024, "24"}, {2, 2023, "A3"}, {2, 2024, "A4"}, {1, 2025, ""},
                       {2, 2022, ""}};
    for (const Case& c : cases) {
        ScopedWorkContext context({.Company = c.Company});
        const std::string name = c.Name;
        EXPECT_EQ(YearToPeriodName(c.Year), name) << c.Company << " " << c.Year;
        EXPECT_EQ(ShortYearToPeriodName(c.Year % 100), name) << c.Company << " " << c.Year;
        EXPECT_EQ(ShortYearToPeriodNameOrMark(c.Year % 100), name.empty() ? "??" : name) << c.Company << " " << c.Year;
        if (!name.empty()) {
            EXPECT_EQ(PeriodNameToShortYear(name), c.Year % 100) << name;
            EXPECT_EQ(PeriodNameToYear(name), c.Year) << name;
        }
    }
    ScopedWorkContext second({.Company = 2});
    EXPECT_EQ(PeriodNameToShortYear("24"), -1);  // company 1's name
    EXPECT_EQ(PeriodNameToYear("24"), -1);
    ASSERT_EQ(PeriodList().size(), 2u);
    EXPECT_EQ(PeriodList()[0].UCOBOD, EncodeDate(2023, 1, 1));
    EXPECT_EQ(PeriodList()[1].UCOBDO, EncodeDate(2024, 12, 31));
}

// The periods are read once per company; a period of 2050 keeps its year.
TEST_F(Periods, ReadOncePerCompanyAndYearsBeyondTheCenturyWindow) {
    EXPECT_EQ(YearToPeriodName(2050), "");
    AddPeriod(2050, "50");
    EXPECT_EQ(YearToPeriodName(2050), "");  // read before the row came
    {
        ScopedWorkContext second({.Company = 2});
        EXPECT_EQ(YearToPeriodName(2024), "A4");
    }
    EXPECT_EQ(YearToPeriodName(2050), "50");  // read again for company 1
    EXPECT_EQ(PeriodNameToYear("50"), 2050);
    EXPECT_EQ(PeriodNameToShortYear("50"), 50);
    // Two digits are a year from 1950 to 2049, as document keys mean them.
    EXPECT_EQ(ShortYearToPeriodName(50), "");
    WorkExec("DELETE FROM RR001 WHERE RRRR = 2050");
}

TEST_F(Periods, CodesWithAYearOrAPeriodName) {
    ScopedWorkContext second({.Company = 2});
    const std::pair<const char*, const char*> toName[] = {
        {"ABCD2024XY", "ABCDA4XY"}, {"ABCD2023", "ABCDA3"}, {"ABCD1999XY", "ABCDXY"}, {"ABCDxxxxXY", "ABCDXY"},
        {"", ""},                   {"AB", "AB"},
    };
    for (const auto& [code, replaced] : toName) {
        EXPECT_EQ(ReplaceCodeYearByPeriodName(code), replaced) << code;
        EXPECT_EQ(CodeYearToPeriodName(code), replaced) << code;
    }
    const std::pair<const char*, const char*> toYear[] = {
        {"ABCDA4XY", "ABCD2024XY"}, {"ABCDA3", "ABCD2023"}, {"ABCDA", "ABCDA"}, {"", ""},
    };
    for (const auto& [code, replaced] : toYear) {
        EXPECT_EQ(ReplaceCodePeriodByYear(code), replaced) << code;
        EXPECT_EQ(CodePeriodToYear(code), replaced) << code;
    }
    EXPECT_EQ(ErrorCode([] { ReplaceCodePeriodByYear("ABCD24XY"); }), errUnknownPeriod);
}

TEST_F(Periods, DocumentKeysShownAndReadBack) {
    struct Case {
        int Company;
        const char* Key;
        const char* Shown;
    } const cases[] = {
        {1, "VFA24AB000123", "VFA 24AB/123"}, {2, "VFA24AB000123", "VFA A4AB/123"},
        {1, "PKP23KP000001", "PKP 23KP/1"},   {2, "PFA23FP100000", "PFA A3FP/100000"},
    };
    for (const Case& c : cases) {
        ScopedWorkContext context({.Company = c.Company});
        EXPECT_EQ(DocKeyToDisplay(c.Key), c.Shown) << c.Key;
        EXPECT_EQ(FormatDocKey(c.Key), c.Shown) << c.Key;
        EXPECT_EQ(DocDisplayToKey(c.Shown), c.Key) << c.Shown;
        EXPECT_EQ(ParseDocDisplay(c.Shown), c.Key) << c.Shown;
    }
    // A year without a period is marked, the key "XXX" is a text of its own.
    EXPECT_EQ(DocKeyToDisplay("VFA19AB000007"), "VFA ??AB/7");
    {
        // Text 573 comes from the message texts, which may lack it and say so in a box.
        DialogRecorder boxes;
        EXPECT_EQ(DocKeyToDisplay("XXX"), GetText(573));
    }
    EXPECT_EQ(DocKeyToDisplay(""), "");
    EXPECT_THROW(DocKeyToDisplay("VFAq4AB000001"), EConvertError);
    EXPECT_THROW(DocKeyToDisplay("VFA24AB"), EConvertError);
    // Shown texts: short ones stay, the number is optional.
    EXPECT_EQ(DocDisplayToKey("VFA 2"), "VFA 2");
    EXPECT_EQ(DocDisplayToKey("VFA 24AB"), "VFA24AB");
    EXPECT_EQ(DocDisplayToKey("VFA 24AB/x"), "VFA24AB000000");
    EXPECT_EQ(ErrorCode([] { DocDisplayToKey("VFA ZZAB/1"); }), errUnknownPeriod);
}

// An invoice of 2004, a year whose period is named 04.
TEST_F(Periods, TheKeyOfAnInvoiceOf2004) {
    AddPeriod(2004, "04");
    EXPECT_EQ(DocKeyToDisplay("VFA04AB000123"), "VFA 04AB/123");
    WorkExec("DELETE FROM RR001 WHERE RRRR = 2004");
}

TEST_F(Periods, NeedACompany) {
    ScopedWorkContext none({.Company = 0});
    EXPECT_EQ(ErrorCode([] { YearToPeriodName(2024); }), 20085);
}

// Value checks answered from the work database as the code-list engine's
// cache answers them; the test's own look-ups in place of the engine's.
class ValueCheck : public WorkContextTest {
protected:
    void SetUp() override {
        WorkContextTest::SetUp();
        asked.clear();
        CheckKDMJExistsHook = [](const std::string& v) { return v.empty() || Has("KDMJ", "KDMJ = '" + v + "'"); };
        CheckATBOHook = [](const std::string& v) { return v.empty() || v == "A" || v == "N"; };
        CheckRAExistsHook = [](int company, const std::string& v) {
            asked.push_back("RA " + std::to_string(company) + " " + v);
            return v.empty() || Has(WorkTable("RA", company), "RA = '" + v + "'");
        };
        CheckADExistsHook = [](int company, const std::string& series, const std::string& code) {
            asked.push_back("AD " + std::to_string(company) + " " + series + " " + code);
            return code.empty() || Has(WorkTable("AD", company), "RA = '" + series + "' AND AD = '" + code + "'");
        };
    }
    void TearDown() override {
        CheckKDMJExistsHook = nullptr;
        CheckATBOHook = nullptr;
        CheckRAExistsHook = nullptr;
        CheckADExistsHook = nullptr;
        WorkContextTest::TearDown();
    }
    WorkContext TestContext() const override { return {.Company = 2}; }
    static bool Has(const std::string& table, const std::string& where) {
        return WorkRows("SELECT COUNT(*) FROM " + table + " WHERE " + where) != "0";
    }
    static inline std::vector<std::string> asked;
};

TEST_F(ValueCheck, ReportsAValueMissingFromItsCodeList) {
    struct Case {
        const char* List;
        const char* Value;
        const char* Extra;
        bool Acceptable;
    } const cases[] = {
        {"KDMJ", "ks", "", true},   {"KDMJ", "kus", "", false}, {"ATBO", "A", "", true},  {"ATBO", "a", "", false},
        {"RA", "02", "", true},     {"RA", "09", "", false},    {"AD", "01", "200003", true},
        {"AD", "02", "200003", false}, {"SKLKARS", "nic", "", true},
    };
    for (const Case& c : cases) {
        DialogRecorder boxes;
        EXPECT_EQ(ReportValueNotInCodeList(c.List, "Pole", c.Value, c.Extra), c.Acceptable) << c.List << " " << c.Value;
        ASSERT_EQ(boxes.Boxes().size(), c.Acceptable ? 0u : 1u) << c.List << " " << c.Value;
        if (!c.Acceptable) {
            EXPECT_EQ(boxes.Boxes()[0].Text, std::string("Neplatná hodnota: 'Pole'!\n\rHodnota '") + c.Value +
                                                 "' nebyla nalezena v číselníku!");
            EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgDlgType::mtError);
        }
    }
    // The series and the address are asked for the current company.
    EXPECT_EQ(asked, (std::vector<std::string>{"RA 2 02", "RA 2 09", "AD 2 01 200003", "AD 2 02 200003"}));
    CheckRAExistsHook = nullptr;
    EXPECT_EQ(ErrorCode([] { ReportValueNotInCodeList("RA", "Pole", "01", ""); }), 20745);
}

}  // namespace
