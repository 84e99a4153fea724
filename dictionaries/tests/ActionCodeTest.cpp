// Lookups of single kinds: the rows shown in full, the kinds without a row,
// formats taken at the time of the lookup, names and their values.

#include "ActionCode.h"
#include "ActionCodeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using actest::ExpectedFormat;
using actest::Info;

// Checks the action-code dictionary one kind at a time, by comparing what a lookup returns with
// literal rows and small tables of cases. Rows from an included list are turned into expected
// records under the format settings in force, so one list serves several settings. Tests that
// change the global settings first create a guard, which puts them back when the test ends.
// Further tests cover kinds without a row, near-identical kinds, numbered runs and the translation
// between names and numbers in both directions.
struct ShownRow {
    TActionCode Kind;
    int CharClass;
    TEditCharCase CharCase;
    TDataType DataType;
    const char* Format;
    bool Required;
    const char* FieldName;
    int MaxLength;  // -1: the length of the display format
    const char* Title;
    const char* Description;
    bool HasCodeList;
    TAlignment Alignment;
};

// Format in these rows may be a token such as "@DM" instead of a finished format. It is resolved
// only when Expected runs, so the rows hold no separator of their own.
const ShownRow kShown[] = {
#include "ActionCodeShownRows.inc"
};

// Builds the record a lookup must return for this row. It reads the global settings, so it has to
// run after the test has changed them and under the same settings as the lookup it is compared
// with.
TActionCodeInfo Expected(const ShownRow& r) {
    TActionCodeInfo e;
    e.CharClass = static_cast<std::uint8_t>(r.CharClass);
    e.CharCase = r.CharCase;
    e.DataType = r.DataType;
    e.DisplayFormat = ExpectedFormat(r.Format);
    e.Required = r.Required;
    e.FieldName = r.FieldName;
    // Relies on DisplayFormat being resolved above. With -1 and "@DM" under '/', the format is
    // "DD/MM/YYYY" and the length 10; with "@AMT" set to "#,##0.00" it is 8.
    e.MaxLength = r.MaxLength < 0 ? static_cast<int>(e.DisplayFormat.size()) : r.MaxLength;
    e.Title = r.Title;
    e.Description = r.Description;
    e.HasCodeList = r.HasCodeList;
    e.Alignment = r.Alignment;
    return e;
}

// Compares each row with a fresh lookup. The checks are non-fatal, so one run reports every row
// that differs, not just the first.
void ExpectShownRows() {
    for (const ShownRow& r : kShown) {
        bool found = false;
        const TActionCodeInfo got = Info(r.Kind, &found);
        EXPECT_TRUE(found) << EnumName(r.Kind);
        EXPECT_EQ(got, Expected(r)) << EnumName(r.Kind) << " format " << got.DisplayFormat << " length "
                                    << got.MaxLength << " field " << got.FieldName;
    }
}

TEST(ActionCodeLookup, ShownRowsUnderCzechSeparators) {
    // Must stand before the first assignment: it copies the settings on construction and restores
    // them on leaving the scope, so later tests don't inherit the Czech separators.
    actest::SettingsGuard guard;
    FormatSettings = CzechFormatSettings();
    ExpectShownRows();
}

TEST(ActionCodeLookup, ShownRowsUnderSlashSeparatorAndChangedFormats) {
    actest::SettingsGuard guard;
    FormatSettings.DateSeparator = '/';
    FormatSettings.TimeSeparator = '.';
    // These three differ in length as well as text, so rows whose length is -1 must follow them
    // too: "#" gives 1 and "0.000" gives 5.
    AmountDisplayFormat = "#,##0.00";
    WholeNumberDisplayFormat = "#";
    ExchangeRateDisplayFormat = "0.000";
    ExpectShownRows();
}

// The formats are read at each lookup, not kept from an earlier one.
TEST(ActionCodeLookup, FormatsFollowTheSettingsBetweenLookups) {
    actest::SettingsGuard guard;
    struct Case {
        char separator;
        TActionCode kind;
        const char* format;
        // Not always the length of the format: acPRIJATO shows 19 characters but has 255, and
        // acDMTMAK has 0.
        int length;
    };
    // Most formats change with the separator, but acDUDM keeps its dots under '/' as well, and
    // acDKDO has no format under either. Both separators are listed for these two to pin that
    // down.
    const Case cases[] = {
        {'.', TActionCode::acDMPO, "DD.MM.YYYY", 10},      {'/', TActionCode::acDMPO, "DD/MM/YYYY", 10},
        {'.', TActionCode::acDMDK, "DD.MM.YY", 8},         {'/', TActionCode::acDMDK, "DD/MM/YY", 8},
        {'.', TActionCode::acDMRE, "DD.MM.YY", 8},         {'/', TActionCode::acDMRE, "DD/MM/YY", 8},
        {'.', TActionCode::acDMDODDMM, "DD.MM", 5},        {'/', TActionCode::acDMDODDMM, "DD/MM", 5},
        {'.', TActionCode::acDMDDMM, "DD.MM", 5},          {'/', TActionCode::acDMODDDMM, "DD/MM", 5},
        {'.', TActionCode::acMesMzd, "MM.YYYY", 7},        {'/', TActionCode::acMesMzd, "MM/YYYY", 7},
        {'.', TActionCode::acDUDM, "DD.MM.YYYY", 10},      {'/', TActionCode::acDUDM, "DD.MM.YYYY", 10},
        {'.', TActionCode::acPRIJATO, "DD.MM.YYYY HH:NN:SS", 255},
        {'/', TActionCode::acPRIJATO, "DD/MM/YYYY HH:NN:SS", 255},
        {'/', TActionCode::acDMTMAK, "DD/MM/YY HH:NN:SS", 0},
        {'/', TActionCode::acAKPRED, "HH:NN:SS", 0},
        {'/', TActionCode::acDMUC_, "DD/MM/YY", 0},        {'/', TActionCode::acDMUZSK, "DD/MM/YY", 8},
        {'.', TActionCode::acDKDO, "", 0},                 {'/', TActionCode::acDKDO, "", 0},
    };
    for (const Case& c : cases) {
        FormatSettings.DateSeparator = c.separator;
        const TActionCodeInfo info = Info(c.kind);
        EXPECT_EQ(info.DisplayFormat, c.format) << EnumName(c.kind) << " with " << c.separator;
        EXPECT_EQ(info.MaxLength, c.length) << EnumName(c.kind) << " with " << c.separator;
    }
    EXPECT_EQ(Info(TActionCode::acDKDO).DataType, dtInteger);

    // The date separator is still '/' from the last case of the loop, which is why acDMTMAK is
    // expected with slashes in the date and dashes in the time. Reordering the cases could break
    // this.
    FormatSettings.TimeSeparator = '-';
    EXPECT_EQ(Info(TActionCode::acAKPRED).DisplayFormat, "HH-NN-SS");
    EXPECT_EQ(Info(TActionCode::acDMTMAK).DisplayFormat, "DD/MM/YY HH-NN-SS");
}

TEST(ActionCodeLookup, SharedDisplayFormatsAreReadAtLookup) {
    actest::SettingsGuard guard;
    struct Case {
        TActionCode kind;
        // Points at the global itself, so the loop can change the very string the lookup reads.
        std::string* setting;
        const char* value;
    };
    // Each value is also the default that must be in force when the test starts, because the loop
    // checks it before changing anything.
    const Case cases[] = {
        {TActionCode::acUO, &AmountDisplayFormat, "0.00"},
        {TActionCode::acZDTU_INT1, &AmountDisplayFormat, "0.00"},
        {TActionCode::acCE_SUM, &AmountDisplayFormat, "0.00"},
        {TActionCode::acZDTU_INT2, &WholeNumberDisplayFormat, "0"},
        {TActionCode::acMZSK0, &WholeNumberDisplayFormat, "0"},
        {TActionCode::acKU, &ExchangeRateDisplayFormat, "0.0000000"},
        {TActionCode::acKUDM, &ExchangeRateDisplayFormat, "0.0000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Info(c.kind).DisplayFormat, c.value) << EnumName(c.kind);
        *c.setting = "changed";
        // The same kind is looked up again after the change, so a format cached by the first
        // lookup would show here. The setting is then put back within the loop, since the next
        // case may use the same one and expects its default.
        EXPECT_EQ(Info(c.kind).DisplayFormat, "changed") << EnumName(c.kind);
        *c.setting = c.value;
    }
    const TActionCodeInfo uo = Info(TActionCode::acUO);
    EXPECT_EQ(uo.DataType, dtFloat);
    EXPECT_EQ(uo.Alignment, taRightJustify);
    const TActionCodeInfo mzsk = Info(TActionCode::acMZSK0);
    EXPECT_EQ(mzsk.FieldName, "");
    EXPECT_EQ(mzsk.DataType, dtFloat);
    EXPECT_EQ(mzsk.Alignment, taRightJustify);
}

// Kinds without a row, and numbers past the table: false, and every output
// back at its default even when it held something before.
TEST(ActionCodeLookup, KindsWithoutRowClearEveryOutput) {
    // Number 2182 appears twice, as acZPOLAK and as a plain cast, while 2183 and 40000 have no
    // enumerator here. A kind with a name and a number with none must be refused alike.
    const TActionCode kinds[] = {
        TActionCode::acIDKZ_,      TActionCode::acNZIDKZ_, TActionCode::acIDM_,  TActionCode::acHTML_0BR,
        TActionCode::acPCH,        TActionCode::acNZDEADD__, TActionCode::acIDZN1, TActionCode::acPDCE_SKL,
        TActionCode::acZPOLAK,     static_cast<TActionCode>(2182), static_cast<TActionCode>(2183),
        static_cast<TActionCode>(40000),
    };
    for (TActionCode kind : kinds) {
        // Every starting value differs from the default checked below. A lookup that returned
        // false without writing its outputs would therefore fail on each of them.
        std::uint8_t charClass = 7;
        TEditCharCase charCase = ecUpperCase;
        TDataType dataType = dtDate;
        std::string format = "DD.MM", field = "X", title = "T", description = "D";
        bool required = true, hasList = true;
        int length = 99;
        TAlignment alignment = taCenter;
        // Uses the overload with separate outputs. The Info helper passes a fresh record, so it
        // couldn't show whether old contents are cleared.
        EXPECT_FALSE(GetActionCodeInfo(kind, charClass, charCase, dataType, format, required, field, length, title,
                                       description, hasList, alignment))
            << static_cast<int>(kind);
        EXPECT_EQ(charClass, 0);
        EXPECT_EQ(charCase, ecNormal);
        EXPECT_EQ(dataType, dtString);
        EXPECT_EQ(format, "");
        EXPECT_FALSE(required);
        EXPECT_EQ(field, "");
        EXPECT_EQ(length, 0);
        EXPECT_EQ(title, "");
        EXPECT_EQ(description, "");
        EXPECT_FALSE(hasList);
        EXPECT_EQ(alignment, taLeftJustify);
    }
    EXPECT_EQ(static_cast<int>(TActionCode::acPCH), 443);
    EXPECT_EQ(static_cast<int>(TActionCode::acZPOLAK), 2182);
}

TEST(ActionCodeLookup, UnknownNoneAndBooleanKinds) {
    bool found = false;
    TActionCodeInfo unknown = Info(TActionCode::acUnknown, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(unknown.Title, "Unknown");
    EXPECT_EQ(unknown.Description, "Unknown");
    // With the two known texts emptied, a single comparison with a default record covers all
    // remaining fields.
    unknown.Title.clear();
    unknown.Description.clear();
    EXPECT_EQ(unknown, TActionCodeInfo{});

    // This record equals the default in every field, so only the returned flag tells acNONE, which
    // has a row, from a kind that has none.
    EXPECT_EQ(Info(TActionCode::acNONE, &found), TActionCodeInfo{});
    EXPECT_TRUE(found);
    EXPECT_EQ(static_cast<int>(TActionCode::acNONE), 1972);

    const TActionCodeInfo boolean = Info(TActionCode::acBoolean, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(boolean.Title, "");
    EXPECT_EQ(boolean.FieldName, "");
    EXPECT_EQ(boolean.DataType, dtBoolean);
}

// Kinds that the table makes alike but for the fields named.
TEST(ActionCodeLookup, VariantsDifferOnlyWhereTheyShould) {
    struct Case {
        TActionCode a, b;
        // False demands a difference; it doesn't merely allow one. For acKDZE1 and acKDZE1_INT,
        // the code list and the title must differ and the description must match.
        bool sameList, sameTitle, sameDescription;
    };
    const Case cases[] = {
        {TActionCode::acAD, TActionCode::acAD_CISELNIK, false, true, true},
        {TActionCode::acKDPZ, TActionCode::acKDPZ_CISELNIK, false, true, true},
        {TActionCode::acKDZE1, TActionCode::acKDZE1_INT, false, false, true},
        {TActionCode::acCE, TActionCode::acCE_SKL, true, true, true},
        {TActionCode::acPRCE, TActionCode::acPRCE_SKL, true, true, true},
        {TActionCode::acRD, TActionCode::acRD_CISELNIK, false, true, true},
    };
    for (const Case& c : cases) {
        TActionCodeInfo a = Info(c.a), b = Info(c.b);
        EXPECT_EQ(a.HasCodeList == b.HasCodeList, c.sameList) << EnumName(c.a);
        EXPECT_EQ(a.Title == b.Title, c.sameTitle) << EnumName(c.a);
        EXPECT_EQ(a.Description == b.Description, c.sameDescription) << EnumName(c.a);
        // The three fields already judged are copied from a to b, so the last comparison fails
        // only on a difference in some other field.
        b.HasCodeList = a.HasCodeList;
        b.Title = a.Title;
        b.Description = a.Description;
        EXPECT_EQ(a, b) << EnumName(c.a) << " and " << EnumName(c.b);
    }
    // The loop shows that the code list differs within a pair but not which side has it; these
    // lines settle the side.
    EXPECT_TRUE(Info(TActionCode::acAD).HasCodeList);
    EXPECT_FALSE(Info(TActionCode::acAD_CISELNIK).HasCodeList);
    EXPECT_TRUE(Info(TActionCode::acKDPZ).HasCodeList);
    EXPECT_EQ(Info(TActionCode::acKDZE1_INT).Title, "STodes");
    EXPECT_EQ(Info(TActionCode::acCE).Title, "Celkem");
    EXPECT_EQ(Info(TActionCode::acCE_SKL).Description, "");

    // The twins of the wage and rounding kinds share their field.
    EXPECT_EQ(Info(TActionCode::acZDTU_INT1).FieldName, "ZDTU");
    EXPECT_EQ(Info(TActionCode::acZDTU_INT2).FieldName, "ZDTU");
}

TEST(ActionCodeLookup, NumberedRunsCaptionTheirNumber) {
    const char* runs[] = {"acSLDF", "acSLHL", "acSLVY"};
    for (const char* run : runs)
        for (int i = 1; i <= 50; ++i) {
            char name[16];
            // Two digits in the name, none padded in the captions: for i = 7 the name is
            // "acSLDF07", the title "7" and the field "SLDF07", which is the name without its
            // first two characters.
            std::snprintf(name, sizeof name, "%s%02d", run, i);
            const int value = ActionCodeValue(name);
            // Fatal, because an unknown name gives -1, and casting that to a kind would make the
            // checks below meaningless.
            ASSERT_GE(value, 0) << name;
            const TActionCodeInfo info = Info(static_cast<TActionCode>(value));
            EXPECT_EQ(info.Title, std::to_string(i)) << name;
            EXPECT_EQ(info.Description, std::to_string(i)) << name;
            EXPECT_EQ(info.FieldName, std::string(name + 2)) << name;
        }
    const TActionCodeInfo hl41 = Info(TActionCode::acSLHL41);
    EXPECT_EQ(hl41.Title, "41");
    EXPECT_EQ(hl41.Alignment, taRightJustify);
    EXPECT_EQ(hl41.MaxLength, 20);
    EXPECT_EQ(Info(TActionCode::acSLDF07).MaxLength, 120);
    EXPECT_EQ(Info(TActionCode::acSLVY50).DataType, dtFloat);
}

TEST(ActionCodeLookup, CaptionsOtherPartsRelyOn) {
    struct Case {
        TActionCode kind;
        // Null means the title isn't checked. That differs from " ", which acKDME_DE must return
        // exactly.
        const char* title;
        const char* field;
        int length;  // -1: not checked
        bool list;
    };
    const Case cases[] = {
        {TActionCode::acTBNAME, "TbName", "TBNAME", -1, false},
        {TActionCode::acREFDCOLUMN, "RefdColumn", "REFDCOLUMN", -1, false},
        {TActionCode::acHDN, "Hodnota", "HDN", -1, false},
        {TActionCode::acSLP, "Položka", "SLP", -1, false},
        {TActionCode::acOZUCOB_CIS, "Rok", "OZUCOB", 2, true},
        {TActionCode::acMUKA_CIS, "Místo uložení", "MUKA", 10, true},
        {TActionCode::acKDME_DE, " ", "KDME", -1, false},
        {TActionCode::acD1, "Út", "", 5, false},
        {TActionCode::acAK_CISELNIK, nullptr, "AK", -1, false},
        {TActionCode::acST_CISELNIK, nullptr, "ST", -1, false},
        {TActionCode::acMA1_CISELNIK, nullptr, "MA1", -1, false},
        {TActionCode::acNZMA2, nullptr, "NZMA2", -1, false},
        {TActionCode::acKDKZ_CISELNIK, nullptr, "KDKZ", -1, false},
        {TActionCode::acOKPR_BEZCIS, nullptr, "RD", -1, false},
        {TActionCode::acOKPRNZ, nullptr, "NZRD", -1, false},
    };
    for (const Case& c : cases) {
        const TActionCodeInfo info = Info(c.kind);
        // The null test must come first, as a string can't be compared with a null pointer.
        if (c.title) { EXPECT_EQ(info.Title, c.title) << EnumName(c.kind); }
        EXPECT_EQ(info.FieldName, c.field) << EnumName(c.kind);
        if (c.length >= 0) { EXPECT_EQ(info.MaxLength, c.length) << EnumName(c.kind); }
        EXPECT_EQ(info.HasCodeList, c.list) << EnumName(c.kind);
    }
}

TEST(ActionCodeLookup, PasswordKindsHideTheirInput) {
    EXPECT_TRUE(ActionCodeHidesInput(TActionCode::acPASSWORD));
    EXPECT_TRUE(ActionCodeHidesInput(TActionCode::acEMAIL_ZAL_HESLO));
    int hidden = 0;
    for (int i = 0; i < ActionCodeCount; ++i)
        hidden += ActionCodeHidesInput(static_cast<TActionCode>(i)) ? 1 : 0;
    // The two kinds named above already account for 2, so a third kind that hides its input fails
    // here and has to be added on purpose.
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(Info(TActionCode::acPASSWORD).FieldName, "HEUZ");
}

TEST(ActionCodeNames, ValuesAndNamesRoundTrip) {
    for (int i = 0; i < ActionCodeCount; ++i) {
        const std::string_view name = EnumName(static_cast<TActionCode>(i));
        // On an empty name substr returns an empty view, so a gap in the names fails this check
        // with its number instead of throwing.
        ASSERT_EQ(name.substr(0, 2), "ac") << i;
        // Also proves the names distinct: if two kinds shared a name, the lookup could return only
        // one of their numbers. As letter case is ignored, names differing only in case would
        // clash as well.
        EXPECT_EQ(ActionCodeValue(name), i) << name;
    }
    EXPECT_EQ(EnumName(TActionCode::acUnknown), "acUnknown");
    EXPECT_EQ(EnumName(TActionCode::acTXKO), "acTXKO");
    EXPECT_EQ(static_cast<int>(TActionCode::acTXKO), 2181);
    EXPECT_EQ(EnumName(static_cast<TActionCode>(ActionCodeCount)), "");
}

TEST(ActionCodeNames, LookupIgnoresLetterCase) {
    struct Case {
        const char* name;
        int value;
    };
    // The -1 cases are near misses: a known name with a character added, a name without its
    // prefix, the prefix alone and the empty string. The whole name has to match, not a part of
    // it.
    const Case cases[] = {
        {"acAD", 6},           {"acad", 6},          {"ACAD", 6},
        {"acSumaDO", static_cast<int>(TActionCode::acSumaDO)},
        {"acsumado", static_cast<int>(TActionCode::acSumaDO)},
        {"acDUc_okec1", static_cast<int>(TActionCode::acDUc_okec1)},
        {"AC_IDKA", static_cast<int>(TActionCode::ac_IDKA)},
        {"acNONE", 1972},      {"acZPOLAK", 2182},   {"acPCH", 443},
        {"acAD_", -1},         {"AD", -1},           {"ac", -1},
        {"", -1},              {"acXYZ", -1},        {"acADX", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActionCodeValue(c.name), c.value) << c.name;
}

// Every kind name that the system's other code uses resolves.
TEST(ActionCodeNames, EveryMentionedNameResolves) {
    const char* mentioned[] = {
#include "ActionCodeMentioned.inc"
    };
    // Guards against a list that has been cut short, since the loop below would pass on however
    // few names it was given.
    EXPECT_GT(std::size(mentioned), 700u);
    for (const char* name : mentioned) {
        const int value = ActionCodeValue(name);
        ASSERT_GE(value, 0) << name;
        // ActionCodeValue ignores letter case, so this way back is what requires the exact
        // spelling: "acad" would resolve to 6 but return as "acAD".
        EXPECT_EQ(EnumName(static_cast<TActionCode>(value)), name);
    }
}

}  // namespace
