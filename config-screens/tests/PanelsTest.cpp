// The embedded panels on a test form: the hosts' making and freeing, and
// the D-253 and blocking panels' values.

#include "CGuptaEd.h"
#include "ConfigScreenKit.h"
#include "ExtCtrls.h"
#include "FFrmBase.h"
#include "Forms.h"
#include "Graphics.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "fCfgBLTi.h"
#include "fCfgD253.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testkit::ConfigScreenTest;

// Places the two embedded panels on a bare test form and checks where they stand, who owns them
// and how they move values between their controls and the configuration store. The fixture builds
// the form, a sheet and a button; a test creates a host on the sheet, and the value tests then
// give it an address and call Load, change controls and call Save. Address has to come before Load
// and Save, because the tests store and read back their values under that same address.
const testkit::ScreenAddress kInvoices{.IDM = 11, .DE = "VFA", .RR = 24, .RD = "R1"};

class Panels : public ConfigScreenTest {
protected:
    // The base set-up runs first, then the form. Sheet and Button are plain pointers into the
    // form, so they must not be used once Form is reset.
    void SetUp() override {
        ConfigScreenTest::SetUp();
        Form.reset(Create<TForm>(nullptr));
        Form->SetBounds(0, 0, 500, 400);
        Sheet = PlaceControl<TPanel>(Form.get(), Form.get(), "Sheet", 0, 0, 480, 380);
        Button = PlaceControl<TKelSpeedButton>(Form.get(), Form.get(), "btnCis", 0, 380, 25, 25);
        Form->Show();
    }
    // A template, so that one helper serves both host classes. At.OP is not read here: the OP
    // comes from the last argument alone and is empty by default.
    template <class T>
    static void Address(T* Host, const testkit::ScreenAddress& At, const std::string& OP = "") {
        Host->SetIdm(At.IDM);
        Host->SetDE(At.DE);
        Host->SetRR(At.RR);
        Host->SetRD(At.RD);
        Host->SetOP(OP);
    }
    TUniquePtr<TForm> Form;
    TPanel* Sheet = nullptr;
    TKelSpeedButton* Button = nullptr;
};

TEST_F(Panels, TheHostAppliesOnlyTheSizesAboveZero) {
    struct Case {
        int Left, Top, Width, Height;
        TRect Bounds;
    };
    // In the second row Left is -5 and stays 0, while Top is 7 and is applied; both zero sizes
    // leave the panel's own 425 by 37.
    const Case cases[] = {{0, 0, 0, 0, Bounds(0, 0, 425, 37)},
                          {-5, 7, 0, 0, Bounds(0, 7, 425, 37)},
                          {5, 10, 300, 50, Bounds(5, 10, 300, 50)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        TUniquePtr<TViewCfgD253> host(Create<TViewCfgD253>(Form.get(), Sheet, c.Left, c.Top, c.Width, c.Height,
                                                            Button));
        ASSERT_NE(host->Form(), nullptr);
        EXPECT_FALSE(host->Form()->Visible());
        // The host owns the embedded form, which itself stays hidden: it is the form's panel that
        // is moved onto the sheet.
        EXPECT_EQ(host->Form()->Owner(), host.get());
        EXPECT_EQ(host->Form()->Idm(), 101);
        EXPECT_EQ(host->Panel()->Parent(), Sheet);
        EXPECT_EQ(host->Panel()->BoundsRect(), c.Bounds);
        EXPECT_EQ(host->Form()->edOPD253->Ciselnik().LinkedControl(), Button);
    }
}

// A component the panel owns reads where the panel stands as the panel
// frees what it owns, while its control part is still whole (a free
// notification comes once only the panel's component part is left).
class GoneWatch : public TComponent {
public:
    GoneWatch(TControl* AWatched, TWinControl*& AParent) : TComponent(AWatched), Watched(AWatched), Parent(AParent) {}
    // Writes through the reference into the test's own variable, which must therefore outlive the
    // panel. Watched is still usable here because the panel is this component's owner and is only
    // now freeing it.
    ~GoneWatch() override { Parent = Watched->Parent(); }
    TControl* Watched;
    TWinControl*& Parent;
};

TEST_F(Panels, FreeingTheHostGivesThePanelBackToItsForm) {
    // Held as a plain pointer, not in a TUniquePtr, because the test frees the host itself halfway
    // through and looks at the sheet afterwards.
    auto* host = Create<TViewCfgBLTi>(Form.get(), Sheet, 5, 5, 0, 0, "Blokování", clMaroon);
    TPanel* panel = host->Panel();
    TFrmBase* form = host->Form();
    ASSERT_EQ(panel->Owner(), form);
    const int before = Sheet->ControlCount();
    // Starts as the sheet, so the later comparison with the form fails both when the watcher never
    // ran and when the panel was still on the sheet.
    TWinControl* parentWhenGone = Sheet;
    // Nobody keeps this pointer: the panel is the owner and deletes the watcher.
    new GoneWatch(panel, parentWhenGone);
    host->Free();
    EXPECT_EQ(parentWhenGone, form);
    EXPECT_EQ(Sheet->ControlCount(), before - 1);
}

TEST_F(Panels, TheRoundingCorrectionIsTheListsItemIndex) {
    TUniquePtr<TViewCfgD253> host(Create<TViewCfgD253>(Form.get(), Sheet, 5, 5, 0, 0, Button));
    Address(host.get(), kInvoices);
    TfrmCfgD253* form = host->Form();
    EXPECT_EQ(form->lblCfgD253->Caption(), std::string(IDG534.Name) + ":");
    EXPECT_EQ(form->lblCfgD253_OP->Caption(), std::string(IDG693.Name) + ":");
    ASSERT_EQ(form->cmbVypD253->Items()->Count(), 5);
    host->Load();
    EXPECT_EQ(form->cmbVypD253->Text(), "provádět přičtením k řádkům dokladu po dotazu");
    EXPECT_EQ(form->edOPD253->GetText(), "");
    // Unchanged, nothing is written.
    host->Save();
    EXPECT_EQ(StoredRows(&IDG534), 0);
    EXPECT_EQ(StoredRows(&IDG693), 0);

    // The stored number is a position in the list counted from 0, so 4 selects the last of the
    // five items.
    StoreInteger(&IDG534, kInvoices, 4);
    StoreString(&IDG693, kInvoices, "ZAOKR");
    host->Load();
    EXPECT_EQ(form->cmbVypD253->Text(), "zapisovat do samostatného řádku po dotazu");
    EXPECT_EQ(form->edOPD253->GetText(), "ZAOKR");
    // Both values are changed before a single Save, and index 0 must be written as such over the
    // stored 4.
    form->cmbVypD253->SetItemIndex(0);
    form->edOPD253->SetText("ROZD");
    host->Save();
    EXPECT_EQ(Config()->Param(&IDG534, 11, "VFA", 24, "R1", "").GetAsInteger(), 0);
    EXPECT_EQ(Config()->Param(&IDG693, 11, "VFA", 24, "R1", "").GetAsString(), "ROZD");
}

TEST_F(Panels, TheOperationListOfACashDeskOffersTheOperationsOfItsReceipts) {
    struct Case {
        const char* DE;
        const char* Kind;
    };
    // The cash desk's PKL turns into the receipts' kind PKP, while VFA stays as it is; the second
    // case shows that the change is not applied to other values.
    for (const Case& c : {Case{"PKL", "PKP"}, Case{"VFA", "VFA"}}) {
        SCOPED_TRACE(c.DE);
        TUniquePtr<TViewCfgD253> host(Create<TViewCfgD253>(Form.get(), Sheet, 5, 5, 0, 0, Button));
        Address(host.get(), {.IDM = 6, .DE = c.DE, .RR = 24, .RD = "R1"});
        bool broken = false;
        // The handler is called directly, so the list gets its kind and filter without being
        // opened. The address has to be set already.
        host->Form()->edOPD253SetBeforeCiselnik(host->Form()->edOPD253, broken, false);
        std::string table;
        Config()->PhysicalTableName("OP", 24, table);
        const TCiselnik& list = host->Form()->edOPD253->Ciselnik();
        EXPECT_EQ(list.DocumentKind(), c.Kind);
        EXPECT_EQ(list.Where(), BuildDEFilter(table, c.Kind));
    }
}

TEST_F(Panels, TheBlockingPanelKnowsThreeValues) {
    TUniquePtr<TViewCfgBLTi> host(Create<TViewCfgBLTi>(Form.get(), Sheet, 5, 5, 0, 0, "Faktury", clPurple));
    Address(host.get(), kInvoices, "1");
    TfrmCfgBLTi* form = host->Form();
    EXPECT_EQ(form->gbCfgBLTi->Caption(), "Faktury");
    EXPECT_EQ(form->gbCfgBLTi->Font()->Color(), clPurple);
    EXPECT_EQ(form->rbCfgBLTi1->Caption(), GetText(1792));
    EXPECT_EQ(host->Panel()->BoundsRect(), Bounds(5, 5, 289, 100));
    host->Load();
    // With nothing stored the value reads as 0, which is the first button.
    EXPECT_TRUE(form->rbCfgBLTi0->Checked());
    // Same address as kInvoices but with OP "1", matching what Address gave the host, so the value
    // stored here is the one Load finds.
    const testkit::ScreenAddress at{.IDM = 11, .DE = "VFA", .RR = 24, .RD = "R1", .OP = "1"};
    StoreInteger(&IDG651, at, 2);
    host->Load();
    EXPECT_TRUE(form->rbCfgBLTi2->Checked());
    form->rbCfgBLTi1->SetChecked(true);
    host->Save();
    EXPECT_EQ(Config()->Param(&IDG651, 11, "VFA", 24, "R1", "1").GetAsInteger(), 1);
    // Another OP keeps its own value.
    EXPECT_EQ(Config()->Param(&IDG651, 11, "VFA", 24, "R1", "0").GetAsInteger(), 0);

    // The buttons stand for 0, 1 and 2, so 3 has no button and Load raises 24541 instead of
    // choosing one.
    StoreInteger(&IDG651, at, 3);
    EXPECT_EQ(testkit::ErrorCode([&] { host->Load(); }), 24541);
    // Taking the check off the chosen button leaves none checked, so Save has no value to write
    // and raises 24542.
    form->rbCfgBLTi1->SetChecked(false);
    EXPECT_EQ(testkit::ErrorCode([&] { host->Save(); }), 24542);
}

}  // namespace
