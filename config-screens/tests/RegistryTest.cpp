// The screen registry: the group table, the screens it creates and frees,
// and F9 in a module window, on the work database of the engine.

#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "fCfgSc01.h"
#include "fCfgSc17.h"
#include "uCfgScreens.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

// Every group id of the registry with its screen number and class.
struct GroupCase {
    int GroupId;
    // Not unique: groups 21 and 869 share screen 6, and 131 and 771 share 16. From 5108 up the
    // screen number equals the group id.
    int ScreenNo;
    const char* Class;
};
// Written out by hand as the expected side of the tests below, so a group added to or taken from
// the registry has to be changed here as well.
constexpr GroupCase kGroups[] = {
    {1, 4, "TfrmCfg06"},        {6, 5, "TfrmCfg07"},        {11, 2, "TfrmCfg03"},      {16, 3, "TfrmCfg05"},
    {21, 6, "TfrmCfg08"},       {869, 6, "TfrmCfg08"},      {26, 7, "TfrmCfg09"},      {829, 7, "TfrmCfg09"},
    {31, 8, "TfrmCfg10"},       {36, 9, "TfrmCfg11"},       {107, 27, "TfrmCfg30"},    {131, 16, "TfrmCfg18"},
    {771, 16, "TfrmCfg18"},     {140, 10, "TfrmCfg12"},     {164, 12, "TfrmCfg14"},    {169, 11, "TfrmCfg13"},
    {174, 13, "TfrmCfg15"},     {180, 15, "TfrmCfg17"},     {193, 14, "TfrmCfg16"},    {885, 14, "TfrmCfg16"},
    {226, 17, "TfrmCfg20"},     {227, 18, "TfrmCfg21"},     {228, 19, "TfrmCfg22"},    {229, 20, "TfrmCfg23"},
    {230, 21, "TfrmCfg24"},     {231, 22, "TfrmCfg25"},     {232, 23, "TfrmCfg26"},    {233, 24, "TfrmCfg27"},
    {234, 25, "TfrmCfg28"},     {421, 26, "TfrmCfg29"},     {493, 28, "TfrmCfg31"},    {494, 29, "TfrmCfg32"},
    {523, 32, "TfrmCfg43"},     {580, 30, "TfrmCfg39"},     {876, 33, "TfrmCfg44"},    {5108, 5108, "TfrmCfgKdIn"},
    {5109, 5109, "TfrmCfgPrUd"}, {5122, 5122, "TfrmCfgPrUd"}, {5111, 5111, "TfrmCfgOs"}, {5112, 5112, "TfrmCfgVo"},
    {5113, 5113, "TfrmCfgCin"}, {5114, 5114, "TfrmCfgPr"},  {5115, 5115, "TfrmCfgNem"}, {5116, 5116, "TfrmCfgZv"},
    {5120, 5120, "TfrmCfgUd"},  {5121, 5121, "TfrmCfgUd"},  {5123, 5123, "TfrmCfgUd"}, {5124, 5124, "TfrmCfgUd"},
};

TEST(ConfigGroupTable, GivesEachGroupItsScreenNumberAndClass) {
    for (const GroupCase& c : kGroups) {
        SCOPED_TRACE(c.GroupId);
        const TConfigGroupEntry entry = LookupConfigGroup(c.GroupId);
        EXPECT_EQ(entry.ScreenNo, c.ScreenNo);
        EXPECT_EQ(entry.ClassName, c.Class);
    }
    // Unknown ids, among them 5110, 5117 and 5125, which lie between or just after listed ones.
    // They must fall back to screen 0 and the placeholder class, not to a neighbouring row.
    for (int other : {0, 2, 999, 5110, 5117, 5125, -1}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(LookupConfigGroup(other).ScreenNo, 0);
        EXPECT_EQ(LookupConfigGroup(other).ClassName, "TfrmCfg01");
    }
}

TEST(ConfigGroupTable, HoldsEveryRowAndEveryGroupOnce) {
    const auto table = ConfigGroupTable();
    ASSERT_EQ(table.size(), 33u);
    // The last row is the fallback: it has group id 0 and the placeholder's class, and it is
    // included in the 33.
    EXPECT_EQ(table.back().GroupIds[0], 0);
    EXPECT_EQ(table.back().Classes[0], "TfrmCfg01");
    std::vector<int> ids;
    for (const TConfigGroupRow& row : table)
        for (int id : row.GroupIds)
            if (id != 0)
                ids.push_back(id);
    // The equal totals and the count of one for each listed id together prove that the table has
    // no duplicate and no id that kGroups lacks. Zeros are left out above because they only fill
    // the unused places of a row.
    EXPECT_EQ(ids.size(), std::size(kGroups));
    for (const GroupCase& c : kGroups)
        EXPECT_EQ(std::count(ids.begin(), ids.end(), c.GroupId), 1) << c.GroupId;
}

// Registry tables the start refuses; their screen numbers are none of the
// real ones, and a refused table registers none of them.
TEST(ConfigGroupTable, TheStartRefusesANumberWithoutItsFactoryAndTwoClassesUnderOneNumber) {
    using R = TConfigGroupRow;
    // Two real factories of different classes, so that a table can pair a name with the right
    // factory, the wrong one or none.
    constexpr TConfigScreenFactory k17 = &MakeConfigScreen<TfrmCfg17>;
    constexpr TConfigScreenFactory k01 = &MakeConfigScreen<TfrmCfg01>;
    struct Case {
        const char* Name;
        std::vector<R> Table;
        int Code;
    };
    // Code 29101 stands for a row that does not fit together in itself: classes, factories and
    // groups that do not match up. Code 29102 stands for rows that are sound alone but claim one
    // screen number for different classes or factories. In the last case the rows meet on 7002,
    // which the second row takes from its own group id.
    const Case kCases[] = {
        {"a class without its factory", {{.GroupIds = {7001}, .ScreenNo = 7001, .Classes = {"TfrmCfg17"}}}, 29101},
        {"a row without a class", {{.GroupIds = {7001}, .ScreenNo = 7001}}, 29101},
        {"a family's second class without its factory",
         {{.GroupIds = {7001, 7002}, .ScreenNo = 7001, .Classes = {"TfrmCfg17", "TfrmCfg01"}, .Factories = {k17}}},
         29101},
        {"a factory without its class",
         {{.GroupIds = {7001}, .ScreenNo = 7001, .Classes = {"TfrmCfg17"}, .Factories = {k17, k01}}}, 29101},
        {"a family with more groups than classes",
         {{.GroupIds = {7001, 7002, 7003}, .ScreenNo = 7001, .Classes = {"TfrmCfg17", "TfrmCfg01"},
           .Factories = {k17, k01}}},
         29101},
        {"two rows, two classes under one number",
         {{.GroupIds = {7001}, .ScreenNo = 7000, .Classes = {"TfrmCfg17"}, .Factories = {k17}},
          {.GroupIds = {7002}, .ScreenNo = 7000, .Classes = {"TfrmCfg01"}, .Factories = {k01}}},
         29102},
        {"one name, two factories under one number",
         {{.GroupIds = {7001}, .ScreenNo = 7000, .Classes = {"TfrmCfg17"}, .Factories = {k17}},
          {.GroupIds = {7002}, .ScreenNo = 7000, .Classes = {"TfrmCfg17"}, .Factories = {k01}}},
         29102},
        {"a group's own number taken by a family",
         {{.GroupIds = {7001, 7002}, .ScreenNo = 7001, .Classes = {"TfrmCfg17", "TfrmCfg01"}, .Factories = {k17, k01}},
          {.GroupIds = {7002}, .ScreenNo = R::kScreenOfGroupId, .Classes = {"TfrmCfg17"}, .Factories = {k17}}},
         29102},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        // The refusal must come before anything is registered. In the 29102 cases the first row is
        // sound on its own, yet its number must be absent too; a number left behind would also
        // spoil the cases that follow.
        EXPECT_EQ(testkit::ErrorCode([&] { RegisterConfigGroupTable(c.Table); }), c.Code);
        for (int number : {7000, 7001, 7002, 7003})
            EXPECT_FALSE(HasConfigScreenClass(number)) << number;
    }
}

// These tests open real screens and so need the fixture's database and session, while the table
// tests above run as plain tests without them.
class ScreenRegistry : public ConfigScreenTest {};

// What the registry made of a group: the screen's class, number and address.
struct Opened {
    std::string Class;
    // The numbers start at values no opened screen gives, so a screen that never appeared cannot
    // pass the comparisons.
    int ScreenNo = -1;
    int IDM = -1;
    std::string DE;
    int RR = 0;
};

// Opens the group at the given address and cancels it at once. The IDM of At is replaced by
// GroupId, so callers fill in just the other parts.
Opened OpenAndCancel(int GroupId, const ScreenAddress& At = {}) {
    Opened opened;
    ScreenAddress at = At;
    at.IDM = GroupId;
    // Waits for the base class, so that whichever screen comes up is caught, the placeholder
    // included; the caller then compares the class name.
    const bool shown = WhileShown<TfrmCfgBase>([&] { testkit::OpenGroup(at); },
                                               [&](TfrmCfgBase* screen) {
                                                   // Copied while the screen is still shown, because it
                                                   // is freed once the modal run ends.
                                                   opened = {screen->ClassName(), screen->ScreenNo, screen->IDM,
                                                             screen->DE, screen->RR};
                                                   screen->CancelAction();
                                               });
    // An EXPECT and not an ASSERT: a fatal assertion returns without a value, which a function
    // returning Opened does not allow.
    EXPECT_TRUE(shown) << GroupId;
    return opened;
}

// Every group opens its own class: a number without its factory would open
// the placeholder instead.
TEST_F(ScreenRegistry, OpensTheClassOfEachGroupOrThePlaceholderWithTheGroupsNumber) {
    // Lives across the whole loop, so a message box raised by any one of the screens fails the
    // check at the end.
    testkit::DialogRecorder dialogs;
    for (const GroupCase& c : kGroups) {
        SCOPED_TRACE(c.GroupId);
        // As a document module's window opens them: with its series.
        const Opened opened = OpenAndCancel(c.GroupId, {.DE = "PDU", .RR = 24, .RD = "R1", .RA = "01", .RS = "02"});
        EXPECT_EQ(opened.Class, c.Class);
        EXPECT_EQ(opened.ScreenNo, c.ScreenNo);
        EXPECT_EQ(opened.IDM, c.GroupId);
    }
    // Checks the registered numbers themselves, apart from the group table: a number can have a
    // row there, while this asks whether a class stands behind it.
    for (int built : {13, 15, 26, 27, 32, 33, 5108, 5109, 5111, 5112, 5113, 5114, 5115, 5116, 5120, 5121, 5122, 5123,
                      5124})
        EXPECT_TRUE(HasConfigScreenClass(built)) << built;
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(testkit::FindForm<TfrmCfgBase>(false), nullptr) << "every screen is freed";
}

TEST_F(ScreenRegistry, GroupsOfOneScreenOpenItWithTheirOwnGroupId) {
    // The orders' screen reads its values under a series.
    for (int group : {21, 869}) {
        // Groups 21 and 869 lead to the same screen 6, so the group id handed to the screen is
        // what tells it which of the two it was opened for.
        const Opened opened = OpenAndCancel(group, {.DE = "FAV", .RR = 24, .RD = "R1"});
        EXPECT_EQ(opened.ScreenNo, 6);
        EXPECT_EQ(opened.IDM, group);
        EXPECT_EQ(opened.DE, "FAV");
        EXPECT_EQ(opened.RR, 24);
    }
}

TEST_F(ScreenRegistry, AGroupWithoutScreenShowsItsIdWithOkDisabled) {
    std::string caption, shownId;
    // Starts as true, so the check for a disabled OK cannot pass unless the answer has read the
    // button.
    bool okEnabled = true;
    int width = 0, height = 0;
    // Group 999 is in no row of the table, so the lookup ends at the placeholder, which shows the
    // id on its label.
    const bool shown = WhileShown<TfrmCfg01>([] { testkit::OpenGroup({.IDM = 999}); },
                                             [&](TfrmCfg01* screen) {
                                                 caption = screen->Caption();
                                                 shownId = screen->lblDM->Caption();
                                                 okEnabled = screen->btnOk->Enabled();
                                                 width = screen->Width();
                                                 height = screen->Height();
                                                 testkit::Escape(screen);
                                             });
    ASSERT_TRUE(shown);
    EXPECT_EQ(caption, "Konfigurace");
    EXPECT_EQ(shownId, "999");
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(width, 304);
    EXPECT_EQ(height, 130);
    EXPECT_EQ(testkit::FindForm<TfrmCfg01>(false), nullptr);
}

// A screen whose show fails outside its loading: the error leaves the modal run.
class ScreenThatFailsToShow : public TfrmCfgBase {
public:
    // Freed refers to the test's own counter, which has to outlive the screen because the
    // destructor still writes to it.
    explicit ScreenThatFailsToShow(int& Freed)
        : TfrmCfgBase(nullptr, 0, 1, "", -1, "", "", "", "", "", "", {}), FFreed(Freed) {}
    ~ScreenThatFailsToShow() override { ++FFreed; }
    // Replaces the base's handler without calling it, so the error is raised directly in the show.
    void FormShow(TObject*) override { throw EKel(20038); }

private:
    int& FFreed;
};

TEST_F(ScreenRegistry, TheRunFreesTheScreenAlsoWhenAnErrorLeavesIt) {
    int freed = 0;
    // The run takes over the plain pointer, and the test never frees it. The error must still
    // reach the caller, and a count of exactly 1 shows that the screen was freed on that way out
    // as well.
    EXPECT_THROW(RunConfigScreen(Create<ScreenThatFailsToShow>(freed)), EKel);
    EXPECT_EQ(freed, 1);
}

class ModuleWindowF9 : public ConfigScreenTest {
protected:
    // The window is created after the base set-up and made active, so that the F9 key reaches its
    // edit.
    void SetUp() override {
        ConfigScreenTest::SetUp();
        Window.reset(Create<testkit::ModuleWindow>(nullptr));
        testkit::ShowActive(Window.get());
    }
    // The window goes first, while the session it was created in is still there; the base tears
    // that down afterwards.
    void TearDown() override {
        Window.reset();
        ConfigScreenTest::TearDown();
    }
    // F9 in the window's edit; Answer runs on the screen it opens.
    bool PressF9(const std::function<void(TfrmCfg17*)>& Answer) {
        // False means that no TfrmCfg17 appeared, which is what the last two tests expect.
        return WhileShown<TfrmCfg17>([this] { testkit::KeyClick(Window->Edit, Qt::Key_F9); }, Answer);
    }
    // The rows of the three criteria values added together, so a sum of 0 shows that none of them
    // was written.
    static int CriteriaRows() { return StoredRows(&IDG156) + StoredRows(&IDG434) + StoredRows(&IDG266); }
    TUniquePtr<testkit::ModuleWindow> Window;
};

TEST_F(ModuleWindowF9, OpensTheScreenOfTheGroupWithEveryQualifierAndEscStoresNothing) {
    // Filled inside the answer and compared after the run, since the screen is freed by then.
    struct {
        int ScreenNo = 0, IDM = 0, RR = 0;
        std::string DE, RD, OP, RA, RS, TPDK, UN;
    } got;
    bool callbackHandedOn = false;
    ASSERT_TRUE(PressF9([&](TfrmCfg17* screen) {
        got.ScreenNo = screen->ScreenNo;
        got.IDM = screen->IDM;
        got.DE = screen->DE;
        got.RR = screen->RR;
        got.RD = screen->RD;
        got.OP = screen->OP;
        got.RA = screen->RA;
        got.RS = screen->RS;
        got.TPDK = screen->TPDK;
        got.UN = screen->UN;
        callbackHandedOn = static_cast<bool>(screen->OnValueStored);
        // Called only when set, so a callback that was not handed on is reported by the ASSERT
        // after the run and not by a call on an empty one within it.
        if (callbackHandedOn)
            screen->OnValueStored(&IDG156);
        // A box is clicked before Esc so that there is a change to lose; without it the zero rows
        // below would prove nothing.
        testkit::Click(screen->cbVice);
        testkit::Escape(screen->cbVice);
    }));
    EXPECT_EQ(got.ScreenNo, 15);
    EXPECT_EQ(got.IDM, 180);
    EXPECT_EQ(got.DE, "PDU");
    EXPECT_EQ(got.RR, 24);
    EXPECT_EQ(got.RD, "R1");
    EXPECT_EQ(got.OP, "OPERAC");
    EXPECT_EQ(got.RA, "01");
    EXPECT_EQ(got.RS, "02");
    EXPECT_EQ(got.TPDK, "TPDK1");
    EXPECT_EQ(got.UN, "UN001");
    ASSERT_TRUE(callbackHandedOn);
    // The screen's callback is the window's own: the one call made in the answer arrives there
    // once, with the same value.
    EXPECT_EQ(Window->Stored, std::vector<PIDG>{&IDG156});
    EXPECT_EQ(CriteriaRows(), 0);
    EXPECT_EQ(testkit::FindForm<TfrmCfg17>(false), nullptr);
}

TEST_F(ModuleWindowF9, CtrlEnterStoresAsOkDoes) {
    ASSERT_TRUE(PressF9([](TfrmCfg17* screen) {
        testkit::Click(screen->cbVice);
        testkit::Click(screen->cbPojemNuly);
        // The keys go to a check box and not to the OK button, so the screen itself has to handle
        // them.
        testkit::CtrlEnter(screen->cbVice);
    }));
    // Both ticked boxes are stored as "A", so one Ctrl+Enter writes every changed value and not
    // just that of the control with the focus.
    EXPECT_EQ(StoredText(&IDG434), "A");
    EXPECT_EQ(StoredText(&IDG266), "A");
    EXPECT_EQ(testkit::FindForm<TfrmCfg17>(false), nullptr);
}

TEST_F(ModuleWindowF9, AnErrorWhileLoadingIsToldAndTheScreenStillOpens) {
    Window->Year_ = 150;  // no two-digit year: the store refuses the address
    testkit::DialogRecorder dialogs;
    bool showing = false;
    ASSERT_TRUE(PressF9([&](TfrmCfg17* screen) {
        // Read during the run: the error has been told by then, and the screen must still be
        // standing open.
        showing = screen->Visible();
        testkit::Escape(screen->cbVice);
    }));
    EXPECT_TRUE(showing);
    // Exactly one box: the failed loading is told once, not again for each value the screen reads.
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_NE(dialogs.Boxes()[0].Text.find("20038"), std::string::npos) << dialogs.Boxes()[0].Text;
}

TEST_F(ModuleWindowF9, GroupZeroOpensNothing) {
    Window->Group = 0;
    // The answer is not expected to run. It cancels the screen all the same, so that one opened by
    // mistake fails the test instead of holding it in a modal run.
    EXPECT_FALSE(PressF9([](TfrmCfg17* screen) { screen->CancelAction(); }));
    EXPECT_EQ(testkit::FindForm<TfrmCfgBase>(false), nullptr);
}

TEST_F(ModuleWindowF9, BelowLevelElevenF9OpensNothing) {
    // Level 10 is just below the limit. The window and its group stay as in the tests above that
    // do open the screen, so the level alone makes the difference.
    testkit::ScopedWorkContext lower({.Level = 10});
    EXPECT_FALSE(PressF9([](TfrmCfg17* screen) { screen->CancelAction(); }));
}

}  // namespace
