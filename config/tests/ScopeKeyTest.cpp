/*
 * Checks the functions that turn a configuration selection into the 40-character scope key of a
 * row, working on plain TCfgSelection values without a TConfig or a store. A descriptor's flags
 * become a pattern of letters, overrides and fillers adjust the qualifiers, CheckQualifiers judges
 * the permitted ones, and BuildScopeKey writes each keyed part at its fixed width and stars for
 * the rest. Filling has to come before checking and building, since a short operation, document
 * type or unit fails on its width. Failures are compared by error code and by the text naming the
 * parameter and the part.
 */
#include "KelErrorCode.h"
#include "uCfgOvl_select.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr TCfgScopeFlags All{true, true, true, true, true, true, true, true, true, true, true, true};
// Value initialisation makes all twelve flags false.
constexpr TCfgScopeFlags None{};
// Permits every part but keys none by itself, so the pattern given in a test alone decides what
// enters the key.
const TCfgScopeDesc AllPermitted{'A', &All, &None, &None, 999};
const TIDG Everything{.Id = 999, .Scope = &AllPermitted, .DataType = cfgString};
// Null flag sets, unlike sets of false flags, are an error and not an empty pattern.
const TCfgScopeDesc NoFlags{'A', nullptr, nullptr, nullptr, 998};
const TIDG Flagless{.Id = 998, .Scope = &NoFlags, .DataType = cfgString};

const std::string Stars40(40, '*');

TCfgSelection Selection(PIDG desc, const std::string& pattern) {
    TCfgSelection sel;
    sel.Desc = desc;
    sel.Pattern = pattern;
    return sel;
}

using testkit::ErrorCode;

// f, keeping the text of the configuration error it throws.
std::function<void()> KeepingText(const std::function<void()>& f, std::string& text) {
    // The wrapper copies f but holds text by reference, so text must outlive the call. The
    // exception is thrown on unchanged for ErrorCode to read, and text stays as it was when f
    // throws nothing.
    return [f, &text] {
        try {
            f();
        } catch (const EConfigError& e) {
            text = e.Entries.back().Text;
            throw;
        }
    };
}

// The widths are 4 for IDM, 3 each for WS, UZ, SB and DE, 2 each for RR and RD, 6 for OP, 2 each
// for RA and RS, and 5 each for TPDK and UN, 40 together. Numbers get leading zeros. For year 7
// that gives 0200, six stars for WS and UZ, 001, three stars for DE, 07, and 22 stars for the
// rest.
TEST(BuildScopeKey, PartsEnterAtTheirWidthsOrAsStars) {
    struct Case {
        const char* Name;
        std::function<void(TCfgSelection&)> Set;
        PIDG Desc;
        const char* Pattern;
        std::string Key;
    };
    const Case cases[] = {
        {"module 5", [](TCfgSelection& s) { s.IDM = 5; }, &IDG5, "ANNNNNNNNNNN", "0005" + std::string(36, '*')},
        {"nothing keyed", [](TCfgSelection& s) { s.IDM = 5; }, &IDG5, "NNNNNNNNNNNN", Stars40},
        {"user and company", [](TCfgSelection& s) { s.UZ = 7; s.SB = 12; }, &IDG119, "NNAANNNNNNNN",
         "*******007012" + std::string(27, '*')},
        {"year 7", [](TCfgSelection& s) { s.RR = 7; s.IDM = 200; s.SB = 1; }, &IDG140, "ANNANANNNNNN",
         "0200******001***07" + std::string(22, '*')},
        {"every part", [](TCfgSelection& s) {
             // OP and UN are given short and TPDK is left empty, so the call to FillQualifiers
             // below is needed: it makes them ****AB, ****G and 99999, which fit their widths.
             s.IDM = 1234; s.WS = 1; s.UZ = 22; s.SB = 333; s.DE = "VFA"; s.RR = 99; s.RD = "01";
             s.OP = "AB"; s.RA = "R1"; s.RS = "S1"; s.UN = "G";
             FillQualifiers(s.OP, s.TPDK, s.UN);
         }, &Everything, "AAAAAAAAAAAA", "1234001022333VFA9901****ABR1S199999****G"},
        // Always-keyed parts enter although the default pattern of 805 is empty.
        {"always keyed", [](TCfgSelection& s) {
             // WS is set to 4 but is not among the always-keyed parts of 805, so its place holds
             // three stars between 0010 and 002.
             s.IDM = 10; s.WS = 4; s.UZ = 2; s.SB = 3; s.DE = "EPU"; s.RR = 24; s.RD = "AB";
         }, &IDG805, "NNNNNNNNNNNN", "0010***002003EPU24AB" + std::string(20, '*')},
        // A short pattern keys only what it names.
        {"short pattern", [](TCfgSelection& s) { s.IDM = 1; }, &IDG5, "A", "0001" + std::string(36, '*')},
    };
    for (const Case& c : cases) {
        TCfgSelection sel = Selection(c.Desc, c.Pattern);
        c.Set(sel);
        std::string key;
        EXPECT_NO_THROW(key = BuildScopeKey(sel)) << c.Name;
        EXPECT_EQ(key, c.Key) << c.Name;
        EXPECT_EQ(key.size(), 40u) << c.Name;
    }
}

TEST(BuildScopeKey, DefaultRowIsFortyStars) {
    // The pattern and the module would put 0001 in front; DefaultRow overrides both.
    TCfgSelection sel = Selection(&IDG805, "AAAAAAANNNNN");
    sel.IDM = 1;
    sel.DefaultRow = true;
    EXPECT_EQ(BuildScopeKey(sel), Stars40);
}

// A value is never cut to fit. A keyed part whose text is longer or shorter than its place raises
// 20038 with the part's name: 10000 needs five characters where IDM has four, and year 100 needs
// three where RR has two.
TEST(BuildScopeKey, ValueOfTheWrongWidthNamesThePart) {
    struct Case {
        std::function<void(TCfgSelection&)> Set;
        PIDG Desc;
        const char* Pattern;
        const char* Text;
    };
    const Case cases[] = {
        // A workstation of -1 writes -001, four characters.
        {[](TCfgSelection& s) { s.WS = -1; s.UZ = 1; s.SB = 1; }, &IDG119, "NAAANNNNNNNN", "IDG: 119, Délka parametru: WS"},
        {[](TCfgSelection& s) { s.IDM = 10000; }, &IDG5, "ANNNNNNNNNNN", "IDG: 5, Délka parametru: IDM"},
        {[](TCfgSelection& s) { s.SB = -1; }, &IDG197, "NNNANNNNNNNN", "IDG: 197, Délka parametru: SB"},
        {[](TCfgSelection& s) { s.RR = 100; }, &IDG140, "NNNNNANNNNNN", "IDG: 140, Délka parametru: RR"},
        {[](TCfgSelection& s) { s.DE = "VF"; }, &Everything, "NNNNANNNNNNN", "IDG: 999, Délka parametru: DE"},
        {[](TCfgSelection& s) { s.UN = ""; }, &Everything, "NNNNNNNNNNNA", "IDG: 999, Délka parametru: UN"},
        {[](TCfgSelection& s) { s.RD = "A"; }, &IDG805, "NNNNNNNNNNNN", "IDG: 805, Délka parametru: RD"},
    };
    for (const Case& c : cases) {
        TCfgSelection sel = Selection(c.Desc, c.Pattern);
        // Valid values go in first and Set then spoils one part. 805 keys UZ, SB, DE and RD
        // whatever the pattern says, so without these values its RD case could fail on another
        // part.
        sel.IDM = sel.IDM ? sel.IDM : 1;
        sel.UZ = 1;
        sel.SB = 1;
        sel.DE = "ABC";
        sel.RD = "AB";
        c.Set(sel);
        std::string text;
        EXPECT_EQ(ErrorCode(KeepingText([&] { BuildScopeKey(sel); }, text)), 20038) << c.Text;
        EXPECT_EQ(text, c.Text);
    }
}

// OP is padded to six characters, TPDK and UN to five, with stars in front. Empty OP and UN stay
// empty and so fail a later width check, while an empty TPDK becomes 99999.
TEST(FillQualifiers, StarsInFrontAndTheEmptyDocumentType) {
    struct Case {
        const char *Op, *Tpdk, *Un;
        const char *FilledOp, *FilledTpdk, *FilledUn;
    };
    const Case cases[] = {
        {"AB", "", "G", "****AB", "99999", "****G"},
        {"", "FA", "", "", "***FA", ""},
        {"ABCDEF", "12345", "ABCDE", "ABCDEF", "12345", "ABCDE"},
        {"ABCDEFG", "123456", "ABCDEF", "ABCDEFG", "123456", "ABCDEF"},  // too long stays, for the check
        {"A", "1234", "1234", "*****A", "*1234", "*1234"},
    };
    for (const Case& c : cases) {
        // The function changes its arguments in place, so each case works on copies.
        std::string op = c.Op, tpdk = c.Tpdk, un = c.Un;
        FillQualifiers(op, tpdk, un);
        EXPECT_EQ(op, c.FilledOp) << c.Op;
        EXPECT_EQ(tpdk, c.FilledTpdk) << c.Tpdk;
        EXPECT_EQ(un, c.FilledUn) << c.Un;
    }
}

// The order of the check is RR, RD, OP, RA, RS, TPDK, UN. From the year -1 case on, each row of
// 999 mends one more part, which moves the reported failure on to the next.
TEST(CheckQualifiers, OnlyPermittedPartsAndTheFirstFailureCounts) {
    struct Case {
        PIDG Desc;
        // Valid from 0 to 99, both ends included.
        int RR;
        const char *RD, *OP, *RA, *RS, *TPDK, *UN;
        const char* Text;  // nullptr: passes
    };
    const Case cases[] = {
        {&Everything, 0, "AB", "****AB", "R1", "S1", "99999", "****G", nullptr},
        {&Everything, 99, "AB", "****AB", "R1", "S1", "99999", "****G", nullptr},
        {&Everything, 100, "A", "AB", "R1", "S1", "99999", "****G", "IDG: 999 RR"},
        {&Everything, -1, "AB", "****AB", "R1", "S1", "99999", "****G", "IDG: 999 RR"},
        {&Everything, 0, "A", "AB", "R", "S", "9", "G", "IDG: 999 RD"},
        {&Everything, 0, "AB", "AB", "R", "S", "9", "G", "IDG: 999 OP"},
        {&Everything, 0, "AB", "****AB", "R", "S", "9", "G", "IDG: 999 RA"},
        {&Everything, 0, "AB", "****AB", "R1", "", "9", "G", "IDG: 999 RS"},
        {&Everything, 0, "AB", "****AB", "R1", "S1", "123456", "G", "IDG: 999 TPDK"},
        {&Everything, 0, "AB", "****AB", "R1", "S1", "99999", "", "IDG: 999 UN"},
        // 197 permits SB alone: nothing else is checked.
        {&IDG197, 100, "", "", "", "", "", "", nullptr},
        // 140 permits RR among others, not RD.
        {&IDG140, -1, "", "", "", "", "", "", "IDG: 140 RR"},
        {&IDG140, 5, "", "", "", "", "", "", nullptr},
    };
    for (const Case& c : cases) {
        TCfgSelection sel = Selection(c.Desc, "");
        sel.RR = c.RR;
        sel.RD = c.RD, sel.OP = c.OP, sel.RA = c.RA, sel.RS = c.RS, sel.TPDK = c.TPDK, sel.UN = c.UN;
        std::string text;
        const int code = ErrorCode(KeepingText([&] { CheckQualifiers(sel); }, text));
        // A case without a text must pass, and ErrorCode then gives 0.
        if (c.Text) {
            EXPECT_EQ(code, 20038) << c.Text;
            EXPECT_EQ(text, c.Text);
        } else {
            EXPECT_EQ(code, 0) << c.Desc->Id << " RR " << c.RR;
        }
    }
}

TEST(ScopeFlags, PatternLettersAndMissingFlags) {
    // The letters follow the order of the flags: 119 keys UZ and SB, the third and fourth.
    EXPECT_EQ(FlagsToPattern(&IDG119, IDG119.Scope->DefaultPattern), "NNAANNNNNNNN");
    EXPECT_EQ(FlagsToPattern(&IDG805, IDG805.Scope->DefaultPattern), "NNNNNNNNNNNN");
    EXPECT_EQ(FlagsToPattern(&IDG805, IDG805.Scope->AlwaysKeyed), "ANAAAAANNNNN");

    // The pattern here is well formed, yet checking and building still fail, because both need the
    // descriptor's own flag sets.
    TCfgSelection sel = Selection(&Flagless, "ANNNNNNNNNNN");
    std::string text;
    EXPECT_EQ(ErrorCode(KeepingText([&] { FlagsToPattern(&Flagless, Flagless.Scope->DefaultPattern); }, text)), 20144);
    EXPECT_EQ(text, "IDG: 998");
    EXPECT_EQ(ErrorCode([&] { CheckQualifiers(sel); }), 20144);
    EXPECT_EQ(ErrorCode([&] { BuildScopeKey(sel); }), 20144);
}

TEST(ApplyParamOverrides, QualifiersReplacedByParameterAndModule) {
    struct Case {
        int Idg, Idm;
        // Which qualifiers the pair replaces: DE becomes XXX, RR becomes 70 and RD becomes XX.
        bool De, Rr, Rd;
    };
    // Both numbers have to match. 40 under module 153 replaces the year alone and 40 under 338 all
    // three, while 40 under 339, one module further, leaves everything as it was.
    const Case cases[] = {
        {1, 62, true, false, true},    {38, 139, true, false, true},  {72, 896, true, false, true},
        {1, 146, false, true, true},   {38, 359, false, true, true},  {72, 336, false, false, true},
        {1, 338, true, true, true},    {1, 357, true, true, true},    {19, 131, false, false, true},
        {21, 771, false, false, true}, {27, 84, true, false, true},   {29, 90, true, false, true},
        {40, 91, false, false, true},  {71, 773, false, false, true}, {69, 131, true, false, true},
        {70, 147, false, true, true},  {40, 153, false, true, false}, {71, 896, false, true, false},
        {40, 338, true, true, true},   {104, 138, true, false, false}, {104, 417, true, true, true},
        {104, 405, true, false, true},
        // Combinations that are not listed change nothing.
        {1, 61, false, false, false},  {1, 140, false, false, false}, {1, 897, false, false, false},
        {2, 62, false, false, false},  {40, 339, false, false, false}, {104, 406, false, false, false},
        {19, 130, false, false, false}, {73, 62, false, false, false},
    };
    for (const Case& c : cases) {
        std::string de = "VFA", rd = "01";
        // User and company must come through untouched for these parameters, although a signed-in
        // user, 9, is passed as well.
        int rr = 24, uz = 3, sb = 4;
        ApplyParamOverrides(c.Idg, c.Idm, de, rr, rd, uz, sb, 9);
        const std::string where = std::to_string(c.Idg) + "/" + std::to_string(c.Idm);
        EXPECT_EQ(de, c.De ? "XXX" : "VFA") << where;
        EXPECT_EQ(rr, c.Rr ? 70 : 24) << where;
        EXPECT_EQ(rd, c.Rd ? "XX" : "01") << where;
        EXPECT_EQ(uz, 3) << where;
        EXPECT_EQ(sb, 4) << where;
    }
}

// 39 takes the signed-in user, or user 1 when nobody is signed in, and sets the company to -1. 68
// sets the company to 0 and leaves the user alone. Module 77 on the second call changes nothing
// about this.
TEST(ApplyParamOverrides, LoginUserAndLastCompany) {
    std::string de, rd;
    int rr = 0, uz = -1, sb = 5;
    ApplyParamOverrides(39, 0, de, rr, rd, uz, sb, 12);
    EXPECT_EQ(uz, 12);
    EXPECT_EQ(sb, -1);
    // The arguments are both input and output, so the earlier result is wiped before the next
    // call.
    uz = -1;
    ApplyParamOverrides(39, 77, de, rr, rd, uz, sb, 0);
    EXPECT_EQ(uz, 1);
    uz = -1, sb = 5;
    ApplyParamOverrides(68, 3, de, rr, rd, uz, sb, 12);
    EXPECT_EQ(sb, 0);
    EXPECT_EQ(uz, -1);
}

}  // namespace
