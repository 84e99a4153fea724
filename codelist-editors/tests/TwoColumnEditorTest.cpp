// The editor of cost centres, jobs, actions and KDKZ, told its columns by
// the dispatcher's column kinds; and the institutions' editor with its two
// notices and the flags of a new institution.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "fModKDIN.h"
#include "fModZSA.h"
#include "Forms.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// Adds nothing to the base; it gives these tests a group name of their own.
class TwoColumnEditorTest : public EditorTest {};

// Mode 6 with an empty key opens a new entry with its code edit free to type in.
TEST_F(TwoColumnEditorTest, ACostCentreTakesTheTitlesHelpAndRightsOfItsKinds) {
    auto list = ListOf("ST");
    std::string shown;
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyZakStrAkce>(list.get(), "", 6,
                                               [&](TFrmModifyZakStrAkce* form) {
                                                   // What the editor was told is gathered into one text
                                                   // while the form exists: two captions, the help
                                                   // number, the rights module, and the key and name
                                                   // columns. One comparison then shows any that is
                                                   // off.
                                                   shown = form->lbKod->Caption() + "|" + form->lbNazev->Caption() +
                                                           "|" + std::to_string(form->GetHelpNumber()) + "|" +
                                                           form->RightsModule + "|" + form->KeyColumn + "|" +
                                                           form->NameColumn;
                                                   // Typed in lower case on purpose: the results, the
                                                   // table and the notice must all hold "S1".
                                                   form->edKod->SetText("s1");
                                                   form->edNazev->SetText("Dílna");
                                                   form->bOk->Click();
                                               },
                                               &values));
    EXPECT_EQ(shown, "Středisko|Název střediska|314|ST|ST|NZST");
    EXPECT_EQ(values, "S1;Dílna");
    EXPECT_EQ(Rows("SELECT ST, NZST FROM " + TableOf("ST") + " WHERE ST = 'S1'"), "S1,Dílna");
    // The record holds operation 0 for a new entry, company 1 at offset 4, the year at 12 and the
    // code at 16. The environment's two-digit year 24 arrives here as 2024.
    EXPECT_EQ(NoticesOf(pchST),
              std::vector<std::string>{RecordOf(32, 0, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 5, "S1"}})});
}

// A rename is a change, mode 1, in which the key passed in and the code written differ.
TEST_F(TwoColumnEditorTest, ARenamedJobGivesTheNewCodeInItsResultsAndTheOldInItsNotice) {
    Exec("INSERT INTO " + TableOf("ZA") + " (ZA, NZZA) VALUES ('Z1', 'Zakázka')");
    auto list = ListOf("ZA");
    // The key-prefix warning of the change modes reads the list.
    list->SetSelectColumns("ZA,NZZA,OZ");
    list->SetTableTemplate("ZA#");
    list->SetOrderBy("ZA");
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyZakStrAkce>(list.get(), "Z1", 1,
                                               [&](TFrmModifyZakStrAkce* form) {
                                                   // The rename button comes first, as it opens the
                                                   // edit for the new code that the next step fills.
                                                   form->bPrejmenovani->Click();
                                                   form->geKodNEW->SetText("z2");
                                                   form->bOk->Click();
                                               },
                                               &values));
    EXPECT_EQ(values, "Z2;Zakázka");
    // Asks for both codes at once: the single row Z2 proves that the entry was renamed and not
    // copied beside Z1.
    EXPECT_EQ(Rows("SELECT ZA, NZZA FROM " + TableOf("ZA") + " WHERE ZA IN ('Z1', 'Z2')"), "Z2,Zakázka");
    // The notice names the entry by Z1, the code it had before the save, with operation 1.
    EXPECT_EQ(NoticesOf(pchZA),
              std::vector<std::string>{RecordOf(32, 1, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 5, "Z1"}})});
}

TEST_F(TwoColumnEditorTest, AChangedActionIsAnnouncedAsAChange) {
    Exec("INSERT INTO " + TableOf("AK") + " (AK, NZAK) VALUES ('A1', 'Akce')");
    auto list = ListOf("AK");
    list->SetSelectColumns("AK,NZAK,OZ");
    list->SetTableTemplate("AK#");
    list->SetOrderBy("AK");
    EXPECT_TRUE(EditWith<TFrmModifyZakStrAkce>(list.get(), "A1", 1, [&](TFrmModifyZakStrAkce* form) {
        // Only the name is changed, so the key in the notice and the code in the table are both
        // still A1.
        form->edNazev->SetText("Výprodej");
        form->bOk->Click();
    }));
    EXPECT_EQ(Rows("SELECT NZAK FROM " + TableOf("AK") + " WHERE AK = 'A1'"), "Výprodej");
    EXPECT_EQ(NoticesOf(pchAK),
              std::vector<std::string>{RecordOf(32, 1, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 5, "A1"}})});
}

// The KDKZ list runs on its company's table while the editor is open; its
// own code is back after the editor, also after a cancel. No rename, no
// help, no notice.
TEST_F(TwoColumnEditorTest, TheKdkzListHasNoRenameHelpOrNotice) {
    auto list = ListOf("KDKZ_CIS");
    list->SetSelectColumns("KDKZ,NZKZ");
    list->SetTableTemplate("KDKZ#");
    list->SetOrderBy("KDKZ");
    // Filled inside the steps, because the list has its own code back by the time EditWith
    // returns.
    std::string during;
    int help = 0;
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyZakStrAkce>(list.get(), "", 6,
                                               [&](TFrmModifyZakStrAkce* form) {
                                                   during = list->TableCode();
                                                   help = form->GetHelpNumber();
                                                   form->edKod->SetText("k1");
                                                   form->edNazev->SetText("Konečný");
                                                   form->bOk->Click();
                                               },
                                               &values));
    // KDKZ followed by the company in three digits, here 001.
    EXPECT_EQ(during, "KDKZ001");
    // A help number of -1 stands for no help.
    EXPECT_EQ(help, -1);
    EXPECT_EQ(values, "K1;Konečný");
    EXPECT_EQ(list->TableCode(), "KDKZ_CIS");
    EXPECT_EQ(Rows("SELECT KDKZ, NZKZ FROM " + testkit::WorkTable("KDKZ")), "K1,Konečný");
    bool renameOff = false;
    std::string loaded;
    // The second pass changes the entry just written and leaves it by Escape, hence the expected
    // false.
    EXPECT_FALSE(EditWith<TFrmModifyZakStrAkce>(list.get(), "K1", 1, [&](TFrmModifyZakStrAkce* form) {
        during = list->TableCode();
        loaded = form->edNazev->Text();
        renameOff = !form->bPrejmenovani->Enabled();
        // The handler is called directly, since the button is disabled; it must refuse the rename
        // by itself too.
        form->bPrejmenovaniClick(form->bPrejmenovani);
        // Stays true only if the button was disabled before the call and the new-code edit is
        // still hidden after it.
        renameOff = renameOff && !form->geKodNEW->Visible();
        testkit::KeyClick(Qt::Key_Escape);
    }));
    EXPECT_EQ(during, "KDKZ001");
    EXPECT_EQ(loaded, "Konečný");
    EXPECT_TRUE(renameOff);
    EXPECT_EQ(list->TableCode(), "KDKZ_CIS");
    // No notice is cleared between the two passes, so this covers the saved entry as well as the
    // cancelled one.
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

// Keeps the table's name for the queries and a list that already carries an institution type.
class InstitutionEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Table = TableOf("KDIN");
        List = ListOf("KDIN_CIS");
        // The type a new institution takes over; a changed one shows its stored type instead, as
        // the second test expects.
        List->PresetText = "01";
    }
    std::string Table;
    std::unique_ptr<TCiselnik> List;
};

TEST_F(InstitutionEditorTest, ANewInstitutionGetsItsTypeAndFlagsAndTwoNotices) {
    bool typeLocked = false;
    std::string values;
    EXPECT_TRUE(EditWith<TfrmModifyKDIN>(List.get(), "", 6,
                                         [&](TfrmModifyKDIN* form) {
                                             // The preset type is shown but locked, there is no
                                             // rename for a new entry, and the focus waits on the
                                             // code.
                                             typeLocked = form->edTPIN->ReadOnly() && form->edTPIN->Text() == "01" &&
                                                          !form->bPrejmenovani->Visible() &&
                                                          form->ActiveControl() == form->edKod;
                                             // Typed whole: the code holds the five characters
                                             // of the notice's room.
                                             testkit::Activate(form);
                                             // The keys go to the focused control, so this relies
                                             // on edKod having the focus, as noted just above. The
                                             // lower-case letters are stored as ABCD.
                                             testkit::TypeText("abcd");
                                             form->edKDINCS->SetText("100");
                                             form->edNZKDIN->SetText("Roční");
                                             form->bOk->Click();
                                         },
                                         &values));
    EXPECT_TRUE(typeLocked);
    // The last two values, N and A, were not typed; the editor supplies them for a new
    // institution.
    EXPECT_EQ(values, "ABCD;01;100;Roční;N;A");
    EXPECT_EQ(Rows("SELECT KDIN, TPIN, KDINCS, NZKDIN, ATBL, SAZN FROM " + Table), "ABCD,01,100,Roční,N,A");
    // The order counts in this comparison: pchKDIN first, then pchZAM.
    EXPECT_EQ(testkit::CapturedNoticeKinds(), (std::vector<TParamChanged>{pchKDIN, pchZAM}));
    EXPECT_EQ(NoticesOf(pchKDIN), std::vector<std::string>{RecordOf(28, 0, {{4, 0, "", 1}, {12, 5, "ABCD"}})});
    // This record carries the company but no code, unlike the one for pchKDIN.
    EXPECT_EQ(NoticesOf(pchZAM), std::vector<std::string>{RecordOf(24, 0, {{4, 0, "", 1}})});
    EXPECT_EQ(List->TableCode(), "KDIN_CIS");
}

// The flags are set when an institution is made; a change leaves them.
TEST_F(InstitutionEditorTest, AChangedInstitutionKeepsItsStoredFlags) {
    // The flags are stored as A and N, the reverse of what a new institution gets, so overwriting
    // them would be seen.
    Exec("INSERT INTO " + Table + " (KDIN, TPIN, KDINCS, NZKDIN, ATBL, SAZN) VALUES ('IN2', '02', '7', 'Měsíční', "
         "'A', 'N')");
    std::string loaded;
    std::string values;
    EXPECT_TRUE(EditWith<TfrmModifyKDIN>(List.get(), "IN2", 1,
                                         [&](TfrmModifyKDIN* form) {
                                             loaded = form->edTPIN->Text() + "|" + form->edKDINCS->Text() + "|" +
                                                      form->edNZKDIN->Text();
                                             form->edNZKDIN->SetText("Čtvrtletní");
                                             form->bOk->Click();
                                         },
                                         &values));
    EXPECT_EQ(loaded, "02|7|Měsíční");
    // Four values come back from a change, against six from a new entry, because the flags are
    // left out.
    EXPECT_EQ(values, "IN2;02;7;Čtvrtletní");
    EXPECT_EQ(Rows("SELECT NZKDIN, ATBL, SAZN FROM " + Table + " WHERE KDIN = 'IN2'"), "Čtvrtletní,A,N");
    EXPECT_EQ(NoticesOf(pchKDIN), std::vector<std::string>{RecordOf(28, 1, {{4, 0, "", 1}, {12, 5, "IN2"}})});
}

}  // namespace
