/*
 * Checks the name lookups of both enumerations, the building of physical table names, and the
 * system table names and server function declarations. The enumeration tests come first because a
 * physical name starts with finding the logical name there. The physical names then run through a
 * table of cases that covers results as well as the order in which errors are raised. Further
 * tests look at error texts and at older register versions.
 */
#include "uScrDf.h"
#include "uScrSys.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

// Changes only a to z and leaves other bytes as they are, so the result does not depend on the
// locale.
std::string UpperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

TEST(Enumerations, EveryValueNameRoundTripsInAnyLetterCase) {
    // Names are stored in upper case, so two that differ only in letter case collide here; the
    // lookup ignores case and could find just one of them. Both enumerations share the set, and
    // their prefixes keep them apart.
    std::set<std::string> seen;
    for (int i = 0; i < TblNameTypeCount; ++i) {
        const std::string_view name = EnumName(static_cast<TTblNameType>(i));
        ASSERT_EQ(name.substr(0, 2), "tn") << i;
        EXPECT_EQ(TblNameTypeValue(name), i) << name;
        EXPECT_EQ(TblNameTypeValue(UpperAscii(name)), i) << name;
        EXPECT_EQ(TblNameTypeValue(LowerAscii(name)), i) << name;
        EXPECT_TRUE(seen.insert(UpperAscii(name)).second) << "two values named " << name;
    }
    for (int i = 0; i < FldDfCount; ++i) {
        const std::string_view name = EnumName(static_cast<TFldDf>(i));
        ASSERT_EQ(name.substr(0, 2), "fd") << i;
        EXPECT_EQ(FldDfValue(name), i) << name;
        EXPECT_EQ(FldDfValue(UpperAscii(name)), i) << name;
        EXPECT_EQ(FldDfValue(LowerAscii(name)), i) << name;
        EXPECT_TRUE(seen.insert(UpperAscii(name)).second) << "two values named " << name;
    }
}

// An entry inserted into or removed from a name list shifts the ordinals after it, while names and
// lookups still agree with each other. These fixed samples, spread over both lists, notice the
// shift.
TEST(Enumerations, OrdinalsAndNamesStandAsListed) {
    struct Case {
        TTblNameType Value;
        int Ordinal;
        const char* Name;
    } const tables[] = {
        {TTblNameType::tnVZTA, 0, "tnVZTA"},         {TTblNameType::tnPlKa, 3, "tnPlKa"},
        {TTblNameType::tnLUMOXSYS, 15, "tnLUMOXSYS"}, {TTblNameType::tnDp, 69, "tnDp"},
        {TTblNameType::tnPRILock, 204, "tnPRILock"}, {TTblNameType::tnSKLCN_, 264, "tnSKLCN_"},
        {TTblNameType::tnSP_RDInsert, 403, "tnSP_RDInsert"}, {TTblNameType::tnTRU_HZUHPDU, 550, "tnTRU_HZUHPDU"},
        {TTblNameType::tnVOBV, 581, "tnVOBV"},
    };
    for (const Case& c : tables) {
        EXPECT_EQ(static_cast<int>(c.Value), c.Ordinal) << c.Name;
        EXPECT_EQ(EnumName(c.Value), c.Name);
    }
    struct FieldCase {
        TFldDf Value;
        int Ordinal;
        const char* Column;
    } const fields[] = {
        {TFldDf::fdFLCN, 0, "FLCN"},       {TFldDf::fdPlKa, 16, "PlKa"},     {TFldDf::fdNZPlKa, 17, "NZPlKa"},
        {TFldDf::fdROWID, 168, "ROWID"},   {TFldDf::fdDESR, 199, "DESR"},    {TFldDf::fdDESC, 200, "DESC"},
        {TFldDf::fdDUc_okec1, 323, "DUc_okec1"}, {TFldDf::fdIRowId, 501, "IRowId"}, {TFldDf::fdNone, 810, "None"},
        {TFldDf::fdCETUMJ_PRSL, 128, "CETUMJ_PRSL"}, {TFldDf::fdZZZK, 1635, "ZZZK"},
    };
    for (const FieldCase& c : fields) {
        EXPECT_EQ(static_cast<int>(c.Value), c.Ordinal) << c.Column;
        EXPECT_EQ(FieldNameOf(c.Value), c.Column);
    }
}

TEST(Enumerations, MixedCaseNamesAreExactlyTheListedOnes) {
    std::set<std::string> tables, fields;
    for (int i = 0; i < TblNameTypeCount; ++i) {
        const std::string name(EnumName(static_cast<TTblNameType>(i)).substr(2));
        // Digits and underscores are the same in both cases, so only a lower-case letter brings a
        // name into the set.
        if (name != UpperAscii(name)) tables.insert(name);
    }
    for (int i = 0; i < FldDfCount; ++i) {
        const std::string name = FieldNameOf(static_cast<TFldDf>(i));
        if (name != UpperAscii(name)) fields.insert(name);
    }
    EXPECT_EQ(tables, (std::set<std::string>{"PlKa", "Dp", "PRILock", "SklLock", "SEAKMOLock", "FillStatic",
                                             "FillTmpTable", "UpdateRVYD", "UpdateRPRE", "UpdateVYD", "UpdatePRE",
                                             "VypocetCeny", "SP_RDInsert", "SP_RDUpdate", "SP_RDDelete"}));
    EXPECT_EQ(fields, (std::set<std::string>{"PlKa", "NZPlKa", "DUc_okec1", "DUc_okec2", "IRowId", "KoMz", "None",
                                             "PnDb", "PoDkSnDaPo", "PrKo"}));
}

TEST(Enumerations, UnknownNamesFindNothing) {
    // Each name goes through both lookups. A name needs its prefix, blanks are not trimmed, and a
    // shared beginning is not enough: tnVOBVA extends the existing tnVOBV and still finds nothing.
    for (const char* name : {"", "tn", "fd", "tnXYZ", "tnCFDX ", " tnCFDX", "CFDX", "fdPlKaX", "tnVOBVA", "fdZZZL"}) {
        EXPECT_EQ(TblNameTypeValue(name), -1) << name;
        EXPECT_EQ(FldDfValue(name), -1) << name;
    }
    // The count is one past the last ordinal, and EnumName indexes with a range check.
    EXPECT_THROW(EnumName(static_cast<TFldDf>(FldDfCount)), std::out_of_range);
}

// One physical-name request and what it gives: a name, or an error number.
struct NameCase {
    const char* Name;
    int Company;
    int Year;  // since 1900, -1 none
    const char* Physical;  // nullptr when an error is expected
    int Error;
    const char* TryPhysical;  // nullptr when the Try form raises Error too
};

// Years are counted from 1900 and only two digits reach the name, so 7 (1907) and 107 (2007) both
// give RD00107, and 1100 (3000) gives 00. 1101 is the first year too high, and -2 the first too
// low, since -1 means no year. A table that is not per year ignores the year, so AD accepts 5000
// and -7. The name keeps the letter case of the request.
const NameCase kNameCases[] = {
    {"CFDX", 5, 107, "CFDX", 0, "CFDX"},
    {"CFDX", 0, -1, "CFDX", 0, "CFDX"},
    {"AD", 12, -1, "AD012", 0, "AD012"},
    {"AD", 1234, -1, "AD1234", 0, "AD1234"},
    {"AD", 7, 5000, "AD007", 0, "AD007"},
    {"ad", 45, -7, "ad045", 0, "ad045"},
    {"RD", 1, 107, "RD00107", 0, "RD00107"},
    {"RD", 1, 7, "RD00107", 0, "RD00107"},
    {"rd", 1, 107, "rd00107", 0, "rd00107"},
    {"Rd", 1, 0, "Rd00100", 0, "Rd00100"},
    {"RD", 1, 99, "RD00199", 0, "RD00199"},
    {"RD", 1, 100, "RD00100", 0, "RD00100"},
    {"RD", 1, 1100, "RD00100", 0, "RD00100"},
    {"KASLOCK", 0, -1, "KASLOCK", 0, "KASLOCK"},
    {"VRDEV", 3, 107, "VRDEV", 0, "VRDEV"},
    {"VDRDK_1", 2, 108, "VDRDK_100208", 0, "VDRDK_100208"},
    {"plka", 1, -1, "plka", 0, "plka"},
    // Errors in the order of the checks.
    {"RD", 1, 1101, nullptr, 20142, nullptr},
    {"RD", 1, -2, nullptr, 20142, nullptr},
    {"RD", 1, INT_MAX, nullptr, 20142, nullptr},
    {"RD", 1, INT_MIN, nullptr, 20142, nullptr},
    {"RD", 1, -1, nullptr, 20143, ""},
    {"RD", 0, -1, nullptr, 20143, ""},
    {"RD", 0, 107, nullptr, 20141, nullptr},
    {"RD", 0, 5000, nullptr, 20141, nullptr},
    {"AD", 0, -1, nullptr, 20141, nullptr},
    {"XYZ", 1, 107, nullptr, 20136, ""},
    {"XYZ", 0, -1, nullptr, 20136, ""},
    {"", 1, 107, nullptr, 20136, ""},
    {"RD00107", 1, 107, nullptr, 20136, ""},
    // A company below 1 is no company, not a malformed suffix.
    {"AD", -5, -1, nullptr, 20141, nullptr},
    {"RD", -1, 107, nullptr, 20141, nullptr},
    {"AD", INT_MIN, -1, nullptr, 20141, nullptr},
};

class PhysicalNames : public testing::TestWithParam<NameCase> {};

// When several arguments are bad, the code shows which check comes first: RD with company 0 and
// year -1 reports the missing year (20143), but with year 5000 it reports the company (20141).
TEST_P(PhysicalNames, GiveTheNameOrRaiseInOrder) {
    const NameCase& c = GetParam();
    if (c.Physical) {
        EXPECT_EQ(PhysicalTableNameOf(c.Name, c.Company, c.Year), c.Physical);
    } else {
        try {
            PhysicalTableNameOf(c.Name, c.Company, c.Year);
            // Not FAIL, which would return from the test and skip the Try form below.
            ADD_FAILURE() << "no error";
        } catch (const EScript& e) {
            EXPECT_EQ(e.Code, c.Error);
        }
    }
    // Tests the pointer and not the text, so an expected "" is still compared as a result.
    if (c.TryPhysical) {
        EXPECT_EQ(TryPhysicalTableNameOf(c.Name, c.Company, c.Year), c.TryPhysical);
    } else {
        try {
            TryPhysicalTableNameOf(c.Name, c.Company, c.Year);
            ADD_FAILURE() << "no error";
        } catch (const EScript& e) {
            EXPECT_EQ(e.Code, c.Error);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicalNames, testing::ValuesIn(kNameCases));

TEST(PhysicalNamesErrors, TextsAndEntries) {
    try {
        // An empty name is looked up as the bare prefix "tn", which matches no value, so it ends
        // as an unknown table.
        TableKind("");
        FAIL();
    } catch (const EScript& e) {
        ASSERT_EQ(e.Entries.size(), 1u);
        EXPECT_EQ(e.Entries[0], (TErrData{20136, "TableName = ''", -1}));
        EXPECT_EQ(e.Message, "Chyba 20136(TableName = '')");
    }
    try {
        MakePhysicalTableName("xY", 1, 2007);
        FAIL();
    } catch (const EScript& e) {
        // The error quotes the name as the caller wrote it, although the lookup ignores letter
        // case.
        EXPECT_EQ(e.Entries[0].Text, "TableName = 'xY'");
    }
    // The unary plus turns each lambda into a plain function pointer, which gives the braced list
    // a single element type. The calls raise the company, year range and missing year errors in
    // turn.
    for (const auto& call : {+[] { MakePhysicalTableName("AD", 0, 2007); }, +[] { MakePhysicalTableName("RD", 1, 1899); },
                             +[] { PhysicalTableNameOf("RD", 1, -1); }}) {
        try {
            call();
            FAIL();
        } catch (const EScript& e) {
            // Errors raised with a code alone still carry one entry, with an empty text and Extra
            // -1, so reading the first entry works for them too.
            ASSERT_EQ(e.Entries.size(), 1u);
            EXPECT_EQ(e.Entries[0].Text, "");
            EXPECT_EQ(e.Entries[0].Extra, -1);
        }
    }
}

TEST(PhysicalNamesByVersion, FollowTheRegisterOfThatVersion) {
    // The year is a full one here, not counted from 1900. KULI is per company from version 503 on
    // and gets 005; one version earlier it is plain and company 5 leaves no trace in the name.
    EXPECT_EQ(MakePhysicalTableNameOfVersion(503, "KULI", 5, 2007), "KULI005");
    EXPECT_EQ(MakePhysicalTableNameOfVersion(502, "KULI", 5, 2007), "KULI");
    EXPECT_EQ(MakePhysicalTableNameOfVersion(431, "KS", 5, 2007), "KS");
    EXPECT_EQ(MakePhysicalTableNameOfVersion(432, "KS", 5, 2007), "KS005");
    EXPECT_EQ(MakePhysicalTableNameOfVersion(-1, "MA1", 5, 2007), "MA1005");
    EXPECT_EQ(MakePhysicalTableNameOfVersion(600, "RD", 5, 3000), "RD00500");
    EXPECT_EQ(MakePhysicalTableNameOfVersion(0, "RD", 5, 1900), "RD00500");
    // MA2 is a known name that version 564 does not yet treat as per company, so it answers plain.
    // MA3 is no name of the enumeration at all, which is a different answer.
    EXPECT_EQ(TryTableKindOfVersion(564, "MA2"), nkPlain);
    EXPECT_EQ(TryTableKindOfVersion(564, "MA3"), nkUnknown);
}

// The version is checked before the name, so even the Try form raises 20138 for XYZ instead of
// answering nkUnknown. Without that check the register would call every table plain at -2, and RD
// would come back with no suffix.
TEST(PhysicalNamesByVersion, NegativeVersionOtherThanLatestIsRefused) {
    for (int version : {-2, -100, INT_MIN}) {
        for (const auto& call : {+[](int v) { TableKindOfVersion(v, "AD"); }, +[](int v) { TryTableKindOfVersion(v, "AD"); },
                                 +[](int v) { TryTableKindOfVersion(v, "XYZ"); },
                                 +[](int v) { MakePhysicalTableNameOfVersion(v, "RD", 1, 2007); }}) {
            try {
                call(version);
                ADD_FAILURE() << version;
            } catch (const EScript& e) {
                EXPECT_EQ(e.Code, 20138);
                EXPECT_EQ(e.Entries[0].Text, "Version = " + std::to_string(version));
            }
        }
    }
}

TEST(SystemTables, NamesAndServerFunctionDeclarations) {
    EXPECT_EQ(SystemTableNames(), (std::array<std::string_view, 3>{"LUMOXSYS", "CFDXGRID", "PRAVO"}));
    // Plain kind means that these names carry no company or year and are the same as their
    // physical names.
    for (std::string_view name : SystemTableNames())
        EXPECT_EQ(TableKind(std::string(name)), nkPlain) << name;
    const auto& decl = ServerFunctionDeclarations();
    const char* functions[] = {"pisna", "pexact", "psubstring", "prepeat", "pscan", "preplace", "pmid",
                               "pvalue", "plength", "ptimevalue", "pstring", "pgen_rowid", "pdatetochar", "pround"};
    // The index also reads functions, so a new declaration needs its name added there at the same
    // position.
    for (std::size_t i = 0; i < decl.size(); ++i) {
        // The closing blank ends the name, so a longer function name with the same beginning does
        // not match.
        const std::string head = std::string("declare external function ") + functions[i] + " ";
        EXPECT_EQ(decl[i].substr(0, head.size()), head) << i;
        std::string entry = functions[i];
        // Two functions are declared under a name that differs from their entry point in the
        // library.
        if (entry == std::string("ptimevalue")) entry = "ptimevaluedec";
        if (entry == std::string("pdatetochar")) entry = "pdatetochar1";
        const std::string tail = "entry_point '" + entry + "' module_name 'keludf2.dll'";
        EXPECT_EQ(decl[i].substr(decl[i].size() - tail.size()), tail) << i;
    }
    EXPECT_EQ(decl[2], "declare external function psubstring varchar(255) by descriptor, int by descriptor, int by "
                       "descriptor, varchar(255) by descriptor returns parameter 4 entry_point 'psubstring' "
                       "module_name 'keludf2.dll'");
    EXPECT_EQ(decl[12], "declare external function pdatetochar timestamp, CSTRING( 100 ) RETURNS CSTRING( 100 ) "
                        "FREE_IT entry_point 'pdatetochar1' module_name 'keludf2.dll'");
}

}  // namespace
