// The code edits of the configuration screens and panels that may stay
// empty: emptied with the keyboard, Tab leaves each of them, and OK or the
// panel's save stores the empty value.

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cHint.h"
#include "cKELCis.h"
#include "fCfgD253.h"
#include "fCfgPRE.h"
#include "fCfgSc29.h"
#include "fCfgSc39.h"
#include "fCfgScDm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

class EmptyCodeEdits : public ConfigScreenTest {
protected:
    // The edits' code lists read the database, as in the program.
    void SetUp() override {
        ConfigScreenTest::SetUp();
        InstallCodeListLookups();
    }
    void TearDown() override {
        Host.reset();
        RemoveCodeListLookups();
        ConfigScreenTest::TearDown();
    }
    // Empties the edit with the keyboard where its form has the focus, then
    // presses Tab: true when the focus left the empty edit without a bubble
    // or a message.
    bool TabLeavesEmptied(TCustomForm* Form, TGuptaEdit* Edit) {
        testkit::Activate(Form);
        Edit->SetFocus();
        testkit::ProcessEvents();
        testkit::KeyClick(Qt::Key_End);
        for (std::size_t left = Edit->GetText().size(); left > 0; --left)
            testkit::KeyClick(Qt::Key_Backspace);
        const bool emptied = Edit->GetText().empty();
        testkit::KeyClick(Qt::Key_Tab, testkit::ModNone, "\t");
        testkit::ProcessEvents();
        return emptied && Form->ActiveControl() != Edit && HintBubble() == nullptr && Boxes.Boxes().empty();
    }
    // The page of a page control that the control stands on, made the
    // active one.
    static void ShowPageOf(TControl* Control) {
        for (TWinControl* parent = Control->Parent(); parent; parent = parent->Parent())
            if (auto* sheet = dynamic_cast<TTabSheet*>(parent)) {
                sheet->PageControl()->SetActivePage(sheet);
                testkit::ProcessEvents();
            }
    }
    // A form that hosts a panel, with the code-list button of its edits.
    void MakeHost() {
        Host.reset(Create<TForm>(nullptr));
        Host->SetBounds(0, 0, 500, 520);
        Sheet = PlaceControl<TPanel>(Host.get(), Host.get(), "Sheet", 0, 0, 480, 480);
        Button = PlaceControl<TKelSpeedButton>(Host.get(), Host.get(), "btnCis", 0, 485, 25, 25);
        testkit::ShowActive(Host.get());
    }

    testkit::DialogRecorder Boxes;
    TUniquePtr<TForm> Host;
    TPanel* Sheet = nullptr;
    TKelSpeedButton* Button = nullptr;
};

// TfrmCfg29: the stored warehouse of the restriction and the
// recycling fee's operation, whose default is REPO, both emptied; OK
// (Ctrl+Enter) stores the two texts empty.
TEST_F(EmptyCodeEdits, TheStockCardSelectionStoresAnEmptyWarehouseAndOperation) {
    const ScreenAddress at{.IDM = 421, .DE = "PDU"};
    StoreString(&IDG471, at, "11000");
    StoreString(&IDG472, at, "01");
    bool warehouseLeft = false, operationLeft = false;
    std::string shownOperation;
    const TUniquePtr<TfrmCfg29> screen(Create<TfrmCfg29>(nullptr, 26, 421, "PDU", 24, "R1", "OPERAC", "01", "02",
                                                         "", "", TConfigScreenChanged{}));
    ASSERT_TRUE(WhileShown<TfrmCfg29>([&] { screen->ShowModal(); },
                                      [&](TfrmCfg29* shown) {
                                          shownOperation = shown->edOp->GetText();
                                          warehouseLeft = TabLeavesEmptied(shown, shown->edKDSK);
                                          operationLeft = TabLeavesEmptied(shown, shown->edOp);
                                          testkit::CtrlEnter(shown->edOp);
                                      }));
    EXPECT_EQ(shownOperation, "REPO");
    EXPECT_TRUE(warehouseLeft);
    EXPECT_TRUE(operationLeft);
    EXPECT_EQ(screen->ModalResult(), mrOk);
    EXPECT_EQ(Config()->Param(&IDG472, 421, "PDU", -1, "", "").GetAsString(), "");
    EXPECT_EQ(Config()->Param(&IDG757, 421, "PDU", -1, "", "").GetAsString(), "");
    EXPECT_EQ(StoredRows(&IDG757), 1) << "the empty operation is stored, not the default";
}

// TfrmCfg39: the four operation codes of the cash book, each
// emptied; the OK button stores them empty under their OP qualifiers.
TEST_F(EmptyCodeEdits, TheCashBookTransferStoresItsFourOperationsEmpty) {
    const ScreenAddress at{.IDM = 580, .DE = "PDU", .RR = 24, .RD = "R1", .OP = "OPERAC"};
    ScreenAddress jdu = at;
    jdu.DE = "JDU";
    const char* const ops[] = {"PZK", "VZK", "PPR", "VPR"};
    for (const char* op : ops) {
        jdu.OP = op;
        StoreString(&IDG599, jdu, std::string("OP") + op);
    }
    std::string shown, left;
    EXPECT_TRUE(WhileShown<TfrmCfg39>([&] { testkit::OpenGroup(at); },
                                      [&](TfrmCfg39* screen) {
                                          // The edits are on the transfer page.
                                          screen->pcJduCfg->SetActivePage(screen->tsPrenos);
                                          testkit::ProcessEvents();
                                          for (TGuptaEdit* edit : screen->OperationEdits()) {
                                              shown += edit->GetText() + " ";
                                              left += TabLeavesEmptied(screen, edit) ? "1" : "0";
                                          }
                                          testkit::Click(screen->btnOk);
                                      }));
    EXPECT_EQ(shown, "OPPZK OPVZK OPPPR OPVPR ");
    EXPECT_EQ(left, "1111");
    for (const char* op : ops)
        EXPECT_EQ(Config()->Param(&IDG599, 580, "JDU", 24, "R1", op).GetAsString(), "") << op;
}

// The D-253 panel of the issued invoices' screen: the stored
// rounding operation, emptied, is stored empty by OK.
TEST_F(EmptyCodeEdits, TheRoundingPanelStoresAnEmptyOperation) {
    const ScreenAddress at{.IDM = 11, .DE = "VFA", .RR = 24, .RD = "R1", .RA = "01", .RS = "02"};
    StoreString(&IDG693, at, "ZAOKR");
    std::string shown;
    bool left = false;
    EXPECT_TRUE(WhileShown<TfrmCfgDocMember>([&] { testkit::OpenGroup(at); },
                                             [&](TfrmCfgDocMember* screen) {
                                                 TGuptaEdit* operation = screen->D253Panel()->Form()->edOPD253;
                                                 ShowPageOf(operation);
                                                 shown = operation->GetText();
                                                 left = TabLeavesEmptied(screen, operation);
                                                 testkit::Click(screen->btnOk);
                                             }));
    EXPECT_EQ(shown, "ZAOKR");
    EXPECT_TRUE(left);
    EXPECT_EQ(Config()->Param(&IDG693, 11, "VFA", 24, "R1", "").GetAsString(), "");
}

// The internal transfer panel: the warehouse the target cards
// are looked up in, emptied, is stored empty in the settings text.
TEST_F(EmptyCodeEdits, TheTransferPanelStoresAnEmptyWarehouse) {
    Config()->Param(&IDG524, 0, "PRE", -1, "", "")
        .SetLongText(0, "DOHLKAR=1;DOHLVAL=TIKA0;PZKDSK=6;PZTIKA0=20;PZTIKA1=20;PZNZKA=32;PZCK=15;PZPNKA=30;"
                        "POUZERS=;POUZEKDSK=SK1;NOVAKAR=1;POTVRNOVAKAR=1;PRIDCN=1;ZOBRCISKAR=0");
    MakeHost();
    TUniquePtr<TViewCfgPRE1> host(Create<TViewCfgPRE1>(Host.get(), Sheet, 5, 5, 0, 0, Button));
    host->Load();
    TGuptaEdit* warehouse = host->Form()->edPouzeKdSk;
    ASSERT_EQ(warehouse->GetText(), "SK1");
    ASSERT_FALSE(warehouse->ReadOnly());
    EXPECT_TRUE(TabLeavesEmptied(Host.get(), warehouse));
    host->Save();
    const std::string stored = Config()->Param(&IDG524, 0, "PRE", -1, "", "").GetLongText(0);
    EXPECT_NE(stored.find("POUZERS=;POUZEKDSK=;NOVAKAR=1"), std::string::npos) << stored;
}

}  // namespace
