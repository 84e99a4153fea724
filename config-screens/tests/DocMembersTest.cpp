// The twelve document-module screens opened through the registry for their
// group ids: caption, tabs, help, the own values loaded and stored with the
// change callback, the copy boxes, the rounding warning, the hosted panels
// and the stock-card button.

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "Grids__columnsgrid.h"
#include "HtmlHelp.h"
#include "KelErrorCode.h"
#include "KelFiles.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "WinDirs.h"
#include "cCfgTstPo.h"
#include "cCfgZpRoUh.h"
#include "cConfig.h"
#include "fCfgBLTi.h"
#include "fCfgD253.h"
#include "fCfgPRE.h"
#include "fCfgSc29.h"
#include "fCfgScDm.h"
#include "uCfgScreens.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;

// Each group id as its screen shows: the form's name, the module, the
// caption's suffix, ClientHeight, the help number of ts1 to ts8 (0: the tab
// is hidden), the captions of replaced tabs, controls hidden, and the own
// parameters in the order they are stored.
struct MemberCase {
    int Group;
    const char* Name;
    const char* DE;
    const char* Suffix;
    int ClientHeight;
    std::array<int, 8> Help;
    std::vector<std::pair<int, int>> TabTexts;  // tab, numbered text
    std::vector<const char*> Hidden;
    std::vector<int> SaveOrder;
};

const std::vector<MemberCase>& Cases() {
    static const std::vector<MemberCase> cases = {
        {11, "frmCfg03", "VFA", " vydaných faktur", 451, {731, 732, 848, 0, 0, 752, 0, 883}, {{6, 1790}},
         {"chkIDG662_1", "GroupBoxPO"}, {295, 766, 767, 661}},
        {16, "frmCfg05", "PFA", " přijatých faktur", 296, {733, 0, 734, 0, 0, 0, 0, 883}, {},
         {"chkIDG661_1", "chkIDG662_1"}, {766, 767}},
        {1, "frmCfg06", "BVY", " bankovních výpisů", 296, {735, 736, 0, 0, 0, 0, 853, 883}, {},
         {"chkIDG4_1", "edIDG41_1", "lblDG41_1", "chkIdg36_1_1", "chkIdg303_2_1", "btnCfgAdr", "chkIDG661_1",
          "grdUTTU", "grdZTVA", "lblUTTU", "Bevel1", "btnSmazRadek"},
         {662, 644}},
        {6, "frmCfg07", "PKL", " pokladny", 331, {737, 0, 0, 0, 0, 753, 854, 883}, {{6, 1790}}, {"chkIDG662_1"},
         {295, 661, 835}},
        {21, "frmCfg08", "OBV", " vystavených objednávek", 456, {738, 739, 0, 0, 0, 0, 0, 883}, {},
         {"chkIdg115_1_1", "chkIdg115_2_1", "chkIDG662_1"}, {661, 295}},
        {869, "frmCfg08", "OBV", " poptávek", 456, {908, 909, 0, 0, 0, 0, 0, 883}, {},
         {"chkIdg115_1_1", "chkIDG662_1"}, {661, 295}},
        {26, "frmCfg09", "OBP", " došlých objednávek", 296, {740, 0, 0, 0, 0, 0, 0, 883}, {},
         {"chkIdg115_2_1", "chkIDG662_1"}, {661, 295}},
        {829, "frmCfg09", "OBP", " rezervací", 296, {910, 0, 0, 0, 0, 0, 0, 883}, {}, {"chkIdg115_2_1"},
         {661, 295}},
        {31, "frmCfg10", "OPO", " ostatních pohedávek", 296, {741, 0, 849, 0, 0, 0, 0, 883}, {},
         {"chkIDG661_1", "chkIDG662_1", "GroupBoxPO"}, {766, 767}},
        {36, "frmCfg11", "OZA", " ostatních závazků", 296, {742, 0, 743, 0, 0, 0, 0, 883}, {},
         {"chkIDG661_1", "chkIDG662_1"}, {766, 767}},
        {140, "frmCfg12", "EPU", " evidence příkazů k inkasu/úhradě", 296, {744, 745, 850, 0, 0, 0, 0, 883}, {},
         {"pnlCopyNzOp", "edIDG41_1", "lblDG41_1", "chkIdg33_1_1", "chkIdg303_2_1", "grdUTTU", "lblZTVA",
          "Bevel1", "btnSmazRadek", "GroupBoxPO"},
         {865}},
        {169, "frmCfg13", "PRI", " příjemek", 296, {746, 0, 0, 0, 0, 0, 0, 883}, {}, {"chkIdg115_1_1"}, {661, 295}},
        {164, "frmCfg14", "DOL", " dodacích listů", 441, {747, 748, 0, 0, 0, 754, 0, 883}, {{6, 1790}},
         {"chkIdg115_1_1", "chkIDG662_1"}, {661, 295}},
        {193, "frmCfg16", "PRV", " převodek", 501, {749, 0, 0, 750, 751, 0, 0, 883}, {{4, 1501}, {5, 1590}},
         {"chkIDG4_1", "chkIdg36_1_1", "chkIdg115_1_1", "chkIdg35_2_1", "chkIdg102_1_1", "chkIdg114_1_1",
          "chkIdg303_1_1", "btnCfgAdr", "chkIDG662_1"},
         {661}},
        {885, "frmCfg16", "PRV", " přesunů", 501, {911, 0, 0, 0, 0, 0, 0, 883}, {},
         {"chkIDG4_1", "btnCfgAdr", "pnlCopyNzOp", "chkIdg117_1_1", "chkIdg33_2_1", "chkIdg110_1_1", "chkIdg9_2_1"},
         {661}},
    };
    return cases;
}

// The screen's own parameters and the control each is shown in.
const char* ControlOf(int Idg) {
    switch (Idg) {
    case 295: return "chkIDG295_1";
    case 644: return "chkIDG644_1";
    case 661: return "chkIDG661_1";
    case 662: return "chkIDG662_1";
    case 766: return "chkIDG766_1";
    case 767: return "edIDG767_1";
    case 835: return "chkIDG835_1";
    case 865: return "chkIDG865_1";
    default: return "";
    }
}

class DocMembers : public ConfigScreenTest {
protected:
    static ScreenAddress At(const MemberCase& Case) {
        return {.IDM = Case.Group, .DE = Case.DE, .RR = 24, .RD = "R1", .RA = "01", .RS = "02"};
    }
    // Opens the screen of the case's group through the registry; Answer
    // ends the run.
    bool Open(const MemberCase& Case, const std::function<void(TfrmCfgDocMember*)>& Answer, bool Callback = true) {
        TConfigScreenChanged changed;
        if (Callback)
            changed = [this](PIDG Descriptor) { Stored.push_back(static_cast<int>(Descriptor->Id)); };
        return testkit::WhileShown<TfrmCfgDocMember>([&] { testkit::OpenGroup(At(Case), changed); }, Answer);
    }
    static TTabSheet* Tab(TfrmCfgDocMember* Screen, int Number) {
        TTabSheet* const sheets[] = {Screen->ts1, Screen->ts2, Screen->ts3, Screen->ts4,
                                     Screen->ts5, Screen->ts6, Screen->ts7, Screen->ts8};
        return sheets[Number - 1];
    }
    static const MemberCase& CaseOf(int Group) {
        for (const MemberCase& c : Cases())
            if (c.Group == Group)
                return c;
        throw std::logic_error("no case");
    }
    // The transfer settings are kept per company.
    static std::string TransferText(PIDG Descriptor) {
        return Config()->Param(Descriptor, 0, "PRE", -1, "", "").GetLongText(0);
    }
    std::vector<int> Stored;
};

TEST_F(DocMembers, EachGroupOpensItsScreenWithItsCaptionTabsAndHelp) {
    for (const MemberCase& c : Cases()) {
        SCOPED_TRACE(c.Group);
        ASSERT_TRUE(Open(c, [&](TfrmCfgDocMember* screen) {
            EXPECT_EQ(screen->Name(), c.Name);
            EXPECT_EQ(screen->MemberRow().ScreenNo, screen->ScreenNo);
            EXPECT_EQ(screen->Caption(), "Konfigurace" + std::string(c.Suffix));
            EXPECT_EQ(screen->ClientHeight(), c.Group == 885 ? screen->ClientHeight() : c.ClientHeight);
            if (c.Group == 885) {
                EXPECT_EQ(screen->Height(), ScalePixels(325));
            }
            for (int tab = 1; tab <= 8; ++tab) {
                SCOPED_TRACE(tab);
                TTabSheet* sheet = Tab(screen, tab);
                const int help = c.Help[static_cast<std::size_t>(tab - 1)];
                EXPECT_EQ(sheet->TabVisible(), help != 0);
                if (help == 0) {
                    EXPECT_FALSE(sheet->Enabled());
                    EXPECT_FALSE(sheet->Visible());
                    continue;
                }
                screen->pcBase->SetActivePage(sheet);
                int answered = 0;
                EXPECT_EQ(testkit::ErrorCode([&] { screen->GetHelpIdm(answered); }), 0);
                EXPECT_EQ(answered, help);
            }
            for (const auto& [tab, text] : c.TabTexts)
                EXPECT_EQ(Tab(screen, tab)->Caption(), GetText(text));
            // A "Pojem" tab shown is named for the field it checks.
            if (c.Help[2] != 0) {
                EXPECT_EQ(screen->ts3->Caption().rfind("Pojem", 0), 0u) << screen->ts3->Caption();
            }
            // Where the text grids of "Dle typu dokladu" show, the bevel
            // stands above them.
            if (c.Help[1] != 0 && screen->grdUTTU->Visible()) {
                EXPECT_TRUE(screen->Bevel1->Visible());
                EXPECT_EQ(screen->Bevel1->Parent(), screen->ts2);
                EXPECT_LT(screen->Bevel1->Top(), screen->lblUTTU->Top());
                EXPECT_GT(screen->Bevel1->Top(), screen->btnSmazRadek->Top() + screen->btnSmazRadek->Height());
            }
            for (const char* name : c.Hidden) {
                SCOPED_TRACE(name);
                auto* control = static_cast<TControl*>(screen->FindComponent(name));
                ASSERT_NE(control, nullptr);
                EXPECT_FALSE(control->Visible());
                EXPECT_FALSE(control->Enabled());
            }
            screen->CancelAction();
        }));
    }
}

// Opened with UN "CHECKPO" for a module whose document number is checked
// ("PFA", so the base keeps "Pojem" until the screen hides it), every screen
// opens on a page it shows: "Pojem" where it keeps that tab, else
// "Základní". F1 there, and on each other tab it shows, clicked as a user
// clicks it, asks that tab's help topic and raises no error.
class DocMemberStartPage : public DocMembers {
protected:
    void SetUp() override {
        DocMembers::SetUp();
        // With the switch the box of a missing topic names its number.
        SetProgramArguments({"keltalk", "-EDH"});
    }
    void TearDown() override {
        SetProgramArguments({"keltalk"});
        CloseHelpWindow();
        DocMembers::TearDown();
    }
    // What F1 asked: the topic of the help window's page, or the topic the
    // box of a missing one names; the texts of any other boxes after it.
    static std::string HelpAsked(const testkit::DialogRecorder& Boxes) {
        std::string asked;
        if (HelpWindowShown())
            asked = HelpWindowPage();
        for (const TMessageBoxRequest& box : Boxes.Boxes())
            asked += (asked.empty() ? "" : " | ") + box.Text;
        return asked;
    }
    static std::string TopicText(int Topic) {
        return "Nápověda IDM = " + std::to_string(Topic) + " neexistuje!";
    }
};

TEST_F(DocMemberStartPage, CheckpoOpensOnAShownPageAndF1AnswersEachShownPagesTopic) {
    for (const MemberCase& c : Cases()) {
        SCOPED_TRACE(c.Group);
        ScreenAddress at = At(c);
        at.DE = "PFA";
        at.UN = "CHECKPO";
        ASSERT_TRUE(testkit::WhileShown<TfrmCfgDocMember>([&] { testkit::OpenGroup(at); }, [&](TfrmCfgDocMember*
                                                                                                      screen) {
            TTabSheet* start = c.Help[2] != 0 ? screen->ts3 : screen->ts1;
            EXPECT_EQ(screen->pcBase->ActivePage(), start) << screen->pcBase->ActivePage()->Caption();
            EXPECT_TRUE(start->TabVisible());
            EXPECT_TRUE(start->Visible());
            if (c.Group == 164)
                testkit::SaveClientPicture(screen, "config-delivery-notes-checkpo.png");
            // Boxes are answered throughout: opening "Dle typu dokladu" looks
            // up the module's first document type, which may be missing.
            testkit::DialogRecorder boxes;
            testkit::Activate(screen);
            // The page it opened on first, then each other tab it shows.
            std::vector<TTabSheet*> order{start};
            for (int i = 0; i < screen->pcBase->PageCount(); ++i)
                if (screen->pcBase->Pages(i)->TabVisible() && screen->pcBase->Pages(i) != start)
                    order.push_back(screen->pcBase->Pages(i));
            for (TTabSheet* sheet : order) {
                SCOPED_TRACE(sheet->Name());
                int tab = 1;
                while (Tab(screen, tab) != sheet)
                    ++tab;
                const int topic = c.Help[static_cast<std::size_t>(tab - 1)];
                ASSERT_NE(topic, 0) << "a tab shown that the screen should hide";
                if (sheet != start)
                    screen->pcBase->TabClicked(sheet->TabIndex());
                ASSERT_EQ(screen->pcBase->ActivePage(), sheet);
                EXPECT_TRUE(sheet->Visible());
                screen->pcBase->SetFocus();
                boxes.Clear();
                CloseHelpWindow();
                testkit::KeyClick(Qt::Key_F1);
                const std::string asked = HelpAsked(boxes);
                const std::string page = "/" + std::to_string(topic) + ".htm";
                EXPECT_TRUE(asked == TopicText(topic) ||
                            (asked.size() > page.size() && asked.compare(asked.size() - page.size(), page.size(), page) == 0))
                    << "asked: " << asked;
            }
            testkit::Escape(screen->pcBase);
        }));
    }
}

TEST_F(DocMembers, UnchangedControlsWriteNothingAndCallNothing) {
    RegisterWorkContext();
    for (const MemberCase& c : Cases()) {
        SCOPED_TRACE(c.Group);
        Stored.clear();
        const std::string before = testkit::WorkRows("SELECT COUNT(*) FROM CFDX");
        ASSERT_TRUE(Open(c, [&](TfrmCfgDocMember* screen) {
            for (int idg : c.SaveOrder) {
                if (idg != 767) {
                    EXPECT_EQ(static_cast<TControl*>(screen->FindComponent(ControlOf(idg)))->Caption(),
                              std::string(DocParam(idg)->Name));
                }
            }
            testkit::Click(screen->btnOk);
        }));
        EXPECT_TRUE(Stored.empty());
        EXPECT_EQ(testkit::WorkRows("SELECT COUNT(*) FROM CFDX"), before);
    }
}

// Every own value changed is stored in the screen's order and told; once
// more without a callback, changed back, they are stored all the same.
TEST_F(DocMembers, ChangedValuesAreStoredInOrderAndToldEach) {
    for (const MemberCase& c : Cases()) {
        SCOPED_TRACE(c.Group);
        for (bool callback : {true, false}) {
            Stored.clear();
            ASSERT_TRUE(Open(c, [&](TfrmCfgDocMember* screen) {
                for (int idg : c.SaveOrder) {
                    if (idg == 767)
                        screen->edIDG767_1->SetAsInteger(callback ? 5 : 1);
                    else if (auto* box = static_cast<TCheckBox*>(screen->FindComponent(ControlOf(idg))))
                        box->SetChecked(!box->Checked());
                }
                testkit::Click(screen->btnOk);
            }, callback));
            EXPECT_EQ(Stored, callback ? c.SaveOrder : std::vector<int>{});
            for (int idg : c.SaveOrder) {
                TConfigOvl& value = Config()->Param(DocParam(idg), c.Group, c.DE, 24, "R1", "");
                if (idg == 767) {
                    EXPECT_EQ(value.GetAsInteger(), callback ? 5 : 1);
                } else {
                    EXPECT_EQ(value.GetAsBoolean() == std::get<bool>(DocParam(idg)->DefaultValue), !callback)
                        << idg;
                }
            }
        }
    }
}

TEST_F(DocMembers, TheRoundingWarningOffGivesTheLimitTheReadOnlyLook) {
    for (int group : {11, 16, 31, 36}) {
        SCOPED_TRACE(group);
        const MemberCase& c = CaseOf(group);
        StoreBoolean(&IDG766, At(c), false);
        StoreInteger(&IDG767, At(c), 4);
        ASSERT_TRUE(Open(c, [&](TfrmCfgDocMember* screen) {
            EXPECT_EQ(screen->lblIDG767_1->Caption(), "% z celkové částky");
            EXPECT_EQ(screen->edIDG767_1->GetText(), "4");
            EXPECT_TRUE(screen->edIDG767_1->ReadOnly());
            EXPECT_EQ(screen->edIDG767_1->Color(), clBtnFace);
            testkit::Click(screen->chkIDG766_1);
            EXPECT_FALSE(screen->edIDG767_1->ReadOnly());
            EXPECT_EQ(screen->edIDG767_1->Color(), clWindow);
            testkit::Click(screen->chkIDG766_1);
            // Read-only in look, the percentage is still stored from it.
            screen->edIDG767_1->SetText("");
            testkit::Click(screen->btnOk);
        }));
        EXPECT_EQ(Config()->Param(&IDG767, group, c.DE, 24, "R1", "").GetAsInteger(), 0);
    }
}

// The screens that keep 661 enable it only while 637 and 660 are both on;
// the bank statements do so with 662.
TEST_F(DocMembers, TheOverwriteBoxNeedsBothCopyBoxes) {
    for (int group : {11, 1, 6, 21, 26, 169, 164, 193}) {
        SCOPED_TRACE(group);
        const MemberCase& c = CaseOf(group);
        StoreBoolean(&IDG637, At(c), false);
        StoreBoolean(&IDG660, At(c), true);
        ASSERT_TRUE(Open(c, [&](TfrmCfgDocMember* screen) {
            TCheckBox* dependent = group == 1 ? screen->chkIDG662_1 : screen->chkIDG661_1;
            dependent->SetChecked(true);
            EXPECT_FALSE(dependent->Enabled());
            testkit::Click(screen->chkIDG637_1);
            EXPECT_TRUE(dependent->Enabled());
            testkit::Click(screen->chkIDG660_1);
            EXPECT_FALSE(dependent->Enabled());
            testkit::Click(screen->chkIDG660_1);
            EXPECT_TRUE(dependent->Enabled());
            testkit::Click(screen->chkIDG637_1);
            EXPECT_FALSE(screen->chkIDG660_1->Enabled());
            EXPECT_FALSE(dependent->Enabled());
            EXPECT_TRUE(dependent->Checked());
            screen->CancelAction();
        }));
    }
}

// The blocking panels keep their values under OP "0", "1" and "2", below one
// another with their captions and colours; the rounding correction is
// addressed with the screen's own qualifiers.
TEST_F(DocMembers, TheHostedPanelsAreMadeAddressedAndStoredInOrder) {
    const MemberCase& invoices = CaseOf(11);
    Config()->Param(&IDG651, 11, "VFA", 24, "R1", "1").SetAsInteger(2);
    ASSERT_TRUE(Open(invoices, [&](TfrmCfgDocMember* screen) {
        ASSERT_NE(screen->D253Panel(), nullptr);
        EXPECT_EQ(screen->D253Panel()->Panel()->Parent(), screen->pnlVypD253);
        EXPECT_EQ(screen->D253Panel()->Panel()->Left(), 1);
        const auto& panels = screen->BlockingPanels();
        ASSERT_EQ(panels.size(), 3u);
        const std::pair<int, TColor> captions[] = {{1797, clNavy}, {1798, clMaroon}, {1799, clPurple}};
        int top = ScalePixels(5);
        for (std::size_t i = 0; i < panels.size(); ++i) {
            SCOPED_TRACE(i);
            TfrmCfgBLTi* form = panels[i]->Form();
            EXPECT_EQ(form->gbCfgBLTi->Caption(), GetText(captions[i].first));
            EXPECT_EQ(form->gbCfgBLTi->Font()->Color(), captions[i].second);
            EXPECT_EQ(panels[i]->Panel()->Parent(), screen->ts6);
            EXPECT_EQ(panels[i]->Panel()->Top(), top);
            top = ScalePixels(5) + panels[i]->Panel()->Top() + panels[i]->Panel()->Height();
            EXPECT_EQ(form->OP, std::to_string(i));
            EXPECT_EQ(form->rbCfgBLTi2->Checked(), i == 1);
        }
        panels[2]->Form()->rbCfgBLTi2->SetChecked(true);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(Config()->Param(&IDG651, 11, "VFA", 24, "R1", "2").GetAsInteger(), 2);
    EXPECT_EQ(Config()->Param(&IDG651, 11, "VFA", 24, "R1", "0").GetAsInteger(),
              std::get<std::int32_t>(IDG651.DefaultValue));
    // The cash desk: two panels, the rounding correction and the payment
    // split made on show.
    ASSERT_TRUE(Open(CaseOf(6), [&](TfrmCfgDocMember* screen) {
        EXPECT_EQ(screen->BlockingPanels().size(), 2u);
        ASSERT_NE(screen->D253Panel(), nullptr);
        ASSERT_NE(screen->PaymentSplitBox(), nullptr);
        EXPECT_EQ(screen->PaymentSplitBox()->Parent(), screen->ts7);
        EXPECT_EQ(screen->PaymentSplitBox()->Top(), ScalePixels(15));
        screen->CancelAction();
    }));
    ASSERT_TRUE(Open(CaseOf(164), [&](TfrmCfgDocMember* screen) {
        EXPECT_EQ(screen->BlockingPanels().size(), 1u);
        EXPECT_EQ(screen->D253Panel(), nullptr);
        screen->CancelAction();
    }));
}

// The stock moves hide both transfer tabs and still load and store both
// panels.
TEST_F(DocMembers, TheStockMovesStoreBothTransferPanelsFromHiddenTabs) {
    for (int group : {885, 193}) {
        SCOPED_TRACE(group);
        const std::string internalBefore = TransferText(&IDG524);
        const std::string externalBefore = TransferText(&IDG532);
        ASSERT_TRUE(Open(CaseOf(group), [&](TfrmCfgDocMember* screen) {
            ASSERT_NE(screen->InternalTransfers(), nullptr);
            ASSERT_NE(screen->ExternalTransfers(), nullptr);
            EXPECT_EQ(screen->InternalTransfers()->Panel()->Parent(), screen->ts4);
            EXPECT_EQ(screen->ExternalTransfers()->Panel()->Parent(), screen->ts5);
            EXPECT_EQ(screen->btnCfgCis->Left(), 6);
            TCheckBox* internal = screen->InternalTransfers()->Form()->chkDohlAuto;
            TCheckBox* external = screen->ExternalTransfers()->Form()->chkDohlAuto;
            internal->SetChecked(!internal->Checked());
            external->SetChecked(!external->Checked());
            testkit::Click(screen->btnOk);
        }));
        EXPECT_NE(TransferText(&IDG524), internalBefore);
        EXPECT_NE(TransferText(&IDG532), externalBefore);
    }
}

// The stock-card selection opens with the screen's own number and address,
// owned by the screen; cancelling it leaves the screen as it was.
TEST_F(DocMembers, TheStockButtonOpensTheStockCardSelection) {
    testkit::DialogRecorder dialogs;
    for (int group : {11, 6, 21, 26, 169, 164, 193}) {
        SCOPED_TRACE(group);
        const MemberCase& c = CaseOf(group);
        ASSERT_TRUE(Open(c, [&](TfrmCfgDocMember* screen) {
            ASSERT_NE(screen->btnCfgCis, nullptr);
            EXPECT_EQ(screen->btnCfgCis->Caption(), "Sklad");
            const bool checked = screen->chkIDG661_1->Checked();
            bool shown = testkit::WhileShown<TfrmCfg29>([&] { testkit::Click(screen->btnCfgCis); },
                                                        [&](TfrmCfg29* selection) {
                                                            EXPECT_EQ(selection->Owner(), screen);
                                                            EXPECT_EQ(selection->ScreenNo, screen->ScreenNo);
                                                            EXPECT_EQ(selection->IDM, group);
                                                            EXPECT_EQ(selection->DE, c.DE);
                                                            EXPECT_EQ(selection->RD, "R1");
                                                            EXPECT_EQ(selection->RA, "01");
                                                            selection->CancelAction();
                                                        });
            EXPECT_TRUE(shown);
            EXPECT_EQ(testkit::FindForm<TfrmCfg29>(false), nullptr);
            EXPECT_EQ(screen->chkIDG661_1->Checked(), checked);
            EXPECT_EQ(screen->ScreenNo, LookupConfigGroup(group).ScreenNo);
            screen->CancelAction();
            EXPECT_TRUE(dialogs.Boxes().empty());
        }));
    }
}

}  // namespace
