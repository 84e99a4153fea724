// The lookup front and its component: the shared fronts, the neutral
// answers without an engine or an environment, the entry editors through
// the hook, the configured options, the saved-layout key and the placement
// of a drop-down window.

#include "BrowserKit.h"

#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cKELCis.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uNewCis.h"
#include "uTCiseln.h"
#include "uValueCheck.h"

#include <gtest/gtest.h>

namespace {

using namespace browserkit;
using testkit::ErrorCode;

// Checks the lookup front by direct calls, mostly without showing a browser. A component passes
// its calls to the front in its Engine, and the front works through the program-wide environment
// and, for editing entries, through the program-wide editor hook. Tests therefore take one of
// these links away and check the error number or neutral answer that remains. Others follow a call
// to its end: the recorded editor, the options set in the descriptor, the row found, the position
// of a window or the message box of a value check.
TEST(BrowserLayoutKeys, TheCodeIsPaddedAndSpreadOverTheQualifiers) {
    // Traced: the code is put in capitals, padded with X to 25 characters and cut into pieces of
    // 3, 2, 6, 2, 2, 5 and 5. KDME gives "KDM", "EX" and then only X; of the 28-character code the
    // last three, "Z12", are lost, so codes differing only there share one key.
    struct Case {
        const char* Code;
        TBrowserLayoutKey Key;
    } cases[] = {
        {"KDME", {"KDM", "EX", "XXXXXX", "XX", "XX", "XXXXX", "XXXXX", 77}},
        {"ad_compress_only", {"AD_", "CO", "MPRESS", "_O", "NL", "YXXXX", "XXXXX", 77}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12", {"ABC", "DE", "FGHIJK", "LM", "NO", "PQRST", "UVWXY", 77}},
    };
    for (const Case& c : cases) {
        const TBrowserLayoutKey key = BrowserLayoutKey(c.Code);
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(key.DE, c.Key.DE);
        EXPECT_EQ(key.RD, c.Key.RD);
        EXPECT_EQ(key.OP, c.Key.OP);
        EXPECT_EQ(key.RA, c.Key.RA);
        EXPECT_EQ(key.RS, c.Key.RS);
        EXPECT_EQ(key.TPDK, c.Key.TPDK);
        EXPECT_EQ(key.UN, c.Key.UN);
        // RR is a constant and takes no character of the code.
        EXPECT_EQ(key.RR, 77);
    }
}

class LookupFront : public BrowserTest {};

TEST_F(LookupFront, TheTwoSharedFrontsAreDistinctAndComponentsBindToThem) {
    TKelNewCiselnik* first = GetKelNewCiselnik();
    TKelNewCiselnik* second = GetKelNewCiselnikSecondary();
    EXPECT_NE(first, second);
    // Asking again must give the same object, not a new front.
    EXPECT_EQ(GetKelNewCiselnik(), first);
    // Create binds a component to the first front, CreateSecondary to the second; the caller owns
    // the component but not the front behind it.
    std::unique_ptr<TKelNewCiselnikMain> primary(Create<TKelNewCiselnikMain>(nullptr));
    std::unique_ptr<TKelNewCiselnikMain> secondary(TKelNewCiselnikMain::CreateSecondary(nullptr));
    EXPECT_EQ(primary->Engine, first);
    EXPECT_EQ(secondary->Engine, second);
    // A list open in one front does not block the other.
    auto units = Units();
    ASSERT_TRUE(primary->CreateBrowser(units.get()));
    EXPECT_EQ(first->Created, 1);
    EXPECT_EQ(second->Created, 0);
    auto more = Units();
    ASSERT_TRUE(secondary->CreateBrowser(more.get()));
    EXPECT_NE(first->Browser(), second->Browser());
    // The shared fronts outlive the components, so their browsers are closed here while both
    // descriptors still exist.
    EXPECT_TRUE(primary->CloseBrowser());
    EXPECT_TRUE(secondary->CloseBrowser());
    // Freeing the components leaves the fronts.
    primary.reset();
    EXPECT_EQ(GetKelNewCiselnik(), first);
}

TEST_F(LookupFront, WithoutAnEngineTheComponentAnswersNeutrally) {
    std::unique_ptr<TKelNewCiselnikMain> lookup(Create<TKelNewCiselnikMain>(nullptr));
    // Taking the engine away by hand puts the component in the state in which it must answer by
    // itself.
    lookup->Engine = nullptr;
    auto units = Units();
    Byte notFound = 7;
    TCiselnikResult result = crENTER;
    // Starts non-empty, so the empty string after Execute shows that the component cleared it.
    std::string code = "x";
    EXPECT_FALSE(lookup->CreateBrowser(units.get()));
    lookup->Execute(Host->Edit, notFound, result, code);
    EXPECT_EQ(code, "");
    EXPECT_EQ(lookup->GetSelectedKey(), "");
    EXPECT_EQ(lookup->GetSelectedCardId(), 0);
    EXPECT_FALSE(lookup->LocateCode("KS", false, false, units.get(), false));
    EXPECT_FALSE(lookup->IsBrowserShown());
    EXPECT_FALSE(lookup->ModifyEntry("KS", 4, units.get(), 2024, 1));
    // The year and the record count use -1 for no answer, while the card id above uses 0.
    EXPECT_EQ(lookup->GetYear(), -1);
    EXPECT_EQ(lookup->GetRecordCount(units.get()), -1);
    EXPECT_EQ(lookup->LookupValue(units.get(), "KS", "NZKDMJ", false), "");
    EXPECT_EQ(lookup->GetAddressSeries(), "");
    EXPECT_EQ(lookup->GetListCondition(units.get()), "");
}

TEST_F(LookupFront, WithoutAnEnvironmentEveryOperationFailsWithItsNumberOrAnswersNeutrally) {
    // The environment is looked up at each operation, so removing it now affects the front that
    // SetUp has already prepared.
    SetCiselnikEnvironment(nullptr);
    auto units = Units();
    TKelNewCiselnik& front = *Front;
    // 21140 is the missing environment itself. Some operations report a number of their own
    // instead: LookupValue raises 21021 and keeps 21140 as the oldest entry of its chain.
    struct Case {
        const char* Name;
        std::function<void()> Call;
        int Error;
    } cases[] = {
        {"LocateCode", [&] { front.LocateCode("KS", false, units.get(), false); }, 21140},
        {"LookupValue", [&] { std::string r; front.LookupValue(units.get(), "KS", "NZKDMJ", false, r); }, 21021},
        {"SetYear", [&] { front.SetYear(2024); }, 21140},
        {"SetCompany", [&] { front.SetCompany(1); }, 21140},
        {"GetYear", [&] { front.GetYear(); }, 21140},
        {"SetAddressSeries", [&] { front.SetAddressSeries("01"); }, 21206},
        {"SetStockSeries", [&] { front.SetStockSeries("01"); }, 21207},
        {"CreateBrowser", [&] { front.CreateBrowser(units.get()); }, 21011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ErrorCode(c.Call), c.Error);
    }
    // The lookup's failure carries the missing environment.
    try {
        // The table above has already proved that this call throws; here only the chain of entries
        // is read.
        std::string r;
        front.LookupValue(units.get(), "KS", "NZKDMJ", false, r);
    } catch (const EKel& e) {
        ASSERT_GE(e.Entries.size(), 2u);
        EXPECT_EQ(e.Entries[0].Code, 21140);
    }
    // Neutral answers and no crash where the engine's answer has no number.
    EXPECT_FALSE(front.CloseBrowser());
    EXPECT_EQ(front.GetRecordCount(units.get()), -1);
    EXPECT_FALSE(front.IsArchivedCode("KS"));
    // Preset so that the empty answer is seen to be written and not just left over.
    std::string series = "x";
    front.GetAddressSeries(series);
    EXPECT_EQ(series, "");
    // These three return nothing to compare: an exception leaving any of them would fail the test.
    front.InvalidateList(units.get());
    front.OpenList(units.get());
    front.CloseAllLists();
}

TEST_F(LookupFront, ExecuteBeforeCreateBrowserRaisesAndAShownBrowserIsNotShownTwice) {
    Byte notFound = 0, kind = 0;
    std::string code;
    EXPECT_EQ(ErrorCode([&] { Front->Execute(Host->Edit->Handle(), notFound, kind, code); }), 21131);
    auto units = Units();
    // Stays -1 if the steps never run, whereas 9 shows that the nested Execute returned without
    // touching its kind.
    int inner = -1;
    Run(units.get(), "", [&] {
        // A second Execute while shown does nothing and returns at once.
        Byte n = 0, k = 9;
        std::string c = "unchanged";
        Front->Execute(Host->Edit->Handle(), n, k, c);
        inner = k;
        EXPECT_EQ(c, "unchanged");
    });
    EXPECT_EQ(inner, 9);
    // The end of the modal run does not reset the shown state; CloseBrowser does, and it also lets
    // go of the browser.
    EXPECT_TRUE(Front->IsBrowserShown());
    EXPECT_TRUE(Front->CloseBrowser());
    EXPECT_FALSE(Front->IsBrowserShown());
    EXPECT_EQ(Front->Browser(), nullptr);
}

TEST_F(LookupFront, ModifyEntryRunsTheEditorThroughTheHookAndFreesIt) {
    auto units = Units();
    // Stands in for the user's saving: the values and their columns travel back through the hook
    // into the front.
    Editors.OnModify = [](const testkit::RecordingModifiers::Call&) {
        return testkit::RecordingModifiers::Saved{true, "ks;kus", "KDMJ;NZKDMJ"};
    };
    // Its engine is the first shared front, the same one as Front, which is why the results can be
    // read there.
    std::unique_ptr<TKelNewCiselnikMain> lookup(Create<TKelNewCiselnikMain>(nullptr));
    EXPECT_TRUE(lookup->ModifyEntry("ks", 4, units.get(), 2024, 1));
    ASSERT_EQ(Editors.Calls().size(), 1u);
    EXPECT_EQ(Editors.Calls()[0].Key, "ks");
    EXPECT_EQ(Editors.Calls()[0].Mode, 4);
    EXPECT_EQ(Editors.Calls()[0].Year, 24);  // the component passes two digits
    EXPECT_TRUE(Editors.Calls()[0].ConfirmDelete);
    EXPECT_EQ(Front->ResultValues, "ks;kus");
    EXPECT_EQ(Front->ResultColumns, "KDMJ;NZKDMJ");
    // Equal counts mean that each editor made has also been freed.
    EXPECT_EQ(Editors.Made(), Editors.Freed());
    // An editor that fails is freed too, and the failure passes on.
    Editors.OnModify = [](const testkit::RecordingModifiers::Call&) -> testkit::RecordingModifiers::Saved {
        throw EKel(21044);
    };
    // The year is given here in two digits, as the front itself does not get it shortened by the
    // component.
    EXPECT_EQ(ErrorCode([&] { Front->ModifyEntry("ks", 1, units.get(), 24, 1); }), 21044);
    EXPECT_EQ(Editors.Made(), Editors.Freed());
}

TEST_F(LookupFront, ModifyEntryWithoutTheHookAnswersFalseAndLeavesTheResultsEmpty) {
    auto units = Units();
    // The hook is shared by the whole program, so it is kept and put back at the end for the tests
    // that follow.
    const TCallModifyCiselnikHook installed = CallModifyCiselnikHook;
    CallModifyCiselnikHook = nullptr;
    // Old results must not survive a call that runs no editor, or a caller could take them for new
    // ones.
    Front->ResultValues = "old";
    Front->ResultColumns = "old";
    EXPECT_FALSE(Front->ModifyEntry("ks", 4, units.get(), 24, 1));
    EXPECT_EQ(Front->ResultValues, "");
    EXPECT_EQ(Front->ResultColumns, "");
    CallModifyCiselnikHook = installed;
}

TEST_F(LookupFront, ConfiguredOptionsSwitchAutoOpenAndOpenOnEnter) {
    auto units = Units();
    // The first letter switches AutoOpen and the second OpenOnEnter. Only a capital A turns an
    // option on: "NA" gives 0 and 1, while an empty value or a small "a" gives 0 for both.
    struct Case {
        const char* Value;
        std::uint8_t AutoOpen;
        std::uint8_t OpenOnEnter;
    } cases[] = {{"AN", 1, 0}, {"NA", 0, 1}, {"AA", 1, 1}, {"", 0, 0}, {"a", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        Config()->Param(&IDG263, 0, "XXX", 70, "XX", "").SetAsString(c.Value);
        // The qualifiers have to equal those the value was stored under one line above, or another
        // parameter would be read.
        Front->ApplyConfiguredOptions(&IDG263, 0, "XXX", 70, "XX", "", units.get());
        EXPECT_EQ(units->AutoOpen(), c.AutoOpen);
        EXPECT_EQ(units->OpenOnEnter(), c.OpenOnEnter);
    }
    // Without a parameter nothing is read and nothing changes.
    Front->ApplyConfiguredOptions(nullptr, 0, "XXX", 70, "XX", "", units.get());
    EXPECT_EQ(units->AutoOpen(), 0);
}

TEST_F(LookupFront, LocateCodeFindsTheRowAndSwitchesArchivedOnForAnArchivedMiss) {
    auto units = Units();
    EXPECT_TRUE(Front->LocateCode("ks", false, units.get(), false));
    EXPECT_NE(RequireCiselnikEnvironment().LastFoundRow, -1);
    EXPECT_FALSE(Front->LocateCode("neni", false, units.get(), false));
    // A miss resets the row left by the hit before it, so the environment never offers a stale
    // row; for a code that is simply unknown, ShowArchived stays off.
    EXPECT_EQ(RequireCiselnikEnvironment().LastFoundRow, -1);
    EXPECT_EQ(units->ShowArchived(), 0);
}

// The placement under or above an anchor on a desktop of the given size.
TEST_F(LookupFront, PlaceDropDownOnAGivenDesktop) {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    form->SetBounds(0, 0, 300, 200);
    // The expected places and the desktops are computed from where the edit really is, so the test
    // does not depend on where the host window was put.
    const TPoint origin = Host->Edit->ClientToScreen(TPoint{0, 0});
    const int ax = origin.X;
    const int ay = origin.Y;
    const int ah = Host->Edit->ClientHeight();
    // With ay 100 and ah 20, the second desktop is 230 high: the form starts at 125 and its 500
    // are cut to 230 - 125 - 5 = 100. In the last case 500 do not fit above the edit, so the form
    // starts at 5 with height 90 and ends 5 pixels above it.
    struct Case {
        const char* Name;
        TRect Desktop;
        int Height;
        int Left, Top, FormHeight;
    } cases[] = {
        {"below in the upper half", {0, 0, 2000, 2000}, 200, ax, ay + ah + 5, 200},
        {"below, cut to the desktop", {0, 0, 2000, 2 * ay + ah + 10}, 500, ax, ay + ah + 5, (2 * ay + ah + 10) - (ay + ah + 5) - 5},
        {"moved left from the right edge", {0, 0, ax + 100, 2000}, 200, ax + 100 - 300 - 5, ay + ah + 5, 200},
        {"above in the lower half", {0, 0, 2000, ay + 40}, 20, ax, ay - 20 - 5, 20},
        {"above without room: from the top", {0, 0, 2000, ay + 40}, 500, ax, 5, ay - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same form serves all cases, so each call must set the place and the height afresh:
        // after the cut in the second case the third gets its full 200 again. The width is left
        // alone.
        PlaceDropDown(form.get(), c.Height, Host->Edit->Handle(), c.Desktop);
        EXPECT_EQ(form->Left(), c.Left);
        EXPECT_EQ(form->Top(), c.Top);
        EXPECT_EQ(form->Height(), c.FormHeight);
        EXPECT_EQ(form->Width(), 300);
    }
}

// The program's start lets the common library's value checks ask the code
// lists: each check answers from the engine's lists of the current company.
class ProgramValueChecks : public testkit::WorkContextTest {
protected:
    // The company decides which lists the checks ask, so the expected answers below hold for
    // company 2.
    testkit::WorkContext TestContext() const override { return {.Company = 2}; }
};

TEST_F(ProgramValueChecks, EveryCheckedListIsAskedThroughTheInstalledLookups) {
    // Capitals matter: "bal" is a unit and "BAL" is not. For AD the code depends on Extra as well:
    // "01" is accepted with 200001 but not with the shorter 2000, so a matching beginning is not
    // enough.
    struct Case {
        const char* List;
        const char* Value;
        const char* Extra;
        bool Acceptable;
    } const cases[] = {
        {"KDMJ", "bal", "", true}, {"KDMJ", "BAL", "", false},   {"ATBO", "N", "", true},
        {"ATBO", "X", "", false},  {"RA", "01", "", true},       {"RA", "99", "", false},
        {"AD", "01", "200001", true}, {"AD", "01", "2000", false}, {"AD", "0' OR 'A'='A", "200001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.List) + " " + c.Value + " " + c.Extra);
        // A new recorder for each case, so the count covers the boxes of this one check.
        testkit::DialogRecorder boxes;
        // Despite its name the function returns true when the value is acceptable; a refusal
        // returns false and shows exactly one box.
        EXPECT_EQ(ReportValueNotInCodeList(c.List, "Pole", c.Value, c.Extra), c.Acceptable);
        EXPECT_EQ(boxes.Boxes().size(), c.Acceptable ? 0u : 1u);
    }
}

}  // namespace
