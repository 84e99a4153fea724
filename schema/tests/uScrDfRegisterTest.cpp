/*
 * Checks the table register through TableKindOfType, which answers a kind from 0 to 2 for a
 * version and a table, and through TableDescription, which gives the text of the last entry found.
 * The description is state that outlives a lookup, so the tests for it first look up a known table
 * and then the one in question. Version -1 asks for the latest register.
 */
#include "uScrDf.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The kind serves as the index, and at() throws for a kind above 2 instead of counting it
// elsewhere.
std::array<int, 3> CountKinds(int version) {
    std::array<int, 3> counts{};
    for (int i = 0; i < TblNameTypeCount; ++i)
        ++counts.at(TableKindOfType(version, static_cast<TTblNameType>(i)));
    return counts;
}

TEST(TableRegister, KindsPerVersion) {
    // Latest: 170 plain (7 of them registered nowhere), 161 per company, 252 per company and year.
    EXPECT_EQ(CountKinds(-1), (std::array<int, 3>{170, 161, 252}));
    // Each row adds up to 583, one per enumerator. Against the latest register two tables are
    // still plain here: 172 instead of 170, with 159 instead of 161 per company.
    EXPECT_EQ(CountKinds(564), (std::array<int, 3>{172, 159, 252}));
    EXPECT_EQ(CountKinds(502), (std::array<int, 3>{174, 157, 252}));
    EXPECT_EQ(CountKinds(431), (std::array<int, 3>{180, 151, 252}));
    EXPECT_EQ(CountKinds(0), (std::array<int, 3>{180, 151, 252}));
    EXPECT_EQ(CountKinds(-2), (std::array<int, 3>{583, 0, 0}));
}

TEST(TableRegister, LatestAndHigherVersionsAnswerAlike) {
    for (int i = 0; i < TblNameTypeCount; ++i) {
        const auto t = static_cast<TTblNameType>(i);
        const std::uint8_t latest = TableKindOfType(-1, t);
        // 565 is the lowest version that already answers like the latest one; at 564 the counts
        // still differ.
        for (int version : {565, 600, 601, 10000})
            EXPECT_EQ(TableKindOfType(version, t), latest) << EnumName(t) << " " << version;
    }
}

struct KindCase {
    TTblNameType Table;
    int Version;
    std::uint8_t Kind;
};

TEST(TableRegister, KindOfSingleTables) {
    using enum TTblNameType;
    // Pairs sit on both sides of a change: tnKULI is per company from 503 on and plain at 502.
    const KindCase cases[] = {
        {tnKULI, 503, 1},   {tnKULI, 502, 0},     {tnSEKULI, 503, 1}, {tnATIN, 432, 1},   {tnATIN, 431, 0},
        {tnKS, 432, 1},     {tnKS, 0, 0},         {tnMA1, 565, 1},    {tnMA2, 564, 0},    {tnCFDX, 0, 0},
        {tnAD, 0, 1},       {tnRD, 0, 2},         {tnOP, -1, 2},      {tnVDRDK_1, -1, 2}, {tnPlKa, -1, 0},
        {tnDp, -1, 1},      {tnSklLock, -1, 1},   {tnPRILock, -1, 1}, {tnSEAKMOLock, -1, 0},
        {tnVypocetCeny, -1, 1}, {tnFillStatic, -1, 2}, {tnLUMOXSYS, -1, 0}, {tnVOBV, -1, 1},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(TableKindOfType(c.Version, c.Table), c.Kind) << EnumName(c.Table) << " " << c.Version;
}

TEST(TableRegister, DescriptionFollowsTheEntryFound) {
    using enum TTblNameType;
    // An empty description is a valid find: tnVLAD1 must replace the text of tnAD with "".
    struct Case {
        TTblNameType Table;
        int Version;
        const char* Description;
    } const cases[] = {
        {tnCFDX, -1, "CFG Data konfigurace"},
        {tnCFDXGRID, -1, "CFG Data konfigurace gridu"},
        {tnLUMOXSYS, -1, "TORVAN Globální parametry systému"},
        {tnPRAVO, -1, "Uložení přístupvých práv"},
        {tnFIFOCENA, -1, "STO Stored proc  ???"},
        {tnRA, -1, "CIS Řady adres (adresáře)"},
        {tnRR, -1, "CIS Číselnik založených roků v subjektu"},
        {tnSEOZ, -1, "TORVAN Seznam označeni"},
        {tnRD, -1, "CIS Seznam založených evidencí a řad dokladů"},
        {tnVDRDK_1, -1, "PDU View DRDK"},
        {tnTRD_HDOD, -1, "TR pro převod DOD -> VYD"},
        {tnVLAD1, -1, ""},
        {tnHOVL1, -1, ""},
        {tnATIN, -1, "VAL Kódy atributu inverze PDU (+1/-1)"},
        {tnATIN, 0, "VAL Kódy atributu inverze PDU (+1/-1)"},
        {tnKS, 432, "CIS (VAL?) Konstantní symboly"},
        {tnTMPIMMZP, 440, " IMP Prac. tabulka pro import mezd - pravidelné"},
        {tnTMPIMMZM, -1, " IMP Prac. tabulka pro import mezd - mzdové složky"},
        {tnKULI, 503, "CIS Kurzovní lístky"},
        {tnMA2, -1, "Číselník Marketing 2"},
        {tnPlKa, -1, "Platební karty"},
        {tnHIMXPU, -1, "EVD EPU "},
        {tnVRVYDKAS1, -1, "View rekapitulace-kasa"},
    };
    for (const Case& c : cases) {
        // Sets a known text first, so that a lookup which leaves the description alone cannot pass
        // on the text of the previous case.
        TableKindOfType(-1, tnAD);
        ASSERT_EQ(TableDescription(), "CIS Adresář");
        TableKindOfType(c.Version, c.Table);
        EXPECT_EQ(TableDescription(), c.Description) << EnumName(c.Table);
    }
}

TEST(TableRegister, LookupWithoutEntryKeepsThePreviousDescription) {
    using enum TTblNameType;
    const KindCase cases[] = {
        {tnKULI, 502, 0}, {tnTMPIMMZP, 439, 0}, {tnMA1, 0, 0}, {tnKASLOCK, -1, 0}, {tnVRDEV, 0, 0},
        {tnAD, -2, 0},    {tnRD, INT32_MIN, 0},
    };
    for (const KindCase& c : cases) {
        TableKindOfType(-1, tnSKLKA);
        // Kind 0 alone does not tell a plain entry from no entry; the unchanged description below
        // does.
        EXPECT_EQ(TableKindOfType(c.Version, c.Table), c.Kind);
        EXPECT_EQ(TableDescription(), "SKL Skladové karty") << EnumName(c.Table) << " " << c.Version;
    }
}

}  // namespace
