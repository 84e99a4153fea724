// The stock-card windows' settings screens, the goods-issue screen and the
// chart of accounts' foreign-names screen on the work database of the engine.

#include "ConfigScreenKit.h"
#include "ExtCtrls.h"
#include "FCfgSc40.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "fCfgSc15.h"
#include "fCfgSc30.h"
#include "fCfgSc34.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

// ---- the stock-card editor's copy mode ----

// As the stock-card editor opens it.
const ScreenAddress kCopyMode{.IDM = 556};

// Opens the copy-mode screen modally for each answer and reads which of its five buttons is
// checked.
class CopyModeScreen : public ConfigScreenTest {
protected:
    // Each call creates a new form, so what a second call shows comes from the database and not
    // from the earlier window. Answer has to close the window, or ShowModal does not return. The
    // form is destroyed on return, so Answer must copy out what the test checks later.
    bool Open(const std::function<void(TfrmCfgSc34*)>& Answer) {
        const TUniquePtr<TfrmCfgSc34> screen(
            Create<TfrmCfgSc34>(nullptr, 34, kCopyMode.IDM, "", -1, "", "", "01", "01", "", "", TConfigScreenChanged{}));
        return WhileShown<TfrmCfgSc34>([&] { screen->ShowModal(); }, Answer);
    }
    // Returns the index of the single checked button, -1 when none is checked and -2 when several
    // are. With rd1 and rd3 checked the result goes from -1 to 1 and then to -2, where it stays,
    // so a broken exclusive choice cannot pass for a valid mode.
    static int Checked(TfrmCfgSc34* screen) {
        // The order matters: a button's position here is the number stored for it under IDG432,
        // rd3 giving 3.
        std::vector<TRadioButton*> buttons{screen->rd0, screen->rd1, screen->rd2, screen->rd3, screen->rd4};
        int checked = -1;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->Checked())
                checked = checked == -1 ? static_cast<int>(i) : -2;
        return checked;
    }
};

// The modes run from 0 to 4. A stored 7 or -1 lies outside, so rd4 is checked and OK replaces the
// value with 4. With nothing stored rd4 is checked as well, but OK leaves the value unstored.
TEST_F(CopyModeScreen, ChecksTheStoredModeOrTheLastOneAndOkStoresTheCheckedOne) {
    struct Case {
        int Stored;  // -100: nothing stored
        int Shown;
        const char* AfterOk;
    };
    // The case with nothing stored has to stay first, because the cases after it write to the same
    // database and leave a value behind.
    for (const Case& c : {Case{-100, 4, ""}, Case{7, 4, "4"}, Case{-1, 4, "4"}, Case{0, 0, "0"}, Case{3, 3, "3"}}) {
        SCOPED_TRACE(c.Stored);
        // The marker is -100 because -1 is itself one of the stored values tried.
        if (c.Stored != -100)
            StoreInteger(&IDG432, kCopyMode, c.Stored);
        int shown = -1;
        std::string caption;
        ASSERT_TRUE(Open([&](TfrmCfgSc34* screen) {
            shown = Checked(screen);
            caption = screen->Caption();
            // Ctrl+Enter goes to rd0 without choosing it: the cases that show 4 also store 4, not
            // 0.
            testkit::CtrlEnter(screen->rd0);
        }));
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(caption, "Konfigurace");
        EXPECT_EQ(StoredText(&IDG432), c.AfterOk);
        // Reading through Config gives the mode the screen showed, even in the first case, where
        // there is no stored text and 4 comes from the default.
        EXPECT_EQ(Config()->Param(&IDG432, kCopyMode.IDM, "", -1, "", "").GetAsInteger(), c.Shown);
    }
}

// The two cancelled rounds come first, as their check is that no row exists at all. Each clicks
// another button beforehand, so a cancel that stored its choice would leave a row.
TEST_F(CopyModeScreen, CancelStoresNothingAndOkTheChosenButton) {
    ASSERT_TRUE(Open([](TfrmCfgSc34* screen) {
        testkit::Click(screen->rd1);
        testkit::Escape(screen->rd1);
    }));
    EXPECT_EQ(StoredRows(&IDG432), 0);
    ASSERT_TRUE(Open([](TfrmCfgSc34* screen) {
        testkit::Click(screen->rd2);
        testkit::Click(screen->btnCancel);
    }));
    EXPECT_EQ(StoredRows(&IDG432), 0);
    // The new form is confirmed after choosing rd1, and the stored text is that button's position,
    // 1.
    ASSERT_TRUE(Open([](TfrmCfgSc34* screen) {
        testkit::Click(screen->rd1);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(StoredText(&IDG432), "1");
}

// The form is created but never shown, so these are the sizes and captions it has straight after
// construction.
TEST_F(CopyModeScreen, TheFormOfTheCopyMode) {
    const TUniquePtr<TfrmCfgSc34> screen(
        Create<TfrmCfgSc34>(nullptr, 34, 556, "", -1, "", "", "01", "01", "", "", TConfigScreenChanged{}));
    EXPECT_EQ(screen->ClientWidth(), 420);
    EXPECT_EQ(screen->ClientHeight(), 167);
    EXPECT_EQ(screen->pnBottom->Top(), 137);
    // Bounds takes left, top, width and height, so the button reaches from 6 to 27 across and from
    // 4 to 24 down.
    EXPECT_EQ(screen->btnHelp->BoundsRect(), Bounds(6, 4, 21, 20));
    EXPECT_EQ(screen->btnHelp->ActionCode(), TBtnActionCode::bacHelp);
    EXPECT_EQ(screen->pnBottomRight->Left(), 220);
    EXPECT_EQ(screen->btnOk->Top(), 3);
    EXPECT_EQ(screen->btnCancel->Height(), 23);
    EXPECT_EQ(screen->RadioGroup1->Align(), alClient);
    EXPECT_EQ(screen->RadioGroup1->Caption(), "Při založení nové karty, přenést údaje z aktuální karty ");
    EXPECT_EQ(screen->rd1->Caption(), "Ne  bez ověřovacího dotazu");
    // The radio buttons lie on pnBase and are not children of RadioGroup1, so Left and Top count
    // from the panel's corner.
    EXPECT_EQ(screen->rd4->Parent(), screen->pnBase);
    EXPECT_EQ(screen->rd4->Left(), 20);
    EXPECT_EQ(screen->rd4->Top(), 102);
    EXPECT_EQ(screen->rd4->Font()->Color(), clNavy);
    // GetHelpIdm answers through its reference argument. The help number is 555, one less than the
    // 556 the screen is opened with.
    int help = 0;
    screen->GetHelpIdm(help);
    EXPECT_EQ(help, 555);
}

// ---- the sale-price lookup's settings ----

class SalePriceSettings : public ConfigScreenTest {
protected:
    // This form is created with an owner only and gets no address from the test, unlike the
    // copy-mode screen. Answer has to close it here too.
    bool Open(const std::function<void(TfrmDf35*)>& Answer) {
        const TUniquePtr<TfrmDf35> form(Create<TfrmDf35>(nullptr));
        return WhileShown<TfrmDf35>([&] { form->ShowModal(); }, Answer);
    }
    // Writes the value under IDM 0 with empty texts and -1, the address at which the form finds
    // it.
    static void Store603(int Value) { Config()->Param(&IDG603, 0, "", -1, "", "").SetAsInteger(Value); }
};

// The two ends of the range are treated differently. A stored 9 is above the last index, so item 4
// is selected and OK stores 4. A stored -3 selects nothing, and OK stores -1.
TEST_F(SalePriceSettings, TheStoredPlaceSelectsItsFieldAndOkStoresTheSelection) {
    struct Case {
        int Stored;  // -100: nothing stored
        int Index;
        const char* Item;
        const char* AfterOk;
    };
    // Nothing stored has to be tried first, since the later cases leave a row for IDG603.
    for (const Case& c : {Case{-100, 0, "Kód adresy", ""}, Case{9, 4, "Čárový kód", "4"}, Case{-3, -1, "", "-1"},
                          Case{2, 2, "Označení (SKP)", "2"}}) {
        SCOPED_TRACE(c.Stored);
        if (c.Stored != -100)
            Store603(c.Stored);
        // The start values differ from the expected results: -1 is a valid outcome here, so index
        // begins at -5, and open begins as true because false is expected.
        int index = -5;
        std::string item;
        bool open = true;
        ASSERT_TRUE(Open([&](TfrmDf35* form) {
            index = form->Rb1->ItemIndex();
            // Without a selection the index is -1, which Strings cannot take, so the item is read
            // as empty.
            item = index >= 0 ? form->Rb1->Items()->Strings(index) : "";
            open = form->chkAOpen->Checked();
            testkit::Click(form->btnOK);
        }));
        EXPECT_EQ(index, c.Index);
        EXPECT_EQ(item, c.Item);
        EXPECT_FALSE(open);
        EXPECT_EQ(StoredText(&IDG603), c.AfterOk);
        // The switch was not touched, so OK writes no row for it even though it stores the
        // selected field.
        EXPECT_EQ(StoredRows(&IDG604), 0);
    }
}

// The switch clicked in the first round is lost with its form. The second form therefore starts
// unchecked again, and one click turns it on, stored as A.
TEST_F(SalePriceSettings, TheCodeListSwitchIsStoredAndEscStoresNothing) {
    ASSERT_TRUE(Open([](TfrmDf35* form) {
        testkit::Click(form->chkAOpen);
        testkit::Escape(form->chkAOpen);
    }));
    EXPECT_EQ(StoredRows(&IDG604), 0);
    ASSERT_TRUE(Open([](TfrmDf35* form) {
        testkit::Click(form->chkAOpen);
        testkit::CtrlEnter(form->chkAOpen);
    }));
    EXPECT_EQ(StoredText(&IDG604), "A");
}

TEST_F(SalePriceSettings, TheWindowKeepsItsCaptionAndItsSmallestSize) {
    std::string caption;
    int width = 0, height = 0;
    ASSERT_TRUE(Open([&](TfrmDf35* form) {
        caption = form->Caption();
        // The test asks for 100 by 100 and gets 265 by 235, so the form itself holds the lower
        // limit.
        form->SetBounds(form->Left(), form->Top(), 100, 100);
        width = form->Width();
        height = form->Height();
        form->CancelAction();
    }));
    EXPECT_EQ(caption, "Výběr karty");
    EXPECT_EQ(width, 265);
    EXPECT_EQ(height, 235);
    // The design measures are read from a second form that is never shown or resized.
    const TUniquePtr<TfrmDf35> form(Create<TfrmDf35>(nullptr));
    EXPECT_EQ(form->Idm(), SalePriceSettingsIdm);
    EXPECT_EQ(form->Rb1->BoundsRect(), Bounds(27, 13, 190, 113));
    EXPECT_EQ(form->chkAOpen->BoundsRect(), Bounds(27, 136, 169, 17));
    EXPECT_EQ(form->Panel1->Height(), 31);
}

// ---- the goods-issue notes and the foreign names ----

class GoodsIssueScreen : public ConfigScreenTest {};

TEST_F(GoodsIssueScreen, IsTitledForIssueNotesAndStoresNothing) {
    RegisterWorkContext();
    // Counted after RegisterWorkContext, so a row written by that call could not be taken for one
    // of the screen's. The whole table is counted, which would reveal a new row under whatever
    // descriptor.
    const std::string before = testkit::WorkRows("SELECT COUNT(*) FROM CFDX");
    std::string caption;
    int clientHeight = 0;
    ASSERT_TRUE(WhileShown<TfrmCfg15>([] { testkit::OpenGroup({.IDM = 174}); },
                                      [&](TfrmCfg15* screen) {
                                          caption = screen->Caption();
                                          clientHeight = screen->ClientHeight();
                                          testkit::Click(screen->btnOk);
                                      }));
    EXPECT_EQ(caption, "Konfigurace výdejek");
    EXPECT_EQ(clientHeight, 128);
    EXPECT_EQ(testkit::WorkRows("SELECT COUNT(*) FROM CFDX"), before);
}

const ScreenAddress kAccounts{.IDM = 107, .DE = "PDU", .RR = 24};

// Keeps the caption in a member because OkWith uses ASSERT_TRUE, which googletest allows only in
// functions returning void.
class ForeignNamesScreen : public ConfigScreenTest {
protected:
    // Opens the screen with the callback (none when Told is null); Toggle
    // clicks the switch before OK.
    void OkWith(bool Toggle, std::vector<PIDG>* Told) {
        TConfigScreenChanged callback;
        // The callback holds the bare pointer, so the vector has to outlive the opened screen.
        // Without a vector the callback stays default-constructed.
        if (Told)
            callback = [Told](PIDG Descriptor) { Told->push_back(Descriptor); };
        // A failed assertion here leaves only OkWith; the calling test goes on with its next line.
        ASSERT_TRUE(WhileShown<TfrmCfg30>([&] { testkit::OpenGroup(kAccounts, callback); },
                                          [&](TfrmCfg30* screen) {
                                              Caption = screen->chkIDG264_1->Caption();
                                              if (Toggle)
                                                  testkit::Click(screen->chkIDG264_1);
                                              testkit::CtrlEnter(screen->chkIDG264_1);
                                          }));
    }
    std::string Caption;
};

// The three rounds build on each other. OK without a click stores and reports nothing, the first
// click stores A and reports IDG264 once, and the second click starts from that A and stores N.
TEST_F(ForeignNamesScreen, StoresAndTellsTheSwitchOnlyWhenItChanged) {
    std::vector<PIDG> told;
    OkWith(false, &told);
    EXPECT_EQ(Caption, "Zadávat zahraniční názvy účtů, skupin a tříd");
    EXPECT_EQ(StoredRows(&IDG264), 0);
    EXPECT_TRUE(told.empty());
    OkWith(true, &told);
    EXPECT_EQ(StoredText(&IDG264), "A");
    EXPECT_EQ(told, std::vector<PIDG>{&IDG264});
    OkWith(true, nullptr);
    EXPECT_EQ(StoredText(&IDG264), "N");
    // The last round ran without a callback, so the list still holds the single earlier report.
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
