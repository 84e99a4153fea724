// The radio buttons of the configuration screens from the keyboard: the
// buttons of one parent are one group and one Tab stop (the checked one,
// else the first), and the arrow keys move the choice within the group,
// round at its ends, checking the button they move to. Offscreen and on the
// X server (xcb.* tests), where the keys come through the server.

#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "FCFGSC43.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cKELCis.h"
#include "fCfgSc29.h"
#include "fCfgSc34.h"
#include "fCfgSc39.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

class RadioGroupKeys : public ConfigScreenTest {
protected:
    void SetUp() override {
        ConfigScreenTest::SetUp();
        InstallCodeListLookups();
    }
    void TearDown() override {
        RemoveCodeListLookups();
        ConfigScreenTest::TearDown();
    }

    // Where Tab stops, from the first stop after the control that has the
    // focus once round the form (at most Limit stops).
    static std::vector<TWinControl*> TabWalk(TCustomForm* Form, int Limit = 120) {
        std::vector<TWinControl*> stops;
        testkit::KeyClick(Qt::Key_Tab, testkit::ModNone, "\t");
        TWinControl* first = Form->ActiveControl();
        for (int i = 0; i < Limit; ++i) {
            testkit::KeyClick(Qt::Key_Tab, testkit::ModNone, "\t");
            TWinControl* now = Form->ActiveControl();
            stops.push_back(now);
            if (now == first)
                break;
        }
        return stops;
    }

    // The shown radio buttons of the form by their parent, in tab order.
    static std::map<TWinControl*, std::vector<TRadioButton*>> Groups(TWinControl* Form) {
        std::vector<TWinControl*> all;
        Form->GetTabOrderList(all);
        std::map<TWinControl*, std::vector<TRadioButton*>> groups;
        for (TWinControl* control : all)
            if (auto* button = dynamic_cast<TRadioButton*>(control); button && button->CanFocus())
                groups[button->Parent()].push_back(button);
        return groups;
    }

    // Walks the form round with Tab: each group of its shown radio buttons
    // is one stop, at its checked button (or its first); true when so, with
    // what differs in Failures.
    static bool EachGroupIsOneStop(TCustomForm* Form, std::string& Failures) {
        const std::vector<TWinControl*> stops = TabWalk(Form);
        if (stops.empty() || stops.back() != Form->ActiveControl()) {
            Failures += "Tab did not come round; ";
            return false;
        }
        const auto groups = Groups(Form);
        if (groups.empty())
            Failures += "no radio group shown; ";
        for (const auto& [parent, buttons] : groups) {
            auto checked = std::find_if(buttons.begin(), buttons.end(), [](TRadioButton* b) { return b->Checked(); });
            TRadioButton* stop = checked != buttons.end() ? *checked : buttons.front();
            int seen = 0;
            bool atStop = false;
            for (TWinControl* s : stops)
                if (std::find(buttons.begin(), buttons.end(), s) != buttons.end()) {
                    ++seen;
                    atStop = atStop || s == stop;
                }
            if (seen != 1 || !atStop)
                Failures += parent->Name() + ": " + std::to_string(seen) + " stops" +
                            (atStop ? "" : ", not at " + stop->Name()) + "; ";
        }
        return Failures.empty();
    }

    // The checked buttons of the list, as their names.
    static std::string CheckedOf(const std::vector<TRadioButton*>& Buttons) {
        std::string names;
        for (TRadioButton* b : Buttons)
            if (b->Checked())
                names += (names.empty() ? "" : ",") + b->Name();
        return names;
    }

    // From the button Start of the group: each key's control with the focus
    // and the checked buttons after it, "focused/checked" joined by " ".
    static std::string ArrowWalk(TCustomForm* Form, TRadioButton* Start, const std::vector<TRadioButton*>& Group,
                                 const std::vector<int>& Keys) {
        testkit::Activate(Form);
        Start->SetFocus();
        testkit::ProcessEvents();
        std::string walk;
        for (int key : Keys) {
            testkit::KeyClick(key);
            TWinControl* focused = Form->ActiveControl();
            walk += (walk.empty() ? "" : " ") + (focused ? focused->Name() : std::string("-")) + "/" +
                    CheckedOf(Group);
        }
        return walk;
    }

    testkit::DialogRecorder Boxes;
};

// TfrmCfg29: the focus restriction's two buttons, the card search's five
// and the recycling fee's three pairs, each group one stop.
TEST_F(RadioGroupKeys, TheStockCardSelectionStopsOnceAtEachGroupAndDownMovesTheSearchChoice) {
    const TUniquePtr<TfrmCfg29> screen(Create<TfrmCfg29>(nullptr, 26, 421, "PDU", 24, "R1", "OPERAC", "01", "02",
                                                         "", "", TConfigScreenChanged{}));
    bool oneStop = false;
    std::string failures, arrows, stopAfter;
    ASSERT_TRUE(WhileShown<TfrmCfg29>([&] { screen->ShowModal(); },
                                      [&](TfrmCfg29* shown) {
                                          testkit::Activate(shown);
                                          oneStop = EachGroupIsOneStop(shown, failures);
                                          const std::vector<TRadioButton*> search{shown->rbSlText, shown->rbTika1,
                                                                                  shown->rbTika0, shown->rbNzKa,
                                                                                  shown->rbCK};
                                          arrows = ArrowWalk(shown, shown->rbNzKa, search,
                                                             {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up});
                                          testkit::SaveClientPicture(shown, "config-screen-29-radio-group-focused.png");
                                          // The group's stop is now its checked button.
                                          shown->chkOmKDSK->SetFocus();
                                          for (const auto& stop : TabWalk(shown))
                                              if (std::find(search.begin(), search.end(), stop) != search.end())
                                                  stopAfter += stop->Name();
                                          testkit::Escape(shown->chkOmKDSK);
                                      }));
    EXPECT_TRUE(oneStop) << failures;
    // The fifth wraps round to the first.
    EXPECT_EQ(arrows, "rbCK/rbCK rbSlText/rbSlText rbCK/rbCK rbNzKa/rbNzKa");
    EXPECT_EQ(stopAfter, "rbNzKa");
}

// TfrmCfg43: the demands' two buttons, enabled with their check box.
TEST_F(RadioGroupKeys, TheOrderGenerationStopsOnceAtTheDemandChoiceAndTheArrowsMoveIt) {
    const ScreenAddress orders{.IDM = 523};
    Config()->Param(&IDG861, 0, "", -1, "", "").SetAsBoolean(true);
    bool oneStop = false;
    std::string failures, arrows;
    ASSERT_TRUE(WhileShown<TfrmCfg43>([&] { testkit::OpenGroup(orders); },
                                      [&](TfrmCfg43* shown) {
                                          if (!shown->chkIDG822_1->Checked())
                                              shown->chkIDG822_1->SetChecked(true);
                                          testkit::Activate(shown);
                                          oneStop = EachGroupIsOneStop(shown, failures);
                                          const std::vector<TRadioButton*> demand{shown->rbIDG823_1,
                                                                                  shown->rbIDG823_2};
                                          TRadioButton* start = shown->rbIDG823_1->Checked() ? shown->rbIDG823_1
                                                                                             : shown->rbIDG823_2;
                                          arrows = ArrowWalk(shown, start, demand,
                                                             {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up});
                                          arrows = (start == shown->rbIDG823_1 ? "1 " : "2 ") + arrows;
                                          testkit::Escape(shown->ActiveControl());
                                      }));
    EXPECT_TRUE(oneStop) << failures;
    const std::string one = "rbIDG823_1/rbIDG823_1", two = "rbIDG823_2/rbIDG823_2";
    const std::string fromOne = "1 " + two + " " + one + " " + two + " " + one;
    const std::string fromTwo = "2 " + one + " " + two + " " + one + " " + two;
    EXPECT_TRUE(arrows == fromOne || arrows == fromTwo) << arrows;
}

// TfrmCfg39: the transfer page's two radio groups and the page of the P/V
// transfer's one, each group's buttons one stop; in the grouping text's
// group Down and Up move the group's choice, Up from the first to the last.
TEST_F(RadioGroupKeys, TheCashBookTransferStopsOnceAtEachRadioGroupOfItsPages) {
    const ScreenAddress at{.IDM = 580, .DE = "PDU", .RR = 24, .RD = "R1", .OP = "OPERAC"};
    std::vector<std::string> failures;
    std::vector<int> indexes, focused;
    int count = 0;
    ASSERT_TRUE(WhileShown<TfrmCfg39>([&] { testkit::OpenGroup(at); },
                                      [&](TfrmCfg39* shown) {
                                          for (TTabSheet* page : {shown->tsPrenos, shown->tsPrenosEv}) {
                                              shown->pcJduCfg->SetActivePage(page);
                                              testkit::Activate(shown);
                                              testkit::ProcessEvents();
                                              std::string failed;
                                              if (!EachGroupIsOneStop(shown, failed))
                                                  failures.push_back(page->Name() + ": " + failed);
                                          }
                                          shown->pcJduCfg->SetActivePage(shown->tsPrenos);
                                          testkit::ProcessEvents();
                                          TRadioGroup* group = shown->rgTxTu;
                                          group->SetItemIndex(0);
                                          count = group->Items()->Count();
                                          testkit::Activate(shown);
                                          group->Buttons(0)->SetFocus();
                                          testkit::ProcessEvents();
                                          for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
                                              testkit::KeyClick(key);
                                              indexes.push_back(group->ItemIndex());
                                              int button = -1;
                                              for (int i = 0; i < count; ++i)
                                                  if (shown->ActiveControl() == group->Buttons(i))
                                                      button = i;
                                              focused.push_back(button);
                                          }
                                          testkit::Escape(shown->ActiveControl());
                                      }));
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    ASSERT_GE(count, 2);
    const std::vector<int> expected{1, 0, count - 1};
    EXPECT_EQ(indexes, expected);
    EXPECT_EQ(focused, expected);
}

// TfrmCfgSc34: the copy mode's five buttons.
TEST_F(RadioGroupKeys, TheCopyModeStopsOnceAtItsCheckedModeAndUpFromTheFirstWrapsToTheLast) {
    const TUniquePtr<TfrmCfgSc34> screen(
        Create<TfrmCfgSc34>(nullptr, 34, 556, "", -1, "", "", "01", "01", "", "", TConfigScreenChanged{}));
    bool oneStop = false;
    std::string failures, arrows;
    ASSERT_TRUE(WhileShown<TfrmCfgSc34>([&] { screen->ShowModal(); },
                                        [&](TfrmCfgSc34* shown) {
                                            testkit::Activate(shown);
                                            oneStop = EachGroupIsOneStop(shown, failures);
                                            const std::vector<TRadioButton*> modes{shown->rd0, shown->rd1, shown->rd2,
                                                                                   shown->rd3, shown->rd4};
                                            arrows = ArrowWalk(shown, shown->rd0, modes,
                                                               {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down});
                                            testkit::Escape(shown->ActiveControl());
                                        }));
    EXPECT_TRUE(oneStop) << failures;
    EXPECT_EQ(arrows, "rd4/rd4 rd3/rd3 rd4/rd4");
}

}  // namespace
