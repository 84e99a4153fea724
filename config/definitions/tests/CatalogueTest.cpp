/*
 * Pins the configuration catalogue, the list of descriptors that CfgDescriptorList returns,
 * against fixed expectations. Most tests walk the whole list, gather numbers, counts or references
 * from it and compare them with a complete expected result, so an added, dropped or altered
 * descriptor shows up; tables of single cases then check chosen descriptors field by field. The
 * helpers turn scope flags into letters, find descriptors by number and build texts from raw
 * bytes. The tests share no state of their own and can run in any order. A deliberate change to
 * the catalogue usually needs several of the totals adjusted together.
 */
#include "uCfgDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds a text from numeric bytes, so that the expected value does not depend on the encoding of
// this source.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// One letter for each scope part, in order: A for a set flag, N for a clear one. A scope with only
// parts 0 and 3 set reads "ANNANNNNNNNN". The pointer is dereferenced unchecked and must not be
// null.
std::string Pattern(const TCfgScopeFlags* flags) {
    std::string s;
    for (bool f : *flags)
        s += f ? 'A' : 'N';
    return s;
}

// Returns a list and not a single descriptor because a number may occur twice, as 140 does; an
// unknown number gives an empty list.
std::vector<PIDG> WithNumber(std::uint32_t id) {
    std::vector<PIDG> found;
    for (PIDG d : CfgDescriptorList())
        if (d->Id == id)
            found.push_back(d);
    return found;
}

TEST(Catalogue, HoldsTheNumbersOneTo973WithTheirGapsAndTheHighNumbers) {
    std::set<std::uint32_t> expected;
    const std::set<std::uint32_t> gaps{2, 3, 20, 22, 23, 24, 25, 26, 37, 73, 107, 111, 112, 113, 118, 122, 125, 127, 170, 417, 579};
    for (std::uint32_t n = 1; n <= 973; ++n) {
        const bool inRange = (n >= 42 && n <= 59) || (n >= 62 && n <= 67) || (n >= 133 && n <= 139);
        if (!gaps.contains(n) && !inRange)
            expected.insert(n);
    }
    // Checks the expectation itself before it is used: 973 numbers less 21 single gaps and less
    // the 18 + 6 + 7 = 31 numbers of the three ranges leave 921.
    ASSERT_EQ(expected.size(), 921u);
    expected.insert(10000);
    for (std::uint32_t n = 11002; n <= 11024; ++n)
        expected.insert(n);
    for (std::uint32_t n : {11090u, 11091u, 11101u, 11102u, 11201u})
        expected.insert(n);

    std::set<std::uint32_t> numbers;
    for (PIDG d : CfgDescriptorList())
        numbers.insert(d->Id);
    // The high numbers add 1 + 23 + 5 = 29 to the 921, which makes 950 different numbers. The list
    // is one longer because 140 stands in it twice.
    EXPECT_EQ(CfgDescriptorList().size(), 951u);
    EXPECT_EQ(numbers.size(), 950u);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(WithNumber(140).size(), 2u);
}

// Compares addresses and not contents: the list has to point to the named constants themselves,
// since callers pass descriptors by address, as in ParamFor(&IDG329, ...). The set of 951 pointers
// shows that none is listed twice.
TEST(Catalogue, DescriptorsAreTheNamedConstants) {
    const auto list = CfgDescriptorList();
    EXPECT_EQ(list.front(), &IDG1);
    EXPECT_EQ(list.back(), &IDG11201);
    EXPECT_NE(std::ranges::find(list, &IDG140), list.end());
    EXPECT_NE(std::ranges::find(list, &IDG140_2), list.end());
    EXPECT_EQ(std::set<PIDG>(list.begin(), list.end()).size(), 951u);
}

TEST(Catalogue, CountsPerDataTypeInEachRange) {
    struct Case {
        std::uint32_t From, To;
        std::size_t Total;
        std::map<std::uint8_t, std::size_t> PerType;
    };
    // The first four ranges split the catalogue without overlap, 200 + 249 + 249 + 253 = 951, and
    // the last row repeats the whole as a cross-check; the booleans, for instance, are 49 + 94 +
    // 108 + 95 = 346. A new descriptor changes its own range and the last row.
    const Case cases[] = {
        {1, 249, 200, {{cfgBoolean, 49}, {cfgFloat, 1}, {cfgDate, 1}, {cfgInteger, 57}, {cfgString, 64},
                       {cfgLongText, 19}, {cfgPicture, 2}, {cfgColumnLayout, 7}}},
        {250, 499, 249, {{cfgBoolean, 94}, {cfgFloat, 2}, {cfgInteger, 53}, {cfgString, 86}, {cfgLongText, 12},
                         {cfgColumnLayout, 2}}},
        {500, 749, 249, {{cfgBoolean, 108}, {cfgFloat, 1}, {cfgInteger, 33}, {cfgString, 92}, {cfgLongText, 15}}},
        {750, 11201, 253, {{cfgBoolean, 95}, {cfgFloat, 3}, {cfgDate, 5}, {cfgInteger, 43}, {cfgString, 96},
                           {cfgLongText, 10}, {cfgPicture, 1}}},
        {1, 11201, 951, {{cfgBoolean, 346}, {cfgFloat, 7}, {cfgDate, 6}, {cfgInteger, 186}, {cfgString, 338},
                         {cfgLongText, 56}, {cfgPicture, 3}, {cfgColumnLayout, 9}}},
    };
    for (const Case& c : cases) {
        std::map<std::uint8_t, std::size_t> perType;
        std::size_t total = 0;
        for (PIDG d : CfgDescriptorList())
            if (d->Id >= c.From && d->Id <= c.To) {
                // Creates an entry only for a type that occurs, so a type left out of a row is
                // expected not to occur in that range at all. The row 500 to 749, for example,
                // allows no dates.
                ++perType[d->DataType];
                ++total;
            }
        EXPECT_EQ(total, c.Total) << c.From << "-" << c.To;
        EXPECT_EQ(perType, c.PerType) << c.From << "-" << c.To;
    }
}

// Readers take the default out of the variant by type, as ResetSettings does with the text of
// IDG330, and std::get throws when another alternative is held. Dates share double with the
// floats, and pictures share the 32-bit integer with the integers.
TEST(Catalogue, DefaultsHaveTheFormOfTheirDataType) {
    for (PIDG d : CfgDescriptorList()) {
        const auto& v = d->DefaultValue;
        switch (d->DataType) {
        case cfgBoolean: EXPECT_TRUE(std::holds_alternative<bool>(v)) << d->Id; break;
        case cfgFloat:
        case cfgDate: EXPECT_TRUE(std::holds_alternative<double>(v)) << d->Id; break;
        case cfgInteger:
        case cfgPicture: EXPECT_TRUE(std::holds_alternative<std::int32_t>(v)) << d->Id; break;
        case cfgString:
        case cfgLongText: EXPECT_TRUE(std::holds_alternative<std::string_view>(v)) << d->Id; break;
        case cfgColumnLayout:
            // ASSERT instead of EXPECT, because the std::get on the next line would throw on a
            // wrong alternative.
            ASSERT_TRUE(std::holds_alternative<TCfgColumnRec*>(v)) << d->Id;
            EXPECT_EQ(std::get<TCfgColumnRec*>(v), &StandardColumnRec) << d->Id;
            break;
        // Catches a descriptor whose data type is none of the eight known ones.
        default: ADD_FAILURE() << d->Id << " has data type " << int(d->DataType);
        }
    }
    for (PIDG d : {&IDG4, &IDG21})
        EXPECT_FALSE(std::get<bool>(d->DefaultValue)) << d->Id;
    EXPECT_TRUE(std::get<bool>(IDG19.DefaultValue));
    EXPECT_EQ(std::get<std::int32_t>(IDG11.DefaultValue), 2);
    EXPECT_EQ(std::get<std::int32_t>(IDG18.DefaultValue), 70);
    EXPECT_EQ(std::get<double>(IDG41.DefaultValue), 0.0);
    EXPECT_EQ(std::get<double>(IDG132.DefaultValue), 0.0);  // no date
}

TEST(Catalogue, StandardColumnRecordIsSharedByTheNineLayouts) {
    std::vector<std::uint32_t> layouts;
    for (PIDG d : CfgDescriptorList())
        if (d->DataType == cfgColumnLayout)
            layouts.push_back(d->Id);
    // The vector keeps the order of the list, so this checks the sequence as well as the numbers.
    // Seven of the nine lie below 250 and two in 250 to 499, in line with the counts per range.
    EXPECT_EQ(layouts, (std::vector<std::uint32_t>{1, 60, 61, 149, 155, 173, 224, 272, 353}));
}

// A name cannot serve as a key: 951 descriptors share 740 names. The five import names below
// account for 5 * 27 = 135 descriptors alone.
TEST(Catalogue, NamesAreNotUnique) {
    std::map<std::string_view, int> uses;
    for (PIDG d : CfgDescriptorList())
        ++uses[d->Name];
    // Has to come before the lookups below, as operator[] inserts a name it does not find and
    // would raise the size.
    EXPECT_EQ(uses.size(), 740u);
    for (const char* bvy : {"Parametry importu BVY", "Zdrojová cesta importu BVY", "Cílová cesta importu BVY",
                            "Výplňovat mezery v řadě dokladů při importu BVY", "Rozdělit BVY na více poř. čísel."})
        EXPECT_EQ(uses[bvy], 27) << bvy;
    EXPECT_EQ(uses["Aktuání č. konf. sloupců gridu"], 4);
}

// Guards blanks and bytes that an editor or a conversion could easily change: leading, trailing
// and doubled spaces, and single-byte Czech letters. Names and default values are both covered.
TEST(Catalogue, TextsKeepTheirExactBytes) {
    struct Case {
        PIDG Desc;
        std::string_view Actual;
        std::string Expected;
    };
    const Case cases[] = {
        // Windows-1250: č is E8, ó F3, é E9
        {&IDG6, std::get<std::string_view>(IDG6.DefaultValue), Bytes({'K', 0xE8})},
        {&IDG60, IDG60.Name, "Nastavení formátu řádku editovací tabulky pro členění DPH \"A,C,D\" "},
        {&IDG61, IDG61.Name, "Nastavení formátu řádku editovací tabulky pro členění DPH \"B\" "},
        {&IDG252, IDG252.Name, Bytes({'K', 'a', 's', 'a', ' ', '-', ' ', ' ', 'K', 0xF3, 'd', ' ', '"', '0', '2', '"', '(',
                                      'c', 'e', 'n', 'a', ')'})},
        {&IDG304, IDG304.Name, "Přidělená část dat. souboru importu BVY  - AMRO (SWIFT MT940)"},
        {&IDG416, IDG416.Name, " Kopírovat Ano/Ne data z aktuální karty"},
        {&IDG432, IDG432.Name, " Při založení karty přenášet údaje z aktuální karty"},
        {&IDG544, IDG544.Name, "Povoleno zadávání kódu zaokrouhlení DPH "},
        {&IDG545, IDG545.Name, "Kód zaokrouhlení DPH "},
        {&IDG665, std::get<std::string_view>(IDG665.DefaultValue), "0" + std::string(10, ' ') + "01"},
        {&IDG11022, std::get<std::string_view>(IDG11022.DefaultValue), "    "},
        {&IDG11102, std::get<std::string_view>(IDG11102.DefaultValue), Bytes({'C', ':', '\\'})},
        {&IDG140_2, std::get<std::string_view>(IDG140_2.DefaultValue), "ANN000000000000076N"},
        {&IDG197, IDG197.Name, Bytes({'K', 0xF3, 'd', ' ', 'i', 'n', 's', 't', 'a', 'l', 'a', 'c', 'e', ' ', 't', 0xE9, 't',
                                      'o', ' ', 'a', 'p', 'l', 'i', 'k', 'a', 'c', 'e'})},
        {&IDG197, std::get<std::string_view>(IDG197.DefaultValue), "001"},
        {&IDG39, std::get<std::string_view>(IDG39.DefaultValue), "SPRAVCE"},
        {&IDG330, std::get<std::string_view>(IDG330.DefaultValue), "1,6,3,0,0,1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Actual, c.Expected) << c.Desc->Id;
}

TEST(Catalogue, TheTwoDescriptorsOf140DifferOnlyInTheirDefault) {
    EXPECT_EQ(IDG140.Id, IDG140_2.Id);
    // Scope is a pointer, so both descriptors must refer to the same scope record and not just to
    // equal ones.
    EXPECT_EQ(IDG140.Scope, IDG140_2.Scope);
    EXPECT_EQ(IDG140.Name, IDG140_2.Name);
    EXPECT_EQ(IDG140.Name, "Konfigurace automatického účtování");
    EXPECT_EQ(IDG140.DataType, cfgLongText);
    EXPECT_EQ(IDG140_2.DataType, cfgLongText);
    const auto full = std::get<std::string_view>(IDG140.DefaultValue);
    // The long default is checked by its length and both ends: 12 characters at the front, and 15
    // at the back made of "076" and twelve asterisks.
    EXPECT_EQ(full.size(), 124u);
    EXPECT_EQ(full.substr(0, 12), "***AA**A****");
    EXPECT_EQ(full.substr(full.size() - 15), "076************");
    EXPECT_NE(full, std::get<std::string_view>(IDG140_2.DefaultValue));
}

// A descriptor whose scope carries another number than its own is a member of the group headed by
// that number. IDG60 with type number 1 thus belongs to the group of IDG1, while IDG68 carries 68
// and stands alone or as a head.
TEST(Catalogue, TypeNumbersOfTheSixtySixGroups) {
    std::set<std::int32_t> heads;
    std::size_t members = 0;
    for (PIDG d : CfgDescriptorList()) {
        ASSERT_NE(d->Scope, nullptr) << d->Id;
        if (d->Scope->TypeNumber != static_cast<std::int32_t>(d->Id)) {
            ++members;
            heads.insert(d->Scope->TypeNumber);
        }
    }
    EXPECT_EQ(members, 313u);
    EXPECT_EQ(heads.size(), 66u);
    for (std::int32_t head : heads) {
        const auto found = WithNumber(static_cast<std::uint32_t>(head));
        EXPECT_FALSE(found.empty()) << head;
        for (PIDG h : found)
            EXPECT_EQ(h->Scope->TypeNumber, head) << "a group head keeps its own number";
    }
    struct Case {
        std::uint32_t Id;
        std::int32_t Tp;
    };
    const Case cases[] = {{60, 1},     {272, 1},    {33, 9},     {713, 9},     {32, 10},   {274, 18},  {402, 38},
                          {71, 40},    {282, 140},  {956, 184},  {692, 234},   {381, 236}, {753, 243}, {330, 251},
                          {973, 354},  {951, 387},  {551, 552},  {693, 534},   {837, 821}, {910, 903}, {972, 958},
                          {11021, 11002}, {11024, 11023}, {68, 68}, {140, 140}, {10000, 10000}, {11201, 11201}};
    for (const Case& c : cases)
        for (PIDG d : WithNumber(c.Id))
            EXPECT_EQ(d->Scope->TypeNumber, c.Tp) << c.Id;
}

// Pins the three flag patterns of chosen scopes. The patterns are independent of each other: IDG1
// permits parts 0, 2 and 4, always keys 0 and 2, and has 0 and 4 in its default pattern, so part 2
// is keyed without being in the default.
TEST(Catalogue, ScopesGivenForTheHeldDescriptors) {
    struct Case {
        PIDG Desc;
        char Kind;
        const char* Permitted;
        const char* AlwaysKeyed;
        const char* DefaultPattern;
    };
    const Case cases[] = {
        {&IDG1, 'A', "ANANANNNNNNN", "ANANNNNNNNNN", "ANNNANNNNNNN"},
        {&IDG4, 'B', "AAAAAAANNNNN", "NNNNNNNNNNNN", "ANAAAAANNNNN"},
        {&IDG119, 'A', "NAAANNNNNNNN", "NNNNNNNNNNNN", "NNAANNNNNNNN"},
        {&IDG132, 'A', "NAAANNNNNNNN", "NNNNNNNNNNNN", "NAAANNNNNNNN"},
        {&IDG197, 'A', "NNNANNNNNNNN", "NNNANNNNNNNN", "NNNANNNNNNNN"},
        {&IDG140, 'A', "ANNANANNNNNN", "NNNNNNNNNNNN", "ANNANANNNNNN"},
        // Keyed by its always-keyed parts although its default pattern is empty.
        {&IDG805, 'B', "AAAAAAANNNNN", "ANAAAAANNNNN", "NNNNNNNNNNNN"},
        {&IDG329, 'A', "NAANNNNNNNNN", "NNNNNNNNNNNN", "NANNNNNNNNNN"},
    };
    for (const Case& c : cases) {
        const TCfgScopeDesc* s = c.Desc->Scope;
        EXPECT_EQ(s->Kind, c.Kind) << c.Desc->Id;
        EXPECT_EQ(Pattern(s->Permitted), c.Permitted) << c.Desc->Id;
        EXPECT_EQ(Pattern(s->AlwaysKeyed), c.AlwaysKeyed) << c.Desc->Id;
        EXPECT_EQ(Pattern(s->DefaultPattern), c.DefaultPattern) << c.Desc->Id;
    }
}

TEST(Catalogue, OpenScopesFollowTheirTypeNumberElseTheModuleAlone) {
    // One record per type number, so that a pattern cached for a TP fits every member.
    std::map<std::int32_t, const TCfgScopeDesc*> byTp;
    for (PIDG d : CfgDescriptorList()) {
        // emplace leaves an existing entry alone and returns it, so each later descriptor is
        // compared with the scope first met for its type number. The comparison is by address, and
        // equal copies would fail.
        const auto at = byTp.emplace(d->Scope->TypeNumber, d->Scope).first;
        EXPECT_EQ(at->second, d->Scope) << d->Id;
        ASSERT_NE(d->Scope->Permitted, nullptr);
        ASSERT_NE(d->Scope->AlwaysKeyed, nullptr);
        ASSERT_NE(d->Scope->DefaultPattern, nullptr);
        for (int i = 0; i < cfgPartCount; ++i) {
            if ((*d->Scope->DefaultPattern)[i]) {
                // A default pattern may name only permitted parts. The reverse does not hold:
                // IDG68 permits parts 0 and 3 but has only part 0 in its default.
                EXPECT_TRUE((*d->Scope->Permitted)[i]) << d->Id << " part " << i;
            }
        }
    }
    // Group members without a scope of their own take the one given in the group.
    EXPECT_EQ(IDG69.Scope, IDG71.Scope);
    EXPECT_EQ(IDG40.Scope, IDG71.Scope);
    EXPECT_EQ(IDG252.Scope, IDG330.Scope);
    EXPECT_EQ(IDG387.Scope, IDG388.Scope);
    EXPECT_EQ(IDG713.Scope, IDG9.Scope);
    struct Case {
        PIDG Desc;
        const char* Permitted;
        const char* DefaultPattern;
    };
    const Case cases[] = {
        {&IDG5, "ANNNNNNNNNNN", "ANNNNNNNNNNN"},
        {&IDG10000, "ANNNNNNNNNNN", "ANNNNNNNNNNN"},
        {&IDG268, "ANNNNNNNNNNN", "ANNNNNNNNNNN"},
        {&IDG68, "ANNANNNNNNNN", "ANNNNNNNNNNN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pattern(c.Desc->Scope->Permitted), c.Permitted) << c.Desc->Id;
        EXPECT_EQ(Pattern(c.Desc->Scope->AlwaysKeyed), "NNNNNNNNNNNN") << c.Desc->Id;
        EXPECT_EQ(Pattern(c.Desc->Scope->DefaultPattern), c.DefaultPattern) << c.Desc->Id;
    }
}

// Only descriptors with a reference enter the map, so both a lost and an additional one fail.
// References may form chains, such as 71 to 70 to 69 to 40, and each of the nine column layouts
// has one.
TEST(Catalogue, RelatedReferences) {
    const std::map<std::uint32_t, std::uint32_t> expected{
        {1, 38},    {38, 72},  {60, 38},  {61, 401},  {69, 40},  {70, 69},   {71, 70},   {149, 38},
        {154, 153}, {155, 154}, {173, 38}, {224, 38}, {272, 38}, {352, 351}, {353, 352}, {401, 402}};
    std::map<std::uint32_t, std::uint32_t> actual;
    for (PIDG d : CfgDescriptorList())
        if (d->Related)
            actual[d->Id] = d->Related->Id;
    EXPECT_EQ(actual, expected);
    // The map compares numbers only; this also checks the address, so the reference must lead to
    // the constant itself.
    EXPECT_EQ(IDG61.Related, &IDG401);
}

TEST(Catalogue, DisplayFields) {
    std::size_t kinds = 0, captions = 0, colours = 0, aux = 0;
    for (PIDG d : CfgDescriptorList()) {
        // Adds 1 for a true comparison. "acUnknown", an empty caption and zero are the values of
        // descriptors without display data, as the IDG1 case shows.
        kinds += d->ColumnKind != "acUnknown";
        captions += !d->Caption.empty();
        colours += d->Color != 0;
        aux += d->Aux != 0;
    }
    EXPECT_EQ(kinds, 73u);
    EXPECT_EQ(captions, 54u);
    EXPECT_EQ(colours, 57u);
    EXPECT_EQ(aux, 57u);

    struct Case {
        PIDG Desc;
        std::string_view Kind, Caption;
        std::int32_t Color, Aux;
    };
    // The fields are not tied to each other: IDG234 has a column kind but no caption or colour,
    // IDG610 a colour but no caption, and IDG654 uses the kind named after IDG653.
    const Case cases[] = {
        {&IDG89, "acCSCF_IDG89", "Počet číslic", cfgColorPurple, 1},
        {&IDG234, "acINTEGER", "", 0, 0},
        {&IDG536, "acBooleanAN_cis", "Zad. typ", cfgColorWindowText, 1},
        {&IDG537, "acTPDK_", "Typ", cfgColorPurple, 1},
        {&IDG610, "acVLAD_CIS_SB", "", cfgColorPurple, 1},
        {&IDG645, "acBoolean", "Zakázat tisk nezablok.dokladů(A/N)", cfgColorWindowText, 1},
        {&IDG653, "acCSCF_IDG653", "Hodnota 1 až 3", cfgColorWindowText, 2},
        {&IDG654, "acCSCF_IDG653", "Hodnota 1 až 3", cfgColorWindowText, 3},
        {&IDG694, "acOP_SHORTCIS", "Operace", cfgColorWindowText, 4},
        {&IDG804, "acBoolean", "", cfgColorPurple, 5},
        {&IDG818, "acBoolean", "", 0, 0},
        {&IDG1, "acUnknown", "", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Desc->ColumnKind, c.Kind) << c.Desc->Id;
        EXPECT_EQ(c.Desc->Caption, c.Caption) << c.Desc->Id;
        EXPECT_EQ(c.Desc->Color, c.Color) << c.Desc->Id;
        EXPECT_EQ(c.Desc->Aux, c.Aux) << c.Desc->Id;
    }
}

// The whole set is compared, so a mark that is lost and a mark on a further descriptor both fail.
// A new descriptor holding a login name or password belongs in this list.
TEST(Catalogue, LoginNamesAndPasswordsAreMarkedSecret) {
    std::set<std::uint32_t> secret;
    for (PIDG d : CfgDescriptorList())
        if (d->Secret)
            secret.insert(d->Id);
    EXPECT_EQ(secret, (std::set<std::uint32_t>{848, 849, 905, 906, 909, 910}));
    EXPECT_EQ(IDG906.Name, "Heslo");
}

// Pins type and name of descriptors that code addresses directly. TFPch, for one, reads IDG426 as
// text to find the folder of the change file, so its type must stay a string.
TEST(Catalogue, DescriptorsTheConfigurationObjectNames) {
    struct Case {
        PIDG Desc;
        std::uint8_t Type;
        std::string_view Name;
    };
    const Case cases[] = {
        {&IDG119, cfgInteger, "Posledně použitý rok účetního období"},
        {&IDG129, cfgString, "Posledně použitá řada skladu(RD)"},
        {&IDG130, cfgString, "Nastavená řada adresáře(RA) programu TORVAN"},
        {&IDG132, cfgDate, "Měsíc MZD"},
        {&IDG197, cfgString, "Kód instalace této aplikace"},
        {&IDG262, cfgString, "Posledně použitá řada adresáře(RA) v MZD"},
        {&IDG426, cfgString, "Cesta ke sdílenému adresáři"},
        {&IDG38, cfgInteger, "Aktuání č. konf. sloupců gridu"},
        {&IDG155, cfgColumnLayout, "Formát řádků"},
        {&IDG353, cfgColumnLayout, "Formát řádků"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Desc->DataType, c.Type) << c.Desc->Id;
        EXPECT_EQ(c.Desc->Name, c.Name) << c.Desc->Id;
    }
}

// Samples from 0 to 74: in a list numbered by position, a kind inserted or removed ahead of one of
// these shifts it and fails here. New kinds therefore fit only behind the last one without moving
// the others.
TEST(ParamChanged, KindsKeepTheirOrdinals) {
    EXPECT_EQ(pchAD, 0);
    EXPECT_EQ(pchOP, 42);
    EXPECT_EQ(pchSelDate, 50);
    EXPECT_EQ(pchSKOP, 60);
    EXPECT_EQ(pchZV, 74);
}

}  // namespace
