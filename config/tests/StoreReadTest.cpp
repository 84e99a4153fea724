// Reading configuration values: the order of the rows and defaults, the
// cache, the typed readers and the grid layouts.

#include "StoreFixture.h"

#include "DateTime.h"
#include "SqlLiterals.h"
#include "uSqlClause.h"

namespace cfgtest {
namespace {

// Flags takes exactly twelve letters, which with the terminating zero fill its char[13]; a pattern
// of another length does not compile.
constexpr TCfgScopeFlags NoParts = Flags("NNNNNNNNNNNN");
constexpr TCfgScopeFlags ModuleOnly = Flags("ANNNNNNNNNNN");

// One scope record per type number, keyed by the module.
const TCfgScopeDesc Scope9201{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9201};
const TCfgScopeDesc Scope9202{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9202};
const TCfgScopeDesc Scope9203{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9203};
const TCfgScopeDesc Scope9204{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9204};
const TCfgScopeDesc Scope9205{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9205};
const TCfgScopeDesc Scope9206{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9206};
const TCfgScopeDesc Scope9207{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9207};
const TCfgScopeDesc Scope9208{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9208};
const TCfgScopeDesc Scope9209{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9209};
const TCfgScopeDesc Scope9210{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9210};

// Width 80, place 5 and visibility 1 are what the missing-column test looks for: layout 0 keeps 5
// and 1, layout 2 turns them into -1 and 0.
TCfgColumnRec GridDefault9209 = MakeColumnRec(80, 5, 1, cfgEditNormal, "Default");

// The defaults true, 42 and 1.5 differ from a zeroed value, so a test can tell that the compiled
// default was really used.
const TIDG Bool9201{.Id = 9201, .Scope = &Scope9201, .DefaultValue = CfgDefBool(true), .DataType = cfgBoolean};
const TIDG Int9202{.Id = 9202, .Scope = &Scope9202, .DefaultValue = CfgDefInt(42), .DataType = cfgInteger};
const TIDG Float9203{.Id = 9203, .Scope = &Scope9203, .DefaultValue = CfgDefFloat(1.5), .DataType = cfgFloat};
const TIDG Date9204{.Id = 9204, .Scope = &Scope9204, .DefaultValue = CfgDefFloat(0), .DataType = cfgDate};
// Dates count days from 30.12.1899, so 43890 is 29.02.2020, the text expected when there is no
// row.
const TIDG Date9205{.Id = 9205, .Scope = &Scope9205, .DefaultValue = CfgDefFloat(43890), .DataType = cfgDate};
const TIDG Str9206{.Id = 9206, .Scope = &Scope9206, .DefaultValue = CfgDefText(""), .DataType = cfgString};
const TIDG Str9207{.Id = 9207, .Scope = &Scope9207, .DefaultValue = CfgDefText("výchozí"), .DataType = cfgString};
const TIDG Long9208{.Id = 9208, .Scope = &Scope9208, .DefaultValue = CfgDefText("dlouhý výchozí"), .DataType = cfgLongText};
const TIDG Grid9209{.Id = 9209, .Scope = &Scope9209, .DefaultValue = CfgDefColumn(&GridDefault9209), .DataType = cfgColumnLayout};
const TIDG Picture9210{.Id = 9210, .Scope = &Scope9210, .DefaultValue = CfgDefInt(0), .DataType = cfgPicture};

// Builds the 40-character RP of a row keyed by the module alone: 7 gives "0007" and 36 stars. The
// module must fit in four characters, because the padding is the unsigned difference 4 -
// key.size().
std::string KeyOf(int module) {
    std::string key = std::to_string(module);
    return std::string(4 - key.size(), '0') + key + std::string(36, '*');
}

// VE is always 0 here, as the store itself leaves it for long texts; the text goes to DXLG and its
// number to CSCF.
void PutLong(int IDG, const std::string& RP, const std::string& DF, int number, const std::string& text) {
    testkit::Exec("INSERT INTO CFLONGDX (IDG,RP,DF,VE,DXLG,CSCF) VALUES (" + std::to_string(IDG) + "," +
                  SqlStringLiteral(RP) + "," + SqlStringLiteral(DF) + ",0," + SqlStringLiteral(text) + "," +
                  std::to_string(number) + ")");
}

class StoreRead : public ConfigStore {
protected:
    // Only the module varies, and the scopes here are keyed by it, so the exact row of a selection
    // is the one stored under KeyOf(module).
    TConfigOvl& Select(PIDG desc, int module) { return Cfg().Param(desc, module, "", -1, "", ""); }
};

TEST_F(StoreRead, ExactRowThenItsDefaultRowThenTheDefaultRowThenTheCompiledDefault) {
    // Module 1 has only an "N" row, module 2 both kinds, and module 3 none, so each step of the
    // lookup decides one of the cases below. The rows are written before the first read, because a
    // value already read would hide them.
    PutCfdx(9207, KeyOf(1), "N", "řádek N");
    PutCfdx(9207, KeyOf(2), "N", "řádek N");
    PutCfdx(9207, KeyOf(2), "A", "řádek A");
    PutCfdx(9207, Stars40, "A", "výchozí řádek");
    struct Case {
        PIDG Desc;
        int Module;
        std::string Value;
    } const cases[] = {
        {&Str9207, 1, "řádek N"},
        {&Str9207, 2, "řádek A"},        // an "A" row of the exact key comes first
        {&Str9207, 3, "výchozí řádek"},  // no row of the key: the default row
        {&Str9206, 3, ""},               // no row at all, an empty compiled default
        {&Int9202, 3, "42"},
    };
    for (const Case& c : cases) {
        // The reader must match the DataType, since the wrong one raises 20034 instead of
        // converting.
        std::string value = c.Desc->DataType == cfgInteger ? std::to_string(Select(c.Desc, c.Module).GetAsInteger())
                                                             : Select(c.Desc, c.Module).GetAsString();
        EXPECT_EQ(value, c.Value) << c.Desc->Id << " module " << c.Module;
    }
    // With the default row gone only the compiled text is left for module 3. The fresh object is
    // needed because the old one still holds the row's text in its cache.
    testkit::Exec("DELETE FROM CFDX WHERE IDG=9207 AND RP=" + SqlStringLiteral(Stars40));
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Str9207, 3).GetAsString(), "výchozí");
}

TEST_F(StoreRead, ValueOnceReadIsNotReadAgain) {
    // One value comes from the default row and the other from the compiled default, so both kinds
    // of fallback are shown to be cached under module 3.
    PutCfdx(9207, Stars40, "A", "výchozí řádek");
    EXPECT_EQ(Select(&Str9207, 3).GetAsString(), "výchozí řádek");
    EXPECT_EQ(Select(&Int9202, 3).GetAsInteger(), 42);
    // Another workstation writes the rows of the exact keys now.
    PutCfdx(9207, KeyOf(3), "N", "pozdější");
    // This row would outrank the compiled 42, but the earlier read found no row and that answer is
    // kept until FreshConfig.
    PutCfdx(9202, KeyOf(3), "N", "99");
    EXPECT_EQ(Select(&Str9207, 3).GetAsString(), "výchozí řádek");
    EXPECT_EQ(Select(&Int9202, 3).GetAsInteger(), 42);
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Str9207, 3).GetAsString(), "pozdější");
    EXPECT_EQ(Select(&Int9202, 3).GetAsInteger(), 99);
}

TEST_F(StoreRead, EmptyStringDefaultIsLookedUpEveryTime) {
    EXPECT_EQ(Select(&Str9206, 4).GetAsString(), "");
    // No FreshConfig before the next read: an empty compiled default is not kept, so the new row
    // is found at once, unlike the 42 of Int9202 in the test above.
    PutCfdx(9206, KeyOf(4), "N", "nyní");
    EXPECT_EQ(Select(&Str9206, 4).GetAsString(), "nyní");
}

TEST_F(StoreRead, TypedReadersOfStoredTexts) {
    struct Case {
        // A null Stored means no row and leads to the compiled default, while "" is a row with an
        // empty text: for Bool9201 the first reads as true and the second raises 20031. Code 0
        // means that no error is expected.
        PIDG Desc;
        const char* Stored;  // nullptr: no row
        std::string Expected;
        int Code;
    } const cases[] = {
        {&Bool9201, "A", "1", 0},
        {&Bool9201, "N", "0", 0},
        {&Bool9201, "Ano", "1", 0},
        {&Bool9201, "X", "", 20031},
        {&Bool9201, "", "", 20031},
        {&Bool9201, nullptr, "1", 0},
        {&Int9202, "17", "17", 0},
        {&Int9202, "-5", "-5", 0},
        {&Int9202, "1x", "", 20029},
        {&Int9202, nullptr, "42", 0},
        {&Float9203, "2.25", "2.25", 0},
        {&Float9203, "-1", "-1", 0},
        {&Float9203, "abc", "", 20030},
        {&Float9203, nullptr, "1.5", 0},
        {&Date9205, "31.1.2024", "31.01.2024", 0},
        {&Date9205, "05.03.2024", "05.03.2024", 0},
        {&Date9205, "NULL", "zero", 0},
        {&Date9205, "32.13.2024", "", 20175},
        {&Date9205, nullptr, "29.02.2020", 0},
        {&Date9204, nullptr, "zero", 0},  // the compiled 0 is 30.12.1899, day 0
    };
    // Every case gets a module of its own, from 101 on, so cases that share a descriptor meet
    // neither each other's rows nor cached values.
    int module = 100;
    for (const Case& c : cases) {
        ++module;
        if (c.Stored)
            PutCfdx(static_cast<int>(c.Desc->Id), KeyOf(module), "N", c.Stored);
        std::string value;
        // Selection and read both run inside the lambda, so an error from either is caught; value
        // then stays empty.
        const Raised r = RaisedBy([&] {
            TConfigOvl& sel = Select(c.Desc, module);
            switch (c.Desc->DataType) {
            case cfgBoolean: value = sel.GetAsBoolean() ? "1" : "0"; break;
            case cfgInteger: value = std::to_string(sel.GetAsInteger()); break;
            case cfgFloat: value = FloatToSqlText(sel.GetAsFloat()); break;
            default: {
                const TDateTime d = sel.GetAsDate();
                // Day 0 is shown by name, because formatted it would look like the ordinary date
                // 30.12.1899.
                value = d == 0 ? "zero" : FormatDateTime("dd.mm.yyyy", d);
            }
            }
        });
        const std::string name = std::to_string(c.Desc->Id) + " " + (c.Stored ? c.Stored : "no row");
        EXPECT_EQ(r.Code, c.Code) << name;
        // After an expected error there is no value to compare, so the entry text is checked
        // instead: it must name the parameter, as in "IDG: 9202".
        if (c.Code == 0) {
            EXPECT_EQ(value, c.Expected) << name;
        } else {
            EXPECT_EQ(r.Text, "IDG: " + std::to_string(c.Desc->Id)) << name;
        }
    }
}

TEST_F(StoreRead, ConversionFailuresCarryTheirCause) {
    PutCfdx(9202, KeyOf(1), "N", "1x");
    try {
        Select(&Int9202, 1).GetAsInteger();
        FAIL() << "no error";
    } catch (const EConfigError& e) {
        EXPECT_EQ(e.Code, 20029);
        // Two entries are needed: the one naming the parameter comes last, with the cause kept
        // before it. The assertion also guards the call to back() that follows.
        ASSERT_EQ(e.Entries.size(), 2u);
        EXPECT_EQ(e.Entries.back().Text, "IDG: 9202");
    }
}

TEST_F(StoreRead, AccessorOfAnotherTypeIsRefused) {
    // The type is checked before any conversion, and the entry text says so; a text that fails to
    // convert gives only "IDG: " and the number.
    const Raised integerOfString = RaisedBy([&] { Cfg().Param(&IDG197, 0, "", -1, "", "").GetAsInteger(); });
    EXPECT_EQ(integerOfString.Code, 20034);
    EXPECT_EQ(integerOfString.Text, "IDG: 197 Invalid DataType");
    // None of these accessors serves cfgPicture, so a single descriptor is enough to see all of
    // them refuse, a writer included.
    const std::function<void(TConfigOvl&)> accessors[] = {
        [](TConfigOvl& s) { s.GetAsBoolean(); }, [](TConfigOvl& s) { s.GetAsFloat(); },
        [](TConfigOvl& s) { s.GetAsDate(); },    [](TConfigOvl& s) { s.GetAsInteger(); },
        [](TConfigOvl& s) { s.GetAsString(); },  [](TConfigOvl& s) { s.GetLongText(1); },
        [](TConfigOvl& s) { s.GetColumnRecord("A", 0); },
        [](TConfigOvl& s) { s.SetAsString("x"); },
    };
    for (const auto& accessor : accessors)
        EXPECT_EQ(RaisedBy([&] { accessor(Select(&Picture9210, 1)); }).Code, 20034);
}

TEST_F(StoreRead, LongTextsByNumber) {
    // Numbers 1 and 2 have exact "N" rows and 3 only a default row, while 4 has no row and ends at
    // the compiled text. Number 5 ends there too: its only row is an "A" row of the exact key,
    // which would come first for a short string in CFDX.
    PutLong(9208, KeyOf(1), "N", 1, "první text");
    PutLong(9208, KeyOf(1), "N", 2, "druhý text");
    PutLong(9208, Stars40, "A", 3, "výchozí třetí");
    // An "A" row of the exact key is not read for that key.
    PutLong(9208, KeyOf(1), "A", 5, "nečtený");
    const std::pair<int, std::string> cases[] = {
        {1, "první text"}, {2, "druhý text"}, {3, "výchozí třetí"}, {4, "dlouhý výchozí"}, {5, "dlouhý výchozí"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(Select(&Long9208, 1).GetLongText(number), text) << number;
}

TEST_F(StoreRead, OneColumnReadLoadsTheWholeLayout) {
    TCfgColumnRec a = MakeColumnRec(120, 0, 1, cfgEditNormal, "A");
    TCfgColumnRec b = MakeColumnRec(136, 1, 0, cfgEditReadOnly, "B");
    b.Title.Set("Název sloupce");
    b.DisplayFormat.Set("#,##0.00");
    // Column A is stored in layouts 0 and 2 and column B only in 0, so the read of A in layout 0
    // below has to bring B along.
    Select(&Grid9209, 3).SetColumnRecord("A", 0, a);
    Select(&Grid9209, 3).SetColumnRecord("B", 0, b);
    Select(&Grid9209, 3).SetColumnRecord("A", 2, a);

    // Drops the records cached by the three writes, so the next read has to go to the database.
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Grid9209, 3).GetColumnRecord("A", 0).Width, 120u);
    // With the rows gone, B can only come from what the read of A loaded; a lookup per column
    // would end at the default.
    testkit::Exec("DELETE FROM CFDXGRID");
    const TCfgColumnRec& read = Select(&Grid9209, 3).GetColumnRecord("B", 0);
    // Comparing the bytes covers the stored form of the whole record, not just the fields named in
    // this test.
    EXPECT_EQ(ColumnRecToBytes(read), ColumnRecToBytes(b));
    EXPECT_EQ(read.Title.Get(), "Název sloupce");
}

TEST_F(StoreRead, ColumnMissingFromTheLayoutGetsTheDefault) {
    TCfgColumnRec a = MakeColumnRec(120, 0, 1, cfgEditNormal, "A");
    // Layout 2 now exists but holds only A, while layout 0 has no row at all; the two checks below
    // tell these cases apart.
    Select(&Grid9209, 3).SetColumnRecord("A", 2, a);
    testkit::FreshConfig();
    // Layout 2 lacks C: the default, hidden and without a place.
    const TCfgColumnRec& c2 = Select(&Grid9209, 3).GetColumnRecord("C", 2);
    EXPECT_EQ(c2.Width, 80u);
    EXPECT_EQ(c2.Position, -1);
    EXPECT_EQ(c2.Visible, 0);
    EXPECT_EQ(c2.DisplayFormat.Get(), "Default");
    // Layout 0 keeps the default's place and visibility.
    const TCfgColumnRec& c0 = Select(&Grid9209, 3).GetColumnRecord("C", 0);
    EXPECT_EQ(c0.Position, 5);
    EXPECT_EQ(c0.Visible, 1);
    // The compiled record is marked, the cached copies are the store's own.
    EXPECT_EQ(GridDefault9209.DisplayFormat.Get(), "Default");
    // The compiled record is shared by every selection of the parameter, so a caller who changes
    // the record handed out must not reach it.
    EXPECT_NE(&c0, &GridDefault9209);
    // A second read gives the same address: the copy is made once and then served from the cache.
    EXPECT_EQ(&Select(&Grid9209, 3).GetColumnRecord("C", 0), &c0);
}

TEST_F(StoreRead, DefaultColumnOfTheModuleSelectedLast) {
    // Module 5001 of parameter 1 has a generated default for DMSP.
    Cfg().Param(&IDG1, 5001, "ABC", -1, "", "");
    TCfgColumnRec* high = DefaultColumnsHigh(&IDG1, 5001, "DMSP");
    ASSERT_NE(high, nullptr);
    TCfgColumnRec& answered = Cfg().GetDefaultColumn(&IDG1, "DMSP");
    // The addresses are compared because the table's own record is handed out here, not a copy as
    // GetColumnRecord gives.
    EXPECT_EQ(&answered, high);
    EXPECT_EQ(answered.DisplayFormat.Get(), "Default");
    EXPECT_EQ(answered.Title.Length, 0);
    EXPECT_EQ(&Cfg().GetDefaultColumn(&IDG1, "DMSP"), high);
    // A name neither table knows: the standard record.
    EXPECT_EQ(&Cfg().GetDefaultColumn(&IDG1, "NIKDE_NENI"), &StandardColumnRec);
    EXPECT_EQ(StandardColumnRec.DisplayFormat.Get(), "Default");
    // Another module asks the tables with its own number.
    Cfg().Param(&IDG1, 7, "ABC", -1, "", "");
    // The name is the same and only the selected module changed, so an answer remembered by
    // parameter and name alone would fail here.
    EXPECT_NE(&Cfg().GetDefaultColumn(&IDG1, "DMSP"), high);
}

}  // namespace
}  // namespace cfgtest
