// The document-kind editors: a bookkeeping kind made with a series of its
// own under the first free code, both in one transaction; a register's
// series given its kind, changed and its kind renamed in one transaction;
// the dispatcher's check that the series is in the list.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "KelSpeedButton.h"
#include "cQueryG.h"
#include "fModDrEv.h"
#include "fModDrPd.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// Drives two dialogs, TFrmModifyDRDKPDU and TFrmModifyDRDKEvid, against real work tables and
// checks what is left behind. A test builds a list, hands it to EditWith with a key and a mode (0
// adds, 1 changes), and fills in the form and presses OK inside the callback. Afterwards it reads
// the tables back through Rows, the message boxes through Boxes and the announcements through
// NoticesOf. Series and Kinds hold the table names the SQL is put together from, so SetUp has to
// fill them before a test body runs. The last test goes through ModifyWith instead, which decides
// whether an editor opens at all.
class DocumentKindTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Series = testkit::WorkTable("RD");
        Kinds = testkit::WorkTable("DRDK");
        // The register editor refuses an empty FLUC, and the rename tests press OK without
        // touching that field, so the OPO series need a value beforehand.
        Exec("UPDATE " + Series + " SET FLUC = 'A' WHERE DE = 'OPO'");
    }
    // The lists as the browser holds them: the bookkeeping kinds, and one
    // row per series of the registers.
    static std::unique_ptr<TCiselnik> PduList(const char* Code) {
        auto list = ListOf(Code);
        list->SetSelectColumns("DRDK,DE,RD");
        list->SetTableTemplate("DRDK#");
        list->SetWhere("DRDK IS NOT NULL");
        list->SetOrderBy("DRDK");
        return list;
    }
    static std::unique_ptr<TCiselnik> EvidList() {
        auto list = ListOf("DRDKEVID");
        // The key of this list is the kind and the series run together: DE 'OPO' and RD '01' are
        // opened as "OPO01". The alias DERD has to match the code column set below.
        list->SetSelectColumns("DE || RD AS DERD, NZRD");
        list->SetCodeColumn("DERD");
        list->SetTableTemplate("RD#");
        list->SetOrderBy("DE, RD");
        return list;
    }
    std::string Series;
    std::string Kinds;
};

TEST_F(DocumentKindTest, ANewBookkeepingKindGetsTheFirstFreeSeries) {
    auto list = PduList("DRDKPDU");
    std::string values;
    // The key goes in as "fa" and is stored as "FA", so the lookups below use upper case.
    EXPECT_TRUE(EditWith<TFrmModifyDRDKPDU>(list.get(), "fa", 0,
                                            [](TFrmModifyDRDKPDU* form) {
                                                EXPECT_EQ(form->Edit1->Text(), "PDU");
                                                EXPECT_EQ(form->edFLUC->Text(), "A");
                                                EXPECT_TRUE(form->edFLUC->ReadOnly());
                                                form->edNazev->SetText("Faktury");
                                                form->edII->SetText("001");
                                                form->bOk->Click();
                                            },
                                            &values));
    // The values handed back are kind, name, II, DE and RD. The PDU series already there is UD, so
    // 00 is free and is taken.
    EXPECT_EQ(values, "FA;Faktury;001;PDU;00");
    // Rows joins columns with commas, so the trailing comma stands for an IMDR without a value.
    EXPECT_EQ(Rows("SELECT NZRD, II, FLUC, IMDR FROM " + Series + " WHERE DE = 'PDU' AND RD = '00'"), "Faktury,001,A,");
    EXPECT_EQ(Rows("SELECT DE, RD, II FROM " + Kinds + " WHERE DRDK = 'FA'"), "PDU,00,001");
    // The text in this notice is the kind code; the register editor below sends the start of the
    // series key instead.
    EXPECT_EQ(NoticesOf(pchDRDK), std::vector<std::string>{RecordOf(28, 0, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 4, "FA"}})});
    EXPECT_EQ(list->TableCode(), "DRDKPDU");
}

// A kind refused after its series was written leaves neither, and the
// dialog stays open.
TEST_F(DocumentKindTest, ARefusedKindLeavesNoSeries) {
    auto list = PduList("DRDK");
    bool open = false;
    // UD is already a kind, so adding it again fails at the second write, when the new series row
    // has been inserted.
    EXPECT_FALSE(EditWith<TFrmModifyDRDKPDU>(list.get(), "UD", 0, [&](TFrmModifyDRDKPDU* form) {
        form->edNazev->SetText("Znovu");
        form->bOk->Click();
        // A modal result still at 0 right after the click means that OK did not close the dialog.
        open = form->ModalResult() == 0;
    }));
    EXPECT_TRUE(open);
    EXPECT_EQ(Boxes->Boxes().size(), 1u) << "the engine's message";
    // Had the series insert survived the refused kind, a second row would stand here beside UD.
    EXPECT_EQ(Rows("SELECT RD FROM " + Series + " WHERE DE = 'PDU' ORDER BY RD"), "UD");
    EXPECT_TRUE(NoticesOf(pchDRDK).empty());
    // A series the database refuses leaves no kind either.
    Boxes->Clear();
    EXPECT_FALSE(EditWith<TFrmModifyDRDKPDU>(list.get(), "FB", 0, [&](TFrmModifyDRDKPDU* form) {
        form->edNazev->SetText("Faktury");
        // Here the first of the two writes fails, on an II code that the series table does not
        // accept.
        form->edII->SetText("QQQ");
        form->bOk->Click();
    }));
    EXPECT_EQ(Rows("SELECT DRDK FROM " + Kinds + " WHERE DRDK = 'FB'"), "");
    EXPECT_EQ(Rows("SELECT RD FROM " + Series + " WHERE DE = 'PDU' ORDER BY RD"), "UD");
}

TEST_F(DocumentKindTest, AChangedBookkeepingKindRenamesItsSeries) {
    // The change below moves the series to II 002, so that code is put in place first.
    Exec("INSERT INTO " + testkit::WorkTable("II") + " (II, NZII) VALUES ('002', 'Druhá')");
    auto list = PduList("DRDKPDU");
    EXPECT_TRUE(EditWith<TFrmModifyDRDKPDU>(list.get(), "UD", 1, [](TFrmModifyDRDKPDU* form) {
        EXPECT_EQ(form->edNazev->Text(), "Účetní doklady");
        // The form is opened by kind and finds the series belonging to it; in this data both carry
        // the code UD. The name and II can change, the code cannot.
        EXPECT_EQ(form->SeriesCode, "UD");
        EXPECT_TRUE(form->edKod->ReadOnly());
        EXPECT_FALSE(form->bPrejmenovani->Enabled());
        form->edNazev->SetText("Interní doklady");
        form->edII->SetText("002");
        form->bOk->Click();
    }));
    EXPECT_EQ(Rows("SELECT NZRD, II FROM " + Series + " WHERE DE = 'PDU' AND RD = 'UD'"), "Interní doklady,002");
    // II is kept in both tables, so a change has to reach the kind's row as well as the series
    // row. The two writes are still announced once.
    EXPECT_EQ(Rows("SELECT DRDK, II FROM " + Kinds + " WHERE DE = 'PDU'"), "UD,002");
    EXPECT_EQ(NoticesOf(pchDRDK).size(), 1u);
}

// A series without a kind, opened for a change, is given one; the notice
// carries four characters of the series code.
TEST_F(DocumentKindTest, ASeriesWithoutAKindIsGivenOne) {
    // Inserted after SetUp has run its update, so this row keeps 'N' and the form must show the
    // row's own flag.
    Exec("INSERT INTO " + Series + " (DE, RD, II, NZRD, FLUC) VALUES ('OPO', '01', '001', 'Pohledávky', 'N')");
    auto list = EvidList();
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyDRDKEvid>(list.get(), "OPO01", 1,
                                             [](TFrmModifyDRDKEvid* form) {
                                                 // Opened with mode 1, the form turns to mode 0
                                                 // because there is no kind row to change yet, which
                                                 // is also why the kind code can be typed.
                                                 EXPECT_EQ(form->Mode, 0);
                                                 EXPECT_FALSE(form->edDRDK->ReadOnly());
                                                 EXPECT_EQ(form->edKod->Text(), "OPO01");
                                                 EXPECT_EQ(form->edNZRD->Text(), "Pohledávky");
                                                 EXPECT_EQ(form->edFLUC->Text(), "N");
                                                 form->edDRDK->SetText("O1");
                                                 form->edNZRD->SetText("Jiné pohledávky");
                                                 form->bOk->Click();
                                             },
                                             &values));
    EXPECT_EQ(values, "O1;Jiné pohledávky;OPO;01");
    // II was never typed in: the new kind takes 001 from its series.
    EXPECT_EQ(Rows("SELECT DE, RD, II FROM " + Kinds + " WHERE DRDK = 'O1'"), "OPO,01,001");
    EXPECT_EQ(Rows("SELECT NZRD FROM " + Series + " WHERE DE = 'OPO' AND RD = '01'"), "Jiné pohledávky");
    // "OPO01" cut to four characters gives "OPO0"; the new kind O1 does not appear in the notice.
    EXPECT_EQ(NoticesOf(pchDRDK), std::vector<std::string>{RecordOf(28, 0, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 4, "OPO0"}})});
}

TEST_F(DocumentKindTest, AnEmptyAccountFlagIsToldAndNothingWritten) {
    auto list = EvidList();
    bool open = false;
    EXPECT_FALSE(EditWith<TFrmModifyDRDKEvid>(list.get(), "OPOOP", 1, [&](TFrmModifyDRDKEvid* form) {
        EXPECT_EQ(form->edDRDK->Text(), "OP");
        form->edNZRD->SetText("Změna");
        form->edFLUC->SetText("");
        form->bOk->Click();
        // The focus must also land on the field that is missing its value.
        open = form->ModalResult() == 0 && form->ActiveControl() == form->edFLUC;
    }));
    EXPECT_TRUE(open);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Není vyplněn příznak účtovat (A/N)."});
    EXPECT_EQ(Boxes->Boxes()[0].Caption, "Informace");
    EXPECT_EQ(Rows("SELECT NZRD FROM " + Series + " WHERE DE = 'OPO' AND RD = 'OP'"), "Ostatní pohledávky");
    EXPECT_TRUE(NoticesOf(pchDRDK).empty());
}

// The change of a series and the rename of its kind are one transaction:
// a rename that does not happen (the merge into an existing kind is not
// confirmed) leaves the name as it was.
TEST_F(DocumentKindTest, ARenameThatFailsTakesTheChangeWithIt) {
    auto list = EvidList();
    bool autoCommit = false;
    EXPECT_FALSE(EditWith<TFrmModifyDRDKEvid>(list.get(), "OPOOP", 1, [&](TFrmModifyDRDKEvid* form) {
        EXPECT_TRUE(form->bPrejmenovani->Enabled());
        form->bPrejmenovani->Click();
        EXPECT_EQ(form->geKodNEW->Text(), "OP");
        // OZ is an existing kind, so this asks for a merge. No answer is set up for the question,
        // and it counts as not confirmed.
        form->geKodNEW->SetText("OZ");
        form->edNZRD->SetText("Změna");
        form->bOk->Click();
        // Read after the failed save: the query must be back in auto-commit, or later statements
        // would stay in an open transaction. The variable starts as false, so the check cannot
        // pass unless this line ran.
        autoCommit = form->qDRDKEvid->AutoCommit;
    }));
    EXPECT_TRUE(autoCommit);
    EXPECT_EQ(Rows("SELECT NZRD FROM " + Series + " WHERE DE = 'OPO' AND RD = 'OP'"), "Ostatní pohledávky");
    EXPECT_EQ(Rows("SELECT DRDK FROM " + Kinds + " WHERE DE = 'OPO'"), "OP");
    EXPECT_TRUE(NoticesOf(pchDRDK).empty());
}

TEST_F(DocumentKindTest, ARenamedKindTakesTheNewCode) {
    auto list = EvidList();
    EXPECT_TRUE(EditWith<TFrmModifyDRDKEvid>(list.get(), "OPOOP", 1, [&](TFrmModifyDRDKEvid* form) {
        form->bPrejmenovani->Click();
        // Typed in lower case and stored as QB, like a new kind's code.
        form->geKodNEW->SetText("qb");
        form->bOk->Click();
    }));
    EXPECT_EQ(Rows("SELECT DRDK FROM " + Kinds + " WHERE DE = 'OPO'"), "QB");
    EXPECT_EQ(NoticesOf(pchDRDK).size(), 2u);
}

TEST_F(DocumentKindTest, ASeriesNotInTheListOpensNoEditor) {
    auto list = EvidList();
    bool shown = false;
    EXPECT_FALSE(ModifyWith(list.get(), "QQQ99", 1, false, [&](TFrmMainCiselnik* form) {
        shown = true;
        // Closes the form should one open after all, so that a failure ends the test instead of
        // leaving a modal dialog waiting.
        form->SetModalResult(mrCancel);
    }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Byla vybrána neexistující kombinace \n\"DRUHU EVIDENCE\" a ŘADY QQQ99"});
    // The same call with a key that is in the list does open the editor, which shows that the
    // refusal above came from the key.
    EXPECT_TRUE(ModifyWith(list.get(), "OPOOP", 1, false, [&](TFrmMainCiselnik* form) {
        shown = true;
        // The callback receives the base form; the cast holds because this list's code, DRDKEVID,
        // leads to the register editor.
        static_cast<TFrmModifyDRDKEvid*>(form)->bOk->Click();
    }));
    EXPECT_TRUE(shown);
}

}  // namespace
