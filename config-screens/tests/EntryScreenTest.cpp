// The document-entry configuration screen, opened through the registry on
// the work database of the engine.

#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cPduEdit.h"
#include "fCfgSc18.h"
#include "fCfgSc19.h"
#include "fCfgUct.h"
#include "uCfgScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

// Only the group varies between the tests; the other qualifiers stay fixed, so a value stored at
// AtGroup(131) is the one to read back with 131, "PDU", 24, "R1", "OPERAC". The posting text of
// parameter 140 is not kept at this address, see PostingText.
ScreenAddress AtGroup(int Group) { return {.IDM = Group, .DE = "PDU", .RR = 24, .RD = "R1", .OP = "OPERAC"}; }

// The tests open the screen with Open, read its posting cells with Shown while it is up, and check
// afterwards what OK left in the work database with PostingText and StoredLongTexts.
class EntryScreen : public ConfigScreenTest {
protected:
    // Reads under AutoUctTextModule with RR 24 and the other qualifiers empty, so the text does
    // not depend on the group the screen was opened for.
    static std::string PostingText(PIDG Descriptor = &IDG140_2) {
        return Config()->Param(Descriptor, AutoUctTextModule, "", 24, "", "").GetLongText(0);
    }
    // Counts the rows in the table itself, because a read through Config() can also yield a
    // default and so cannot show that nothing was written.
    static int StoredLongTexts(int Id) {
        return std::stoi(testkit::WorkRows("SELECT COUNT(*) FROM CFLONGDX WHERE IDG = " + std::to_string(Id)));
    }
    // Opens the group through the registry and runs Answer on the screen while it is shown. Each
    // Answer here must end with a click on OK or Cancel, since the checks after Open expect a
    // finished screen. Told collects the descriptors the screen reports, in the order reported;
    // without it they are dropped.
    static void Open(int Group, const std::function<void(TfrmCfg18*)>& Answer, std::vector<PIDG>* Told = nullptr) {
        const bool opened = WhileShown<TfrmCfg18>(
            [&] {
                testkit::OpenGroup(AtGroup(Group), [Told](PIDG Descriptor) {
                    if (Told)
                        Told->push_back(Descriptor);
                });
            },
            Answer);
        // Fails when no TfrmCfg18 came up, in which case the checks inside Answer have not run
        // either.
        EXPECT_TRUE(opened) << Group;
    }
    // The nine cells in the text's order: "A"/"N" or the edit's text.
    static std::vector<std::string> Shown(TfrmCfg18* Screen) {
        std::vector<std::string> shown;
        for (const TPduAutUctEdit* edit : Screen->PostingEdits())
            shown.push_back(edit->Check() ? (edit->Checked() ? "A" : "N") : edit->GetText());
        return shown;
    }
};

TEST_F(EntryScreen, NothingStoredShowsTheDefaultsAndOkStoresTheCompactText) {
    std::vector<std::string> shown;
    std::string caption;
    int help = 0;
    std::vector<PIDG> told;
    Open(
        131,
        [&](TfrmCfg18* screen) {
            // Taken before geSTzd is changed below, so these are the defaults and not the edited
            // cells.
            shown = Shown(screen);
            caption = screen->Caption();
            screen->GetHelpIdm(help);
            EXPECT_TRUE(screen->tsZauct->TabVisible());
            EXPECT_TRUE(screen->chkIDG168_1->Visible());
            EXPECT_EQ(screen->chkIDG168_1->Caption(), IDG168.Name);
            // The box of parameter 637 takes its caption from descriptor 638, unlike box 168
            // above, which uses its own.
            EXPECT_EQ(screen->chkIDG637_1->Caption(), IDG638.Name);
            EXPECT_TRUE(screen->chkIDG19_1->Checked());
            EXPECT_TRUE(screen->chkIDG166_1->Checked());
            EXPECT_FALSE(screen->chkIDG819_1->Checked());
            EXPECT_EQ(screen->ListBoxes[2][1]->Name(), "chkIdg35_2_1");
            EXPECT_EQ(screen->ListBoxes[2][1]->Caption(), "Kódy měny");
            EXPECT_EQ(screen->ClientWidth(), 422);
            EXPECT_EQ(screen->ClientHeight(), 440);
            screen->geSTzd->SetText("12");
            testkit::Click(screen->btnOk);
        },
        &told);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "N", "N", "0", "0", "0", "0", "76", "N"}));
    EXPECT_EQ(caption, ::GetText(766));
    EXPECT_EQ(help, 503);
    // The 19 characters are three flags, five numbers of three digits and a last flag: A N N, 000
    // 012 000 000 076, N. The 12 typed into geSTzd is padded to 012 and lands in the fifth cell,
    // while the edit shows 076 as 76.
    EXPECT_EQ(PostingText(), "ANN000012000000076N");
    EXPECT_EQ(told, std::vector<PIDG>{&IDG140_2});
}

TEST_F(EntryScreen, ThePageRowsRunInThePagesOrder) {
    const TUniquePtr<TfrmCfg18> screen(
        Create<TfrmCfg18>(nullptr, 16, 131, "PDU", 24, "R1", "OPERAC", "", "", "", "", TConfigScreenChanged{}));
    // The order on the page is not the order in the text: geSTzd comes sixth here but is the fifth
    // cell of the stored text.
    const std::vector<TPduAutUctEdit*> page = {screen->geDRDKzd, screen->geCSDKzd, screen->geOPzd,
                                               screen->geADzd,   screen->geKDMEzd, screen->geSTzd,
                                               screen->geZAzd,   screen->geAKzd,   screen->geTXUCTUzd};
    for (std::size_t i = 1; i < page.size(); ++i)
        EXPECT_GT(page[i]->Top(), page[i - 1]->Top()) << page[i]->Name();
    EXPECT_TRUE(screen->geADzd->AcX());
    EXPECT_EQ(screen->geADzd->ActionCodeConfig(), TActionCode::acADOD);
    EXPECT_EQ(screen->geTXUCTUzd->ActionCodeConfig(), TActionCode::acTXUCTU);
    EXPECT_TRUE(screen->geOPzd->Check());
    // One value short of the nine cells: the save must fail with 23041 and leave no partial row
    // behind.
    const std::vector<std::string> eight(8, "A");
    EXPECT_EQ(testkit::ErrorCode([&] { screen->SaveAutoUctCfg(eight); }), 23041);
    EXPECT_EQ(StoredLongTexts(140), 0);
}

// Parameter 140 has two descriptors, this screen's compact text and the
// posting text of TfrmCfg20, each with a default of its own: whichever
// screen opens first in a session, each shows its own default, and an
// unchanged OK writes no row of 140.
TEST_F(EntryScreen, BothFormsOf140ShowTheirOwnDefaultWhicheverOpensFirst) {
    // TfrmCfg20's cells F8.1, F8.4, F9.4, F10.1, F10.4 and N1.4 to N5.4 as its
    // template has them; the compact default would give F9.4 "N" and N5.4 0.
    const std::string postingDefaults = "N;N;A;N;N;0;0;0;0;76;";
    for (const bool entryFirst : {true, false}) {
        SCOPED_TRACE(entryFirst ? "TfrmCfg18 first" : "TfrmCfg20 first");
        // A fresh context for each pass, so that the second order does not start with what the
        // first one has already read.
        const testkit::ScopedWorkContext session(TestContext());  // nothing read yet
        std::vector<std::string> entryShown;
        std::string postingShown;
        const auto openEntry = [&] {
            Open(131, [&](TfrmCfg18* screen) {
                entryShown = Shown(screen);
                testkit::Click(screen->btnOk);
            });
        };
        const auto openPosting = [&] {
            EXPECT_TRUE(WhileShown<TfrmCfgUct>([&] { testkit::OpenGroup(AtGroup(226)); }, [&](TfrmCfgUct* screen) {
                for (const TPduAutUctEdit* edit : screen->Cells)
                    if (edit)
                        postingShown += (edit->Check() ? (edit->Checked() ? "A" : "N") : edit->GetText()) + ";";
                testkit::Click(screen->btnOk);
            }));
        };
        if (entryFirst) {
            openEntry();
            openPosting();
        } else {
            openPosting();
            openEntry();
        }
        EXPECT_EQ(entryShown, (std::vector<std::string>{"A", "N", "N", "0", "0", "0", "0", "76", "N"}));
        EXPECT_EQ(postingShown, postingDefaults);
        // Both screens were closed with OK, so this covers the unchanged save of each.
        EXPECT_EQ(StoredLongTexts(140), 0);
    }
}

// Group 771: no posting page, neither 168 nor 232 nor 140 read or written.
TEST_F(EntryScreen, TheGroupWithoutPostingHidesThePageAndItsValues) {
    std::vector<PIDG> told;
    std::string caption;
    Open(
        771,
        [&](TfrmCfg18* screen) {
            caption = screen->Caption();
            EXPECT_FALSE(screen->tsZauct->TabVisible());
            EXPECT_FALSE(screen->chkIDG168_1->Visible());
            EXPECT_FALSE(screen->chkIDG232_1->Visible());
            // The caption is still the control's own name, which shows that the descriptor's name
            // was not applied for this group.
            EXPECT_EQ(screen->chkIDG168_1->Caption(), "chkIDG168_1");
            EXPECT_EQ(screen->geDRDKzd->GetText(), screen->geDRDKzd->NoText) << "not loaded";
            // The hidden boxes are set on purpose, so that OK would have a changed value to write
            // if it did not pass over them. Box 19 is the counterpart that must be stored.
            screen->chkIDG168_1->SetChecked(true);
            screen->chkIDG232_1->SetChecked(true);
            screen->chkIDG19_1->SetChecked(false);
            testkit::Click(screen->btnOk);
        },
        &told);
    EXPECT_EQ(caption, ::GetText(1851));
    EXPECT_EQ(StoredRows(&IDG168), 0);
    EXPECT_EQ(StoredRows(&IDG232), 0);
    EXPECT_EQ(StoredLongTexts(140), 0);
    // Parameter 19 was changed and stored, yet it is not reported.
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(Config()->Param(&IDG19, 771, "PDU", 24, "R1", "OPERAC").GetAsBoolean());
}

TEST_F(EntryScreen, AnEmptyPartnerIsStoredAsThreeBlanksAndShownEmpty) {
    Open(131, [](TfrmCfg18* screen) {
        screen->geADzd->SetText("");
        testkit::Click(screen->btnOk);
    });
    // The fourth cell holds three blanks instead of 000, so the later cells keep their positions
    // and 076 is still read as the eighth.
    EXPECT_EQ(PostingText(), "ANN   000000000076N");
    // Starts with a text that is not empty, so the check below cannot pass without the edit having
    // been read.
    std::string partner = "x";
    Open(131, [&](TfrmCfg18* screen) {
        partner = screen->geADzd->GetText();
        testkit::Click(screen->btnCancel);
    });
    EXPECT_EQ(partner, "");
}

TEST_F(EntryScreen, Parameter166IsToldOnlyWhenItChanged) {
    std::vector<PIDG> told;
    Open(
        131,
        [](TfrmCfg18* screen) {
            // Two clicks bring the box back to its default, so OK neither reports 166 nor writes a
            // row for it. The posting text is reported even though it did not change.
            testkit::Click(screen->chkIDG166_1);
            testkit::Click(screen->chkIDG166_1);
            testkit::Click(screen->btnOk);
        },
        &told);
    EXPECT_EQ(told, std::vector<PIDG>{&IDG140_2});
    EXPECT_EQ(StoredRows(&IDG166), 0);
    told.clear();
    Open(
        131,
        [](TfrmCfg18* screen) {
            testkit::Click(screen->chkIDG166_1);
            testkit::Click(screen->btnOk);
        },
        &told);
    // The first opening stored nothing for 166, so this one started from the checked default and a
    // single click made it false. 166 is reported before the posting text.
    EXPECT_EQ(told, (std::vector<PIDG>{&IDG166, &IDG140_2}));
    EXPECT_FALSE(Config()->Param(&IDG166, 131, "PDU", 24, "R1", "OPERAC").GetAsBoolean());
}

// The long form of parameter 140 loads from its first 19 characters.
TEST_F(EntryScreen, TheLongFormOf140LoadsFromItsFirst19Characters) {
    // Cut by position this gives A, N, *, 012, "  7", ***, 0AB, 076, A, and XYZ is left over. A
    // flag that is * shows as N, blanks before a digit are dropped, and *** and 0AB both show as
    // 0.
    Config()->Param(&IDG140, AutoUctTextModule, "", 24, "", "").SetLongText(0, "AN*012  7***0AB076AXYZ");
    std::vector<std::string> shown;
    Open(131, [&](TfrmCfg18* screen) {
        shown = Shown(screen);
        testkit::Click(screen->btnCancel);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "N", "N", "12", "7", "0", "0", "76", "A"}));
}

// The values of the window are under the screen's own group; a short flag
// text goes through the guarded read, so the rows after it keep theirs.
TEST_F(EntryScreen, AShortListFlagTextLeavesTheLaterRowsAsStored) {
    // One flag where the list has two. The read of this row fails with a single message box, both
    // flags stay off and OK stores NN, while 35 and 117 come back as they were stored.
    StoreString(&IDG33, AtGroup(131), "A");
    StoreString(&IDG35, AtGroup(131), "AA");
    StoreString(&IDG117, AtGroup(131), "NA");
    // Stored under RD "XX" and not "R1" like the rows above; the last check reads the same
    // address.
    StoreBoolean(&IDG637, {.IDM = 131, .DE = "PDU", .RR = 24, .RD = "XX", .OP = "OPERAC"}, true);
    testkit::DialogRecorder dialogs;
    bool enabled660 = false;
    Open(131, [&](TfrmCfg18* screen) {
        enabled660 = screen->chkIDG660_1->Enabled();
        testkit::Click(screen->chkIDG637_1);
        EXPECT_FALSE(screen->chkIDG660_1->Enabled());
        // The second click restores 637 before OK, so its stored value must still be true.
        testkit::Click(screen->chkIDG637_1);
        testkit::Click(screen->btnOk);
    });
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(enabled660);
    EXPECT_EQ(Config()->Param(&IDG33, 131, "PDU", 24, "R1", "OPERAC").GetAsString(), "NN");
    EXPECT_EQ(Config()->Param(&IDG35, 131, "PDU", 24, "R1", "OPERAC").GetAsString(), "AA");
    EXPECT_EQ(Config()->Param(&IDG117, 131, "PDU", 24, "R1", "OPERAC").GetAsString(), "NA");
    EXPECT_TRUE(Config()->Param(&IDG637, 131, "PDU", 24, "XX", "OPERAC").GetAsBoolean());
}

}  // namespace
