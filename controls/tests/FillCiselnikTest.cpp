// Applying the code-list set-up of a column kind to an owner's descriptor, on
// the work database of each engine: what a row writes and what it leaves,
// the lookup component and its engine, the design skip, the texts made at
// set-up, and every definition's list opened.

#include "FillCiselnik.h"

#include "CodeListSetup.h"
#include "KelErrors.h"
#include "WorkContext.h"
#include "uCisEnv.h"
#include "uCfgDef.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testkit;
using Items = std::vector<std::string>;

// An owner as the code-list edit and the grid column are: a descriptor, a
// lookup slot and a design state. The slot records the engine a lookup
// component was made for.
class TestOwner : public TCodeListOwner {
public:
    TestOwner() {
        Descriptor.OnChange = [this](TObject*) {
            ++Changes;
            Selects.push_back(Descriptor.SelectColumns());
        };
    }
    TCiselnik& Ciselnik() override { return Descriptor; }
    bool IsDesigning() const override { return Designing; }
    bool HasLookup() const override { return Lookup.has_value(); }
    void CreateLookup(bool Secondary) override {
        Lookup = Secondary;
        ++LookupsMade;
    }

    TCiselnik Descriptor;
    bool Designing = false;
    std::optional<bool> Lookup;  // true: bound to the second shared engine
    int LookupsMade = 0;
    int Changes = 0;
    std::vector<std::string> Selects;
};

Items ItemsOf(const TStringList& List) {
    Items items;
    for (int i = 0; i < List.Count(); ++i) items.push_back(List[i]);
    return items;
}

// Everything the set-up may write, to compare a descriptor before and after.
struct Snapshot {
    std::vector<int> Flags;
    std::vector<std::string> Texts;
    std::vector<Items> Lists;
    int Width, Height;
    TControl* Linked;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(TCiselnik& d) {
    return {{d.NoValidation(), d.NewDisabled(), d.CreateWithoutAsking(), d.KeepRowsInMemory(), d.StayAfterPick(),
             d.SequentialSearch(), d.AllowNew(), d.AllowModify(), d.AllowDelete(), d.AllowDetail(),
             d.CompressedSearch(), d.NoExitCheck(), d.NoSavedLayout()},
            {d.CodeColumn(), d.KeyColumn(), d.TableCode(), d.SelectColumns(), d.TableTemplate(), d.Where(),
             d.OrderBy(), d.OrderDirection()},
            {ItemsOf(d.Captions), ItemsOf(d.HiddenColumns), ItemsOf(d.ColumnWidths), ItemsOf(d.Alignments),
             ItemsOf(d.DisplayFormats), ItemsOf(d.LiteralRows)},
            d.DialogWidth(),
            d.DialogHeight(),
            d.LinkedControl()};
}

// A descriptor with something in every field the set-up writes.
void FillWithOtherValues(TCiselnik& d, TControl* Linked) {
    d.SetNoValidation(1);
    d.SetNewDisabled(1);
    d.SetKeepRowsInMemory(1);
    d.SetAllowDetail(1);
    d.SetNoExitCheck(1);
    d.SetNoSavedLayout(1);
    d.SetCodeColumn("X");
    d.SetKeyColumn("KEYX");
    d.SetTableCode("XX");
    d.SetSelectColumns("A,B");
    d.SetTableTemplate("T#");
    d.SetWhere("1=1");
    d.SetOrderBy("A");
    d.SetOrderDirection("DESC");
    d.SetDialogWidth(10);
    d.SetDialogHeight(11);
    for (TStringList* list : {&d.Captions, &d.HiddenColumns, &d.ColumnWidths, &d.Alignments, &d.DisplayFormats,
                              &d.LiteralRows})
        list->Add("old");
    d.SetLinkedControl(Linked);
}

// The tables of a FROM text: its comma-separated parts without their aliases.
std::vector<std::string> SplitTables(const std::string& From) {
    std::vector<std::string> tables;
    std::string part;
    std::istringstream in(From);
    while (std::getline(in, part, ',')) {
        std::istringstream words(part);
        std::string table;
        words >> table;
        if (!table.empty()) tables.push_back(table);
    }
    return tables;
}

TActionCode KindNamed(const std::string& Name) { return static_cast<TActionCode>(ActionCodeValue(Name)); }

// Something to stand as the companion control; never shown.
TControl* const SomeControl = reinterpret_cast<TControl*>(0x10);

class FillCiselnik : public WorkContextTest {};

TEST_F(FillCiselnik, EveryKindOfTheTableAnswersTrueAndEveryOtherFalseWithNothingChanged) {
    ScopedWorkContext variant({.CompanyVariant = 1});
    int defined = 0;
    for (int i = 1; i < ActionCodeCount; ++i) {
        const auto kind = static_cast<TActionCode>(i);
        TestOwner owner;
        FillWithOtherValues(owner.Descriptor, SomeControl);
        const Snapshot before = Take(owner.Descriptor);
        owner.Changes = 0;
        const bool answered = FillCiselnikForActionCode(owner, kind);
        ASSERT_EQ(answered, FindCodeListSetup(kind) != nullptr) << EnumName(kind);
        if (!answered) {
            EXPECT_EQ(Take(owner.Descriptor), before) << EnumName(kind);
            EXPECT_EQ(owner.Changes, 0) << EnumName(kind);
            EXPECT_FALSE(owner.Lookup.has_value()) << EnumName(kind);
            continue;
        }
        ++defined;
        EXPECT_EQ(owner.Lookup, std::optional<bool>(FindCodeListSetup(kind)->Has(mkSecondary))) << EnumName(kind);
    }
    EXPECT_EQ(defined, 358);
}

// What a row writes is the row: options, names, size, lists, sort; what it
// leaves is what was there.
TEST_F(FillCiselnik, TheDescriptorHoldsTheRow) {
    ScopedWorkContext variant({.CompanyVariant = 3});
    for (const TCodeListSetupRow* row : CodeListSetupRows()) {
        SCOPED_TRACE(EnumName(row->Kind));
        TestOwner owner;
        FillWithOtherValues(owner.Descriptor, SomeControl);
        ASSERT_TRUE(FillCiselnikForActionCode(owner, row->Kind));
        TCiselnik& d = owner.Descriptor;
        EXPECT_EQ(d.NoValidation(), row->Has(opFreeText));
        EXPECT_EQ(d.NewDisabled(), row->Has(opNoNewEntries));
        EXPECT_EQ(d.CreateWithoutAsking(), row->Has(opAddWithoutAsking));
        EXPECT_EQ(d.KeepRowsInMemory(), row->Has(opKeepRowsInMemory));
        EXPECT_EQ(d.StayAfterPick(), row->Has(opStayAfterChoice));
        EXPECT_EQ(d.SequentialSearch(), row->Has(opSequentialSearch));
        EXPECT_EQ(d.AllowNew(), row->Has(opAllowNew));
        EXPECT_EQ(d.AllowModify(), row->Has(opAllowModify));
        EXPECT_EQ(d.AllowDelete(), row->Has(opAllowDelete));
        EXPECT_EQ(d.AllowDetail(), 0);
        EXPECT_EQ(d.CompressedSearch(), row->Has(opCompressedSearch));
        EXPECT_EQ(d.NoExitCheck(), 1);    // on before, and no row switches it off
        EXPECT_EQ(d.NoSavedLayout(), 1);  // the same
        EXPECT_EQ(d.CodeColumn(), row->ListName);
        EXPECT_EQ(d.KeyColumn(), row->KeyColumn != nullptr ? std::string(row->KeyColumn) : "KEYX");
        EXPECT_EQ(d.TableCode(), row->TableCode);
        EXPECT_EQ(d.DialogWidth(), row->DialogWidth);
        EXPECT_EQ(d.DialogHeight(), row->DialogHeight);
        EXPECT_EQ(ItemsOf(d.Captions), CodeListSetupItems(row->Captions));
        EXPECT_EQ(ItemsOf(d.HiddenColumns), CodeListSetupItems(row->HiddenColumns));
        EXPECT_EQ(ItemsOf(d.ColumnWidths), CodeListSetupItems(row->ColumnWidths));
        EXPECT_EQ(ItemsOf(d.Alignments), CodeListSetupItems(row->Alignments));
        EXPECT_EQ(ItemsOf(d.DisplayFormats), CodeListSetupItems(row->DisplayFormats));
        if (row->FixedRows.Items == nullptr) {
            EXPECT_EQ(ItemsOf(d.LiteralRows), Items{"old"});
        }
        if (row->Select == TSetupSelect::Literal) {
            EXPECT_EQ(d.SelectColumns(), row->SelectColumns);
        }
        EXPECT_EQ(d.TableTemplate(), row->TableTemplate);
        if (row->Where == nullptr) {
            EXPECT_EQ(d.Where(), "1=1");
        } else if (row->Has(mkWhereCompanyVariant)) {
            EXPECT_EQ(d.Where(), std::string(row->Where) + "3");
        } else {
            EXPECT_EQ(d.Where(), row->Where);
        }
        EXPECT_EQ(d.OrderBy(), row->OrderBy);
        EXPECT_EQ(d.OrderDirection(), row->OrderDirection);
        EXPECT_EQ(d.LinkedControl(), row->Has(mkKeepCompanion) ? SomeControl : nullptr);
    }
}

TEST_F(FillCiselnik, UnknownResetsTheDescriptorAndMakesNoLookup) {
    TestOwner owner;
    FillWithOtherValues(owner.Descriptor, SomeControl);
    ASSERT_TRUE(FillCiselnikForActionCode(owner, TActionCode::acUnknown));
    TCiselnik& d = owner.Descriptor;
    EXPECT_FALSE(owner.Lookup.has_value());
    EXPECT_EQ(Take(d).Flags, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(Take(d).Texts, std::vector<std::string>(8));
    EXPECT_EQ(d.DialogWidth(), 420);
    EXPECT_EQ(d.DialogHeight(), 270);
    EXPECT_EQ(Take(d).Lists, (std::vector<Items>{{}, {}, {}, {}, {}, {"old"}}));
    EXPECT_EQ(d.LinkedControl(), nullptr);
}

TEST_F(FillCiselnik, ARowLeavesWhatItDoesNotSet) {
    TestOwner owner;
    ASSERT_TRUE(FillCiselnikForActionCode(owner, TActionCode::acA1));
    ASSERT_TRUE(FillCiselnikForActionCode(owner, TActionCode::acATBO));
    EXPECT_EQ(owner.Descriptor.KeyColumn(), "ADCOMP");
    EXPECT_EQ(owner.Descriptor.NoExitCheck(), 1);
    EXPECT_EQ(owner.Descriptor.TableCode(), "ATBO");
    EXPECT_EQ(owner.LookupsMade, 1);
}

// A lookup component the owner has keeps the engine it was made for.
TEST_F(FillCiselnik, AnExistingLookupKeepsItsEngine) {
    const struct {
        const char* Name;
        bool Had;
        const char* Kind;
        bool Expected;
    } cases[] = {
        {"empty slot, unmarked row", false, "acATBO", false},
        {"empty slot, row of the second engine", false, "acKDZE", true},
        {"first engine kept for a row of the second", true, "acKDZE", false},
    };
    for (const auto& c : cases) {
        TestOwner owner;
        if (c.Had) owner.CreateLookup(false);
        ASSERT_TRUE(FillCiselnikForActionCode(owner, KindNamed(c.Kind))) << c.Name;
        EXPECT_EQ(owner.Lookup, std::optional<bool>(c.Expected)) << c.Name;
        EXPECT_EQ(owner.LookupsMade, 1) << c.Name;
    }
    TestOwner second;
    second.CreateLookup(true);
    ASSERT_TRUE(FillCiselnikForActionCode(second, TActionCode::acATBO));
    EXPECT_EQ(second.Lookup, std::optional<bool>(true));
    EXPECT_EQ(second.LookupsMade, 1);
}

TEST_F(FillCiselnik, ADesignSkipRowDoesNothingOnAnOwnerBeingDesigned) {
    TestOwner designed;
    designed.Designing = true;
    const Snapshot before = Take(designed.Descriptor);
    EXPECT_TRUE(FillCiselnikForActionCode(designed, TActionCode::acUC));
    EXPECT_FALSE(designed.Lookup.has_value());
    EXPECT_EQ(Take(designed.Descriptor), before);
    EXPECT_EQ(designed.Changes, 0);

    // A row without the mark works while designing; the marked one works once running.
    EXPECT_TRUE(FillCiselnikForActionCode(designed, TActionCode::acUC1));
    EXPECT_EQ(designed.Descriptor.TableCode(), "UR");
    TestOwner running;
    EXPECT_TRUE(FillCiselnikForActionCode(running, TActionCode::acUC));
    EXPECT_EQ(running.Lookup, std::optional<bool>(true));
    EXPECT_EQ(running.Descriptor.SelectColumns(), "UC,TPUC,ATPA,NZUC");
}

// The select lists with exact comparisons take the form of the engine.
TEST_F(FillCiselnik, ExactComparisonsTakeTheEnginesForm) {
    const bool firebird = WorkOnFirebird();
    auto eq = [&](const std::string& a, const std::string& b) {
        return firebird ? " iif( " + a + " = " + b + ", 1, 0 )" : " @exact( " + a + ", " + b + " )";
    };
    const struct {
        TActionCode Kind;
        std::string Select;
    } cases[] = {
        {TActionCode::acDERD_CIS, "@IF(" + eq("'PKP'", "DE") + ",'PKL' || RD || 'P',@IF(" + eq("'PKV'", "DE") +
                                      ",'PKL' || RD || 'V',DE || RD)) AS DERD,NZRD"},
        {TActionCode::acOPJDU_PSPD, "OP,@IF(" + eq("1", "ATMD") + ",'P','V') as ATMD,NZOP,SKOP,KDDZ,SZDP,KDDP,DE"},
        {TActionCode::acSKOP_CISPSPD, "SKOP,@IF(" + eq("1", "ATMD") + ",'P','V') as ATMD, NZSKOP"},
    };
    for (const auto& c : cases) {
        TestOwner owner;
        ASSERT_TRUE(FillCiselnikForActionCode(owner, c.Kind));
        EXPECT_EQ(owner.Descriptor.SelectColumns(), c.Select) << EnumName(c.Kind);
    }
}

// The archive flag follows the literal as a second write.
TEST_F(FillCiselnik, TheArchiveFlagIsWrittenAfterTheLiteral) {
    const struct {
        TActionCode Kind;
        const char* Literal;
    } cases[] = {{TActionCode::acAD, "AD, RA"}, {TActionCode::acCK_CISELNIK, "CK, NZKA, IDKA"}};
    for (const auto& c : cases) {
        TestOwner owner;
        ASSERT_TRUE(FillCiselnikForActionCode(owner, c.Kind));
        const std::string literal = c.Literal;
        ASSERT_GE(owner.Selects.size(), 2u);
        EXPECT_NE(std::find(owner.Selects.begin(), owner.Selects.end(), literal), owner.Selects.end());
        EXPECT_EQ(owner.Descriptor.SelectColumns(), literal + ", FLOR");
    }
}

TEST_F(FillCiselnik, TheVatRatesOfTheCompanyVariant) {
    for (const char* name : {"acKDDP", "acKDDP_CISELNIK", "acKDDP_FR"}) {
        SCOPED_TRACE(name);
        {
            ScopedWorkContext variant({.CompanyVariant = 7});
            TestOwner owner;
            ASSERT_TRUE(FillCiselnikForActionCode(owner, KindNamed(name)));
            EXPECT_EQ(owner.Descriptor.Where(), " JAVE = 7");
        }
        // Without a variant the configuration's error passes; what comes after
        // the template is not written.
        TestOwner owner;
        FillWithOtherValues(owner.Descriptor, SomeControl);
        try {
            FillCiselnikForActionCode(owner, KindNamed(name));
            ADD_FAILURE() << "no error";
        } catch (const EKel& e) {
            EXPECT_EQ(e.Code, 20342);
        }
        TCiselnik& d = owner.Descriptor;
        EXPECT_EQ(d.SelectColumns(), "DISTINCT KDDP, NZKDDP, ORBY");
        EXPECT_EQ(d.TableTemplate(), "KDDP");
        EXPECT_EQ(d.TableCode(), "KDDP");
        EXPECT_EQ(ItemsOf(d.Captions), (Items{"Kód", "Popis", "Řazení"}));
        EXPECT_EQ(d.Where(), "1=1");
        EXPECT_EQ(d.OrderBy(), "A");
        EXPECT_EQ(d.OrderDirection(), "DESC");
        EXPECT_EQ(d.LinkedControl(), SomeControl);
    }
}

// The option lists of parameters: "n;" and the option text of value n.
TEST_F(FillCiselnik, OptionListsOfParameters) {
    const struct {
        TActionCode Kind;
        Items Rows;
    } cases[] = {
        {TActionCode::acCSCF_IDG657,
         {"1;Umožnit obsluze změnu nabízeného datumu", "2;Neumožnit osbluze změnu nabízeného datumu"}},
        {TActionCode::acCSCF_IDG659,
         {"1;Datum z SQL serveru", "2;Datum nastavené v programu TORVAN jako aktuální datum",
          "3;Aktuální datum z počítače (stanice)"}},
    };
    for (const auto& c : cases) {
        TestOwner owner;
        ASSERT_TRUE(FillCiselnikForActionCode(owner, c.Kind));
        EXPECT_EQ(ItemsOf(owner.Descriptor.LiteralRows), c.Rows) << EnumName(c.Kind);
    }
    for (const auto& [kind, count] : {std::pair{TActionCode::acCSCF_IDG653, 3}, {TActionCode::acCSCF_IDG658, 4}}) {
        TestOwner owner;
        ASSERT_TRUE(FillCiselnikForActionCode(owner, kind));
        ASSERT_EQ(owner.Descriptor.LiteralRows.Count(), count);
        for (int n = 1; n <= count; ++n)
            EXPECT_EQ(owner.Descriptor.LiteralRows[n - 1],
                      std::to_string(n) + ";" + GetParamOptionText(kind == TActionCode::acCSCF_IDG653 ? 653 : 658,
                                                                  std::to_string(n)));
    }
}

// The third column of the VAT rates has a caption but neither a width nor
// an alignment of its own.
TEST_F(FillCiselnik, ListsShorterThanTheColumns) {
    ScopedWorkContext variant({.CompanyVariant = 1});
    TestOwner owner;
    ASSERT_TRUE(FillCiselnikForActionCode(owner, TActionCode::acKDDP));
    EXPECT_EQ(owner.Descriptor.Captions.Count(), 3);
    EXPECT_EQ(ItemsOf(owner.Descriptor.ColumnWidths), (Items{"36", "350"}));
    EXPECT_EQ(ItemsOf(owner.Descriptor.Alignments), (Items{"Center", "Left"}));
}

// Every definition opens its list on the work database through the engine,
// but those whose tables the database does not have.
TEST_F(FillCiselnik, EveryDefinitionOpensItsList) {
    ScopedWorkContext variant({.CompanyVariant = 1});
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // The configuration context a form of the invoices gives its lists: the
    // address and card searches read their column lists from it.
    environment.SetConfigContext(nullptr, 0, "VFA", 24, "01", "");
    std::set<std::string> failed, missingTables;
    for (const TCodeListSetupRow* row : CodeListSetupRows()) {
        if (row->Kind == TActionCode::acUnknown) continue;
        const std::string name(EnumName(row->Kind));
        TestOwner owner;
        ASSERT_TRUE(FillCiselnikForActionCode(owner, row->Kind)) << name;
        // The tables of the template, one by one, as the engine names them.
        std::string from;
        environment.SetCurrentCiselnik(&owner.Descriptor);
        environment.ExpandNames(owner.Descriptor.TableTemplate(), environment.GetCompany(), from,
                                environment.GetYear());
        for (std::string part : SplitTables(from)) {
            try {
                WorkRows("SELECT COUNT(*) FROM " + part);
            } catch (const std::exception&) {
                missingTables.insert(name);
            }
        }
        try {
            environment.OpenList(&owner.Descriptor);
        } catch (const std::exception& e) {
            failed.insert(name);
            if (missingTables.count(name) == 0) ADD_FAILURE() << name << ": " << e.what();
        }
        environment.CloseAllLists();
    }
    // Lists of a missing table that open all the same are the engine's own.
    for (const std::string& name : missingTables)
        if (failed.count(name) == 0) std::cout << name << " opens without its table\n";
    EXPECT_EQ(missingTables.size(), 52u);
}

}  // namespace
