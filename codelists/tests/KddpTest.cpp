// The built-in list of VAT supply kinds and the kinds a document may use.

#include "WorkContext.h"

#include "KelErrorCode.h"
#include "cMOQuery.h"
#include "uGetKDDP.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace testkit;

// Checks the built-in table of supply kinds, the lists BuildKddpList filters from it by document
// kind, type and date, and the rule KddpAllowedForKind applies to a single code. The list tests go
// through the Kinds helpers, which reduce a list to its codes in row order, so they check order
// and duplicates as well as content. The fixture fixes the company variant at 0, on which the row
// counts depend; one test replaces it for its own scope. The rule test at the end runs without the
// fixture.
class SupplyKinds : public WorkContextTest {
protected:
    WorkContext TestContext() const override { return {.CompanyVariant = 0}; }

    // Reads column 0, where a built list has the code. The source table has CHECK there and the
    // code in column 3, so this helper does not suit it.
    static std::vector<std::string> Kinds(TQueryMemOnly& list) {
        std::vector<std::string> kinds;
        for (int row = 0; row < list.RowCount(); ++row)
            kinds.push_back(list.GetCellText(row, 0));
        return kinds;
    }
    // The codes are copied into strings, so the result does not depend on the list once this
    // returns.
    static std::vector<std::string> Kinds(const std::string& kind, const std::string& type, TDateTime date) {
        auto list = BuildKddpList(kind, type, date);
        return Kinds(*list);
    }
};

TEST_F(SupplyKinds, TheTableHasItsRowsAndColumns) {
    TQueryMemOnly& source = *GetKddpTable().Source;
    EXPECT_EQ(source.Name(), "KDDP");
    ASSERT_EQ(source.ColumnCount(), 20);
    EXPECT_EQ(source.RowCount(), 114);
    EXPECT_EQ(source.Columns(0)->Name, "CHECK");
    EXPECT_EQ(source.Columns(0)->DataType, dtInteger);
    EXPECT_EQ(source.Columns(6)->DataType, dtDate);
    EXPECT_EQ(source.Columns(7)->DataType, dtDate);
    EXPECT_EQ(source.Columns(8)->Name, "NZKDDP");
    // Adds 1 for a row whose column 2 is U, which gives 33 of the 114 rows.
    int output = 0;
    for (int row = 0; row < source.RowCount(); ++row)
        output += source.GetCellText(row, 2) == "U";
    EXPECT_EQ(output, 33);
    // A row given in full, read back through its columns.
    const int mk = source.FindRow(Variant("MK"), 3);
    // Stops the test on a negative row, before it is used to read cells.
    ASSERT_GE(mk, 0);
    EXPECT_EQ(source.GetCellInteger(mk, 0), 84);
    EXPECT_EQ(source.GetCellText(mk, 4), "E3");
    EXPECT_EQ(source.GetCellDate(mk, 6), EncodeDate(2004, 5, 1));
    EXPECT_EQ(source.GetCellText(mk, 8), "(P+U) Pořízení zboží z EU (§16) - krácený nárok");
    EXPECT_EQ(source.GetCellText(mk, 17), "S320K");
    EXPECT_EQ(GetKddpTable().LocalGet->Name(), "KDDP_LOCAL_GET");
    EXPECT_EQ(GetKddpTable().LocalSez->RowCount(), 114);
}

TEST_F(SupplyKinds, KindsADocumentMayUse) {
    const TDateTime in2008 = EncodeDate(2008, 3, 15);
    EXPECT_EQ(Kinds("VFA", "ZAL", in2008), std::vector<std::string>{"4"});
    EXPECT_EQ(Kinds("VFA", "ZDD", in2008), std::vector<std::string>{"3T"});
    EXPECT_EQ(Kinds("VFA", "ZDD", EncodeDate(2005, 1, 1)), std::vector<std::string>{}) << "3T starts in 2007";
    EXPECT_EQ(Kinds("PFA", "PRF", in2008), std::vector<std::string>{"0"});
    // A refused type or an unknown kind gives an empty list here, whereas KddpAllowedForKind
    // raises an error, such as 24164 for the kind XYZ.
    EXPECT_EQ(Kinds("OPO", "XYZ", in2008), std::vector<std::string>{}) << "a type the kind refuses";
    EXPECT_EQ(Kinds("NIC", "", in2008), std::vector<std::string>{}) << "a kind outside the table";
    // Input kinds for a received invoice, sorted by their order numbers.
    const std::vector<std::string> received = Kinds("PFA", "", in2008);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front(), "0");
    EXPECT_EQ(std::set<std::string>(received.begin(), received.end()).count("MK"), 1u);
    EXPECT_EQ(std::set<std::string>(received.begin(), received.end()).count("1Z"), 0u) << "an output kind";
}

TEST_F(SupplyKinds, DatesBoundTheKinds) {
    // Without a date every row of the variant and the side is a candidate.
    EXPECT_EQ(Kinds("OPO", "", -1).size(), 27u);
    // 0 counts as no date, just as -1 does, so both give the same 27 rows.
    EXPECT_EQ(Kinds("OPO", "", 0).size(), 27u);
    // Before May 2004 the kinds of the old law.
    const std::vector<std::string> old = Kinds("VFA", "", EncodeDate(2003, 6, 1));
    EXPECT_EQ(std::set<std::string>(old.begin(), old.end()).count("1Z"), 0u);
    EXPECT_EQ(std::set<std::string>(old.begin(), old.end()).count("1"), 1u);
    // Code 1 has two rows that differ in validity, so a date must leave one of them; without a
    // date both would be listed.
    EXPECT_EQ(std::count(old.begin(), old.end(), "1"), 1) << "one of the pair";
    // An empty end of validity lasts until 01.01.3000.
    const std::vector<std::string> late = Kinds("VFA", "", EncodeDate(2999, 12, 31));
    EXPECT_EQ(std::set<std::string>(late.begin(), late.end()).count("1Z"), 1u);
    // One day past the assumed end of 01.01.3000 no kind is left, not even those with an empty
    // end.
    EXPECT_TRUE(Kinds("VFA", "", EncodeDate(3000, 1, 2)).empty());
}

TEST_F(SupplyKinds, KindsOfBothSidesForTheTill) {
    const std::vector<std::string> till = Kinds("PKL", "", EncodeDate(2008, 1, 1));
    const std::set<std::string> kinds(till.begin(), till.end());
    EXPECT_EQ(kinds.count("1Z"), 1u) << "output";
    EXPECT_EQ(kinds.count("MK"), 1u) << "input";
    // Code 4 comes twice, once for each side, and the list does not merge equal codes. VFA with
    // ZAL, which takes one side only, gives it once.
    EXPECT_EQ(Kinds("PKL", "ZAL", EncodeDate(2008, 1, 1)), (std::vector<std::string>{"4", "4"}));
}

TEST_F(SupplyKinds, EachCallerKeepsItsOwnList) {
    auto advances = BuildKddpList("VFA", "ZAL", EncodeDate(2008, 1, 1));
    auto all = BuildKddpList("VFA", "", EncodeDate(2008, 1, 1));
    // The first list is read after the second was built; if the two shared their rows, it would
    // show the longer selection.
    EXPECT_EQ(Kinds(*advances), std::vector<std::string>{"4"});
    EXPECT_GT(all->RowCount(), 1);
}

TEST_F(SupplyKinds, TheCompanysVariant) {
    // The inner context replaces the fixture's until the end of the test. Variant 1 gives six rows
    // where variant 0 gives 27, and codes 1 and 3 appear twice because no date narrows them.
    ScopedWorkContext variant1({.CompanyVariant = 1});
    EXPECT_EQ(Kinds("OPO", "", -1), (std::vector<std::string>{"0", "1", "1", "3", "3", "4"}));
    // Set on top of variant1, which is still alive; the two are undone in reverse order. A variant
    // of -1 is an error, not an empty list.
    ScopedWorkContext none({.CompanyVariant = -1});
    EXPECT_EQ(ErrorCode([] { BuildKddpList("OPO", "", -1); }), 20342);
}

TEST(SupplyKindRules, WhatAKindAndTypeAllow) {
    struct Case {
        const char* Kind;
        const char* Type;
        const char* Kddp;
        // An empty type accepts any code, even X. A type the kind does not know raises 24288 and
        // an unknown kind 24164; kinds are case-sensitive, so vfa is unknown. An empty kind passes
        // only with an empty type.
        int Answer;  // 1 true, 0 false, else the error
    } const cases[] = {
        {"VFA", "ZAL", "4", 1},    {"VFA", "ZAL", "0", 0},    {"OZA", "DOB", "0", 1},   {"OPO", "DDK", "0", 0},
        {"OPO", "DDK", "3T", 0},   {"OPO", "DDK", "1", 1},    {"PFA", "NPL", "4", 1},   {"PFA", "NPL", "1", 0},
        {"VFA", "", "X", 1},       {"VFA", "STV", "0", 24288}, {"PKP", "STV", "0", 1},  {"PKV", "NPL", "0", 24288},
        {"PKL", "ZDD", "3T", 1},   {"BVY", "", "1", 1},       {"JDV", "ZAL", "4", 24288}, {"", "", "1", 1},
        {"", "ZAL", "4", 24288},   {"XYZ", "", "1", 24164},   {"vfa", "ZAL", "4", 24164},
    };
    for (const Case& c : cases) {
        int answer = -1;
        const int error = ErrorCode([&] { answer = KddpAllowedForKind(c.Kind, c.Type, c.Kddp) ? 1 : 0; });
        // Folds both outcomes into one number: VFA/ZAL/0 raises nothing and answers 0, while
        // VFA/STV/0 raises 24288, which is compared in place of the answer.
        EXPECT_EQ(error ? error : answer, c.Answer) << c.Kind << "/" << c.Type << "/" << c.Kddp;
    }
}

}  // namespace
