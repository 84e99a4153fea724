// The whole table against the figures it is known by: value patterns and their
// sizes and code lists, the lengths of the columns, the required kinds,
// field-name rules, captions, formats taken at lookup, and the sets of kinds
// that share their values.

#include "ActionCode.h"
#include "ActionCodeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using actest::Info;

// One kind that the dictionary holds, read once and shared by the tests. Source is kept beside the
// display format because a text such as "0.00" does not tell whether the kind follows the shared
// amount format or carries a literal.
struct Row {
    TActionCode Kind;
    std::string Name;
    TActionCodeInfo Info;  // under the Czech settings
    std::string Source;    // where the display format comes from: "@AMT", "@SDM", ... or the literal
};

// Reads every row twice: under the Czech settings for the values, and under
// marked settings that tell a format taken at lookup from a literal one.
std::vector<Row> ReadTable() {
    actest::SettingsGuard guard;
    std::vector<Row> rows;
    for (int i = 0; i < ActionCodeCount; ++i) {
        const auto kind = static_cast<TActionCode>(i);
        // Set anew on every pass, because the pass before may have left the marked settings in
        // force.
        FormatSettings = CzechFormatSettings();
        AmountDisplayFormat = "0.00";
        WholeNumberDisplayFormat = "0";
        ExchangeRateDisplayFormat = "0.0000000";
        bool found = false;
        TActionCodeInfo info = Info(kind, &found);
        // A kind without a row is left out, so the table is shorter than the enumeration and Find
        // returns null for that kind.
        if (!found) continue;
        // From here a kind that follows a setting answers with the mark, while a literal comes
        // back unchanged. acDUDM still gives "DD.MM.YYYY" although the separator is now a slash,
        // so its source is the literal itself.
        FormatSettings.DateSeparator = '/';
        FormatSettings.TimeSeparator = '-';
        AmountDisplayFormat = "<amount>";
        WholeNumberDisplayFormat = "<whole>";
        ExchangeRateDisplayFormat = "<rate>";
        const std::string probe = Info(kind).DisplayFormat;
        std::string source = probe;
        // The keys are what each setting yields while the marks are in force: a short date comes
        // back as "DD/MM/YY" and is recorded as "@SDM". A probe that is not among the keys stays
        // as its own source.
        const std::map<std::string, std::string> sources = {
            {"<amount>", "@AMT"},         {"<whole>", "@WHOLE"},       {"<rate>", "@EXCH"},
            {"DD/MM/YYYY", "@DM"},        {"DD/MM/YY", "@SDM"},        {"DD/MM/YYYY HH-NN-SS", "@DTM"},
            {"DD/MM/YY HH-NN-SS", "@SDTM"}, {"MM/YYYY", "@MY"},        {"HH-NN-SS", "@TM"},
            {"DD/MM", "@DDMM"},
        };
        if (auto it = sources.find(probe); it != sources.end()) source = it->second;
        // The values in info were read before the marks were set, so the display format and the
        // length of a date mask are those of the Czech settings; only the source comes from the
        // second reading.
        rows.push_back({kind, std::string(EnumName(kind)), std::move(info), source});
    }
    return rows;
}

// The table is read on the first call and kept, so settings changed later do not reach it. The
// vector is not altered afterwards, which keeps the pointers from Find valid.
const std::vector<Row>& Table() {
    static const std::vector<Row> rows = ReadTable();
    return rows;
}

// Searches the table from its start and gives null for a kind without a row. Callers that use the
// result unchecked rely on the kind having one.
const Row* Find(TActionCode kind) {
    for (const Row& r : Table())
        if (r.Kind == kind) return &r;
    return nullptr;
}

using PatternKey = std::tuple<int, int, int, std::string, int>;
// The key of a value pattern takes the format's source and not its text, so a kind that follows
// the amount format stays apart from one with a literal "0.00". Length, required state, code list
// and names are left out, so kinds of one pattern may differ in these.
PatternKey KeyOf(const Row& r) {
    return {r.Info.CharClass, r.Info.CharCase, r.Info.DataType, r.Source, r.Info.Alignment};
}

// An expected pattern. The members down to Alignment form the same key as KeyOf builds; Rows is
// how many kinds share it, CodeLists how many of those have a code list, and Examples are kinds
// that must fall under it.
struct Pattern {
    int CharClass;
    TEditCharCase CharCase;
    TDataType DataType;
    const char* Source;
    TAlignment Alignment;
    int Rows;
    int CodeLists;
    std::vector<TActionCode> Examples;
};

// The order of the entries matters: KindsOfOneUse takes the first one as the money pattern.
const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns = {
#include "ActionCodePatterns.inc"
    };
    return patterns;
}

TEST(ActionCodeTable, RowsAndKindsWithoutRow) {
    // The table covers 2182 ordinals, and the eight kinds named below have no row, which leaves
    // 2174. ReadTable also tries the last ordinal, beyond the table, so a row appearing there
    // would change this count.
    EXPECT_EQ(Table().size(), 2174u);
    std::set<std::string> missing;
    for (int i = 0; i < ActionCodeTableCount; ++i)
        if (!Find(static_cast<TActionCode>(i))) missing.insert(std::string(EnumName(static_cast<TActionCode>(i))));
    const std::set<std::string> expected = {"acIDKZ_", "acNZIDKZ_", "acIDM_", "acHTML_0BR",
                                            "acPCH", "acNZDEADD__", "acIDZN1", "acPDCE_SKL"};
    EXPECT_EQ(missing, expected);
}

TEST(ActionCodeTable, ValuesStayInTheirRanges) {
    // dtDecimal, dtTypedBinary and dtBinary are absent on purpose of the check: a kind described
    // with one of them fails here.
    const std::set<int> types = {dtString, dtSmallint, dtInteger, dtFloat, dtBoolean, dtDate, dtTime, dtLongVarChar, dtDateTime};
    // Entries with "@" are settings followed at lookup, the others literal formats. A new format
    // that follows a setting needs an entry here and one in the map of ReadTable.
    const std::set<std::string> sources = {"", "@AMT", "@WHOLE", "@EXCH", "@DM", "@SDM", "@DTM", "@SDTM", "@MY", "@TM",
                                           "@DDMM", "#0.00", "#0.0", "0.000000", "0.0", "00", "000", "999-999",
                                           "AAAA AAAA AAAA AAAA AAAA AAAA AAAA", "DD.MM.YYYY"};
    std::size_t longestField = 0;
    for (const Row& r : Table()) {
        EXPECT_LE(r.Info.CharClass, 40) << r.Name;
        EXPECT_NE(r.Info.CharCase, ecLowerCase) << r.Name;
        EXPECT_TRUE(types.count(r.Info.DataType)) << r.Name;
        EXPECT_TRUE(sources.count(r.Source)) << r.Name << " " << r.Source;
        EXPECT_GE(r.Info.MaxLength, 0) << r.Name;
        EXPECT_LE(r.Info.MaxLength, 255) << r.Name;
        longestField = std::max(longestField, r.Info.FieldName.size());
    }
    // An exact figure and not an upper limit, so the test also fails when the longest field name
    // becomes shorter.
    EXPECT_EQ(longestField, 13u);
}

TEST(ActionCodeTable, ValuePatterns) {
    std::map<PatternKey, std::vector<const Row*>> byKey;
    for (const Row& r : Table()) byKey[KeyOf(r)].push_back(&r);
    EXPECT_EQ(byKey.size(), 98u);

    // Patterns are split at five kinds each. The figures tie up with the others: 33 and 65 make
    // the 98 patterns, 2066 and 108 make the 2174 rows. A new kind therefore changes a row figure
    // here as well as the size of the table.
    int large = 0, largeRows = 0, small = 0, smallRows = 0;
    for (const auto& [key, rows] : byKey) {
        const int n = static_cast<int>(rows.size());
        (n >= 5 ? large : small) += 1;
        (n >= 5 ? largeRows : smallRows) += n;
    }
    EXPECT_EQ(large, 33);
    EXPECT_EQ(largeRows, 2066);
    EXPECT_EQ(small, 65);
    EXPECT_EQ(smallRows, 108);

    // Only listed patterns are compared one by one. A key that the table has and the list lacks is
    // not named here; it shows only in the totals above.
    for (const Pattern& p : Patterns()) {
        const PatternKey key{p.CharClass, p.CharCase, p.DataType, p.Source, p.Alignment};
        const std::string what = std::to_string(p.CharClass) + " " + p.Source + " " + std::to_string(p.DataType) + " " +
                                 std::to_string(p.Alignment);
        // Must stop the test, since the at() below throws for a key that is not there.
        ASSERT_TRUE(byKey.count(key)) << what;
        const auto& rows = byKey.at(key);
        EXPECT_EQ(static_cast<int>(rows.size()), p.Rows) << what;

        int lists = 0;
        // The flag adds as 0 or 1, so the sum is the number of kinds in the pattern that have a
        // code list.
        for (const Row* r : rows) lists += r->Info.HasCodeList;
        EXPECT_EQ(lists, p.CodeLists) << what;
        for (TActionCode example : p.Examples) {
            const Row* r = Find(example);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(KeyOf(*r), key) << r->Name;
        }
    }
}

TEST(ActionCodeTable, FieldNames) {
    struct Case {
        TActionCode kind;
        const char* field;
    };
    // The cases mix kinds that drop a suffix (acAD_BVY gives "AD"), kinds that name a different
    // column (acPASSWORD gives "HEUZ") and kinds that keep what looks like a suffix (acCSDK_VYD),
    // so the field name cannot be derived from the kind's name by one rule.
    const Case cases[] = {
        {TActionCode::acAD_BVY, "AD"},         {TActionCode::acKDPZ_CISELNIK, "KDPZ"},  {TActionCode::acUz1, "UZ1"},
        {TActionCode::acISPV_MZDA, "MZDA"},    {TActionCode::acADCN, "ADDO"},           {TActionCode::acADDOOBV, "ADDO"},
        {TActionCode::acEMAUC, "UC"},          {TActionCode::acOKPR, "RD"},             {TActionCode::acDMODKULI, "DMDO"},
        {TActionCode::acPASSWORD, "HEUZ"},     {TActionCode::acCFG_BOL, "DX"},          {TActionCode::acCFG_STR, "DX"},
        {TActionCode::acCFG_F, "DX"},          {TActionCode::acCFG_INT, "DX"},          {TActionCode::acCSDK_VYD, "CSDK_VYD"},
        {TActionCode::acDPTU_1, "DPTU1"},      {TActionCode::acDUc_okec1, "DUc_okec1"}, {TActionCode::acCNT, "cnt"},
        {TActionCode::acCETU, ""},             {TActionCode::acCE_SUM, ""},             {TActionCode::acOBTU, ""},
        {TActionCode::acMZS0, ""},             {TActionCode::acMZSK90, ""},             {TActionCode::acDMDDMM, ""},
        {TActionCode::acDMDODDMM, ""},         {TActionCode::acDMODDDMM, ""},           {TActionCode::acHEX, ""},
        {TActionCode::acINTEGER, ""},          {TActionCode::acWS, "IDWS"},             {TActionCode::acGDOC_LABEL, "LABEL"},
    };
    // Find is used without a null check, so a kind added to the cases must have a row, or the test
    // crashes instead of failing.
    for (const Case& c : cases) { EXPECT_EQ(Find(c.kind)->Info.FieldName, c.field) << EnumName(c.kind); }
    // rfind with position 0 tests the beginning of the name only. The prefix has seven characters,
    // so acISPV_MZDA must give "MZDA".
    for (const Row& r : Table())
        if (r.Name.rfind("acISPV_", 0) == 0) { EXPECT_EQ(r.Info.FieldName, r.Name.substr(7)) << r.Name; }

    // Stored values name their columns, numbered columns keep their number.
    const Case stored[] = {
        {TActionCode::acKZFH, "KZFH"},  {TActionCode::acKZFH_, "KZFH"}, {TActionCode::acKZMJ_, "KZMJ"},
        {TActionCode::acKZMJ, "KZMJ"},  {TActionCode::acKDME1, "KDME1"}, {TActionCode::acKDME2, "KDME2"},
        {TActionCode::acPNAD1, "PNAD1"}, {TActionCode::acPNAD2, "PNAD2"}, {TActionCode::acUHVA1, "UHVA1"},
        {TActionCode::acIDKC9, "IDKC9"}, {TActionCode::acTXPL2, "TXPL2"}, {TActionCode::acOH1, "OH1"},
    };
    // A trailing underscore does not belong to the column, as acKZFH_ gives "KZFH", but a trailing
    // digit does, as acKDME1 gives "KDME1".
    for (const Case& c : stored) { EXPECT_EQ(Find(c.kind)->Info.FieldName, c.field) << EnumName(c.kind); }
}

TEST(ActionCodeTable, Captions) {
    // The stock card's columns as its editor and card frame name them.
    const char* stock[][2] = {
        {"acKDSK", "Sklad"},         {"acKDSK_CISELNIK", "Sklad"},     {"acTIKA0", "Označení(SKP)"},
        {"acTIKA1", "Identifikátor"}, {"acCK", "Čárový kód"},          {"acCNSK", "Skupina"},
        {"acPNKA", "Poznámka"},       {"acNZKA", "Název karty"},       {"acKZFH", "Kon. st."},
        {"acINOD", "Informace pro odběratele"},                        {"acINPN", "Interní poznámky"},
    };
    for (const auto& c : stock) {
        // An unknown name gives -1, which the cast turns into ordinal 65535. No row has that kind,
        // so Find returns null and the assertion below reports the name.
        const Row* r = Find(static_cast<TActionCode>(ActionCodeValue(c[0])));
        ASSERT_NE(r, nullptr) << c[0];
        EXPECT_EQ(r->Info.Title, c[1]) << c[0];
    }

    const char* catalogue[][2] = {
        {"acCOLNAME", "Colname"},     {"acCOLTYPE", "Coltype"},       {"acCREATOR", "Creator"},
        {"acLENGTH", "Length"},       {"acREFDCOLUMN", "RefdColumn"}, {"acREFDTABLE", "RefdTable"},
        {"acTBCREATOR", "TbCreator"}, {"acTBNAME", "TbName"},         {"acIXNAME", "Ixname"},
        {"acORDERING", "Ordering"},   {"acREMARKS", "Remarks"},       {"acROWCOUNT", "Rowcount"},
        {"acSCALE", "Scale"},         {"acAUTORECOMPILE", "Autorecompile"}, {"acNULLS", "Nulls"},
        {"acSTATIC", "Static"},       {"acSYSTEM", "System"},         {"acTRIGGEREVENT", "Triggerevent"},
        {"acTYPE", "Type"},           {"acVALID", "Valid"},
    };
    for (const auto& c : catalogue) {
        const Row* r = Find(static_cast<TActionCode>(ActionCodeValue(c[0])));
        ASSERT_NE(r, nullptr) << c[0];
        EXPECT_EQ(r->Info.Title, c[1]);
        EXPECT_EQ(r->Info.Description, c[1]);
        EXPECT_EQ(r->Info.CharClass, 0) << c[0];
        EXPECT_EQ(r->Info.DataType, dtString) << c[0];
    }

    const char* days[] = {"Po", "Út", "St", "Čt", "Pá", "So", "Ne"};
    // The day kinds must stand next to each other in the enumeration, starting with Monday at
    // acD0: for i = 2 the kind two places after acD0 must be captioned "St". A kind inserted
    // between them breaks this.
    for (int i = 0; i < 7; ++i) {
        const Row* r = Find(static_cast<TActionCode>(static_cast<int>(TActionCode::acD0) + i));
        EXPECT_EQ(r->Info.Title, days[i]);
        EXPECT_EQ(r->Info.Description, "Název dne");
        EXPECT_EQ(r->Info.MaxLength, 5);
        EXPECT_EQ(r->Info.FieldName, "");
    }
    const TActionCode info[] = {TActionCode::acINFO_AD, TActionCode::acINFO_CSDK, TActionCode::acINFO_KA,
                                TActionCode::acINFO_SK, TActionCode::acINFO_TPDK};
    for (TActionCode k : info) {
        // These are copies, so title and description can be evened out before the final compare.
        // The descriptions are first required to differ; after that the two kinds must agree in
        // the other nine values.
        TActionCodeInfo a = Find(TActionCode::acINFO)->Info, b = Find(k)->Info;
        EXPECT_EQ(b.FieldName, "INFO");
        EXPECT_EQ(b.MaxLength, 0);
        EXPECT_NE(a.Description, b.Description) << EnumName(k);
        a.Title = b.Title;
        a.Description = b.Description;
        EXPECT_EQ(a, b) << EnumName(k);
    }
}

// Formats and lengths that the table takes at the time of a lookup.
TEST(ActionCodeTable, FormatsTakenAtLookup) {
    std::map<std::string, int> count;
    // Reading a source that no kind has gives 0 from the map, so a format that vanished from the
    // table fails against its figure rather than being passed over.
    for (const Row& r : Table()) ++count[r.Source];
    EXPECT_EQ(count["@AMT"], 353);
    EXPECT_EQ(count["@WHOLE"], 99);
    EXPECT_EQ(count["@EXCH"], 4);
    EXPECT_EQ(count["@SDM"], 70);
    EXPECT_EQ(count["@DM"], 27);
    EXPECT_EQ(count["@MY"], 1);
    EXPECT_EQ(count["@DTM"], 1);
    EXPECT_EQ(count["@SDTM"], 1);
    EXPECT_EQ(count["@TM"], 1);
    EXPECT_EQ(count["@DDMM"], 3);
    EXPECT_EQ(count["DD.MM.YYYY"], 1);

    struct Case {
        TActionCode kind;
        const char* source;
        int length;
    };
    // A length of -1 means that the length is not checked. acKU1 must follow the exchange-rate
    // format and allow 15 characters, while for acVA only the source counts; a 0, as for acDMTMAK,
    // is a real expectation.
    const Case cases[] = {
        {TActionCode::acMesMzd, "@MY", 7},      {TActionCode::acPRIJATO, "@DTM", 255}, {TActionCode::acDMTMAK, "@SDTM", 0},
        {TActionCode::acAKPRED, "@TM", 0},      {TActionCode::acDMDDMM, "@DDMM", 5},   {TActionCode::acDMODDDMM, "@DDMM", 5},
        {TActionCode::acDUDM, "DD.MM.YYYY", 10}, {TActionCode::acDKDO_DAT, "@SDM", 8}, {TActionCode::acDKOD_DAT, "@SDM", 8},
        {TActionCode::acIVZSO3, "@SDM", 8},     {TActionCode::acKU1, "@EXCH", 15},     {TActionCode::acKU2, "@EXCH", 15},
        {TActionCode::acKUDM, "@EXCH", 15},     {TActionCode::acKFMJIS, "0.000000", -1}, {TActionCode::acPRSL, "0.0", -1},
        {TActionCode::acPrikazyTU, "@AMT", -1}, {TActionCode::acPrikazyVA, "@AMT", -1}, {TActionCode::acVA, "@AMT", -1},
        {TActionCode::acPRKO, "@AMT", -1},      {TActionCode::acPRSL_, "@AMT", -1},    {TActionCode::acIVZSO25, "@AMT", -1},
        {TActionCode::acZDTU_INT1, "@AMT", 15}, {TActionCode::acISMJ, "@AMT", -1},     {TActionCode::acISSH, "@AMT", -1},
        {TActionCode::acISMJ2, "@WHOLE", -1},   {TActionCode::acISSH2, "@WHOLE", -1},  {TActionCode::acCE_MZD, "@WHOLE", -1},
        {TActionCode::acCE_ZALOH, "@WHOLE", -1}, {TActionCode::acHMNT2, "@WHOLE", -1},
    };
    for (const Case& c : cases) {
        const Row* r = Find(c.kind);
        EXPECT_EQ(r->Source, c.source) << r->Name;
        if (c.length >= 0) { EXPECT_EQ(r->Info.MaxLength, c.length) << r->Name; }
    }
    // The names are built from the number, giving acIVZSO4 to acIVZSO14. All are amounts, yet
    // aligned left. The neighbour acIVZSO3 is a short date and is therefore checked among the
    // cases above.
    for (int i = 4; i <= 14; ++i) {
        const Row* r = Find(static_cast<TActionCode>(ActionCodeValue("acIVZSO" + std::to_string(i))));
        EXPECT_EQ(r->Source, "@AMT") << r->Name;
        EXPECT_EQ(r->Info.CharClass, 19) << r->Name;
        EXPECT_EQ(r->Info.Alignment, taLeftJustify) << r->Name;
    }

    // Date rows take the length of their mask, but for three short-date rows.
    const std::map<std::string, int> exceptions = {{"acDMUC_", 0}, {"acDMUZ_", 8}, {"acDMUZSK", 8}};
    for (const Row& r : Table()) {
        if (r.Source != "@SDM" && r.Source != "@DM") continue;
        EXPECT_EQ(r.Info.DataType, dtDate) << r.Name;
        const auto e = exceptions.find(r.Name);
        // The expected length is that of the mask read under the Czech settings: a mask like
        // DD.MM.YY has 8 characters, one with a full year 10. The exceptions are compared with a
        // fixed number and do not follow the mask.
        EXPECT_EQ(r.Info.MaxLength, e != exceptions.end() ? e->second : static_cast<int>(r.Info.DisplayFormat.size()))
            << r.Name;
    }
}

TEST(ActionCodeTable, KindsOfOneUse) {
    // Values in whole units: the 92 wage components and seven more.
    std::set<std::string> whole;
    for (const Row& r : Table())
        if (r.Source == "@WHOLE") whole.insert(r.Name);
    std::set<std::string> expected = {"acMZS0", "acCE_MZD", "acCE_ZALOH", "acCaPriz", "acHMNT2",
                                      "acZDTU_INT2", "acISMJ2", "acISSH2"};
    // The loop adds 91 names to the eight above, which makes 99, the same figure that
    // FormatsTakenAtLookup expects for "@WHOLE". A kind moved to or from whole units has to be
    // changed in both tests.
    for (int i = 0; i <= 90; ++i) expected.insert("acMZSK" + std::to_string(i));
    EXPECT_EQ(whole, expected);

    std::set<std::string> rates;
    for (const Row& r : Table())
        if (r.Source == "@EXCH") rates.insert(r.Name);
    EXPECT_EQ(rates, (std::set<std::string>{"acKU", "acKU1", "acKU2", "acKUDM"}));

    // Money amounts without a limit and depreciation values.
    const Pattern& money = Patterns().front();
    // Pins the order of the pattern list: the amount pattern has to stay its first entry.
    ASSERT_EQ(money.Source, std::string("@AMT"));
    EXPECT_EQ(Find(TActionCode::acCE_SUM)->Info.MaxLength, 0);
    EXPECT_EQ(Find(TActionCode::acDP_SUM)->Info.MaxLength, 0);
    EXPECT_EQ(Find(TActionCode::acDO)->Info.MaxLength, 12);
    EXPECT_EQ(Find(TActionCode::acUO)->Info.MaxLength, 12);

    // Yes/no letters: one letter, A or N.
    int yesNo = 0;
    std::set<std::string> booleans;
    for (const Row& r : Table()) {
        // Character class 1 picks the yes/no kinds. Of the 60, the eight named below are booleans,
        // whose length is not checked here; the other 52 must have a length of one.
        if (r.Info.CharClass != 1) continue;
        ++yesNo;
        EXPECT_EQ(r.Info.CharCase, ecUpperCase) << r.Name;
        if (r.Info.DataType == dtBoolean) booleans.insert(r.Name);
        else { EXPECT_EQ(r.Info.MaxLength, 1) << r.Name; }
    }
    EXPECT_EQ(yesNo, 60);
    EXPECT_EQ(booleans, (std::set<std::string>{"acBoolean", "acBooleanAN_cis", "acDOZA", "acDS", "acFLSK", "acZADO",
                                                "acCFG_BOL", "acFLDPPR"}));
    EXPECT_EQ(Find(TActionCode::acCFG_BOL)->Info.Alignment, taRightJustify);
    EXPECT_EQ(Find(TActionCode::acFLDPPR)->Info.Alignment, taCenter);

    // Years, company numbers, account numbers.
    for (TActionCode k : {TActionCode::acRRRR, TActionCode::acKARRRR, TActionCode::acRRRRDK}) {
        const Row* r = Find(k);
        EXPECT_EQ(r->Info.CharClass, 18) << r->Name;
        EXPECT_EQ(r->Info.DataType, dtInteger) << r->Name;
        EXPECT_EQ(r->Info.MaxLength, 4) << r->Name;
    }
    std::set<std::string> companies;
    for (const Row& r : Table()) {
        if (r.Source == "000") {
            EXPECT_EQ(r.Info.DataType, dtInteger) << r.Name;
            // The format alone does not make a company number. A kind with "000" and forced upper
            // case must still be an integer, but it stays out of the set.
            if (r.Info.CharCase == ecNormal) companies.insert(r.Name);
        }
        // The length is six, the number of digits, although the mask with its dash is seven
        // characters long.
        if (r.Source == "999-999") { EXPECT_EQ(r.Info.MaxLength, 6) << r.Name; }
    }
    EXPECT_EQ(companies, (std::set<std::string>{"acSB", "acSB1", "acSB2", "acSB_CIS", "acSBSC", "acSBTG"}));

    // The print-layout items: three sets of 21 kinds, one row each.
    const char* endings[] = {"DMDK", "DMUH", "PRBAUCDE", "BAUCDE", "NSKDE", "SPSYDE", "PRBAUCKR",
                             "BAUCKR", "NSKKR", "SPSYKR", "ZDTU", "KDME", "PO", "R1",
                             "R2", "R3", "R4", "R5", "NZBA", "TP", "KS"};
    // Each name is "ac", the set and an ending, for instance acALPOKS, so the loops visit 63 kinds
    // in all.
    for (const char* set : {"ZAPO", "ALPO", "DEPO"}) {
        const Row* first = nullptr;
        for (const char* ending : endings) {
            const std::string name = std::string("ac") + set + ending;
            const int value = ActionCodeValue(name);
            ASSERT_GE(value, 0) << name;
            const Row* r = Find(static_cast<TActionCode>(value));
            ASSERT_NE(r, nullptr) << name;
            EXPECT_EQ(r->Info.FieldName, set) << name;
            // The first kind of a set serves as the model. Each kind has to equal it in everything
            // but the description, so type, length and code list need checking only on the model
            // after the loop.
            if (!first) first = r;
            TActionCodeInfo a = first->Info, b = r->Info;
            a.Description = b.Description;
            EXPECT_EQ(a, b) << name;
        }
        // ALPO is the odd set: a string of one character with a code list, where ZAPO and DEPO are
        // integers of length three without one.
        EXPECT_EQ(first->Info.DataType, std::string(set) == "ALPO" ? dtString : dtInteger) << set;
        EXPECT_EQ(first->Info.MaxLength, std::string(set) == "ALPO" ? 1 : 3) << set;
        EXPECT_EQ(first->Info.HasCodeList, std::string(set) == "ALPO") << set;
    }
}

// Most stock kinds repeat the kind without "_SKL".
TEST(ActionCodeTable, StockVariantsRepeatTheirKind) {
    int stock = 0;
    for (const Row& r : Table()) {
        // The size test comes first because it keeps the subtraction of 4 from wrapping round on a
        // short name. It also demands at least one character before the suffix.
        if (r.Name.size() < 5 || r.Name.compare(r.Name.size() - 4, 4, "_SKL") != 0) continue;
        ++stock;
        // Cuts the four characters of the suffix, so acRS_SKL is compared with acRS. acPDCE_SKL
        // does not come this far, as it has no row.
        const Row* base = Find(static_cast<TActionCode>(ActionCodeValue(r.Name.substr(0, r.Name.size() - 4))));
        ASSERT_NE(base, nullptr) << r.Name;
        TActionCodeInfo a = base->Info, b = r.Info;
        // The permitted differences are first required to exist and then levelled, so the full
        // compare below still covers the other nine values. If the two kinds became alike, this
        // branch would fail and the exception could go.
        if (r.Name == "acUC_SKL") {
            EXPECT_TRUE(a.HasCodeList);
            EXPECT_FALSE(b.HasCodeList);
            EXPECT_EQ(a.DisplayFormat, "999-999");
            EXPECT_EQ(b.DisplayFormat, "");
            b.HasCodeList = a.HasCodeList;
            b.DisplayFormat = a.DisplayFormat;
        } else if (r.Name == "acSZDP_SKL" || r.Name == "acRS_SKL") {
            // The captions are compared as a pair, so it is enough that either the title or the
            // description differs.
            EXPECT_NE(std::make_pair(a.Title, a.Description), std::make_pair(b.Title, b.Description)) << r.Name;
            b.Title = a.Title;
            b.Description = a.Description;
        }
        EXPECT_EQ(a, b) << r.Name;
    }
    // Without this count the test would pass when no name matched the suffix. It is the same
    // figure as for "_SKL" in NamesAndSuffixes.
    EXPECT_EQ(stock, 14);
}

TEST(ActionCodeTable, NamesAndSuffixes) {
    std::map<std::string, int> count;
    const char* suffixes[] = {"_CISELNIK", "_CIS", "_SKL", "_SUM", "_INT", "_BVY", "_DE", "_RKAD"};
    for (const Row& r : Table())
        for (const char* s : suffixes) {
            const std::string suffix = s;
            // The suffix is compared with the very end of the name, so acKDSK_CISELNIK counts
            // under "_CISELNIK" and not under "_CIS". None of the listed suffixes ends with
            // another, which keeps a name from being counted twice.
            if (r.Name.size() > suffix.size() && r.Name.compare(r.Name.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++count[suffix];
        }
    EXPECT_EQ(count["_CISELNIK"], 72);
    EXPECT_EQ(count["_CIS"], 20);
    EXPECT_EQ(count["_SKL"], 14);
    EXPECT_EQ(count["_SUM"], 11);
    EXPECT_EQ(count["_INT"], 11);
    EXPECT_EQ(count["_BVY"], 10);
    EXPECT_EQ(count["_DE"], 7);
    EXPECT_EQ(count["_RKAD"], 6);

    int lower = 0;
    // Walks the ordinals and not the rows, so kinds without a row count too. The first two
    // characters are dropped because the "ac" in front would make every name contain a lower-case
    // letter.
    for (int i = 0; i < ActionCodeTableCount; ++i) {
        const std::string_view name = EnumName(static_cast<TActionCode>(i)).substr(2);
        lower += std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    }
    EXPECT_EQ(lower, 76);
}

// The kinds with a code list are the kinds the code-list set-up defines, and
// acIVZSO8, which the table shows with one.
TEST(ActionCodeTable, CodeListsMatchTheCodeListSetUp) {
    const char* defined[] = {
#include "ActionCodeCodeLists.inc"
    };
    std::set<std::string> expected = {"acIVZSO8"};
    for (const char* name : defined) {
        const int value = ActionCodeValue(name);
        ASSERT_GE(value, 0) << name;
        // A defined name must be a known kind, but it may be one without a row. Such a kind cannot
        // turn up in withList, so it is left out of the expected set as well.
        if (Find(static_cast<TActionCode>(value))) expected.insert(name);
    }
    std::set<std::string> withList;
    for (const Row& r : Table())
        if (r.Info.HasCodeList) withList.insert(r.Name);
    EXPECT_EQ(withList, expected);
    // The set comparison passes when the list of names and the table change together; this fixed
    // figure makes such a change visible.
    EXPECT_EQ(withList.size(), 354u);
}

// Only the kinds shown required and those that the windows make optional
// where an empty value may pass.
TEST(ActionCodeTable, RequiredKinds) {
    std::set<std::string> required;
    for (const Row& r : Table())
        if (r.Info.Required) required.insert(r.Name);
    // The set is exact, so a kind newly made required fails until it is added. acRS and acRS_SKL
    // have to change together, because StockVariantsRepeatTheirKind compares the required state of
    // the two.
    EXPECT_EQ(required, (std::set<std::string>{"acATMD_BVY", "acCSDK", "acDMPO", "acDMDODDMM", "acRD",
                                                "acRD_CISELNIK", "acGDOC_LABEL", "acCFAUPA", "acRA", "acRS",
                                                "acRS_SKL"}));
}

// Every text kind of one column has one length, as the builder gives the
// column the length of the column's own kind.
TEST(ActionCodeTable, TextKindsOfOneColumnHaveOneLength) {
    // Kinds that keep a length of their own (ActionCodeTable.md says why).
    const std::set<std::string> own = {
        "acAD_COMPRESS_ONLY", "acBAUC_RKAD", "acPRBAUC_RKAD", "acNSK_RKAD", "acDIC_RKAD", "acICO_RKAD",
        "acSPECIF_RKAD", "acPODDSL_SHORT", "acEMAIL_ZAL", "acEMAIL_ZAL_HESLO", "acEMAIL_ZAL_UCET",
        "acEMAIL_ZAL_SERVER"};
    // Maps a column to its lengths, and each length to the kinds that have it. A column whose
    // kinds agree therefore has a single inner entry.
    std::map<std::string, std::map<int, std::vector<std::string>>> columns;
    for (const Row& r : Table()) {
        // Numbers, dates and kinds without a field name take no part. The test for "acISP" at the
        // beginning passes over the acISP_ kinds and the acISPV_ kinds alike.
        if (r.Info.DataType != dtString || r.Info.FieldName.empty() || own.count(r.Name) ||
            r.Name.rfind("acISP", 0) == 0)
            continue;
        columns[r.Info.FieldName][r.Info.MaxLength].push_back(r.Name);
    }
    // Guards the filter above: if it let too little through, the loop below would have nothing to
    // compare and would pass.
    EXPECT_GT(columns.size(), 700u);
    for (const auto& [column, lengths] : columns) {
        if (lengths.size() == 1) continue;
        std::string seen;
        for (const auto& [length, kinds] : lengths)
            for (const std::string& kind : kinds) seen += " " + kind + " " + std::to_string(length);
        // Names each kind of the column with its length, so the odd one can be picked out. The
        // loop goes on after a failure, and one run reports all columns that disagree.
        ADD_FAILURE() << column << ":" << seen;
    }
}

// Lengths that the system's data gives the columns, whatever the patterns' counts.
TEST(ActionCodeTable, LengthsTheDataGives) {
    // Fixed figures catch what the one-length test accepts, a change made to all kinds of a column
    // at once: acTIKA0 and acTIKA0_CISELNIK must not merely agree, both must be 20.
    const struct {
        const char* kind;
        int length;
    } cases[] = {
        // The declared lengths of the stock card's columns.
        {"acKDSK", 6}, {"acKDSK_CISELNIK", 6}, {"acTIKA0", 20}, {"acTIKA0_CISELNIK", 20}, {"acTIKA1", 20},
        {"acTIKA1_CISELNIK", 20}, {"acNZKA", 32}, {"acNZKA_CISELNIK", 32}, {"acCK", 15}, {"acCK_CISELNIK", 15},
        {"acPNKA", 30},
        // The qualifiers of a configuration value, a string value, the row marks.
        {"acDE", 3}, {"acPRDE", 3}, {"acOP", 6}, {"acOPJDU", 6}, {"acRS", 2}, {"acTGRS_CISELNIK", 2}, {"acRA", 2},
        {"acPRRA", 2}, {"acTPDK", 5}, {"acPRTPDK", 5}, {"acUN", 5}, {"acCFG_STR", 100}, {"acOZ", 16},
        {"acNZDE", 80},
        // The seed rows: the payment titles' names.
        {"acNZPLTI", 120},
    };
    for (const auto& c : cases) {
        const int value = ActionCodeValue(c.kind);
        ASSERT_GE(value, 0) << c.kind;
        // The assertion above proves only that the name is in the enumeration. Find is used
        // unchecked, so a kind listed here must have a row too.
        EXPECT_EQ(Find(static_cast<TActionCode>(value))->Info.MaxLength, c.length) << c.kind;
    }
}

}  // namespace
