// The payment-matching criteria and the order-generation screens, opened
// through the registry on the work database of the engine.

#include "CGuptaEd.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "FCFGSC43.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "WinSound.h"
#include "addbtn95.h"
#include "cConfig.h"
#include "fCfgSc17.h"
#include "fCfgSc44.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

// ---- the payment-matching criteria ----

const ScreenAddress kMatching{.IDM = 180, .DE = "PDU", .RR = 24};

// Fixture of the payment-matching screen. It counts message beeps through a listener, since a beep
// is how the screen refuses a click and leaves nothing else to read.
class PaymentMatching : public ConfigScreenTest {
protected:
    void SetUp() override {
        ConfigScreenTest::SetUp();
        SetMessageBeepListener([this](UINT) { ++Beeps; });
    }
    // The listener captures this fixture, so it is removed here before the object goes away.
    void TearDown() override {
        SetMessageBeepListener(nullptr);
        ConfigScreenTest::TearDown();
    }
    // Returns whether the screen came up. Answer has to close it, as nothing here does so
    // afterwards.
    bool Open(const std::function<void(TfrmCfg17*)>& Answer) {
        return WhileShown<TfrmCfg17>([] { testkit::OpenGroup(kMatching); }, Answer);
    }
    int Beeps = 0;
};

// Stored is a sum of 1 for cbPojem and 2 for cbZakaznik. Values outside that range, 7 and -1 here,
// tick neither box, and OK then stores 0 in their place.
TEST_F(PaymentMatching, TheStoredCriteriaCheckTheirBoxesAndOkStoresWhatTheBoxesSay) {
    struct Case {
        int Stored;
        bool Pojem;
        bool Zakaznik;
        const char* AfterOk;
    };
    const Case cases[] = {{0, false, false, "0"}, {1, true, false, "1"}, {2, false, true, "2"},
                          {7, false, false, "0"}, {-1, false, false, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        StoreInteger(&IDG156, kMatching, c.Stored);
        // Each starts as the opposite of what is expected, so the checks below cannot pass unless
        // the callback has filled them.
        bool pojem = !c.Pojem, zakaznik = !c.Zakaznik, castka = false;
        ASSERT_TRUE(Open([&](TfrmCfg17* screen) {
            pojem = screen->cbPojem->Checked();
            zakaznik = screen->cbZakaznik->Checked();
            castka = screen->cbCastka->Checked();
            testkit::Click(screen->btnOk);
        }));
        EXPECT_EQ(pojem, c.Pojem);
        EXPECT_EQ(zakaznik, c.Zakaznik);
        // cbCastka is ticked whatever number is stored, and the stored sum has no part for it.
        EXPECT_TRUE(castka);
        EXPECT_EQ(StoredText(&IDG156), c.AfterOk);
    }
    // cbVice was not touched in any of the five rounds, so its parameter must not have been
    // written.
    EXPECT_EQ(StoredRows(&IDG434), 0);
    EXPECT_EQ(Beeps, 0);
}

// Starts with cbZakaznik alone. Clicking cbVice ticks cbPojem too and shows the explanation; a
// click on cbPojem is then refused with one beep, and OK stores 1 + 2 = 3 together with the "A"
// for group matching.
TEST_F(PaymentMatching, WhileGroupsAreMatchedACriterionCannotBeCleared) {
    StoreInteger(&IDG156, kMatching, 2);
    bool kept = false;
    int beepsAtClear = -1;
    std::string info;
    ASSERT_TRUE(Open([&](TfrmCfg17* screen) {
        testkit::Click(screen->cbVice);
        // An invisible label gives an empty text, so the one comparison below covers both its
        // visibility and its wording.
        info = screen->lSkup->Visible() ? screen->lSkup->Caption() : "";
        testkit::Click(screen->cbPojem);
        kept = screen->cbPojem->Checked();
        // Taken right after the refused click, so that a beep from the later OK could not be
        // mistaken for it.
        beepsAtClear = Beeps;
        testkit::Click(screen->btnOk);
    }));
    EXPECT_TRUE(kept);
    EXPECT_EQ(beepsAtClear, 1);
    EXPECT_EQ(info, GetText(611) + "\r\n" + GetText(1274) + GetText(1275));
    EXPECT_EQ(StoredText(&IDG156), "3");
    EXPECT_EQ(StoredText(&IDG434), "A");
}

// Starts with cbPojem alone. The first click on cbVice ticks both boxes, the second brings back
// the earlier pair, on and off, and hides the explanation. Nothing is refused after that, so
// clicking cbZakaznik gives 1 + 2 = 3 without a beep.
TEST_F(PaymentMatching, ClearingGroupMatchingGivesTheBoxesTheirStatesBack) {
    StoreInteger(&IDG156, kMatching, 1);
    std::vector<bool> states;
    ASSERT_TRUE(Open([&](TfrmCfg17* screen) {
        testkit::Click(screen->cbVice);
        states = {screen->cbPojem->Checked(), screen->cbZakaznik->Checked()};
        testkit::Click(screen->cbVice);
        states.push_back(screen->cbPojem->Checked());
        states.push_back(screen->cbZakaznik->Checked());
        states.push_back(screen->lSkup->Visible());
        testkit::Click(screen->cbZakaznik);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(states, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(StoredText(&IDG156), "3");
    EXPECT_EQ(StoredRows(&IDG434), 0) << "unchanged, so not written";
    EXPECT_EQ(Beeps, 0);
}

// Built directly and not shown, which is enough to check the layout.
TEST_F(PaymentMatching, TheCriteriaFitTheirPanel) {
    const TUniquePtr<TfrmCfg17> screen(Create<TfrmCfg17>(nullptr, 15, 180, "PDU", 24, "", "", "", "", "", "",
                                                         TConfigScreenChanged{}));
    EXPECT_EQ(screen->ClientWidth(), 318);
    EXPECT_EQ(screen->ClientHeight(), 141);
    EXPECT_EQ(screen->pnBottom->Height(), 33);
    EXPECT_EQ(screen->lInfo->Left(), 10);
    EXPECT_EQ(screen->lInfo->Top(), 8);
    EXPECT_EQ(screen->pCheck->BoundsRect(), Bounds(8, 26, 209, 71));
    for (TCheckBox* box : {screen->cbCastka, screen->cbPojem, screen->cbPojemNuly, screen->cbZakaznik, screen->cbVice}) {
        SCOPED_TRACE(box->Name());
        EXPECT_EQ(box->Parent(), screen->pCheck);
        // Positions of a box count from its parent's client area, so they are compared with the
        // client size of pCheck and not with its outer bounds.
        EXPECT_LE(box->Top() + box->Height(), screen->pCheck->ClientHeight());
        EXPECT_LE(box->Left() + box->Width(), screen->pCheck->ClientWidth());
    }
    EXPECT_EQ(screen->lSkup->BoundsRect(), Bounds(9, 27, 300, 79));
    EXPECT_EQ(screen->lDotaz->BoundsRect(), Bounds(9, 88, 300, 16));
}

// ---- the order-generation screens ----

const ScreenAddress kOrders{.IDM = 523};
const ScreenAddress kDemands{.IDM = 876};

// Fixture of the order-generation screen. Read condenses the controls into three texts of A and N
// letters, so a whole state can be compared at once and a wrong control is found by its position.
class OrderGeneration : public ConfigScreenTest {
protected:
    // The switch is stored under screen number 0, apart from the parameters of screen 523. It has
    // to be set before Open, as the tests expect the controls enabled or disabled from the start.
    static void SetDemandsUsed(bool On) { Config()->Param(&IDG861, 0, "", -1, "", "").SetAsBoolean(On); }
    bool Open(const std::function<void(TfrmCfg43*)>& Answer) {
        return WhileShown<TfrmCfg43>([] { testkit::OpenGroup(kOrders); }, Answer);
    }
    // What the screen shows: the four demand controls' states and enabled
    // states, then the four preferences.
    struct Shown {
        std::string Checks;   // 821, 822, 823_1, 823_2, 824
        std::string Enabled;  // 822, 823_1, 823_2
        std::string Preferences;
    };
    static Shown Read(TfrmCfg43* s) {
        // Gives a char, so each += below appends one letter in the order of the list.
        auto flag = [](bool on) { return on ? 'A' : 'N'; };
        Shown shown;
        // The list mixes check boxes and radio buttons, which is why it holds pointers to their
        // common base class.
        for (TCustomCheckBox* box : std::vector<TCustomCheckBox*>{s->chkIDG821_1, s->chkIDG822_1, s->rbIDG823_1,
                                                                 s->rbIDG823_2, s->chkIDG824_1})
            shown.Checks += flag(box->Checked());
        for (TControl* control : std::vector<TControl*>{s->chkIDG822_1, s->rbIDG823_1, s->rbIDG823_2})
            shown.Enabled += flag(control->Enabled());
        for (TCheckBox* box : {s->cbLhuta, s->cbCn, s->cbDoprava, s->cbPriorita})
            shown.Preferences += flag(box->Checked());
        return shown;
    }
};

TEST_F(OrderGeneration, NothingStoredShowsTheDefaultsAndTheParameterNames) {
    Shown shown;
    std::vector<std::string> captions;
    // Both start opposite to the expected result, so a callback that did not run cannot pass.
    bool cisEnabled = true, slcnVisible = true;
    int help = 0;
    ASSERT_TRUE(Open([&](TfrmCfg43* screen) {
        shown = Read(screen);
        captions = {screen->Caption(),
                    screen->chkIDG821_1->Caption(),
                    screen->chkIDG822_1->Caption(),
                    screen->rbIDG823_1->Caption(),
                    screen->rbIDG823_2->Caption(),
                    screen->chkIDG824_1->Caption()};
        cisEnabled = screen->btnCis->Enabled();
        slcnVisible = screen->edSLCN->Visible() || screen->lSLCN->Visible();
        // Hands the number back through its argument. It is 879, not the 523 under which the
        // screen was opened.
        screen->GetHelpIdm(help);
        testkit::Click(screen->btnOk);
    }));
    // By position: 821 and 822 are on, the first radio button is chosen over the second, and 824
    // is on.
    EXPECT_EQ(shown.Checks, "AAANA");
    EXPECT_EQ(shown.Enabled, "NNN") << "demands are not used";
    EXPECT_EQ(shown.Preferences, "NNNN");
    EXPECT_EQ(captions, (std::vector<std::string>{GetText(2192), "minimální stav karty", "poptávky",
                                                 GetText(2190) + " poptávaný počet MJ",
                                                 GetText(2191) + " poptávaný počet MJ",
                                                 std::string(IDG824.Name)}));
    EXPECT_FALSE(cisEnabled);
    EXPECT_FALSE(slcnVisible);
    EXPECT_EQ(help, 879);
    // The stored 2 belongs to the first radio button, rbIDG823_1, and 1 to the second, so the
    // numbers run against the names of the buttons.
    EXPECT_EQ(Config()->Param(&IDG823, 523, "", -1, "", "").GetAsInteger(), 2);
    EXPECT_EQ(Config()->Param(&IDG388, 523, "", -1, "", "").GetAsString(), "NNNN");
}

// Demands not used: their controls are disabled, and OK stores them all the same.
TEST_F(OrderGeneration, AnUnknownDemandCountClearsDemandsAndOkStoresTheirShownValues) {
    // 5 fits neither radio button. The screen then chooses the first one, whose value is 2, and
    // clears the box of 822, which is on by default: "ANANA" instead of "AAANA".
    StoreInteger(&IDG823, kOrders, 5);
    Shown shown;
    ASSERT_TRUE(Open([&](TfrmCfg43* screen) {
        shown = Read(screen);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(shown.Checks, "ANANA");
    EXPECT_EQ(shown.Enabled, "NNN");
    EXPECT_EQ(StoredText(&IDG823), "2");
    EXPECT_EQ(StoredText(&IDG822), "N");
}

// Steps through the link between the demand box and the radio buttons: clearing chkIDG822_1
// disables both buttons but keeps the choice, and ticking it again enables them.
TEST_F(OrderGeneration, WithDemandsTheCountFollowsTheDemandBox) {
    SetDemandsUsed(true);
    StoreInteger(&IDG823, kOrders, 1);
    std::vector<std::string> enabled;
    ASSERT_TRUE(Open([&](TfrmCfg43* screen) {
        enabled.push_back(Read(screen).Checks + Read(screen).Enabled);
        testkit::Click(screen->chkIDG822_1);
        enabled.push_back(Read(screen).Checks + Read(screen).Enabled);
        testkit::Click(screen->chkIDG822_1);
        testkit::Click(screen->rbIDG823_1);
        enabled.push_back(Read(screen).Checks + Read(screen).Enabled);
        testkit::Click(screen->btnOk);
    }));
    // The first five letters are Checks, the last three Enabled. "ANNAAANN" therefore reads as 822
    // cleared, the second button still chosen, and both buttons disabled while the box itself
    // stays enabled.
    EXPECT_EQ(enabled, (std::vector<std::string>{"AANAAAAA", "ANNAAANN", "AAANAAAA"}));
    EXPECT_EQ(StoredText(&IDG823), "2");
}

TEST_F(OrderGeneration, PreferencesComeFromTheirFlagsAndAShortTextLeavesTheMissingOnesOff) {
    struct Case {
        const char* Stored;
        const char* Shown;
    };
    // Each letter sets one preference, and missing letters count as off: "A" shows as "ANNN" and
    // an empty text as "NNNN".
    for (const Case& c : {Case{"NANA", "NANA"}, Case{"AAAA", "AAAA"}, Case{"A", "ANNN"}, Case{"", "NNNN"}}) {
        SCOPED_TRACE(c.Stored);
        StoreString(&IDG388, kOrders, c.Stored);
        testkit::DialogRecorder dialogs;
        std::string shown;
        ASSERT_TRUE(Open([&](TfrmCfg43* screen) {
            shown = Read(screen).Preferences;
            testkit::Click(screen->cbDoprava);
            testkit::Click(screen->btnOk);
        }));
        // A short text is accepted here without a message, unlike on the code-list flag screens,
        // where it brings up a dialog.
        EXPECT_TRUE(dialogs.Boxes().empty());
        EXPECT_EQ(shown, c.Shown);
        std::string expected = c.Shown;
        // cbDoprava is the third preference, so the click flips the third letter: "NANA" becomes
        // "NAAA", and the short "A" is stored in full as "ANAN".
        expected[2] = expected[2] == 'A' ? 'N' : 'A';
        EXPECT_EQ(StoredText(&IDG388), expected);
    }
}

// Fixture of the demand-inclusion screen. The callback given at opening collects the reported
// parameters in Told, which is not cleared between openings, so a test that opens twice sees the
// reports of both.
class DemandInclusion : public ConfigScreenTest {
protected:
    bool Open(const std::function<void(TfrmCfg44*)>& Answer) {
        return WhileShown<TfrmCfg44>(
            [this] { testkit::OpenGroup(kDemands, [this](PIDG Descriptor) { Told.push_back(Descriptor); }); },
            Answer);
    }
    std::vector<PIDG> Told;
};

// The first OK changes nothing and must leave no row and no report. The second round flips one of
// the two boxes, and just that parameter may be stored and told.
TEST_F(DemandInclusion, ShowsTheNamesAndStoresAndTellsOnlyWhatChanged) {
    std::vector<std::string> captions;
    std::vector<bool> checks;
    ASSERT_TRUE(Open([&](TfrmCfg44* screen) {
        captions = {screen->Caption(), screen->gbVypMj->Caption(), screen->chkKopVypMj->Caption(),
                    screen->chkMinStav->Caption()};
        checks = {screen->chkKopVypMj->Checked(), screen->chkMinStav->Checked()};
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(captions, (std::vector<std::string>{GetText(2256), GetText(2258) + ":", std::string(IDG837.Name),
                                                 GetText(2257)}));
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));
    // Counts cannot be negative, so a sum of 0 means that neither parameter has a row.
    EXPECT_EQ(StoredRows(&IDG837) + StoredRows(&IDG821), 0);
    EXPECT_TRUE(Told.empty());

    ASSERT_TRUE(Open([](TfrmCfg44* screen) {
        // The box is on by default, so this click clears it and "N" is what gets stored.
        testkit::Click(screen->chkMinStav);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(StoredText(&IDG821), "N");
    EXPECT_EQ(StoredRows(&IDG837), 0);
    EXPECT_EQ(Told, std::vector<PIDG>{&IDG821});
}

// The store first, then the modal result: a store that fails keeps the
// screen open with what the user chose.
TEST_F(DemandInclusion, AFailedStoreKeepsTheScreenOpen) {
    RegisterWorkContext();
    // A configuration object of its own, which has prepared nothing on the
    // lock table (Firebird keeps a table in use while a statement on it is).
    testkit::ScopedWorkContext fresh(TestContext());
    // Without the lock table the store must fail. The table is dropped after the new context has
    // been set up and before the screen opens.
    testkit::WorkExec("DROP TABLE CFLOCK");
    testkit::DialogRecorder dialogs;
    bool stillOpen = false;
    ASSERT_TRUE(Open([&](TfrmCfg44* screen) {
        // Something has to change first: with both boxes as loaded OK would store nothing, and so
        // nothing could fail.
        testkit::Click(screen->chkKopVypMj);
        testkit::Click(screen->btnOk);
        // A modal result of 0 means that the dialog has not been told to close. Both values are
        // read inside the callback, before the screen is ended by hand.
        stillOpen = screen->Visible() && screen->ModalResult() == 0;
        // The failed OK left the screen open, so the test has to end it itself.
        screen->CancelAction();
    }));
    EXPECT_TRUE(stillOpen);
    // An assertion, because the next line reads the first recorded box.
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_NE(dialogs.Boxes()[0].Text.find("CFLOCK"), std::string::npos);
    // The user ticked a box, but the parameter did not get stored, so the opener must not be told
    // of a change.
    EXPECT_TRUE(Told.empty());
}

}  // namespace
