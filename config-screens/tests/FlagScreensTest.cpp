// The code-list flag screens, opened through the registry on the work
// database of the engine.

#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "fCfgCin.h"
#include "fCfgFlags.h"
#include "fCfgOs.h"
#include "fCfgSc04.h"
#include "fCfgUd.h"
#include "uCfgScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

// Fixture of the flag screen tests. Its helpers turn a screen's box pairs into a text of A and N
// letters, so a test can compare all rows in one expectation. OpenAndRead takes that text as the
// screen comes up, before Answer acts, so it gives what was loaded and not what the test ticked.
class FlagScreens : public ConfigScreenTest {
protected:
    // The flags the screen of the group shows, row by row ("AN;NA"), and
    // what Answer does then (Cancel when it is empty).
    static std::string OpenAndRead(int Group, const std::function<void(TfrmCfgFlags*)>& Answer = {}) {
        // Stays empty if no screen of this type comes up; the expectation below then fails with
        // the group number, and the test goes on with an empty text.
        std::string shown;
        const bool opened = WhileShown<TfrmCfgFlags>([Group] { testkit::OpenGroup({.IDM = Group}); },
                                                     [&](TfrmCfgFlags* screen) {
                                                         shown = Shown(screen);
                                                         // An Answer has to close the screen itself, by
                                                         // Cancel, OK, Esc or Ctrl+Enter, because the click
                                                         // on btnCancel is made just when no Answer was
                                                         // given.
                                                         if (Answer)
                                                             Answer(screen);
                                                         else
                                                             testkit::Click(screen->btnCancel);
                                                     });
        EXPECT_TRUE(opened) << Group;
        return shown;
    }
    // Writes two letters for each row, first box then second, with a semicolon between rows: a row
    // ticked on the left followed by one ticked on the right gives "AN;NA". The sum starts with a
    // std::string, so the chars are appended as letters and not added up as numbers.
    static std::string Shown(TfrmCfgFlags* Screen) {
        std::string shown;
        for (const auto& row : Screen->Boxes)
            shown += std::string(shown.empty() ? "" : ";") + (row[0]->Checked() ? 'A' : 'N') +
                     (row[1]->Checked() ? 'A' : 'N');
        return shown;
    }
};

// Checks the table of screen kinds against the two places it has to agree with: the registry,
// which must lead from each group back to the same class, and the parameter descriptors, whose
// compiled default must equal the one in the row.
TEST_F(FlagScreens, TheTableGivesEveryMemberItsGroupsAndEveryRowItsParametersDefault) {
    int members = 0;
    for (const TCfgFlagScreenKind& kind : CfgFlagScreenKinds()) {
        SCOPED_TRACE(kind.ClassName);
        ++members;
        EXPECT_GT(CfgFlagRowCount(kind), 0);
        // A zero in GroupIds is an empty slot and not a group, so it is skipped before the
        // registry is asked.
        for (int id : kind.GroupIds) {
            if (id == 0)
                continue;
            EXPECT_EQ(LookupConfigGroup(id).ClassName, kind.ClassName) << id;
        }
        for (int i = 0; i < CfgFlagRowCount(kind); ++i) {
            const TCfgFlagRow& row = kind.Rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(row.Descriptor->DataType, cfgString);
            // std::get throws std::bad_variant_access when the default is held as another type
            // than string_view, so a row with a non-text parameter ends the test here even though
            // the type check above merely reports it.
            EXPECT_EQ(std::get<std::string_view>(row.Descriptor->DefaultValue), row.Default) << row.Descriptor->Id;
        }
    }
    // The nine kinds are the nine classes that occur in the case list of the next test. A new kind
    // changes this number and needs its groups added there.
    EXPECT_EQ(members, 9);
}

// Opens thirteen groups with nothing stored for their flags, so the letters read are the compiled
// defaults. Each screen is left by Esc, which lets the row count at the end show that opening and
// leaving writes nothing.
TEST_F(FlagScreens, EachScreenOpensFromItsGroupsWithNameCaptionsAndDefaults) {
    struct Case {
        int Group;
        const char* Class;
        const char* Shown;
        const char* SecondBoxOfRow1;
        const char* Caption1;
    };
    // Shown has one pair of letters per row, so "NA;NN" is a screen of two rows. Several groups
    // share a class and then have the same expectations, as 5109 and 5122 do; what tells them
    // apart is ScreenNo, which must equal the group that was opened.
    const Case cases[] = {
        {5108, "TfrmCfgKdIn", "AN", "chkIdg33_2_1", "Číselník typů institucí"},
        {5109, "TfrmCfgPrUd", "NA;NN", "ChkIdgAD_2", "Číselník adres"},
        {5122, "TfrmCfgPrUd", "NA;NN", "ChkIdgAD_2", "Číselník adres"},
        {5111, "TfrmCfgOs", "NN;NN;AN;AN", "ChkIdgADZM_2", "Adresa trvalého bydl."},
        {5112, "TfrmCfgVo", "AN", "chkIdg33_2_1", "Číselník kódů vyž.osob"},
        {5113, "TfrmCfgCin", "AN;AN;AN;AN", "ChkIdgPz_2", "Číselník prac.zařazení"},
        {5114, "TfrmCfgPr", "AN", "chkIdg33_2_1", "Číselník kódů složek"},
        {5115, "TfrmCfgNem", "AN", "chkIdg33_2_1", "Číselník kódů složek"},
        {5116, "TfrmCfgZv", "AN", "chkIdg33_2_1", "Číselník kódů výpočtu"},
        {5120, "TfrmCfgUd", "AN;NA;NA;NA;AN", "ChkIdgMS_2", "Číselník kódů složek"},
        {5121, "TfrmCfgUd", "AN;NA;NA;NA;AN", "ChkIdgMS_2", "Číselník kódů složek"},
        {5123, "TfrmCfgUd", "AN;NA;NA;NA;AN", "ChkIdgMS_2", "Číselník kódů složek"},
        {5124, "TfrmCfgUd", "AN;NA;NA;NA;AN", "ChkIdgMS_2", "Číselník kódů složek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Group);
        // These are filled while the screen is up and compared after OpenAndRead has returned, so
        // no expectation below touches the screen itself.
        std::string className, secondName, caption, screenCaption;
        int screenNo = 0;
        std::vector<std::string> captions;
        const std::string shown = OpenAndRead(c.Group, [&](TfrmCfgFlags* screen) {
            className = screen->ClassName();
            screenNo = screen->ScreenNo;
            secondName = screen->Boxes[0][1]->Name();
            caption = screen->Boxes[0][1]->Caption();
            screenCaption = screen->Caption();
            // The second box of a row carries the parameter's name as its caption, so these are
            // collected for all rows and compared with the descriptors below.
            for (std::size_t i = 0; i < screen->Boxes.size(); ++i)
                captions.push_back(screen->Boxes[i][1]->Caption());
            testkit::Escape(screen->Boxes[0][0]);
        });
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(className, c.Class);
        EXPECT_EQ(screenNo, c.Group);
        EXPECT_EQ(secondName, c.SecondBoxOfRow1);
        EXPECT_EQ(caption, c.Caption1);
        EXPECT_EQ(screenCaption, "Konfigurace");
        const TCfgFlagScreenKind& kind = *CfgFlagScreenKind(c.Class);
        // An assertion and not an expectation, because the loop below uses the number of captions
        // to index kind.Rows and must not run past its end.
        ASSERT_EQ(static_cast<int>(captions.size()), CfgFlagRowCount(kind));
        for (std::size_t i = 0; i < captions.size(); ++i)
            EXPECT_EQ(captions[i], kind.Rows[i].Descriptor->Name);
    }
    // WorkRows gives the result as text, hence the comparison with "0".
    EXPECT_EQ(testkit::WorkRows("SELECT COUNT(*) FROM CFDX WHERE IDG BETWEEN 11002 AND 11021"), "0");
}

// Makes the same edit three times and leaves by Cancel, Esc and OK in turn. The two abandoned
// edits come first, while nothing is stored, so that a count of zero rows proves they wrote
// nothing.
TEST_F(FlagScreens, OkWritesEveryRowAndCancelOrEscNothing) {
    // Leaves a single tick, the second box of the fourth row, so the screen reads "NN;NN;NN;NA".
    // That differs from the default "AN;AN;AN;AN" in all four rows, and it needs a screen with at
    // least four rows, which 5113 has.
    const auto tickOnlyActionsSecond = [](TfrmCfgFlags* screen) {
        for (const auto& row : screen->Boxes) {
            row[0]->SetChecked(false);
            row[1]->SetChecked(false);
        }
        screen->Boxes[3][1]->SetChecked(true);
    };
    OpenAndRead(5113, [&](TfrmCfgFlags* screen) {
        tickOnlyActionsSecond(screen);
        testkit::Click(screen->btnCancel);
    });
    OpenAndRead(5113, [&](TfrmCfgFlags* screen) {
        tickOnlyActionsSecond(screen);
        testkit::Escape(screen->Boxes[3][1]);
    });
    EXPECT_EQ(testkit::WorkRows("SELECT COUNT(*) FROM CFDX WHERE IDG BETWEEN 11011 AND 11014"), "0");

    OpenAndRead(5113, [&](TfrmCfgFlags* screen) {
        tickOnlyActionsSecond(screen);
        testkit::Click(screen->btnOk);
    });
    // The fourth row belongs to IDG11014 and the first three to IDG11011 to IDG11013, so a mix-up
    // of rows and parameters shows up as "NA" in the wrong place.
    EXPECT_EQ(StoredText(&IDG11014), "NA");
    EXPECT_EQ(StoredText(&IDG11011), "NN");
    EXPECT_EQ(StoredText(&IDG11012), "NN");
    EXPECT_EQ(StoredText(&IDG11013), "NN");
    // Opened again, the screen has to show the stored texts in place of its defaults.
    EXPECT_EQ(OpenAndRead(5113), "NN;NN;NN;NA");

    // Unchanged rows are written too, and the store keeps them as they are.
    OpenAndRead(5113, [](TfrmCfgFlags* screen) {
        // Changes the first row alone, from "NN" to "AN", and confirms with Ctrl+Enter, which has
        // to store just as the OK button does.
        screen->Boxes[0][0]->SetChecked(true);
        testkit::CtrlEnter(screen->Boxes[0][0]);
    });
    EXPECT_EQ(StoredText(&IDG11011), "AN");
    EXPECT_EQ(StoredText(&IDG11014), "NA");
    // The parameter has been written twice by now, by OK and by Ctrl+Enter, and must still have a
    // single row.
    EXPECT_EQ(StoredRows(&IDG11014), 1);
}

// A short stored text is told once, shows its default, and the rows after
// it still load: OK writes them back as they were stored.
TEST_F(FlagScreens, AShortStoredTextLeavesTheLaterRowsAsStored) {
    const ScreenAddress at{.IDM = 5120};
    // One letter is too short for a row of two boxes. The row does not keep the "A" it has but
    // falls back to its whole default "NA", and OK then stores that default.
    StoreString(&IDG11015, at, "A");
    // "AA" and "NN" both differ from the defaults of their rows, so the third and fifth pairs
    // expected below can come from the store alone.
    StoreString(&IDG11016, at, "AA");
    StoreString(&IDG11020, at, "NN");
    // Has to exist before the screen opens, because the message about the short text comes up
    // during that opening.
    testkit::DialogRecorder dialogs;
    const std::string shown = OpenAndRead(5120, [](TfrmCfgFlags* screen) { testkit::Click(screen->btnOk); });
    EXPECT_EQ(shown, "AN;NA;AA;NA;NN");
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(StoredText(&IDG11015), "NA");
    EXPECT_EQ(StoredText(&IDG11016), "AA");
    EXPECT_EQ(StoredText(&IDG11020), "NN");
}

// Builds the screen directly, without the registry and without showing it. No focus moves here, so
// the enter and exit handlers are called by hand.
TEST_F(FlagScreens, EnteringABoxHighlightsItAndLeavingRestoresIt) {
    const TUniquePtr<TfrmCfgUd> screen(
        Create<TfrmCfgUd>(nullptr, 5121, 5121, "", -1, "", "", "", "", "", "", TConfigScreenChanged{}));
    TCheckBox* box = screen->Boxes[2][0];
    screen->FlagBoxEnter(box);
    EXPECT_EQ(box->Color(), clHighlight);
    EXPECT_EQ(box->Font()->Color(), clHighlightText);
    screen->FlagBoxExit(box);
    EXPECT_EQ(box->Color(), clBtnFace);
    EXPECT_EQ(box->Font()->Color(), clWindowText);
    // The calls above bypass the events, so these two check that the handlers are attached as
    // well, sampled on boxes of different rows and columns.
    ASSERT_TRUE(box->OnEnter);
    ASSERT_TRUE(screen->Boxes[4][1]->OnExit);
    EXPECT_EQ(box->Left(), 18);
    EXPECT_EQ(box->Top(), 90);
    // The two boxes of a row stand 29 pixels apart: the first starts at 18, the second at 47.
    EXPECT_EQ(screen->Boxes[2][1]->Left(), 47);
    EXPECT_EQ(screen->Label23->Top(), 162);
    // Bounds takes left, top, width and height, so the group box ends at 422 across and 305 down,
    // inside the client area of 444 by 359.
    EXPECT_EQ(screen->GroupBox1->BoundsRect(), Bounds(9, 97, 413, 208));
    EXPECT_EQ(screen->ClientWidth(), 444);
    EXPECT_EQ(screen->ClientHeight(), 359);
}

// The address screen's button opens the composer over the 13 address-book
// columns for parameter 131, with the screen's address and callback.
TEST_F(FlagScreens, TheAddressScreensButtonOpensTheComposerOfTheAddressBook) {
    std::vector<PIDG> told;
    std::string heading;
    int entries = 0, idm = 0;
    bool composerOpened = false;
    TComponent* owner = nullptr;
    TfrmCfgOs* shown = nullptr;
    // Two waits are nested: the outer callback runs while the address screen is open, and the
    // click in it opens the composer, which the inner callback reads and closes. The address
    // screen is cancelled after that.
    ASSERT_TRUE(WhileShown<TfrmCfgOs>(
        [&] { testkit::OpenGroup({.IDM = 5111, .DE = "MZD"}, [&](PIDG Descriptor) { told.push_back(Descriptor); }); },
        [&](TfrmCfgOs* screen) {
            // Kept for the comparison with the composer's owner; the screen may be gone by then,
            // so the pointer is compared and not followed.
            shown = screen;
            EXPECT_EQ(screen->KelSpeedButton1->ActionCode(), TBtnActionCode::bacKonfAD);
            EXPECT_EQ(screen->KelSpeedButton1->Parent(), screen->GroupBox1);
            EXPECT_EQ(screen->Label24->Top(), 157);
            composerOpened = WhileShown<TfrmCfg04>([&] { testkit::Click(screen->KelSpeedButton1); },
                                                   [&](TfrmCfg04* composer) {
                                                       heading = composer->lblNadpis->Caption();
                                                       entries = composer->EntryCount();
                                                       idm = composer->IDM;
                                                       owner = composer->Owner();
                                                       testkit::Click(composer->btnOk);
                                                   });
            testkit::Click(screen->btnCancel);
        }));
    ASSERT_TRUE(composerOpened);
    EXPECT_EQ(heading, "Sestavení číselníku adresáře");
    EXPECT_EQ(entries, 13);
    EXPECT_EQ(idm, 5111);
    EXPECT_EQ(owner, shown);
    // The address screen was cancelled, so the one notification comes from the composer's OK,
    // passed on through the callback given when the group was opened.
    EXPECT_EQ(told, std::vector<PIDG>{&IDG131});
    // The composer must be gone once both screens are closed, not just hidden.
    EXPECT_EQ(testkit::FindForm<TfrmCfg04>(false), nullptr);
}

}  // namespace
