// The chart-of-accounts window: the type rules of each chart type, the
// account's entry, the save of its four levels, the cancel, the dispatcher's
// use, F9 and the foreign-name panel.
#include "EditorKit.h"
#include "SchemaRows.h"

#include "CGuptaEd.h"
#include "ConfigScreenKit.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "Menus.h"
#include "uSqlClause.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cHint.h"
#include "fCfgSc30.h"
#include "fPduZur.h"
#include "fPduZur_rules.h"
#include "uCfgDef_params.h"
#include "uCisEnv.h"
#include "uMenu.h"
#include "uModCis.h"
#include "uPeriods.h"
#include "uTCiseln.h"
#include "ScratchSql.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// ---- the rules, row by row ----

struct RuleCase {
    // Index of a rule row, not a chart type. Chart type 2 has two rows, 2 and 3, so chart types 3
    // and 4 sit in rows 4 and 5.
    int Row;
    // Every sample ends in "11", so the cases differ in the first two characters alone, the class
    // and the group.
    const char* Account;
    const char* Admitted;  // the letters of APKNVX admitted
};

// A letter missing from the third column is expected to be refused, so one entry states the answer
// for all six types. {1, "7111", "NVX"} also asserts that A, P and K fail there. Paired entries
// such as "9611" and "9711" in row 1 pin both sides of a group limit.
const RuleCase kRuleCases[] = {
    // chart type 0
    {0, "0111", "APK"}, {0, "4111", "APK"}, {0, "7011", "APK"}, {0, "7111", "APK"}, {0, "5111", "N"},
    {0, "6111", "V"},   {0, "7511", "X"},   {0, "7911", "X"},   {0, "8111", "X"},   {0, "9111", "X"},
    {0, "7211", "X"},   {0, "A111", "X"},
    // chart type 1
    {1, "0111", "APK"}, {1, "3111", "APK"}, {1, "9011", "APK"}, {1, "9611", "APK"}, {1, "4111", "N"},
    {1, "5111", "N"},   {1, "6111", "V"},   {1, "9711", "X"},   {1, "9911", "X"},   {1, "7111", "NVX"},
    {1, "8111", "NVX"}, {1, "X111", "X"},
    // chart type 2 from 2001 with variant 0
    {2, "3111", "APK"}, {2, "9311", "APK"}, {2, "4111", "X"}, {2, "5111", "N"}, {2, "6111", "V"},
    {2, "9811", "X"},   {2, "7111", "X"},
    // chart type 2 otherwise
    {3, "3111", "APK"}, {3, "9511", "APK"}, {3, "4111", "N"}, {3, "6111", "V"}, {3, "5111", "X"},
    {3, "9711", "X"},   {3, "8111", "X"},
    // chart type 3
    {4, "2111", "APK"}, {4, "9011", "APK"}, {4, "5111", "N"}, {4, "6111", "V"}, {4, "4111", "X"},
    {4, "9911", "X"},   {4, "7111", "NVX"}, {4, "8111", "NVX"},
    // chart type 4
    {5, "0111", "APK"}, {5, "5111", "APK"}, {5, "6111", "N"}, {5, "7111", "V"}, {5, "9111", "X"},
    {5, "8111", "NVX"}, {5, "-111", "X"},
};

TEST(ChartOfAccountsRules, EachClassAndGroupAdmitsTheTypesOfItsColumn) {
    for (const RuleCase& c : kRuleCases)
        for (const char type : std::string("APKNVX")) {
            // The admitted letters act as a set: for {0, "5111", "N"} the find succeeds for N and
            // returns npos for the other five, which must then be refused.
            const bool admitted = std::string(c.Admitted).find(type) != std::string::npos;
            EXPECT_EQ(AccountTypeAdmissible(c.Row, c.Account, type), admitted)
                << "row " << c.Row << " account " << c.Account << " type " << type;
        }
}

TEST(ChartOfAccountsRules, TheChartTypeAndTheYearChooseTheRow) {
    EXPECT_EQ(ChartRuleRow(0, 2024, 5), 0);
    EXPECT_EQ(ChartRuleRow(1, 1999, 0), 1);
    // Row 2 needs both the year 2001 or later and variant 0. The next two lines break one
    // condition each, variant 1 in 2024 and the year 2000 with variant 0, and both fall to row 3.
    EXPECT_EQ(ChartRuleRow(2, 2001, 0), 2);
    EXPECT_EQ(ChartRuleRow(2, 2024, 1), 3);
    EXPECT_EQ(ChartRuleRow(2, 2000, 0), 3);
    EXPECT_EQ(ChartRuleRow(3, 2024, 0), 4);
    EXPECT_EQ(ChartRuleRow(4, 2024, 0), 5);
    // A chart type without rules gives -1. The loop below shows that -1 refuses all six letters,
    // even for 3111, which takes A, P and K in rows 1 to 3.
    EXPECT_EQ(ChartRuleRow(5, 2024, 0), -1);
    for (const char type : std::string("APKNVX"))
        EXPECT_FALSE(AccountTypeAdmissible(-1, "3111", type));
}

// ---- the window on the work database ----

class ChartOfAccounts : public EditorTest {
protected:
    // The base fixture comes first; the table name is then kept for the SQL that the helpers and
    // tests put together.
    void SetUp() override {
        EditorTest::SetUp();
        Table = testkit::WorkTable("UR");
    }
    // The bubble is reached through a global function and a test may end with one still showing,
    // as the type check test does. Hiding it here keeps it out of the next test.
    void TearDown() override {
        HideHintBubble();
        EditorTest::TearDown();
    }

    // The type check follows a change made while the window is open; the tests of the info panel
    // store the chart type before they open the window.
    static void UseChartType(int Type) { Config()->Param(&IDG31, 107, "", -1, "", "").SetAsInteger(Type); }
    static void UseForeignNames(bool On) { Config()->Param(&IDG264, 107, "PDU", 24, "", "").SetAsBoolean(On); }

    // The foreign name is the name plus " EN", which lets a test tell the two columns apart. An
    // empty type is stored as NULL. Just this one row is inserted: the levels above an account
    // have to be added by the test.
    void AddAccount(const std::string& Code, const std::string& Name, const std::string& Type = "",
                    const std::string& Atr = "N") {
        Exec("INSERT INTO " + Table + " (UC, NZUC, NZUCVA, TPUC, ATPA) VALUES (" + SqlStringLiteral(Code) + ", " +
             SqlStringLiteral(Name) + ", " + SqlStringLiteral(Name + " EN") + ", " +
             (Type.empty() ? std::string("NULL") : SqlStringLiteral(Type)) + ", " + SqlStringLiteral(Atr) + ")");
    }
    // The chart of the class 3 down to two accounts of the synthetic 311.
    void AddSuppliers() {
        // The length of the code gives the level: one character is the class, two the group, three
        // the synthetic account, more the account itself. Class and group are added without a
        // type.
        AddAccount("3", "Zúčtovací vztahy");
        AddAccount("31", "Pohledávky");
        AddAccount("311", "Odběratelé", "A");
        AddAccount("3111", "Odběratelé tuzemští", "A");
        AddAccount("3112", "Odběratelé zahraniční", "A");
    }
    // Gives the columns joined by commas, with NULL shown as nothing, so "31,,,,N" is a group with
    // no names and no type. A code that has no row gives an empty string, which is how the tests
    // see a deletion.
    std::string Row(const std::string& Code) {
        return Rows("SELECT UC, NZUC, NZUCVA, TPUC, ATPA FROM " + Table + " WHERE UC = " + SqlStringLiteral(Code));
    }

    // The module window, shown.
    TUniquePtr<TFrmPduZur> OpenWindow() {
        TUniquePtr<TFrmPduZur> window(Create<TFrmPduZur>(Application, TFrmPduZur::kIdm));
        testkit::ShowActive(window.get());
        // The window paints through the event loop, so the loop is pumped in steps of 10, at most
        // 100 times, until it has painted. The check after it is an EXPECT because ASSERT cannot
        // be used in a function that returns a value.
        for (int i = 0; i < 100 && !window->Painted(); ++i)
            testkit::Pump(10);
        EXPECT_TRUE(window->Painted());
        return window;
    }
    // Types the account into the unlocked account edit and leaves it.
    static void EnterAccount(TFrmPduZur& Window, const std::string& Account) {
        // The edit must be unlocked, as it is after opening, a save or a cancel. Real key events
        // are sent, and the Tab makes the edit lose focus, which starts the validation and the
        // loading of the four levels. A refused account leaves the focus where it was.
        Window.SetActiveControl(Window.geUcet);
        Window.geUcet->SetText("");
        testkit::Keys(Window.geUcet, Account);
        testkit::KeyClick(Window.geUcet, Qt::Key_Tab);
        testkit::ProcessEvents();
    }
    // An account put in as the account edit's validation loads it: codes
    // that no typing gives.
    static void LoadAccount(TFrmPduZur& Window, const std::string& Account) {
        // The load is called directly, so neither the keyboard nor the leaving of the edit takes
        // part. The test of codes with "_" depends on this.
        Window.geUcet->SetText(Account);
        Window.ZurPopulate(true);
        Window.SetComp(true);
    }
    std::string AccountCount() { return Rows("SELECT COUNT(*) FROM " + Table); }
    static std::string Bubble() {
        testkit::ProcessEvents();
        return HintBubble() ? HintBubble()->Caption() : std::string("<none>");
    }

    std::string Table;
};

TEST_F(ChartOfAccounts, TheModuleWindowHasItsSizeCaptionAndMenu) {
    auto window = OpenWindow();
    EXPECT_EQ(window->Idm(), 172);
    EXPECT_EQ(window->Caption(), GetText(126));
    EXPECT_EQ(window->Width(), 632);
    EXPECT_EQ(window->Height(), 435);
    // 0 marks the module window; the dispatcher's window has 1 here.
    EXPECT_EQ(window->FromCiselnik, 0);
    TMenuItem* item = window->MenuItemByType(itPrevzit);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), "Převzít název");
    // The item waits for a focused name edit; the F2 test finds it enabled once the account's name
    // has the focus.
    EXPECT_FALSE(item->Enabled());
    EXPECT_FALSE(window->sbOk->Enabled());
    EXPECT_FALSE(window->sbEsc->Enabled());
    int height = 0, width = 0;
    // The height is the first argument and the width the second. The minimum width equals the
    // opening width of 632, while the height may shrink from 435 to 350.
    window->GetMinSize(height, width);
    EXPECT_EQ(height, 350);
    EXPECT_EQ(width, 632);
    // A menu type this window does not handle raises EKel instead of being ignored.
    EXPECT_THROW(window->MenuClick(nullptr, itPrevzitCfgCen), EKel);
}

TEST_F(ChartOfAccounts, AnAccountOfThreeCharactersOrWithABlankIsRefusedWithItsBubble) {
    AddSuppliers();
    auto window = OpenWindow();
    // Each value breaks one half of the rule: "311" has no blank but is too short, "31 1" has four
    // characters but one is a blank.
    for (const char* refused : {"311", "31 1"}) {
        EnterAccount(*window, refused);
        EXPECT_EQ(Bubble(), GetText(425)) << refused;
        EXPECT_EQ(window->ActiveControl(), window->geUcet) << refused;
        EXPECT_FALSE(window->sbOk->Enabled()) << refused;
        // Without this the second round could read the bubble of the first.
        HideHintBubble();
    }
    EXPECT_EQ(GetText(425), "Účet musí mít více než 3 znaky a nesmí obsahovat mezeru.");
    EnterAccount(*window, "3111");
    EXPECT_NE(window->ActiveControl(), window->geUcet);
    EXPECT_TRUE(window->geUcet->ReadOnly()) << "locked once left";
    EXPECT_TRUE(window->sbOk->Enabled());
    // One validated account fills all four levels by cutting its code: 3111 for the account, 311
    // for the synthetic account, 31 for the group and 3 for the class.
    EXPECT_EQ(window->geUcetText->GetText(), "Odběratelé tuzemští");
    EXPECT_EQ(window->geUcetTextZahr->GetText(), "Odběratelé tuzemští EN");
    EXPECT_EQ(window->lSyntetika->Caption(), "311");
    EXPECT_EQ(window->geSyntetikaText->GetText(), "Odběratelé");
    EXPECT_EQ(window->geTyp->GetText(), "A");
    EXPECT_EQ(window->lSkupina->Caption(), "31");
    EXPECT_EQ(window->geSkupinaText->GetText(), "Pohledávky");
    EXPECT_EQ(window->lTrida->Caption(), "3");
    EXPECT_EQ(window->geTridaText->GetText(), "Zúčtovací vztahy");
    // The handler changes just the text to be painted, with a dash after the third character. The
    // edit keeps "3111", the form that is looked up and saved.
    std::string painted = "3111";
    window->geUcetBeforeWriteText(nullptr, nullptr, painted);
    EXPECT_EQ(painted, "311-1");
    EXPECT_EQ(window->geUcet->GetText(), "3111");
}

// The type check as the window asks it, by the chart type stored for the
// company.
TEST_F(ChartOfAccounts, TheTypeCheckFollowsTheCompanysChartType) {
    struct Case {
        int Chart;
        const char* Account;
        const char* Type;
        bool Admitted;
    };
    // Chart 1 lets class 7 take N, V or X but not A. Chart 4 turns class 5 round: A passes and N
    // does not. Chart 5 has no rule row, so even 3111 with A is refused.
    const Case cases[] = {{1, "7001", "A", false}, {1, "7001", "N", true}, {1, "7001", "V", true},
                          {1, "7001", "X", true},  {4, "5001", "A", true}, {4, "5001", "N", false},
                          {5, "3111", "A", false}, {5, "3111", "X", false}, {5, "9111", "N", false}};
    auto window = OpenWindow();
    for (const Case& c : cases) {
        // Stored while the window is open: ValidateTyp has to follow the new chart type without a
        // reopening.
        UseChartType(c.Chart);
        window->geUcet->SetText(c.Account);
        window->geTyp->SetText(c.Type);
        EXPECT_EQ(window->ValidateTyp(), c.Admitted) << c.Chart << " " << c.Account << " " << c.Type;
        // Starts as true, so a refusal has to come from the handler. Handler and ValidateTyp must
        // agree on every case.
        bool valid = true;
        window->geTypValidate(window->geTyp, c.Type, true, valid);
        EXPECT_EQ(valid, c.Admitted);
        if (!c.Admitted) {
            EXPECT_EQ(Bubble(), GetText(131));
        }
        HideHintBubble();
    }
    bool valid = true;
    window->geAtrValidate(window->geAtr, "B", true, valid);
    window->geAtr->SetText("B");
    window->geAtrValidate(window->geAtr, "B", true, valid);
    // The attribute has its own refusal text, 426, apart from 131 for the type. A and N are saved
    // by other tests here.
    EXPECT_FALSE(valid);
    EXPECT_EQ(Bubble(), GetText(426));
}

TEST_F(ChartOfAccounts, TheInfoPanelShowsTheRulesOfTheChartType) {
    UseChartType(1);
    auto window = OpenWindow();
    EXPECT_EQ(window->pBar->Caption(), GetTextFmt(127, {YearToPeriodName(2024), GetText(129)}));
    // Single digits are classes and pairs are groups. The captions say the same as row 1 of the
    // rule table: 96 still takes A, P and K, 97 starts X, and classes 7 and 8 stand under N, V and
    // X alike.
    EXPECT_EQ(window->lA->Caption(), "0, 1, 2, 3, 90 - 96");
    EXPECT_EQ(window->lP->Caption(), "0, 1, 2, 3, 90 - 96");
    EXPECT_EQ(window->lK->Caption(), "0, 1, 2, 3, 90 - 96");
    EXPECT_EQ(window->lN->Caption(), "4, 5, 7, 8");
    EXPECT_EQ(window->lV->Caption(), "6, 7, 8");
    EXPECT_EQ(window->lX->Caption(), "7, 8, 97 - 99");
    // Without the foreign names the panel is hidden and the top part is 110 high; the F9 test sees
    // it grow to 217.
    EXPECT_FALSE(window->pZahr->Visible());
    EXPECT_EQ(window->pTop->Height(), 110);
}

// Nothing sets a company's variant: chart type 2 from 2001 then takes
// variant 0 instead of refusing the window.
TEST_F(ChartOfAccounts, ChartTypeTwoWithoutACompanyVariantOpens) {
    UseChartType(2);
    // Declared outside the assertion so that the window outlives it and can be checked below.
    TUniquePtr<TFrmPduZur> window;
    ASSERT_NO_THROW(window = OpenWindow());
    EXPECT_EQ(window->lN->Caption(), "5");
    EXPECT_EQ(window->lX->Caption(), "97 - 99");
    EXPECT_EQ(window->pBar->Caption(), GetTextFmt(127, {YearToPeriodName(2024), GetText(130)}));
    // Class 4 tells the two rows of chart type 2 apart: row 2 takes X, row 3 takes N. X passing
    // shows that 2024 was combined with variant 0.
    window->geUcet->SetText("4001");
    window->geTyp->SetText("X");
    EXPECT_TRUE(window->ValidateTyp());
}

TEST_F(ChartOfAccounts, ANewAccountWithEmptyAttributeSavesNOnAllFourRows) {
    auto window = OpenWindow();
    // The table holds none of the four levels, so the names below are all typed in and the save
    // has to insert four rows.
    EnterAccount(*window, "5011");
    EXPECT_EQ(window->geAtr->GetText(), "N") << "shown after the validation";
    window->geUcetText->SetText("Spotřeba materiálu - kancelář");
    window->geSyntetikaText->SetText("Spotřeba materiálu");
    window->geSkupinaText->SetText("Spotřebované nákupy");
    window->geTridaText->SetText("Náklady");
    window->geTyp->SetText("N");
    // SetText is used in place of typing, so the flag that typing would raise is set by hand.
    window->geTyp->SetModified(true);
    // Drops what was captured before, so that the comparison at the end sees the notices of this
    // save alone.
    testkit::ClearCapturedNotices();
    testkit::Click(window->sbOk);
    // The type goes to the account and its synthetic account; group and class stay without one.
    // The attribute N reaches all four rows, and the foreign names, never filled in, stay empty.
    EXPECT_EQ(Row("5011"), "5011,Spotřeba materiálu - kancelář,,N,N");
    EXPECT_EQ(Row("501"), "501,Spotřeba materiálu,,N,N");
    EXPECT_EQ(Row("50"), "50,Spotřebované nákupy,,,N");
    EXPECT_EQ(Row("5"), "5,Náklady,,,N");
    // The module window stays for the next account.
    EXPECT_FALSE(window->geUcet->ReadOnly());
    EXPECT_EQ(window->ActiveControl(), window->geUcet);
    EXPECT_FALSE(window->sbOk->Enabled());
    // The save sends three notices that differ in the second value, 0, 1 and 2. Vectors are
    // compared, so their order and number count too.
    const std::vector<std::string> expected = {
        RecordOf(32, 0, {{4, 0, "", 1}, {12, 0, "", 2024}}),
        RecordOf(32, 1, {{4, 0, "", 1}, {12, 0, "", 2024}}),
        RecordOf(32, 2, {{4, 0, "", 1}, {12, 0, "", 2024}}),
    };
    EXPECT_EQ(NoticesOf(pchUR), expected);
}

TEST_F(ChartOfAccounts, AnExistingAccountIsUpdatedAndAWrongTypeOrAttributeStopsTheSave) {
    AddSuppliers();
    const std::string accounts = AccountCount();
    auto window = OpenWindow();
    EnterAccount(*window, "3111");
    // One field is wrong at a time: first the attribute with a valid type, then an empty type with
    // a valid attribute. Each refusal shows its own text and moves the focus to its field.
    window->geAtr->SetText("B");
    testkit::Click(window->sbOk);
    EXPECT_EQ(Bubble(), GetText(426));
    EXPECT_EQ(window->ActiveControl(), window->geAtr);
    HideHintBubble();
    window->geAtr->SetText("A");
    window->geTyp->SetText("");
    testkit::Click(window->sbOk);
    EXPECT_EQ(Bubble(), GetText(131));
    EXPECT_EQ(window->ActiveControl(), window->geTyp);
    HideHintBubble();
    // Neither refused save has written anything, not even the attribute A that was valid in the
    // second try.
    EXPECT_EQ(Row("3111"), "3111,Odběratelé tuzemští,Odběratelé tuzemští EN,A,N");
    window->geTyp->SetText("A");
    window->geUcetText->SetText("Odběratelé v tuzemsku");
    testkit::Click(window->sbOk);
    // The changed name and attribute are stored while the foreign name, left alone, keeps its
    // value. The unchanged count below shows an update and no insert.
    EXPECT_EQ(Row("3111"), "3111,Odběratelé v tuzemsku,Odběratelé tuzemští EN,A,A");
    EXPECT_EQ(AccountCount(), accounts);
}

// A group whose names are cleared keeps its row while other accounts begin
// with its code; it goes once it has none.
TEST_F(ChartOfAccounts, AClearedGroupAboveOtherAccountsKeepsItsRowWithEmptyNames) {
    AddSuppliers();
    auto window = OpenWindow();
    EnterAccount(*window, "3111");
    // Both names have to be empty for the level to count as cleared. 311, 3111 and 3112 still
    // begin with 31, so the row stays.
    window->geSkupinaText->SetText("");
    window->geSkupinaTextZahr->SetText("");
    testkit::Click(window->sbOk);
    EXPECT_EQ(Row("31"), "31,,,,N");
    EXPECT_EQ(Row("3112"), "3112,Odběratelé zahraniční,Odběratelé zahraniční EN,A,N");

    AddAccount("7", "Závěrkové účty");
    AddAccount("70", "Účty rozvažné");
    AddAccount("701", "Počáteční účet rozvažný", "X");
    AddAccount("7011", "Počáteční účet", "X");
    EnterAccount(*window, "7011");
    // Names of account, synthetic account and group are all cleared. With 7011 and 701 gone in the
    // same save, nothing is left under 70 and it goes as well; class 7 keeps its name and its row.
    for (TGuptaEdit* edit : {window->geUcetText, window->geUcetTextZahr, window->geSyntetikaText,
                             window->geSyntetikaTextZahr, window->geSkupinaText, window->geSkupinaTextZahr})
        edit->SetText("");
    testkit::Click(window->sbOk);
    EXPECT_EQ(testkit::ScratchRows("SELECT UC FROM " + Table + " WHERE UC LIKE '7%'", true), "7");
}

// An account that a posting names cannot go: cleared, it keeps its row
// with empty names.
TEST_F(ChartOfAccounts, AnAccountTheDatabaseRefusesToDeleteIsKeptWithEmptyNames) {
    AddSuppliers();
    // A posting row that names 3112, so the database refuses to delete that account.
    AddSchemaRows("RPDU", {{"UC", "'3112'"}}, 1);
    auto window = OpenWindow();
    EnterAccount(*window, "3112");
    window->geUcetText->SetText("");
    window->geUcetTextZahr->SetText("");
    testkit::Click(window->sbOk);
    // Only the names are emptied; type and attribute keep their values, and the synthetic account
    // above is untouched.
    EXPECT_EQ(Row("3112"), "3112,,,A,N");
    EXPECT_EQ(Row("311"), "311,Odběratelé,Odběratelé EN,A,N");
    // The same clearing without a posting deletes the row, so it is the reference that makes the
    // difference.
    EnterAccount(*window, "3111");
    window->geUcetText->SetText("");
    window->geUcetTextZahr->SetText("");
    testkit::Click(window->sbOk);
    EXPECT_EQ(Row("3111"), "") << "nothing refers to it";
}

// The type of every account under the synthetic account changes with it;
// a "_" in the code widens nothing, and a failed row takes the type change
// back with it.
TEST_F(ChartOfAccounts, AChangedTypeReachesTheSyntheticAccountsAccountsAndOnlyThem) {
    // In a LIKE pattern "_" stands for any one character, so an unescaped "31_%" would also match
    // 310 and 3101. Those two are here to show such a spill.
    AddAccount("3", "Zúčtovací vztahy");
    AddAccount("31", "Pohledávky");
    AddAccount("31_", "Jiné", "A");
    AddAccount("31_1", "Jiné 1", "A");
    AddAccount("31_2", "Jiné 2", "A");
    AddAccount("310", "Směnky", "A");
    AddAccount("3101", "Směnky 1", "A");
    auto window = OpenWindow();
    LoadAccount(*window, "31_1");
    window->SetActiveControl(window->geTyp);
    window->geTyp->SetText("P");
    window->geTyp->SetModified(true);
    testkit::Click(window->sbOk);
    // The synthetic account of 31_1 is 31_, and it and both its accounts turn to P, while 310 and
    // 3101 stay A. The filter on TPUC leaves out the group 31, which has no type.
    EXPECT_EQ(Rows("SELECT UC, TPUC FROM " + Table + " WHERE UC LIKE '31%' AND TPUC IS NOT NULL ORDER BY UC"),
              "310,A;3101,A;31_,P;31_1,P;31_2,P");

    // The trigger refuses one row only, 31_2 once its name is 'x'. A change of type alone gets
    // through, so the failure comes while the save has other work to take back. Firebird raises a
    // named exception object; the other database uses RAISE in the trigger.
    if (testkit::WorkOnFirebird()) {
        Exec("CREATE OR ALTER EXCEPTION UR_REFUSED 'refused'");
        Exec("CREATE TRIGGER UR_REFUSE FOR " + Table +
             " BEFORE UPDATE AS BEGIN IF (NEW.UC = '31_2' AND NEW.NZUC = 'x') THEN EXCEPTION UR_REFUSED; END");
    } else {
        Exec("CREATE TRIGGER UR_REFUSE BEFORE UPDATE ON " + Table +
             " WHEN NEW.UC = '31_2' AND NEW.NZUC = 'x' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    LoadAccount(*window, "31_2");
    window->geTyp->SetText("K");
    window->geTyp->SetModified(true);
    window->geUcetText->SetText("x");
    try {
        // Called directly instead of through the button, so that the exception arrives here and
        // its code can be checked.
        window->SaveZur();
        ADD_FAILURE() << "the save went through";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 23024);
    }
    // All three rows are still P and none is K: the type change of the whole synthetic account was
    // undone with the failed row.
    EXPECT_EQ(Rows("SELECT UC, TPUC FROM " + Table + " WHERE UC LIKE '31%' AND TPUC IS NOT NULL ORDER BY UC"),
              "310,A;3101,A;31_,P;31_1,P;31_2,P");
    EXPECT_TRUE(window->sbOk->Enabled()) << "the window keeps its texts";
    EXPECT_EQ(window->geUcetText->GetText(), "x");
}

TEST_F(ChartOfAccounts, F2CopiesTheNearestNameAboveIntoTheFocusedName) {
    AddAccount("6", "Výnosy");
    AddAccount("60", "Tržby za vlastní výkony");
    auto window = OpenWindow();
    // Class 6 and group 60 exist but 601 does not, so the name nearest to the account is empty.
    EnterAccount(*window, "6011");
    EXPECT_EQ(window->geSyntetikaText->GetText(), "");
    window->SetActiveControl(window->geUcetText);
    testkit::ProcessEvents();
    EXPECT_TRUE(window->MenuItemByType(itPrevzit)->Enabled());
    // The empty synthetic name is passed over and the group's name is taken, with the caret left
    // behind it.
    window->MenuClick(nullptr, itPrevzit);
    EXPECT_EQ(window->geUcetText->GetText(), "Tržby za vlastní výkony");
    EXPECT_EQ(window->geUcetText->SelStart(), static_cast<int>(window->geUcetText->GetText().size()));
    // A foreign name is filled from the foreign names above, here the one of class 6.
    window->SetActiveControl(window->geSkupinaTextZahr);
    window->TakeOverName();
    EXPECT_EQ(window->geSkupinaTextZahr->GetText(), "Výnosy EN");
    window->SetActiveControl(window->geTridaText);
    window->TakeOverName();
    EXPECT_EQ(window->geTridaText->GetText(), "Výnosy") << "the class has nothing above it";
}

// F2 is the menu item's key.
TEST_F(ChartOfAccounts, TheKeyF2TakesTheNameOver) {
    AddSuppliers();
    auto window = OpenWindow();
    EnterAccount(*window, "3111");
    // Empties the synthetic account's name, so the name expected below can only come from the
    // group 31.
    window->geSyntetikaText->SetText("");
    window->SetActiveControl(window->geSyntetikaText);
    testkit::ProcessEvents();
    testkit::KeyClick(window->geSyntetikaText, Qt::Key_F2);
    testkit::ProcessEvents();
    EXPECT_EQ(window->geSyntetikaText->GetText(), "Pohledávky");
}

// A saved account is selected after its synthetic account: what is typed
// there keeps the levels above.
TEST_F(ChartOfAccounts, TypingAfterTheSyntheticAccountEmptiesOnlyTheAccountsTexts) {
    AddSuppliers();
    auto window = OpenWindow();
    EnterAccount(*window, "3111");
    testkit::Click(window->sbOk);
    // Offset 3 with length 1 selects the last "1" of 3111, so the typed "2" replaces it and gives
    // 3112. The account's name and attribute are emptied, while 311 and the levels above still
    // apply and stay.
    EXPECT_EQ(window->geUcet->SelStart(), 3);
    EXPECT_EQ(window->geUcet->SelLength(), 1);
    testkit::Keys(window->geUcet, "2");
    EXPECT_EQ(window->geUcet->GetText(), "3112");
    EXPECT_EQ(window->geUcetText->GetText(), "");
    EXPECT_EQ(window->geAtr->GetText(), "");
    EXPECT_EQ(window->geSyntetikaText->GetText(), "Odběratelé");
    EXPECT_EQ(window->lSyntetika->Caption(), "311");
    // The "9" goes in at offset 1 and the caret ends behind the second character. The group is no
    // longer the loaded one; the class is.
    window->geUcet->SetSelStart(1);
    window->geUcet->SetSelLength(0);
    testkit::Keys(window->geUcet, "9");
    EXPECT_EQ(window->lSkupina->Caption(), "") << "caret after the second character: all but the class";
    EXPECT_EQ(window->geTridaText->GetText(), "Zúčtovací vztahy");
    window->geUcet->SetSelStart(0);
    window->geUcet->SetSelLength(0);
    testkit::Keys(window->geUcet, "8");
    EXPECT_EQ(window->lTrida->Caption(), "") << "caret after the first character: everything";
    EXPECT_EQ(window->geTridaText->GetText(), "");
}

// Closing the window with a typed account asks first; No keeps it open.
TEST_F(ChartOfAccounts, ClosingWithATypedAccountAsks) {
    auto window = OpenWindow();
    window->SetActiveControl(window->geUcet);
    testkit::Keys(window->geUcet, "50");
    // The question depends on this flag, so the rest would prove nothing without it. The account
    // has not been left, which means it was not validated either.
    ASSERT_TRUE(window->geUcet->Modified());
    Boxes->Answer(mrNo);
    TCloseAction action = caHide;
    // The handler is called directly, so the window is not really closed and can be asked a second
    // time. No turns the action into caNone, Yes into caFree.
    window->FormClose(window.get(), action);
    EXPECT_EQ(action, caNone);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetText(126) + ".\n\r" + GetText(133)});
    Boxes->Answer(mrYes);
    action = caHide;
    window->FormClose(window.get(), action);
    EXPECT_EQ(action, caFree);
}

TEST_F(ChartOfAccounts, CancelAsksOnlyAfterAChangeAndPutsTheLoadedTextsBack) {
    AddSuppliers();
    auto window = OpenWindow();
    EnterAccount(*window, "3111");
    window->geUcetText->SetText("Jiný název");
    // Marks the name as changed; Cancel puts its question for a modified text.
    window->geUcetText->SetModified(true);
    Boxes->Answer(mrNo);
    testkit::Click(window->sbEsc);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetText(133)});
    EXPECT_EQ(window->geUcetText->GetText(), "Jiný název");
    Boxes->Answer(mrYes);
    window->CancelAction();
    // After Yes the loaded name is back, the account edit is unlocked and Cancel is disabled
    // again.
    EXPECT_EQ(window->geUcetText->GetText(), "Odběratelé tuzemští");
    EXPECT_FALSE(window->geUcet->ReadOnly());
    EXPECT_FALSE(window->sbEsc->Enabled());
    // The list of questions grows through the test: one for No, one for Yes. It must still be two
    // after the last cancel, since selecting text is no change.
    EXPECT_EQ(BoxTexts().size(), 2u);
    window->geUcet->SelectAll();
    window->CancelAction();
    EXPECT_EQ(BoxTexts().size(), 2u) << "no question without a change";
}

// ---- the dispatcher's editor of UR ----

TEST_F(ChartOfAccounts, TheDispatcherOpensANewAccountEmptyAndReadsTheSavedAccountBack) {
    AddSuppliers();
    auto list = ListOf("UR");
    TModifyCiselnik modifier(list.get());
    bool shown = false;
    // Modify does not return before its window is closed, so the watch has to work the window from
    // inside. Returning false asks to be called again, here until the window has painted; true
    // ends the watch.
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmPduZur>(); },
                             [&](TCustomForm* form) {
                                 auto* window = static_cast<TFrmPduZur*>(form);
                                 if (!window->Painted())
                                     return false;
                                 shown = true;
                                 EXPECT_EQ(window->FromCiselnik, 1);
                                 EXPECT_EQ(window->FormStyle(), fsNormal);
                                 EXPECT_EQ(window->geUcet->GetText(), "");
                                 EXPECT_FALSE(window->geUcet->ReadOnly());
                                 EXPECT_FALSE(window->sbOk->Enabled());
                                 // Cancel is enabled even with an empty account, unlike in the
                                 // module window.
                                 EXPECT_TRUE(window->sbEsc->Enabled());
                                 EnterAccount(*window, "3113");
                                 window->geUcetText->SetText("Odběratelé ostatní");
                                 window->geTyp->SetText("A");
                                 testkit::Click(window->sbOk);
                                 return true;
                             });
    // The second argument picks the action: 0 a new account, 1 an existing one, 2 a deletion. For
    // a new account the code passed in, "9999", does not show up in the edit.
    EXPECT_TRUE(modifier.Modify("9999", 0, 24, false));
    EXPECT_TRUE(shown);
    // The code saved in the window comes back, not the one passed in; value and column name each
    // end in a semicolon.
    EXPECT_EQ(modifier.ResultValues, "3113;");
    EXPECT_EQ(modifier.ResultColumns, "UR;");
    EXPECT_EQ(Row("3113"), "3113,Odběratelé ostatní,,A,N");
}

TEST_F(ChartOfAccounts, TheDispatcherShowsAnAccountLockedAndEscWithoutChangesGivesTwo) {
    AddSuppliers();
    auto list = ListOf("UR");
    TModifyCiselnik modifier(list.get());
    // No valid result, so the comparison below fails if the watch never gets to the window.
    int result = -1;
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmPduZur>(); },
                             [&](TCustomForm* form) {
                                 auto* window = static_cast<TFrmPduZur*>(form);
                                 if (!window->Painted())
                                     return false;
                                 EXPECT_EQ(window->geUcet->GetText(), "3112");
                                 EXPECT_TRUE(window->geUcet->ReadOnly());
                                 EXPECT_EQ(window->ActiveControl(), window->geUcetText);
                                 EXPECT_EQ(window->geUcetText->GetText(), "Odběratelé zahraniční");
                                 testkit::KeyClick(window->geUcetText, Qt::Key_Escape);
                                 // Read inside the watch, while the window still exists. Modify
                                 // itself reports the cancel as false with empty result values.
                                 result = window->ModalResult();
                                 return true;
                             });
    EXPECT_FALSE(modifier.Modify("3112", 1, 24, false));
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(BoxTexts().empty()) << "no question";
    EXPECT_EQ(modifier.ResultValues, "");
}

TEST_F(ChartOfAccounts, TheDispatcherDeletesAnAccountByItsCodeWithoutTheWindow) {
    AddSuppliers();
    auto list = ListOf("UR");
    TModifyCiselnik modifier(list.get());
    // This watch is a trap: the deletion has to finish without a window, and one that opens fails
    // the test.
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmPduZur>(); },
                             [&](TCustomForm*) {
                                 ADD_FAILURE() << "the window opened";
                                 return true;
                             });
    EXPECT_TRUE(modifier.Modify("3112", 2, 24, false));
    EXPECT_EQ(Row("3112"), "");
    EXPECT_EQ(Row("3111"), "3111,Odběratelé tuzemští,Odběratelé tuzemští EN,A,N");
}

// ---- F9 and the foreign names ----

class ChartOfAccountsConfig : public ChartOfAccounts {
protected:
    // The context is a virtual function of the fixture, so a test that runs at another level needs
    // a fixture class of its own.
    testkit::WorkContext TestContext() const override { return {.Level = 11}; }
};

TEST_F(ChartOfAccountsConfig, F9OpensTheScreenOfGroup107AndAStoredSwitchShowsTheForeignNames) {
    auto window = OpenWindow();
    EXPECT_FALSE(window->pZahr->Visible());
    // F9 in an empty name; the account edit keeps its keys while it holds
    // no account.
    window->SetActiveControl(window->geUcetText);
    testkit::ProcessEvents();
    // The first function sends the key and the second works the screen that opens, ending with
    // OkAction, which stores the switch.
    EXPECT_TRUE(testkit::WhileShown<TfrmCfg30>(
        [&] { testkit::KeyClick(window->geUcetText, Qt::Key_F9); },
        [](TfrmCfg30* screen) {
            EXPECT_FALSE(screen->chkIDG264_1->Checked());
            screen->chkIDG264_1->SetChecked(true);
            screen->OkAction();
        }));
    // The open window follows the new setting at once: the panel appears and the top part grows
    // from 110 to 217. The check below reads the parameter that UseForeignNames writes.
    EXPECT_TRUE(window->pZahr->Visible());
    EXPECT_EQ(window->pTop->Height(), 217);
    EXPECT_TRUE(Config()->Param(&IDG264, 107, "PDU", 24, "", "").GetAsBoolean());
}

// With KEL_SHOT_DIR set the pictures go there (README, developer section).
TEST_F(ChartOfAccounts, ScreenshotWithTheForeignNamesAndTheChartTypeOneInfo) {
    // Both settings are stored before the window opens, so it comes up with its panel and its
    // rules already right.
    UseChartType(1);
    UseForeignNames(true);
    AddSuppliers();
    auto window = OpenWindow();
    EXPECT_TRUE(window->pZahr->Visible());
    EnterAccount(*window, "3111");
    window->SetActiveControl(window->geUcetText);
    testkit::Pump(50);
    const QImage shot = testkit::Grab(window.get());
    EXPECT_GE(shot.width(), 600);
    // Without the variable nothing is written and the test still checks that the window can be
    // drawn, with a width of at least 600.
    if (const char* folder = std::getenv("KEL_SHOT_DIR")) {
        EXPECT_TRUE(shot.save(QString::fromUtf8(folder) + QStringLiteral("/chart-of-accounts.png")));
    }
}

}  // namespace
