// Selections and the scope keys they make, with the patterns of CFPT, CFDF
// and the compiled descriptors.

#include "StoreFixture.h"

#include <functional>

namespace cfgtest {
namespace {

// Each descriptor below sets the permitted parts and the default pattern apart from each other, so
// that a test can tell a failed permission check from a failed key width.
constexpr TCfgScopeFlags NoParts = Flags("NNNNNNNNNNNN");
constexpr TCfgScopeFlags Qualified = Flags("ANNNAAAAAAAA");   // IDM and every text qualifier
constexpr TCfgScopeFlags ModuleOnly = Flags("ANNNNNNNNNNN");
constexpr TCfgScopeFlags ModuleAndWs = Flags("AANNNNNNNNNN");
constexpr TCfgScopeFlags ModuleAndUn = Flags("ANNNNNNNNNNA");
constexpr TCfgScopeFlags ModuleAndRr = Flags("ANNNNANNNNNN");

const TCfgScopeDesc QualifiedScope{'A', &Qualified, &NoParts, &Qualified, 9101};
// WS is keyed but not permitted: CheckQualifiers passes it over, and a bad value shows only when
// the key is built. 9103 does the same with UN.
const TCfgScopeDesc WsKeyedScope{'A', &ModuleOnly, &NoParts, &ModuleAndWs, 9102};
const TCfgScopeDesc UnKeyedScope{'A', &ModuleOnly, &NoParts, &ModuleAndUn, 9103};
// The reverse case: RR is permitted but not keyed, so a bad year is refused although it would
// never reach the key.
const TCfgScopeDesc RrAllowedScope{'A', &ModuleAndRr, &NoParts, &ModuleOnly, 9104};
// Permits many parts but keys the module alone, which leaves room for a stored pattern to choose
// others.
const TCfgScopeDesc TableScope{'A', &Qualified, &NoParts, &ModuleOnly, 9105};
const TCfgScopeDesc NothingKeyedScope{'A', &Qualified, &NoParts, &NoParts, 9106};
// A null default pattern, which selecting the parameter reports as 20144.
const TCfgScopeDesc ShortDefaultScope{'A', &ModuleOnly, &NoParts, nullptr, 9107};

const TIDG Qualified9101{.Id = 9101, .Scope = &QualifiedScope, .DefaultValue = CfgDefText(""), .DataType = cfgString};
const TIDG WsKeyed9102{.Id = 9102, .Scope = &WsKeyedScope, .DefaultValue = CfgDefText(""), .DataType = cfgString};
const TIDG UnKeyed9103{.Id = 9103, .Scope = &UnKeyedScope, .DefaultValue = CfgDefText(""), .DataType = cfgString};
const TIDG RrAllowed9104{.Id = 9104, .Scope = &RrAllowedScope, .DefaultValue = CfgDefText(""), .DataType = cfgString};
const TIDG Table9105{.Id = 9105, .Scope = &TableScope, .DefaultValue = CfgDefText(""), .DataType = cfgString};
const TIDG Nothing9106{.Id = 9106, .Scope = &NothingKeyedScope, .DefaultValue = CfgDefText(""), .DataType = cfgString};
const TIDG NoFlags9107{.Id = 9107, .Scope = &ShortDefaultScope, .DefaultValue = CfgDefText(""), .DataType = cfgString};

class Selection : public ConfigStore {};

// The first key reads 0005, nine stars for WS, UZ and SB, ABC, 07, R1, ****AB, X1, Y2, 99999 and
// ****G. Short qualifiers are passed as they are, because ParamEx fills them itself.
TEST_F(Selection, KeysOfTheQualifiers) {
    struct Case {
        const char* Name;
        std::function<void(TConfig&)> Select;
        std::string Key;
    };
    const Case cases[] = {
        {"module 5, year 7, operation AB, UN G",
         [](TConfig& c) { c.ParamEx(&Qualified9101, 5, "ABC", 7, "R1", "AB", "X1", "Y2", "", "G"); },
         "0005*********ABC07R1****ABX1Y299999****G"},
        {"TPDK filled", [](TConfig& c) { c.ParamEx(&Qualified9101, 12, "ABC", 24, "R1", "AB", "X1", "Y2", "31", "G"); },
         "0012*********ABC24R1****ABX1Y2***31****G"},
        {"full widths stay",
         [](TConfig& c) { c.ParamEx(&Qualified9101, 1, "DE1", 0, "AA", "OPER01", "R1", "S1", "TP123", "UNIT1"); },
         "0001*********DE100AAOPER01R1S1TP123UNIT1"},
        {"nothing in the pattern",
         [](TConfig& c) { c.ParamEx(&Nothing9106, 77, "ABC", 1, "R1", "AB", "X1", "Y2", "", "G"); }, Stars40},
        {"197 by company", [](TConfig& c) { c.Param(&IDG197, 0, "", -1, "", ""); },
         std::string(10, '*') + "001" + std::string(27, '*')},
        {"119 by user and company", [](TConfig& c) { c.Param(&IDG119, 0, "", -1, "", ""); },
         std::string(7, '*') + "007001" + std::string(27, '*')},
    };
    // 197 and 119 name no user or company in their calls; the 007 and 001 in their keys are the
    // signed-in user and the current company.
    for (const Case& c : cases) {
        // Selection keeps its state in the configuration object, so a case that fails to select
        // stops the test before a key left by an earlier case is compared.
        ASSERT_EQ(RaisedBy([&] { c.Select(Cfg()); }).Code, 0) << c.Name;
        EXPECT_EQ(Cfg().Selection().Key, c.Key) << c.Name;
        EXPECT_EQ(Cfg().Selection().Key.size(), 40u) << c.Name;
    }
}

// Two kinds of failure share 20038. A permitted qualifier that fails its check gives the bare part
// name, as in IDG: 9104 RR; a keyed part that does not fit its place gives the text with Délka
// parametru. The check comes first, so year 100 with series A reports RR and not RD.
TEST_F(Selection, QualifierErrorsNameTheQualifier) {
    struct Case {
        const char* Name;
        std::function<void(TConfig&)> Select;
        int Code;
        std::string Text;
    };
    const Case cases[] = {
        // A part that enters the key with a text of another width.
        {"workstation -1 in the key",
         [](TConfig& c) { c.ParamFor(&WsKeyed9102, -1, -1, 0, 3, "", -1, "", "", "", "", "", ""); }, 20038,
         "IDG: 9102, Délka parametru: WS"},
        {"empty UN in the key", [](TConfig& c) { c.Param(&UnKeyed9103, 5, "", 0, "", ""); }, 20038,
         "IDG: 9103, Délka parametru: UN"},
        {"module above 9999", [](TConfig& c) { c.Param(&WsKeyed9102, 12345, "", -1, "", ""); }, 20038,
         "IDG: 9102, Délka parametru: IDM"},
        // A permitted qualifier of the wrong width, in the order of the check.
        {"year 100", [](TConfig& c) { c.Param(&RrAllowed9104, 1, "", 100, "", ""); }, 20038, "IDG: 9104 RR"},
        {"year -1", [](TConfig& c) { c.Param(&RrAllowed9104, 1, "", -1, "", ""); }, 20038, "IDG: 9104 RR"},
        {"series of three", [](TConfig& c) { c.ParamEx(&Qualified9101, 1, "ABC", 1, "ABC", "OP", "", "", "", ""); },
         20038, "IDG: 9101 RD"},
        {"operation of seven", [](TConfig& c) { c.ParamEx(&Qualified9101, 1, "ABC", 1, "AB", "ABCDEFG", "", "", "", ""); },
         20038, "IDG: 9101 OP"},
        {"year before series", [](TConfig& c) { c.ParamEx(&Qualified9101, 1, "ABC", 100, "A", "", "", "", "", ""); },
         20038, "IDG: 9101 RR"},
        {"RA of one", [](TConfig& c) { c.ParamEx(&Qualified9101, 1, "ABC", 1, "AB", "OP", "R", "S", "T", ""); },
         20038, "IDG: 9101 RA"},
        {"empty UN permitted", [](TConfig& c) { c.ParamEx(&Qualified9101, 1, "ABC", 1, "AB", "OP", "R1", "S1", "T", ""); },
         20038, "IDG: 9101 UN"},
        {"no descriptor", [](TConfig& c) { c.Param(nullptr, 1, "", -1, "", ""); }, 20223, ""},
        {"no default pattern", [](TConfig& c) { c.Param(&NoFlags9107, 1, "", 0, "", ""); }, 20144, "IDG: 9107"},
    };
    for (const Case& c : cases) {
        // All cases run on one configuration object, so a refused selection must not spoil the
        // next.
        const Raised r = RaisedBy([&] { c.Select(Cfg()); });
        EXPECT_EQ(r.Code, c.Code) << c.Name;
        // Without a descriptor there is no parameter number to name, so only the code is compared.
        if (c.Code != 20223) {
            EXPECT_EQ(r.Text, c.Text) << c.Name;
        }
    }
    // The message shows the number and the text.
    const Raised ws = RaisedBy([&] { Cfg().ParamFor(&WsKeyed9102, -1, -1, 0, 3, "", -1, "", "", "", "", "", ""); });
    EXPECT_NE(ws.Message.find("20038"), std::string::npos) << ws.Message;
    EXPECT_NE(ws.Message.find("IDG: 9102, Délka parametru: WS"), std::string::npos) << ws.Message;
}

TEST_F(Selection, YearIsNotCheckedWhereTheScopeDoesNotAllowIt) {
    // 9102 permits the module alone: year 100 neither fails nor enters the key.
    Cfg().ParamFor(&WsKeyed9102, 4, -1, 0, 2, "", 100, "", "", "", "", "", "");
    // The numbers passed to ParamFor are WS, UZ, SB and IDM in that order, the module last, yet
    // the module leads the key: 0002, then 004 for the workstation.
    EXPECT_EQ(Cfg().Selection().Key, "0002004" + std::string(33, '*'));
}

TEST_F(Selection, PatternOfCfptWinsOverCfdfOverTheCompiledOne) {
    // Selects the same parameter with the same values each time, so a change in the key can come
    // only from the pattern in force.
    const auto key = [&] {
        Cfg().ParamEx(&Table9105, 3, "ABC", 9, "R1", "AB", "X1", "Y2", "", "G");
        return Cfg().Selection().Key;
    };
    const std::string compiled = "0003" + std::string(36, '*');
    // DE starts after 4+3+3+3 = 13 characters and RR after 16, which gives the counts of stars
    // here and in the next key.
    const std::string byDe = std::string(13, '*') + "ABC" + std::string(24, '*');
    const std::string byRr = std::string(16, '*') + "09" + std::string(22, '*');

    EXPECT_EQ(key(), compiled);
    PutPattern("CFDF", 9105, "NNNNANNNNNNN");
    // Read once per type number and object.
    EXPECT_EQ(key(), compiled);
    // A new configuration object has not read the pattern yet and so finds the CFDF row.
    testkit::FreshConfig();
    EXPECT_EQ(key(), byDe);
    // The CFDF row is still there, so the year in the next key shows that CFPT is preferred and
    // not merely found.
    PutPattern("CFPT", 9105, "NNNNNANNNNNN");
    testkit::FreshConfig();
    EXPECT_EQ(key(), byRr);
}

// A stored pattern must have all twelve letters. BuildScopeKey itself accepts a shorter one, so
// this refusal happens earlier, where the pattern is read.
TEST_F(Selection, PatternOfAnotherLengthIsRefused) {
    PutPattern("CFPT", 9105, "ANNN");
    EXPECT_EQ(RaisedBy([&] { Cfg().ParamEx(&Table9105, 1, "ABC", 0, "R1", "AB", "X1", "Y2", "", "G"); }).Code,
              20036);
}

// The context is asked for only when the key needs it: 197 needs the company, 119 the user as
// well. That is why 197 still works with no user signed in.
TEST_F(Selection, MissingContextRaisesItsError) {
    testkit::FreshConfig({.Company = 0});
    EXPECT_EQ(RaisedBy([] { Config()->Param(&IDG197, 0, "", -1, "", ""); }).Code, 20085);
    testkit::FreshConfig({.User = 0});
    EXPECT_EQ(RaisedBy([] { Config()->Param(&IDG119, 0, "", -1, "", ""); }).Code, 20087);
    EXPECT_EQ(RaisedBy([] { Config()->Param(&IDG197, 0, "", -1, "", ""); }).Code, 0);
}

TEST_F(Selection, OverridesOfTheLastCompanyAndTheLoginUser) {
    // 68 permits the company: Param sets it to 0, the explicit forms fill it back in.
    Cfg().Param(&IDG68, 0, "", -1, "", "");
    EXPECT_EQ(Cfg().Selection().SB, 0);
    Cfg().ParamEx(&IDG68, 0, "", -1, "", "", "", "", "", "");
    EXPECT_EQ(Cfg().Selection().SB, 1);

    // 1 under module 62 replaces DE and RD.
    Cfg().ParamEx(&IDG1, 62, "ABC", 5, "R1", "", "", "", "", "");
    EXPECT_EQ(Cfg().Selection().DE, "XXX");
    EXPECT_EQ(Cfg().Selection().RD, "XX");
    // Under module 62, parameter 1 has only DE and RD replaced, so the year stays as passed.
    EXPECT_EQ(Cfg().Selection().RR, 5);

    // 39 keys by the signed-in user, or user 1, and by no company.
    Cfg().Param(&IDG39, 0, "", -1, "", "");
    EXPECT_EQ(Cfg().Selection().UZ, 7);
    // The -1 comes from the override for 39 and replaces the current company.
    EXPECT_EQ(Cfg().Selection().SB, -1);
    testkit::FreshConfig({.User = 0});
    Config()->Param(&IDG39, 0, "", -1, "", "");
    EXPECT_EQ(Config()->Selection().UZ, 1);

}

// KeyFor must foretell the RP of the row that the accessor then writes, and BuildScopeKey must
// give the same key again from the selection ParamEx left behind.
TEST_F(Selection, KeyForGivesTheKeyTheAccessorWrites) {
    std::string key;
    Cfg().KeyFor(&Qualified9101, 8, "ABC", 24, "R1", "AB", "X1", "Y2", "", "G", key);
    Cfg().ParamEx(&Qualified9101, 8, "ABC", 24, "R1", "AB", "X1", "Y2", "", "G").SetAsString("hodnota");
    EXPECT_EQ(testkit::Column0("SELECT RP FROM CFDX WHERE IDG=9101"), key);
    std::string rebuilt;
    Cfg().BuildScopeKey(rebuilt);
    EXPECT_EQ(rebuilt, key);
}

TEST_F(Selection, ExplicitFormReadsWhatTheCommonFormReads) {
    // 197 is keyed by the company alone: SB 0 asks for the current one.
    Cfg().Param(&IDG197, 0, "", -1, "", "").SetAsString("042");
    // Starts with a new object, so that both forms have to read the value back from the store.
    testkit::FreshConfig();
    EXPECT_EQ(CfgGetStringFor(&IDG197, -1, -1, 0, 0, "", -1, "", "", "", "", "", ""), "042");
    EXPECT_EQ(CfgGetString(&IDG197, 0, "", -1, "", ""), "042");
    // Company 2 has no row of its own: the 042 stored for company 1 must not show, and the answer
    // is 001.
    EXPECT_EQ(CfgGetStringFor(&IDG197, -1, -1, 2, 0, "", -1, "", "", "", "", "", ""), "001");
}

}  // namespace
}  // namespace cfgtest
