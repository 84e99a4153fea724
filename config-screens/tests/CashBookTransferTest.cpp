// The cash-book transfer configuration screen, opened through the registry
// on the work database of the engine.

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cKELCis.h"
#include "fCfgSc39.h"
#include "uCfgScreens.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

// The address the screen is opened at. The list flags are stored under it as it stands; the other
// values go through JduAt.
const ScreenAddress kAt{.IDM = 580, .DE = "PDU", .RR = 24, .RD = "R1", .OP = "OPERAC"};

// The cash book's values: the screen's IDM with DE "JDU".
ScreenAddress JduAt(const std::string& OP = kAt.OP) {
    // Works on a copy, so kAt keeps its DE "PDU". IDM, RR and RD carry over, and a call without an
    // argument keeps the OP "OPERAC" too.
    ScreenAddress at = kAt;
    at.DE = "JDU";
    at.OP = OP;
    return at;
}

class CashBookTransfer : public ConfigScreenTest {
protected:
    // The edits' lists read the database, as in the program.
    void SetUp() override {
        // The base's set-up comes first and the lookups are added on top of it; TearDown undoes
        // the two in the opposite order.
        ConfigScreenTest::SetUp();
        InstallCodeListLookups();
    }
    void TearDown() override {
        RemoveCodeListLookups();
        ConfigScreenTest::TearDown();
    }
    // OpenGroup opens the screen for the address, and Answer runs while a TfrmCfg39 is shown.
    // Answer has to end the run itself; each one here finishes with a click on btnOk or btnCancel.
    // The EXPECT_TRUE reports a screen that did not appear without stopping the test.
    static void Open(const std::function<void(TfrmCfg39*)>& Answer, const ScreenAddress& At = kAt) {
        EXPECT_TRUE(WhileShown<TfrmCfg39>([&] { testkit::OpenGroup(At); }, Answer));
    }
    // The four operation codes share the descriptor IDG599 and differ in the OP part of the
    // address: "PPR", "VPR", "PZK" and "VZK". Reading one of them means passing that OP in place
    // of "OPERAC".
    static std::string Operation(const std::string& OP) {
        const ScreenAddress at = JduAt(OP);
        return Config()->Param(&IDG599, at.IDM, at.DE, at.RR, at.RD, at.OP).GetAsString();
    }
};

TEST_F(CashBookTransfer, NothingStoredShowsTheDefaults) {
    Open([](TfrmCfg39* screen) {
        EXPECT_EQ(screen->Caption(), ::GetText(1303));
        EXPECT_EQ(screen->ClassName(), "TfrmCfg39");
        EXPECT_EQ(screen->ScreenNo, 30);
        EXPECT_EQ(screen->rgOpPd->ItemIndex(), 0);
        EXPECT_EQ(screen->rgTxTu->ItemIndex(), 0);
        // The third choice is the default here, and its text, checked next, says that the
        // operation code in the records is left empty.
        EXPECT_EQ(screen->rgOpEv->ItemIndex(), 2);
        EXPECT_EQ(screen->rgOpEv->Items()->Strings(2), "Kód operací v evidencích nechat prázdný");
        for (TGuptaEdit* edit : screen->OperationEdits()) {
            EXPECT_EQ(edit->GetText(), "") << edit->Name();
            EXPECT_EQ(edit->ActionCode(), TActionCode::acOPJDU);
        }
        EXPECT_TRUE(screen->chkIDG638_1->Checked());
        EXPECT_TRUE(screen->chkIDG660_1->Enabled());
        EXPECT_TRUE(screen->chkIDG19_1->Checked());
        EXPECT_TRUE(screen->chkIDG497_1->Checked());
        EXPECT_EQ(screen->chkIDG497_1->Caption(), IDG497.Name);
        EXPECT_EQ(screen->ListBoxes[1][1]->Name(), "chkIdg115_2_1");
        EXPECT_EQ(screen->ListBoxes[1][1]->Caption(), "Kódy DPH");
        EXPECT_FALSE(screen->sbCis->Enabled());
        EXPECT_FALSE(screen->GroupBox2->Enabled());
        EXPECT_TRUE(screen->chkIDG485_1->Enabled());
        EXPECT_EQ(screen->pcJduCfg->ActivePage(), screen->tsDenik);
        // Starts at a number none of the pages answers, so the first 619 has to come from
        // GetHelpIdm.
        int help = 0;
        screen->GetHelpIdm(help);
        EXPECT_EQ(help, 619);
        screen->pcJduCfg->SetActivePage(screen->tsPrenos);
        screen->GetHelpIdm(help);
        EXPECT_EQ(help, 622);
        screen->pcJduCfg->SetActivePage(screen->tsPrenosEv);
        // The variable still holds 622 from the page before, so the 619 expected below proves that
        // this page sets the number itself.
        screen->GetHelpIdm(help);
        EXPECT_EQ(help, 619);
        testkit::Click(screen->btnCancel);
    });
}

TEST_F(CashBookTransfer, StoredValuesLoadAndOkWritesThemUnderJdu) {
    // With this flag off the screen opens with chkIDG660_1 disabled; the click further down turns
    // the flag on and has to enable the box at once.
    StoreBoolean(&IDG638, JduAt(), false);
    StoreInteger(&IDG481, JduAt(), 1);
    StoreInteger(&IDG491, JduAt(), 2);
    StoreBoolean(&IDG488, JduAt(), true);
    // Stored under the OP "PPR", which is the value edOpPrP shows.
    StoreString(&IDG599, JduAt("PPR"), "PREPL");
    Open([](TfrmCfg39* screen) {
        EXPECT_FALSE(screen->chkIDG638_1->Checked());
        EXPECT_FALSE(screen->chkIDG660_1->Enabled());
        // The click does two jobs: it enables the dependent box, and it turns the stored false
        // into the true that is expected of IDG638 after OK.
        testkit::Click(screen->chkIDG638_1);
        EXPECT_TRUE(screen->chkIDG660_1->Enabled());
        EXPECT_EQ(screen->rgOpPd->ItemIndex(), 1);
        EXPECT_EQ(screen->rgTxTu->ItemIndex(), 2);
        EXPECT_TRUE(screen->chkIDG488_1->Checked());
        EXPECT_EQ(screen->edOpPrP->GetText(), "PREPL");
        // The choice made here is read back after OK as the integer 1 of IDG482.
        screen->rgOpEv->SetItemIndex(1);
        screen->chkIDG600_1->SetChecked(true);
        testkit::Click(screen->btnOk);
    });
    const ScreenAddress at = JduAt();
    // The return type is spelled out because a plain auto would drop the reference and return a
    // copy of the parameter.
    auto param = [&](PIDG descriptor) -> TConfigOvl& {
        return Config()->Param(descriptor, at.IDM, at.DE, at.RR, at.RD, at.OP);
    };
    EXPECT_TRUE(param(&IDG638).GetAsBoolean());
    EXPECT_EQ(param(&IDG482).GetAsInteger(), 1);
    EXPECT_TRUE(param(&IDG600).GetAsBoolean());
    EXPECT_EQ(Operation("PPR"), "PREPL");
    // The same descriptor read at the screen's own DE "PDU" has to stay false, which shows that OK
    // wrote the flag under "JDU" and nowhere the screen's address would find it.
    EXPECT_FALSE(Config()->Param(&IDG600, 580, "PDU", 24, "R1", "OPERAC").GetAsBoolean()) << "not under the screen's DE";
}

// Changing one operation code changes only its own value of 599; the
// codes left as shown write no rows.
TEST_F(CashBookTransfer, TheFourOperationCodesAreIndependent) {
    // OK without a change comes first, to fix the count at zero rows; the single row after the
    // second opening is then due to the one edited code.
    Open([](TfrmCfg39* screen) { testkit::Click(screen->btnOk); });
    EXPECT_EQ(StoredRows(&IDG599), 0);
    Open([](TfrmCfg39* screen) {
        screen->edOpZkV->SetText("ZAOKR");
        testkit::Click(screen->btnOk);
    });
    EXPECT_EQ(StoredRows(&IDG599), 1);
    const std::string stored = StoredText(&IDG599);
    // First and last find agree when the text occurs no more than once. That the code is there at
    // all, and under the right OP, is settled by the next check.
    EXPECT_EQ(stored.find("ZAOKR"), stored.rfind("ZAOKR")) << stored;
    EXPECT_EQ(Operation("VZK"), "ZAOKR");
    for (const char* op : {"PZK", "PPR", "VPR"})
        EXPECT_EQ(Operation(op), "") << op;
}

// The flags follow the screen's own DE, the other values DE "JDU".
TEST_F(CashBookTransfer, TheListFlagsFollowTheScreensDe) {
    // Stored for "PDU" alone, while the flag on the next line is stored under "JDU". Opened at
    // "PDU" both show as set; opened at "PKP" the list flag is off and the "JDU" one is still on.
    StoreString(&IDG35, kAt, "AN");
    StoreBoolean(&IDG527, JduAt(), true);
    ScreenAddress other = kAt;
    other.DE = "PKP";
    for (const ScreenAddress& at : {kAt, other}) {
        SCOPED_TRACE(at.DE);
        // Set anew for each address, so a value from the first opening cannot pass for one of the
        // second.
        bool first = false, copies = false;
        Open(
            [&](TfrmCfg39* screen) {
                first = screen->ListBoxes[2][0]->Checked();
                copies = screen->chkIDG527_1->Checked();
                testkit::Click(screen->btnCancel);
            },
            at);
        // True in the first round and false in the second, where nothing was stored under "PKP".
        EXPECT_EQ(first, at.DE == "PDU");
        EXPECT_TRUE(copies);
    }
}

// A short flag text goes through the guarded read: the rows after it and
// the values after the rows still load, and OK writes them back.
TEST_F(CashBookTransfer, AShortListFlagTextLeavesTheLaterValuesAsStored) {
    // The spoiled row. IDG9 stands for a row after it and IDG484 for a value loaded after the
    // rows; both are stored with texts or flags that must come back unchanged once OK has written
    // everything.
    StoreString(&IDG33, kAt, "");
    StoreString(&IDG9, kAt, "NA");
    StoreBoolean(&IDG484, JduAt(), true);
    testkit::DialogRecorder dialogs;
    Open([](TfrmCfg39* screen) { testkit::Click(screen->btnOk); });
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(Config()->Param(&IDG9, 580, "PDU", 24, "R1", "OPERAC").GetAsString(), "NA");
    EXPECT_TRUE(Config()->Param(&IDG484, 580, "JDU", 24, "R1", "OPERAC").GetAsBoolean());
}

// The lists offer the cash book's codes of the edit's direction, and carry
// the kind, the direction and its letter for a new code's editor.
TEST_F(CashBookTransfer, TheOperationListsOfferTheCodesOfTheirDirection) {
    const std::string table = testkit::WorkTable("OP");
    // ATMD gives the direction: 1 for a receipt, -1 for an expense, and NULL in the third row for
    // a code that both directions offer.
    testkit::WorkExec("INSERT INTO " + table + " (OP, NZOP, DE, ATMD) VALUES ('PRIJEM', 'Příjem hotově', 'JDU', 1)");
    testkit::WorkExec("INSERT INTO " + table + " (OP, NZOP, DE, ATMD) VALUES ('VYDEJ', 'Výdej hotově', 'JDU', -1)");
    testkit::WorkExec("INSERT INTO " + table + " (OP, NZOP, DE, ATMD) VALUES ('OBA', 'Oba směry', 'JDU', NULL)");
    Open([](TfrmCfg39* screen) {
        EXPECT_TRUE(screen->edOpPrV->IsValidValue("VYDEJ"));
        EXPECT_FALSE(screen->edOpPrV->IsValidValue("PRIJEM"));
        EXPECT_TRUE(screen->edOpPrV->IsValidValue("OBA"));
        EXPECT_FALSE(screen->edOpPrV->IsValidValue("VYDAJ")) << "a code of another register";
        // A reference into the open screen, so its checks stand before the click on Cancel.
        const TCiselnik& expense = screen->edOpPrV->Ciselnik();
        EXPECT_EQ(expense.DocumentKind(), "JDU");
        EXPECT_EQ(expense.Direction(), -1);
        EXPECT_EQ(expense.KindLetter, "V");
        // A search from the end limited to position 0 is a test for a prefix: the filter has to
        // begin with the kind and continue with a bracketed condition, whose text is left open.
        EXPECT_EQ(expense.Where().rfind("DE = 'JDU' AND (", 0), 0u) << expense.Where();

        EXPECT_TRUE(screen->edOpPrP->IsValidValue("PRIJEM"));
        EXPECT_FALSE(screen->edOpPrP->IsValidValue("VYDEJ"));
        EXPECT_TRUE(screen->edOpPrP->IsValidValue("OBA"));
        const TCiselnik& receipt = screen->edOpPrP->Ciselnik();
        EXPECT_EQ(receipt.Direction(), 1);
        EXPECT_EQ(receipt.KindLetter, "P");
        // The second pair of edits splits the same way: the receipt code is refused by the V edit
        // and accepted by the P edit.
        EXPECT_FALSE(screen->edOpZkV->IsValidValue("PRIJEM"));
        EXPECT_TRUE(screen->edOpZkP->IsValidValue("PRIJEM"));
        testkit::Click(screen->btnCancel);
    });
}

}  // namespace
