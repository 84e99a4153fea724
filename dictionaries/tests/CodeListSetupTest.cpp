// The code-list set-up table against what is known of it: the kinds it holds
// with their engine and design marks, the rows given field by field, and the
// figures of the whole table.

#include "CodeListSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

// Throws instead of returning null, so a missing row ends the test with the kind's name in the
// message and callers may use the reference without checking it.
const TCodeListSetupRow& RowOf(TActionCode Kind) {
    const TCodeListSetupRow* row = FindCodeListSetup(Kind);
    if (row == nullptr) throw std::runtime_error("no row for " + std::string(EnumName(Kind)));
    return *row;
}

// Turns an enumerator's name, such as "acAD", into its value. A negative result from
// ActionCodeValue means no such name and must be caught before the cast, which would otherwise
// turn it into a meaningless kind. A misspelt name in the tables below therefore stops the test
// instead of looking up a wrong row.
TActionCode KindNamed(const std::string& Name) {
    const int value = ActionCodeValue(Name);
    if (value < 0) throw std::runtime_error("no kind " + Name);
    return static_cast<TActionCode>(value);
}

// The real definitions: every row but acUnknown's.
std::vector<const TCodeListSetupRow*> Definitions() {
    std::vector<const TCodeListSetupRow*> rows;
    for (const TCodeListSetupRow* row : CodeListSetupRows())
        if (row->Kind != TActionCode::acUnknown) rows.push_back(row);
    return rows;
}

// Columns of a literal select list: its commas outside parentheses and quotes.
int LiteralColumnCount(const std::string& Select) {
    // The count starts at one because n separating commas make n + 1 columns; an empty text thus
    // counts as one column. "DE || @REPEAT('0',4 - @LENGTH(RRRR)) || RRRR AS DERR" also gives 1,
    // since its comma stands at depth 1.
    int count = 1, depth = 0;
    bool quoted = false;
    for (char c : Select) {
        // A quote toggles the state, so a doubled quote inside a literal switches it twice and
        // leaves it as it was. Parentheses within quotes do not change the depth.
        if (c == '\'') quoted = !quoted;
        else if (!quoted && c == '(') ++depth;
        else if (!quoted && c == ')') --depth;
        else if (!quoted && depth == 0 && c == ',') ++count;
    }
    return count;
}

// Result names of a literal select list: the last word of each column, without
// a table's prefix.
std::vector<std::string> LiteralColumnNames(const std::string& Select) {
    std::vector<std::string> names;
    std::string column;
    int depth = 0;
    bool quoted = false;
    // Closes the column gathered so far: takes its last word as the name, stores it in upper case
    // and empties the buffer for the next one. "se.IDKC AS IDKC" gives IDKC, "DISTINCT KDDP" gives
    // KDDP.
    auto finish = [&] {
        const auto end = column.find_last_not_of(' ');
        // Searching backwards from end, not from the end of the text, keeps trailing blanks from
        // being taken for the separator before the name.
        const auto start = column.find_last_of(" .", end);
        // Without a separator start is npos, and the unsigned difference end - npos wraps round to
        // end + 1, which is just the length of the whole word. For "NZKDME" end is 5 and the
        // length 6.
        std::string name = column.substr(start == std::string::npos ? 0 : start + 1, end - start);
        // Upper case because aliases and select lists may be written in any case, while the list
        // names they are compared with are not converted.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        names.push_back(name);
        column.clear();
    };
    for (char c : Select) {
        if (c == '\'') quoted = !quoted;
        else if (!quoted && c == '(') ++depth;
        else if (!quoted && c == ')') --depth;
        // A separating comma is dropped; any other character, quotes and parentheses included,
        // stays in the column, so a comma inside a function call does not split it.
        if (!quoted && depth == 0 && c == ',') finish();
        else column += c;
    }
    // No comma follows the last column, so it has to be closed by hand.
    finish();
    return names;
}

// Columns of the list a row selects, the texts built at set-up included.
int ColumnCount(const TCodeListSetupRow& Row) {
    // The texts built at set-up are not in the row, so their counts are written down here and must
    // be changed together with the code that builds them. A literal list is counted from the row's
    // own text.
    switch (Row.Select) {
    case TSetupSelect::AddressSearch: return 4;  // ADUP, ADCOMP, AD, FLOR
    case TSetupSelect::CardSearch: return 5;     // KARTA, SKLCOMPRESS, IDKA, KZMJ, FLOR
    case TSetupSelect::Derd: return 2;           // DERD, NZRD
    case TSetupSelect::OpjduPspd: return 8;      // OP, ATMD, NZOP, SKOP, KDDZ, SZDP, KDDP, DE
    case TSetupSelect::SkopPspd: return 3;       // SKOP, ATMD, NZSKOP
    // The row holds the list without FLOR, which is added as one more column: "AD, RA" counts 2
    // and gives 3, matching the captions "Kód adresy", "Řada" and "FLOR".
    case TSetupSelect::WithFlor: return LiteralColumnCount(Row.SelectColumns) + 1;
    case TSetupSelect::Literal: break;
    }
    return LiteralColumnCount(Row.SelectColumns);
}

// Checks the table from two sides: the rows it lists, and the lookup by kind run over the whole
// enumeration. A row that is listed but not found, or found but not listed, fails here.
TEST(CodeListSetup, HoldsEveryKindOfTheIndexAndNoOther) {
    const std::vector<const TCodeListSetupRow*> rows = Definitions();
    EXPECT_EQ(rows.size(), 358u);
    std::set<std::string> codes;
    std::set<TActionCode> kinds;
    for (const TCodeListSetupRow* row : rows) {
        // Several kinds may share a table code, so codes are gathered in a set without complaint:
        // 358 rows use 216 different ones. A kind, on the other hand, may have one row at most.
        codes.insert(row->TableCode);
        EXPECT_TRUE(kinds.insert(row->Kind).second) << EnumName(row->Kind) << " twice";
    }
    EXPECT_EQ(codes.size(), 216u);
    int found = 0;
    for (int i = 0; i < ActionCodeCount; ++i) {
        const auto kind = static_cast<TActionCode>(i);
        const TCodeListSetupRow* row = FindCodeListSetup(kind);
        // acUnknown has a row of its own that Definitions leaves out, so the comparison below
        // would fail for it.
        if (kind == TActionCode::acUnknown) continue;
        EXPECT_EQ(row != nullptr, kinds.count(kind) == 1) << EnumName(kind);
        found += row != nullptr;
    }
    EXPECT_EQ(found, 358);
    // Values outside the enumeration must give null and not read past the table: the first one
    // after the last kind, and one far beyond it.
    EXPECT_EQ(FindCodeListSetup(static_cast<TActionCode>(ActionCodeCount)), nullptr);
    EXPECT_EQ(FindCodeListSetup(static_cast<TActionCode>(0xFFFF)), nullptr);
}

// The column-kind dictionary says which kinds have a code list: the same kinds,
// but acIVZSO8, which the dictionary marks although no definition exists.
// Five defined kinds have no row in the dictionary.
TEST(CodeListSetup, AgreesWithTheDictionaryOnWhichKindsHaveACodeList) {
    std::set<std::string> undescribed;
    // Each kind falls into one of three cases: without a dictionary row, the one known exception,
    // or a kind whose dictionary mark must equal the presence of a definition.
    for (int i = 1; i < ActionCodeCount; ++i) {
        const auto kind = static_cast<TActionCode>(i);
        TActionCodeInfo info;
        const bool described = GetActionCodeInfo(kind, info);
        const bool defined = FindCodeListSetup(kind) != nullptr;
        if (!described) {
            // A kind with neither a dictionary row nor a definition is in order; those that have a
            // definition are gathered and compared as a whole after the loop.
            if (defined) undescribed.insert(std::string(EnumName(kind)));
        } else if (kind == TActionCode::acIVZSO8) {
            // Both halves are required, so the exception has to be removed here once the kind gets
            // a definition or loses its mark in the dictionary.
            EXPECT_TRUE(info.HasCodeList && !defined);
        } else {
            EXPECT_EQ(info.HasCodeList, defined) << EnumName(kind);
        }
    }
    EXPECT_EQ(undescribed, (std::set<std::string>{"acIDKZ_", "acNZIDKZ_", "acIDM_", "acHTML_0BR", "acZPOLAK"}));
}

// The two lists are complete: a row must carry the mark if its kind is named and must not carry it
// otherwise. A new row with either mark therefore needs its name added here and the matching size
// below raised.
TEST(CodeListSetup, EngineAndDesignMarksAreThoseOfTheIndex) {
    const std::set<std::string> secondary = {
        "acADFA_CISELNIK", "acATPA_CISELNIK", "acDERRRD_CISELNIK", "acFLMUKA", "acFLZSMUKA_CISELNIK",
        "acFLZSMUSPKA_CISELNIK", "acFLSPKA", "acFLUC_CISELNIK", "acFLZSKA_CISELNIK", "acFLZSSP_CISELNIK",
        "acATMD_CISELNIK", "acATMD_CIS_OP", "acATMDSC", "acATMDTG", "acATZPPD", "acCNSK", "acDE_CISELNIK",
        "acII_CISELNIK", "acKDCL_CISELNIK", "acKDDC_CISELNIK", "acKDDP_CISELNIK", "acKDDZ", "acKDKR",
        "acKDKRP", "acKDKRU", "acKDMJ", "acKDSK", "acKDZE_AD", "acKDZE_OMEZ", "acKDZE", "acKDZE1",
        "acKDZE2P", "acKDZE2U", "acNSK", "acNSK_CIS", "acPRRS", "acRDVY_CISELNIK", "acRS", "acSKOP_CISLOCAL",
        "acSKREPO", "acSKTPDK_CISELNIK", "acSWIFT", "acTPIN_CIS", "acTPUC_CISELNIK", "acUC", "acUCSC",
        "acUCTG", "acUCZUR_CISELNIK"};
    const std::set<std::string> designSkip = {
        "acADFA_CISELNIK", "acATPA_CISELNIK", "acDERRRD_CISELNIK", "acFLMUKA", "acFLZSMUKA_CISELNIK",
        "acFLZSMUSPKA_CISELNIK", "acFLSPKA", "acFLUC_CISELNIK", "acFLZSKA_CISELNIK", "acFLZSSP_CISELNIK",
        "acCNSK", "acDE_CISELNIK", "acII_CISELNIK", "acKDCL_CISELNIK", "acKDDP", "acKDDP_CISELNIK",
        "acKDDP_FR", "acKDDZ", "acKDMJ", "acKDSK", "acRA_CISELNIK1", "acRD_CISELNIK", "acRDVY_CISELNIK",
        "acRD_CISELNIK1", "acSKOP_CISELNIK", "acSKOP_CISLOCAL", "acSKOP_CISPSPD", "acSKREPO", "acSKTPDK_",
        "acSKTPDK_CISELNIK", "acSKTPDK_CIS", "acTPIN_CIS", "acTPUC", "acTPUC_CISELNIK", "acUC", "acUCSC",
        "acUCTG", "acUCZUR", "acUCZUR_CISELNIK"};
    // A set swallows a name entered twice, so the sizes show whether the lists above still hold as
    // many different names as meant.
    ASSERT_EQ(secondary.size(), 48u);
    ASSERT_EQ(designSkip.size(), 39u);
    // Goes over all rows, acUnknown's included, which is in neither list and so must have neither
    // mark.
    for (const TCodeListSetupRow* row : CodeListSetupRows()) {
        const std::string name(EnumName(row->Kind));
        EXPECT_EQ(row->Has(mkSecondary), secondary.count(name) == 1) << name;
        EXPECT_EQ(row->Has(mkDesignSkip), designSkip.count(name) == 1) << name;
    }
}

// Here the code cannot be had by cutting "ac" off the kind's name: acLink has LINHHELP, acKDDI has
// CDI, and acOBDP_C keeps the prefix.
TEST(CodeListSetup, TableCodesThatAreNotTheKindsOwn) {
    const struct {
        const char* Kind;
        const char* TableCode;
    } cases[] = {
        {"acOBDP_C", "acOBDP_C"}, {"acOBDP_M", "acOBDP_M"}, {"acLink", "LINHHELP"},
        {"acZACIN", "ZA"},        {"acKDDI", "CDI"},        {"acMS_OME", "CSL_OME"},
        {"acDRDK_EVID", "VDRDK"}, {"acUCZUR", "URALL"},     {"acIVCIN1_EDIT", "ZAMEST_EDIT"},
        {"acBooleanAN_cis", "CSCF_BOOLEAN_CIS"},
    };
    // The std::string on one side makes EXPECT_EQ compare the texts; two character pointers would
    // be compared by address.
    for (const auto& c : cases) EXPECT_EQ(RowOf(KindNamed(c.Kind)).TableCode, std::string(c.TableCode)) << c.Kind;
}

// A row given field by field. Options lists what the row switches on;
// KeyColumn and Where are empty optionals where the row leaves them.
struct Given {
    // Kinds that agree in all the fields below share one entry; the test runs through it once for
    // each name.
    std::vector<const char*> Kinds;
    // Compared as a whole value, so an option switched on in the row but not listed fails just as
    // a missing one does.
    std::uint16_t Options;
    std::uint8_t SetUpMarks;  // the marks other than engine and design skip
    std::string ListName;
    // An empty optional stands for a null pointer in the row and "" for an empty text. The two are
    // different answers: acATBO has no key column at all, acAD has an empty one.
    std::optional<std::string> KeyColumn;
    std::string TableCode;
    int Width, Height;
    // These lists go by column position and may stop early: acKDDP selects three columns but gives
    // two widths and two alignments. An empty list differs from one with a blank item, as in the
    // formats of acADDOOBV. Hidden is the exception, as it holds column names.
    Items Captions, Hidden, Widths, Alignments, Formats;
    // An empty optional means the row has no fixed rows and its pointer must be null.
    std::optional<Items> FixedRows;
    TSetupSelect Select;
    std::string SelectColumns, Template;
    // As with KeyColumn, null and "" are kept apart: acIDKC_CIS has a null condition, acAD an
    // empty one.
    std::optional<std::string> Where;
    std::string OrderBy, OrderDirection;
};

// This and DEWhere must stay above GivenRows. Objects of one source file are initialised in the
// order they are defined, and GivenRows copies both texts while it is being built.
const std::string Blanks80(80, ' ');
const std::string DEWhere = "DE <> 'PKV' AND DE <> 'PKP' AND DE <> 'MZD' AND DE <> 'EMA' AND DE <> 'JDU'";

// Entries that look alike differ on purpose: acADFA_CISELNIK equals the acAD group but for
// opFreeText. Engine and design marks are not noted here, so kinds that differ in those alone can
// still share an entry, as acFLMUKA does with acATBO.
const Given GivenRows[] = {
    {{"acUnknown"}, opCompressedSearch, 0, "", "", "", 420, 270, {}, {}, {}, {}, {}, std::nullopt,
     TSetupSelect::Literal, "", "", "", "", ""},
    {{"acAD", "acADDO", "acADOD", "acADOD_OPO", "acADOD_VYD", "acADPK", "acADPL", "acADPL_EPU", "acADPR", "acADDC",
      "acADZM"},
     opKeepRowsInMemory | opAllowNew | opAllowModify | opCompressedSearch, 0, "AD", "", "AD", 513, 270,
     {"Kód adresy", "Řada", "FLOR"}, {"RA", "FLOR"}, {"79", "79", "79"}, {"Left", "Left", "Left"}, {}, std::nullopt,
     TSetupSelect::WithFlor, "AD, RA", "AD#", "", "RA,AD", "ASC"},
    {{"acADFA_CISELNIK"}, opFreeText | opKeepRowsInMemory | opAllowNew | opAllowModify | opCompressedSearch, 0, "AD",
     "", "AD", 513, 270, {"Kód adresy", "Řada", "FLOR"}, {"RA", "FLOR"}, {"79", "79", "79"}, {"Left", "Left", "Left"},
     {}, std::nullopt, TSetupSelect::WithFlor, "AD, RA", "AD#", "", "RA,AD", "ASC"},
    {{"acA1", "acA2", "acA3", "acA4", "acA5", "acAD_COMPRESS_ONLY", "acBAUC_RKAD", "acDIC_RKAD", "acICO_RKAD",
      "acNSK_RKAD", "acPRBAUC_RKAD", "acSPECIF_RKAD"},
     opFreeText | opNoNewEntries | opKeepRowsInMemory | opCompressedSearch, mkNoTypingCheck, "ADUP", "ADCOMP",
     "AD_COMPRESS_ONLY", 492, 250, {"", "", "", ""}, {"ADUP", "AD", "FLOR"}, {"112", "470", "165", "165"},
     {"Left", "Left", "Left", "Left"}, {}, std::nullopt, TSetupSelect::AddressSearch, "", "AD#", "", "1 ASC, 3", "ASC"},
    {{"acATBO", "acATPA", "acATPPT", "acFLBR", "acFLKO", "acFLNL", "acFLPR", "acFLSPPV", "acFLMUKAPV", "acTPDEPD",
      "acINRK_PRMUOP", "acPLCH", "acALPOSPSYDE", "acALPODMDK", "acALPODMUH", "acALPOPRBAUCDE", "acALPOBAUCDE",
      "acALPONSKDE", "acALPOPRBAUCKR", "acALPOBAUCKR", "acALPONSKKR", "acALPOZDTU", "acALPOKDME", "acALPOSPSYKR",
      "acALPOPO", "acALPOR1", "acALPOR2", "acALPOR3", "acALPOR4", "acALPOR5", "acALPOTP", "acALPONZBA", "acALPOKS",
      "acATPA_CISELNIK", "acFLMUKA", "acFLSPKA"},
     opNoNewEntries | opKeepRowsInMemory | opCompressedSearch, 0, "ATBO", std::nullopt, "ATBO", 94, 60, {"Kód", "Název"},
     {}, {}, {"Left", "Left"}, {}, std::nullopt, TSetupSelect::Literal, "ATBO, NZATBO", "ATBO", "", "ATBO", "ASC"},
    {{"acKDME", "acKDMESC", "acKDMETG"}, opKeepRowsInMemory | opAllowNew | opAllowModify | opCompressedSearch, 0,
     "KDME", "", "KDME", 243, 222, {"Kód měny", "Název"}, {}, {"60", "161"}, {"Left", "Left"}, {}, std::nullopt,
     TSetupSelect::Literal, "KDME,NZKDME", "KDME#", "", "KDME", "ASC"},
    {{"acZACIN"}, opKeepRowsInMemory | opAllowNew | opAllowModify | opAllowDelete | opCompressedSearch, 0, "CIN_ZA", "",
     "ZA", 322, 270, {"Zakázka", "Název"}, {}, {"50", "250"}, {"Left", "Left"}, {}, std::nullopt,
     TSetupSelect::Literal, "ZA As CIN_ZA,NZZA", "ZA#", "", "ZA", "ASC"},
    {{"acSKLKARS"}, opAllowNew | opAllowModify | opAllowDelete | opCompressedSearch, 0, "KARTA", "SKLCOMPRESS",
     "SKLKARS", 492, 220, {"", "Skladová karta", "", "Kon.stav MJ", "FLOR"}, {"KARTA", "IDKA", "FLOR"},
     {"", "400", "", "70", "10"}, {"Left", "Left", "Left", "Left", "Left"}, {}, std::nullopt,
     TSetupSelect::CardSearch, "", "SKLKARS#", "", "1 asc, 3", "ASC"},
    {{"acSKREPO"}, opKeepRowsInMemory | opAllowNew | opAllowModify | opAllowDelete | opCompressedSearch, 0, "SKREPO",
     std::nullopt, "SKREPO", 520, 290, {"", "Re.po./Mj", "", ""}, {"DMOD"}, {"60", "60", "380", "10"},
     {"Left", "Left", "Left", "Left"}, {}, std::nullopt, TSetupSelect::Literal, "SKREPO, REPO, NZREPO, DMOD",
     "SKREPO#", "", "SKREPO", "ASC"},
    {{"acDE", "acDESC", "acDESR", "acDETG", "acPRDE"}, opNoNewEntries | opKeepRowsInMemory | opCompressedSearch, 0, "DE",
     std::nullopt, "DE", 267, 222, {"Evid.", "Název"}, {}, {"37", "208"}, {"Left", "Left"}, {}, std::nullopt,
     TSetupSelect::Literal, "DE,NZDE", "DE", DEWhere, "DE", "ASC"},
    {{"acFLKASL"}, opNoNewEntries, 0, "ATBO", std::nullopt, "FLKASL", 118, 51, {"Služba", " "}, {}, {"51"},
     {"Left", "Left"}, {}, std::nullopt, TSetupSelect::Literal, "ATBO,NZATBO", "ATBO", "ATBO='A'", "1", "DESC"},
    {{"acTGRD"}, opAddWithoutAsking | opAllowNew | opCompressedSearch, 0, "RD", std::nullopt, "TGRD", 399, 224,
     {"", "", "", ""}, {}, {"", "", "", ""}, {"Left", "Left", "Left", "Left"}, {}, std::nullopt, TSetupSelect::Literal,
     "RD, NZRD, DE, IMDR", "RD#", "", "RD", "DESC"},
    {{"acOPJDU"}, opKeepRowsInMemory | opAllowNew | opAllowModify | opAllowDelete | opCompressedSearch, 0, "OP",
     std::nullopt, "OPJDU", 372, 224, {"Kód P/V", "Popis", "%D", "K", "DE", "ATMD"}, {"DE", "ATMD"},
     {"47", "255", "25", "20", "20", "20"}, {"Left", "Left", "Right", "Left", "Left", "Left"}, {}, std::nullopt,
     TSetupSelect::Literal, "OP,NZOP,SZDP,KDDP,DE,ATMD", "OP#", " DE = 'JDU'", "OP", "ASC"},
    {{"acKDDP"}, opFreeText | opNoNewEntries | opKeepRowsInMemory | opSequentialSearch | opCompressedSearch,
     mkWhereCompanyVariant, "KDDP", "", "KDDP", 370, 300, {"Kód", "Popis", "Řazení"}, {"ORBY"}, {"36", "350"},
     {"Center", "Left"}, {}, std::nullopt, TSetupSelect::Literal, "DISTINCT KDDP, NZKDDP, ORBY", "KDDP", " JAVE = ",
     "ORBY", "ASC"},
    {{"acUC", "acUCSC", "acUCTG"}, opKeepRowsInMemory | opAllowNew | opAllowModify | opCompressedSearch, 0, "UC", "",
     "UR", 392, 224, {"Účet", "Typ", "Atr.", "Název"}, {}, {"52", "36", "36", "359"}, {"Left", "Left", "Left", "Left"},
     {"999-999"}, std::nullopt, TSetupSelect::Literal, "UC,TPUC,ATPA,NZUC", "UR#", "UC LIKE '____%'", "UC", "ASC"},
    {{"acBooleanAN_cis"}, opNoNewEntries | opSequentialSearch | opCompressedSearch, 0, "CSCF", "", "CSCF_BOOLEAN_CIS",
     400, 100, {"Č.nast.", ""}, {}, {}, {}, {}, Items{"A;Ano", "N;Ne"}, TSetupSelect::Literal,
     "'A' as CSCF,'" + Blanks80 + "' as VOCF", "LUMOXSYS", "", "1", "ASC"},
    {{"acPLPO"}, opKeepRowsInMemory | opCompressedSearch, 0, "PLPO", "", "PLPO", 179, 97, {"Kód", "Plátce poplatků"},
     {}, {"50", "200"}, {}, {}, Items{"BEN;Platí příjemce", "OUR;Platí plátce", "SHA;Platí oba"},
     TSetupSelect::Literal, "'   ' as PLPO, '" + std::string(16, ' ') + "' as NZPLPO", "LUMOXSYS#", "", "1", "ASC"},
    {{"acIDCN"}, opNoNewEntries | opKeepRowsInMemory | opStayAfterChoice | opCompressedSearch, 0, "IDCN", std::nullopt,
     "SKLCN", 336, 217, {}, {}, {}, {}, {}, std::nullopt, TSetupSelect::Literal, "IDCN,NZCN,FLAKCN", "SKLCN#", "", "IDCN",
     "ASC"},
    {{"acIDKC_CIS"}, opNoNewEntries, 0, "IDKC", std::nullopt, "IDKC_CIS", 492, 224, {"", ""}, {}, {"", ""},
     {"Left", "Left"}, {}, std::nullopt, TSetupSelect::Literal, "se.IDKC AS IDKC,NZKC", "SKLKC# se, SKLKCKA# ka",
     std::nullopt, "1", "ASC"},
    {{"acDERR"}, opNoNewEntries | opKeepRowsInMemory | opCompressedSearch, 0, "DERR", std::nullopt, "DERR", 89, 184,
     {"Evidence"}, {}, {"65"}, {"Left"}, {}, std::nullopt, TSetupSelect::Literal,
     "DE || @REPEAT('0',4 - @LENGTH(RRRR)) || RRRR AS DERR", "DE, RR#",
     "DE = 'BVY' OR DE = 'VFA' OR DE = 'PFA' OR DE = 'OPO' OR DE = 'OZA' OR DE = 'PKP' OR DE = 'PKV' OR DE = 'EPU'",
     "1", "ASC"},
    {{"acDRDK"}, 0, mkKeepCompanion, "DRDK", "", "DRDK", 315, 240, {"Druh", "Název řady", "Řada"}, {"RD"},
     {"40", "250", "40"}, {"Left", "Left", "Left"}, {}, std::nullopt, TSetupSelect::Literal, "DRDK,NZRD,RD", "VDRDK#",
     "DRDK IS NOT NULL", "DRDK", "ASC"},
    {{"acADDOOBV"}, opNoNewEntries | opKeepRowsInMemory | opCompressedSearch, mkNoSavedSize, "ADDO", "", "ADDOOBV", 513,
     270, {"Kód adresy", "Od data", "Priorita", "Cena dopr."}, {}, {"79", "79", "79", "79"},
     {"Left", "Left", "Left", "Left"}, {""}, std::nullopt, TSetupSelect::Literal, "ADDO, DMOD, FLPR, CNDO", "ADDO#", "",
     "ADDO", "ASC"},
};

// Keeps null apart from an empty text, and avoids building a std::string from a null pointer,
// which is undefined.
std::optional<std::string> Text(const char* Value) {
    return Value == nullptr ? std::nullopt : std::optional<std::string>(Value);
}

TEST(CodeListSetup, GivenRowsFieldByField) {
    for (const Given& given : GivenRows) {
        for (const char* name : given.Kinds) {
            // Adds the kind's name to any failure below; without it a failure in a group of 36
            // kinds would not tell which one is wrong.
            SCOPED_TRACE(name);
            const TCodeListSetupRow& row = RowOf(KindNamed(name));
            EXPECT_EQ(row.Options, given.Options);
            // The engine and design marks are masked out because they have their own test; what is
            // left must match exactly.
            EXPECT_EQ(row.Marks & ~(mkSecondary | mkDesignSkip), given.SetUpMarks);
            EXPECT_EQ(row.ListName, given.ListName);
            EXPECT_EQ(Text(row.KeyColumn), given.KeyColumn);
            EXPECT_EQ(row.TableCode, given.TableCode);
            EXPECT_EQ(row.DialogWidth, given.Width);
            EXPECT_EQ(row.DialogHeight, given.Height);
            // The row keeps its lists as single texts, so they are split by CodeListSetupItems
            // first and then compared item by item.
            EXPECT_EQ(CodeListSetupItems(row.Captions), given.Captions);
            EXPECT_EQ(CodeListSetupItems(row.HiddenColumns), given.Hidden);
            EXPECT_EQ(CodeListSetupItems(row.ColumnWidths), given.Widths);
            EXPECT_EQ(CodeListSetupItems(row.Alignments), given.Alignments);
            EXPECT_EQ(CodeListSetupItems(row.DisplayFormats), given.Formats);
            if (given.FixedRows) {
                // An ASSERT, since the next line reads through the pointer. It leaves the whole
                // test, so the kinds after a failing one are not checked in that run.
                ASSERT_NE(row.FixedRows.Items, nullptr);
                // An item holds a whole row with its columns joined by a semicolon: "A;Ano" fills
                // the two columns CSCF and VOCF of acBooleanAN_cis.
                EXPECT_EQ(CodeListSetupItems(row.FixedRows.Items), *given.FixedRows);
            } else {
                EXPECT_EQ(row.FixedRows.Items, nullptr);
            }
            EXPECT_EQ(row.Select, given.Select);
            EXPECT_EQ(row.SelectColumns, given.SelectColumns);
            EXPECT_EQ(row.TableTemplate, given.Template);
            EXPECT_EQ(Text(row.Where), given.Where);
            EXPECT_EQ(row.OrderBy, given.OrderBy);
            EXPECT_EQ(row.OrderDirection, given.OrderDirection);
        }
    }
}

// The rows given in part: the texts built at set-up and the four option lists.
TEST(CodeListSetup, RowsBuiltAtSetUp) {
    // A null Literal means the select text is not compared. The first four rows must hold an empty
    // text, because theirs is built at set-up; the WithFlor rows keep their own columns, and for
    // them the way of selecting is checked.
    const struct {
        const char* Kind;
        TSetupSelect Select;
        const char* Literal;
    } selects[] = {
        {"acDERD_CIS", TSetupSelect::Derd, ""},
        {"acOPJDU_PSPD", TSetupSelect::OpjduPspd, ""},
        {"acSKOP_CISPSPD", TSetupSelect::SkopPspd, ""},
        {"acSKLKARS", TSetupSelect::CardSearch, ""},
        {"acCK_CISELNIK", TSetupSelect::WithFlor, nullptr},
        {"acNZKA_CISELNIK", TSetupSelect::WithFlor, nullptr},
        {"acTIKA0_CISELNIK", TSetupSelect::WithFlor, nullptr},
        {"acTIKA1_CISELNIK", TSetupSelect::WithFlor, nullptr},
    };
    for (const auto& c : selects) {
        const TCodeListSetupRow& row = RowOf(KindNamed(c.Kind));
        EXPECT_EQ(row.Select, c.Select) << c.Kind;
        if (c.Literal != nullptr) {
            EXPECT_EQ(row.SelectColumns, std::string(c.Literal)) << c.Kind;
        }
    }
    // The stored condition stops after the equals sign and is not a complete one by itself, so the
    // text and the mark that tells of it are checked together.
    for (const char* name : {"acKDDP", "acKDDP_CISELNIK", "acKDDP_FR"}) {
        const TCodeListSetupRow& row = RowOf(KindNamed(name));
        EXPECT_TRUE(row.Has(mkWhereCompanyVariant)) << name;
        EXPECT_EQ(Text(row.Where), std::optional<std::string>(" JAVE = ")) << name;
    }
    const struct {
        const char* Kind;
        int Param, Count;
    } options[] = {
        {"acCSCF_IDG653", 653, 3}, {"acCSCF_IDG657", 657, 2}, {"acCSCF_IDG658", 658, 4}, {"acCSCF_IDG659", 659, 3}};
    for (const auto& c : options) {
        SCOPED_TRACE(c.Kind);
        const TCodeListSetupRow& row = RowOf(KindNamed(c.Kind));
        // The option lists are held against the acBooleanAN_cis row, which GivenRows checks field
        // by field. A change to that row has to be made in these four as well.
        const TCodeListSetupRow& boolean = RowOf(TActionCode::acBooleanAN_cis);
        // The pointer must be set although it yields no items: that tells a list with fixed rows
        // from one without. Which rows these are is given by OptionParam and OptionCount instead.
        ASSERT_NE(row.FixedRows.Items, nullptr);
        EXPECT_EQ(CodeListSetupItems(row.FixedRows.Items), Items{});
        EXPECT_EQ(row.FixedRows.OptionParam, c.Param);
        EXPECT_EQ(row.FixedRows.OptionCount, c.Count);
        // Dropping the two letters "ac" gives the code: acCSCF_IDG653 has CSCF_IDG653.
        EXPECT_EQ(row.TableCode, std::string(EnumName(row.Kind)).substr(2));
        // The first column is the number 0 here and the text 'A' in the acBooleanAN_cis row; this
        // is where the two select lists differ.
        EXPECT_EQ(row.SelectColumns, "0 as CSCF,'" + Blanks80 + "' as VOCF");
        EXPECT_EQ(row.Options, boolean.Options);
        // Compares six texts in one go. KeyColumn and Where must not be null in either row, as a
        // null pointer cannot be added to a std::string; acBooleanAN_cis has both empty.
        EXPECT_EQ(std::string(row.ListName) + row.KeyColumn + row.TableTemplate + row.Where + row.OrderBy +
                      row.OrderDirection,
                  std::string(boolean.ListName) + boolean.KeyColumn + boolean.TableTemplate + boolean.Where +
                      boolean.OrderBy + boolean.OrderDirection);
        EXPECT_EQ(CodeListSetupItems(row.Captions), CodeListSetupItems(boolean.Captions));
    }
}

TEST(CodeListSetup, DistributionOfTheOptions) {
    // Definitions leaves out acUnknown, so its opCompressedSearch is not among the 303. A new row
    // changes the figure of each option it switches on. The zero for opAllowDetail is a rule too:
    // no definition may set it.
    const std::map<TCodeListOption, int> expected = {
        {opFreeText, 24},         {opNoNewEntries, 219},     {opAddWithoutAsking, 3}, {opKeepRowsInMemory, 196},
        {opStayAfterChoice, 4},   {opSequentialSearch, 44},  {opAllowNew, 100},       {opAllowModify, 91},
        {opAllowDelete, 52},      {opAllowDetail, 0},        {opCompressedSearch, 303},
    };
    for (const auto& [option, count] : expected) {
        const auto rows = Definitions();
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](auto* row) { return row->Has(option); }), count)
            << "option bit " << option;
    }
}

// Gathers counts over all definitions in one pass and compares them afterwards. The figures guard
// the rows not given field by field; adding or changing a row usually means adjusting several of
// them.
TEST(CodeListSetup, FiguresOfTheWholeTable) {
    const auto rows = Definitions();
    std::map<std::pair<int, int>, int> sizes;
    std::map<int, int> columns;
    int templates = 0, keys = 0, companions = 0, typing = 0, savedSize = 0, fixed = 0, flor = 0;
    std::set<std::string> formats, whereLeft, noDirection;
    for (const TCodeListSetupRow* row : rows) {
        SCOPED_TRACE(EnumName(row->Kind));
        ++sizes[{row->DialogWidth, row->DialogHeight}];
        const int count = ColumnCount(*row);
        ++columns[count];
        // A comparison adds 1 or 0 here, so the sum is the number of rows that meet it; the
        // counters below work alike.
        templates += std::string(row->TableTemplate).find('#') != std::string::npos;
        // Counts key columns that are set, empty ones included: acAD with "" counts, acATBO with
        // null does not.
        keys += row->KeyColumn != nullptr;
        companions += row->Has(mkKeepCompanion);
        typing += row->Has(mkNoTypingCheck);
        savedSize += row->Has(mkNoSavedSize);
        fixed += row->FixedRows.Items != nullptr;
        if (row->Where == nullptr) whereLeft.insert(std::string(EnumName(row->Kind)));
        const std::string direction = row->OrderDirection;
        if (direction.empty()) noDirection.insert(std::string(EnumName(row->Kind)));
        else EXPECT_TRUE(direction == "ASC" || direction == "DESC") << direction;
        for (const std::string& format : CodeListSetupItems(row->DisplayFormats))
            if (!format.empty()) formats.insert(format);
        // Positional lists may be shorter than the select list, never longer.
        for (const char* list : {row->Captions, row->ColumnWidths, row->Alignments, row->DisplayFormats})
            EXPECT_LE(static_cast<int>(CodeListSetupItems(list).size()), count);
        // These three ways of selecting bring FLOR into the list, and a row using one of them must
        // name it among its hidden columns.
        if (row->Select == TSetupSelect::WithFlor || row->Select == TSetupSelect::AddressSearch ||
            row->Select == TSetupSelect::CardSearch) {
            const Items hidden = CodeListSetupItems(row->HiddenColumns);
            EXPECT_NE(std::find(hidden.begin(), hidden.end(), "FLOR"), hidden.end());
        }
        flor += row->Select == TSetupSelect::WithFlor;
    }
    // The count goes first in the pair so that sorting orders by it; the size only breaks ties.
    std::vector<std::pair<int, std::pair<int, int>>> bySize;
    for (const auto& [size, count] : sizes) bySize.push_back({count, size});
    // Sorting through reverse iterators puts the largest count at the front.
    std::sort(bySize.rbegin(), bySize.rend());
    // Needed before the entries 0 to 3 are read.
    ASSERT_GE(bySize.size(), 4u);
    // These 36 are the kinds of the acATBO entry in GivenRows, so no other row may have the size
    // 94 by 60.
    EXPECT_EQ(bySize[0], (std::pair<int, std::pair<int, int>>{36, {94, 60}}));
    EXPECT_EQ(bySize[1], (std::pair<int, std::pair<int, int>>{26, {322, 270}}));
    EXPECT_EQ(bySize[2], (std::pair<int, std::pair<int, int>>{14, {513, 270}}));
    // Strictly fewer than 14, so third place is not shared and the order above does not hang on a
    // tie.
    EXPECT_LT(bySize[3].first, 14);
    EXPECT_EQ(templates, 217);
    EXPECT_EQ(columns[2], 232);
    // The map is ordered by its key, so its last element is the widest list: 17 columns, found in
    // a single row.
    EXPECT_EQ(columns.rbegin()->first, 17);
    EXPECT_EQ(columns.rbegin()->second, 1);
    // Blank formats were skipped while gathering, so the blank item of acADDOOBV does not show up
    // here.
    EXPECT_EQ(formats, std::set<std::string>{"999-999"});
    EXPECT_EQ(keys, 211);
    EXPECT_EQ(whereLeft, (std::set<std::string>{"acIDKC_CIS", "acMS_OME"}));
    // Only acUnknown's row, which is not among these, has no direction; no
    // drawn-up row is known to have none (see the table's notes).
    EXPECT_TRUE(noDirection.empty());
    for (const TCodeListSetupRow* row : CodeListSetupRows())
        if (row->Kind == TActionCode::acUnknown) {
            EXPECT_STREQ(row->OrderDirection, "");
        }
    EXPECT_EQ(companions, 4);
    // The twelve are the kinds of the address search entry in GivenRows, acA1 to acSPECIF_RKAD;
    // the single row without a saved size below is acADDOOBV.
    EXPECT_EQ(typing, 12);
    EXPECT_EQ(savedSize, 1);
    EXPECT_EQ(fixed, 11);
    // Made up of the eleven kinds given with acAD, acADFA_CISELNIK, and the four WithFlor rows in
    // RowsBuiltAtSetUp.
    EXPECT_EQ(flor, 16);
}

// The code column of a list is a column of its select list.
TEST(CodeListSetup, TheListNameIsAColumnOfTheSelect) {
    for (const TCodeListSetupRow* row : Definitions()) {
        // The other ways of selecting build their text at set-up, so the row has no column names
        // to search.
        if (row->Select != TSetupSelect::Literal && row->Select != TSetupSelect::WithFlor) continue;
        // For acZACIN "ZA As CIN_ZA,NZZA" yields CIN_ZA and NZZA, and its list name CIN_ZA is
        // found. The alias counts, not the column ZA behind it.
        const std::vector<std::string> names = LiteralColumnNames(row->SelectColumns);
        EXPECT_NE(std::find(names.begin(), names.end(), row->ListName), names.end())
            << EnumName(row->Kind) << ": " << row->ListName << " in " << row->SelectColumns;
    }
}

TEST(CodeListSetup, AlignmentsAreLeftRightOrCenterInAnyCase) {
    bool lowerCase = false;
    for (const TCodeListSetupRow* row : CodeListSetupRows())
        for (std::string item : CodeListSetupItems(row->Alignments)) {
            // Looked at before the item is converted below. At least one row must spell it in
            // lower case, so whoever reads the alignments has to ignore case.
            lowerCase |= item == "right";
            std::transform(item.begin(), item.end(), item.begin(), [](unsigned char c) { return std::toupper(c); });
            // A blank item fails as well: an alignment list may be shorter than the select list
            // but may not leave gaps.
            EXPECT_TRUE(item == "LEFT" || item == "RIGHT" || item == "CENTER") << EnumName(row->Kind) << ": " << item;
        }
    EXPECT_TRUE(lowerCase);
}

// The message for a kind without a definition names these files.
TEST(CodeListSetup, NamesTheFilesAKindIsWrittenInto) {
    // The entries are searched for as they are written in the source, without the "ac" of the
    // kind's name. The second ends in a comma because more arguments follow the kind there.
    const struct {
        std::string Path;
        const char* Entry;
    } cases[] = {{ActionCodeListFile(), "KEL_AC(ZPOLAK)"}, {CodeListSetupFile(), "KEL_CLS(ZPOLAK,"}};
    for (const auto& c : cases) {
        std::ifstream file(c.Path);
        // Stops if the path does not lead to a readable file, so the source files must be within
        // reach where the test runs.
        ASSERT_TRUE(file.good()) << c.Path;
        // The extra parentheses round the first argument are needed: without them the line would
        // declare a function named text. The stream buffer iterators take over the file with its
        // blanks and line ends.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.Entry), std::string::npos) << c.Path;
    }
}

}  // namespace
