// The base form of module windows: the work context it answers, its hooks,
// the confirmation of an unsaved row and the menu of its menu kind.

#include "DataEntryMessages.h"
#include "DialogRecorder.h"
#include "FFrmBase.h"
#include "KelErrorCode.h"
#include "KelScreen.h"
#include "Menus.h"
#include "GuiDriver.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cMOQuery.h"
#include "cQueryG.h"
#include "uModuleWindows.h"
#include "uShellInit.h"
#include "uShellMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testkit::ErrorCode;

// Replaces the hooks of the base form with counters and lists, so a test can see which were
// called, how often and with what.
class CountingForm : public TFrmBase {
public:
    explicit CountingForm(TComponent* AOwner, Word AIdm = 500) : TFrmBase(AOwner, AIdm) {}
    void AfterFirstPaint() override { ++FirstPaints; }
    void ConfigChanged(TParamChanged Kind) override { Notices.push_back(Kind); }
    void BarcodeRead(const std::string& Code) override { Codes.push_back(Code); }
    // The result is set by the test, which lets it play a save that fails.
    bool SavePendingChanges() override {
        ++Saves;
        return SaveResult;
    }
    int FirstPaints = 0;
    int Saves = 0;
    bool SaveResult = true;
    std::vector<TParamChanged> Notices;
    std::vector<std::string> Codes;
};

// A form that asks for a menu kind.
class MenuForm : public TFrmBase {
public:
    // Kind is set after the base constructor has finished, so the menu kind has to be asked later
    // than that; a virtual call from inside that constructor would not reach this class.
    MenuForm(TComponent* AOwner, Byte AKind) : TFrmBase(AOwner, 501), Kind(AKind) {}
    void GetMenuKind(Byte& K) override { K = Kind; }
    void MenuClick(TObject*, TItemType Item) override { Clicked.push_back(static_cast<int>(Item)); }
    Byte Kind;
    std::vector<int> Clicked;
};

// A builder with one top menu per kind, named by the kind, whose one entry
// carries the value 40 + kind.
class OneEntryBuilder : public TKelMenuBuilder {
public:
    using TKelMenuBuilder::TKelMenuBuilder;
    // The main menu is made on the first call and kept; a further call adds another top menu to
    // it. Kind 127 gives a top menu "Kind 127" whose entry carries 167.
    TMainMenu* ComposeMenu(Byte Kind) override {
        if (!FMenu)
            FMenu = Create<TMainMenu>(this);
        auto* top = Create<TMenuItem>(FMenu);
        top->SetCaption("Kind " + std::to_string(Kind));
        FMenu->Items()->Add(top);
        auto* entry = Create<TMenuItem>(FMenu);
        entry->SetCaption("Entry");
        const int value = 40 + Kind;
        // OnClick is looked up at the click, not here, so a handler that is assigned after the
        // menu was composed still gets the item.
        entry->OnClick = [this, value](TObject* Sender) {
            if (OnClick)
                OnClick(Sender, static_cast<TItemType>(value));
        };
        top->Add(entry);
        FEntries[value] = entry;
        return FMenu;
    }
    // Gives null for a value that no composed kind has added.
    TMenuItem* FindItem(TItemType Item) override {
        auto it = FEntries.find(static_cast<int>(Item));
        return it == FEntries.end() ? nullptr : it->second;
    }

private:
    TMainMenu* FMenu = nullptr;
    std::map<int, TMenuItem*> FEntries;
};

class BaseForm : public testkit::WorkContextTest {};

// Returns the whole buffer, not just the text up to its zero. The x filling shows exactly which
// bytes the form wrote.
std::string AskSeries(TFrmBase& Form, UINT Msg, WPARAM Size) {
    char buffer[11];
    std::memset(buffer, 'x', sizeof buffer);
    Form.Perform(Msg, Size, reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer, sizeof buffer);
}

TEST_F(BaseForm, AnswersTheWorkContextByItsMessages) {
    TUniquePtr<CountingForm> form(Create<CountingForm>(nullptr));
    // The length is given because the literal holds a zero, at which the string would otherwise
    // end: two characters, the zero and eight untouched bytes make 11.
    EXPECT_EQ(std::string("01\0xxxxxxxx", 11), AskSeries(*form, WM_GETCODELISTSTR1, 11));
    EXPECT_EQ(std::string("01\0xxxxxxxx", 11), AskSeries(*form, WM_GETCODELISTSTR2, 11));
    // The two numbers are the short year, 24 for 2024, and the company, 1.
    EXPECT_EQ(24, form->Perform(WM_GETCODELISTINT1));
    EXPECT_EQ(1, form->Perform(WM_GETCODELISTINT2));
    // A buffer too small for the series takes what fits with its zero.
    EXPECT_EQ(std::string("0\0xxxxxxxxx", 11), AskSeries(*form, WM_GETCODELISTSTR1, 2));
}

// A failure inside a message handler cannot reach the sender as an error, so the form shows it in
// a box and answers 0.
TEST_F(BaseForm, WithoutACompanyTheCompanyMessageShowsTheErrorAndAnswersZero) {
    testkit::ScopedWorkContext none({.Company = 0});
    testkit::DialogRecorder boxes;
    TUniquePtr<CountingForm> form(Create<CountingForm>(nullptr));
    EXPECT_EQ(0, form->Perform(WM_GETCODELISTINT2));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_NE(std::string::npos, boxes.Boxes()[0].Text.find("20085"));
}

TEST_F(BaseForm, SeriesOfOtherThanTwoCharactersAreRefusedAndTheOldOneKept) {
    TUniquePtr<CountingForm> form(Create<CountingForm>(nullptr));
    // Valid values are set first, so that the reads after each refusal can prove they were kept.
    form->SetRA("07");
    form->SetRS("08");
    struct Case {
        const char* Name;
        std::string Text;
    } cases[] = {{"three", "ABC"}, {"empty", ""}, {"one", "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The two setters raise different codes, 20160 for RA and 20161 for RS, so each is checked
        // by itself.
        EXPECT_EQ(20160, ErrorCode([&] { form->SetRA(c.Text); }));
        EXPECT_EQ(20161, ErrorCode([&] { form->SetRS(c.Text); }));
        std::string ra, rs;
        form->ReadRA(ra);
        form->ReadRS(rs);
        EXPECT_EQ("07", ra);
        EXPECT_EQ("08", rs);
    }
}

TEST_F(BaseForm, TheYearIsAskedOfTheConfigurationOnce) {
    TUniquePtr<CountingForm> older(Create<CountingForm>(nullptr));
    // From here on the form keeps 2024. The change to 2023 below reaches neither its full nor its
    // short year, while a form created afterwards answers 2023.
    EXPECT_EQ(2024, older->GetYear());
    testkit::ScopedWorkContext earlier({.Year = 2023});
    EXPECT_EQ(2024, older->GetYear());
    EXPECT_EQ(24, older->ShortYear());
    TUniquePtr<CountingForm> newer(Create<CountingForm>(nullptr));
    EXPECT_EQ(2023, newer->GetYear());
    EXPECT_EQ(23, newer->Perform(WM_GETCODELISTINT1));
}

TEST_F(BaseForm, AfterFirstPaintRunsOnce) {
    TUniquePtr<CountingForm> form(Create<CountingForm>(nullptr));
    // Creating the form does not paint it; the hook waits until the window is shown.
    EXPECT_EQ(0, form->FirstPaints);
    testkit::ShowActive(form.get());
    // Repaint and Invalidate ask for painting in two ways, and neither may run the hook a second
    // time.
    form->Repaint();
    testkit::ProcessEvents();
    form->Invalidate();
    testkit::ProcessEvents();
    EXPECT_TRUE(form->Painted());
    EXPECT_EQ(1, form->FirstPaints);
}

TEST_F(BaseForm, ResourceDefaults) {
    TUniquePtr<CountingForm> form(Create<CountingForm>(nullptr, 77));
    EXPECT_EQ(77, form->Idm());
    EXPECT_EQ("FrmBase", form->Caption());
    EXPECT_EQ(401, form->Width());
    EXPECT_EQ(241, form->Height());
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(nullptr, form->Menu());
    EXPECT_EQ(nullptr, form->MenuBuilder());
    // With no menu builder there is nothing to look the item up in, so the call raises an error
    // rather than returning null.
    EXPECT_EQ(20218, ErrorCode([&] { form->MenuItemByType(static_cast<TItemType>(ItemPduVy)); }));
}

class ConfirmChange : public testkit::WorkContextTest {
protected:
    testkit::WorkContext TestContext() const override { return {.Level = 11}; }
};

// True from ConfirmChange means that the caller may leave the row. In mode 1, No gives the row up,
// Yes depends on the save, and Cancel stays.
TEST_F(ConfirmChange, ModeOneAsksToSaveTheRow) {
    TUniquePtr<CountingForm> form(Create<CountingForm>(nullptr));
    TGuptaQuery query(nullptr);
    query.WorkStatus = wsInsert;
    struct Case {
        const char* Name;
        int Answer;
        bool SaveResult;
        bool Expected;
        int Saves;
    } cases[] = {
        {"cancel stays", mrCancel, true, false, 0},
        {"no drops the row", mrNo, true, true, 0},
        {"yes saves", mrYes, true, true, 1},
        {"yes with a failed save stays", mrYes, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testkit::DialogRecorder boxes;
        // The answer has to be waiting before the question is asked, because the box is answered
        // at once.
        boxes.Answer(c.Answer);
        // The form is shared by the cases, so its counter starts again for each.
        form->Saves = 0;
        form->SaveResult = c.SaveResult;
        EXPECT_EQ(c.Expected, form->ConfirmChange(&query, 1, "X"));
        EXPECT_EQ(c.Saves, form->Saves);
        ASSERT_EQ(1u, boxes.Boxes().size());
        const TMessageBoxRequest& box = boxes.Boxes()[0];
        EXPECT_EQ("X -> Řádek není uložen. Uložit ?", box.Text);
        EXPECT_EQ(TMsgDlgType::mtConfirmation, box.Kind);
        EXPECT_EQ((std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}), box.Buttons);
        // Cancel is the default button, the one answer that neither saves nor drops the row.
        EXPECT_EQ(TMsgDlgBtn::mbCancel, box.DefaultButton);
    }
}

// Here Yes means dropping the changes, so it alone lets the caller go on. In mode 1 the row is
// dropped by No instead.
TEST_F(ConfirmChange, ModesZeroAndTwoAskToDropTheChanges) {
    TUniquePtr<CountingForm> form(Create<CountingForm>(nullptr));
    TGuptaQuery query(nullptr);
    query.WorkStatus = wsUpdate;
    for (Word mode : {Word(0), Word(2)}) {
        for (int answer : {int(mrYes), int(mrNo)}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(answer));
            testkit::DialogRecorder boxes;
            boxes.Answer(answer);
            EXPECT_EQ(answer == mrYes, form->ConfirmChange(&query, mode, "Y"));
            ASSERT_EQ(1u, boxes.Boxes().size());
            EXPECT_EQ("Y -> Stornovat provedené změny ?", boxes.Boxes()[0].Text);
            EXPECT_EQ(TMsgDlgBtn::mbNo, boxes.Boxes()[0].DefaultButton);
        }
    }
}

TEST_F(ConfirmChange, NothingIsAskedWithoutAnUnsavedRowOrBelowLevelEleven) {
    TUniquePtr<CountingForm> form(Create<CountingForm>(nullptr));
    TGuptaQuery browsing(nullptr);
    TGuptaQuery inserting(nullptr);
    inserting.WorkStatus = wsInsert;
    // One recorder spans the calls below, so its being empty at the end shows that none of them
    // asked.
    testkit::DialogRecorder boxes;
    EXPECT_TRUE(form->ConfirmChange(nullptr, 1, "X"));
    EXPECT_TRUE(form->ConfirmChange(&browsing, 1, "X"));
    // The row is unsaved, yet mode 3 asks nothing.
    EXPECT_TRUE(form->ConfirmChange(&inserting, 3, "X"));
    {
        // The same call would ask at level 11; lowering the level is the sole difference.
        testkit::ScopedWorkContext low({.Level = 10});
        EXPECT_TRUE(form->ConfirmChange(&inserting, 1, "X"));
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// At the fixture's own level the answer is 65536. At level 11 the configured 3 is given, but a
// first parameter of 1 still answers 0.
TEST_F(BaseForm, WheelLinesComeFromTheConfigurationAtLevelEleven) {
    TUniquePtr<CountingForm> form(Create<CountingForm>(nullptr));
    EXPECT_EQ(65536, form->Perform(WM_GETWHEELLINES, 0, 0));
    testkit::ScopedWorkContext eleven({.Level = 11});
    CfgSetInteger(&IDG636, 0, "", -1, "", "", 3);
    EXPECT_EQ(3, form->Perform(WM_GETWHEELLINES, 0, 0));
    EXPECT_EQ(0, form->Perform(WM_GETWHEELLINES, 1, 0));
}

TEST_F(BaseForm, ChangeNoticesAndBarCodesReachTheModuleWindows) {
    // Connects the configuration's notices and bar codes to the open module windows, so it has to
    // run before they are sent.
    InitializeModuleWindows();
    TUniquePtr<CountingForm> first(Create<CountingForm>(nullptr));
    TUniquePtr<CountingForm> second(Create<CountingForm>(nullptr));
    Config()->NotifyChange(pchSelDate);
    EXPECT_EQ(std::vector<TParamChanged>{pchSelDate}, first->Notices);
    EXPECT_EQ(std::vector<TParamChanged>{pchSelDate}, second->Notices);
    // A change notice goes to both windows, but a bar code goes to the active one, so the second
    // window is activated first.
    testkit::ShowActive(second.get());
    Config()->DispatchBarcode("8594000123456");
    EXPECT_TRUE(first->Codes.empty());
    EXPECT_EQ(std::vector<std::string>{"8594000123456"}, second->Codes);
}

TEST_F(BaseForm, TheMenuOfTheKindComesFromTheInstalledBuilder) {
    // The factory is global; it is kept here and put back at the end for later tests.
    TMenuBuilderFactory before = MenuBuilderFactory;
    {
        MenuBuilderFactory = nullptr;
        testkit::DialogRecorder boxes;
        // Without a factory the form is still created. The error is shown in a box and the form
        // has no menu.
        TUniquePtr<MenuForm> refused(Create<MenuForm>(nullptr, Byte(127)));
        EXPECT_EQ(nullptr, refused->Menu());
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_NE(std::string::npos, boxes.Boxes()[0].Text.find("20218"));
    }
    // The builder is owned by the form, so it lives as long as the menu entries that call back
    // into it.
    MenuBuilderFactory = [](TComponent* Owner) -> TKelMenuBuilder* { return Create<OneEntryBuilder>(Owner); };
    TUniquePtr<MenuForm> form(Create<MenuForm>(nullptr, Byte(127)));
    ASSERT_NE(nullptr, form->Menu());
    ASSERT_NE(nullptr, form->MenuBuilder());
    EXPECT_EQ(form.get(), form->MenuBuilder()->Owner());
    EXPECT_EQ("Kind 127", form->Menu()->Items()->Items(0)->Caption());
    // The builder numbers its entry 40 + kind, so kind 127 gives 167. The click then runs through
    // the builder's OnClick to the form's MenuClick.
    TMenuItem* entry = form->MenuItemByType(static_cast<TItemType>(167));
    ASSERT_NE(nullptr, entry);
    entry->Click();
    EXPECT_EQ(std::vector<int>{167}, form->Clicked);
    MenuBuilderFactory = before;
}

}  // namespace

namespace {

// A module window that answers the busy question.
class BusyForm : public TFrmBase {
public:
    // Made an MDI child, as the searches below look through the children of the main form.
    BusyForm(TComponent* AOwner, Word AIdm, bool ABusy) : TFrmBase(AOwner, AIdm), Busy(ABusy) {
        SetFormStyle(fsMDIChild);
    }
    // Answers the question without passing it on, and counts it so that a test can tell which
    // windows were asked.
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_QUERYBUSY) {
            ++Asked;
            Message.Result = Busy ? 1 : 0;
            return;
        }
        TFrmBase::WndProc(Message);
    }
    bool Busy;
    int Asked = 0;
};

// Provides an MDI frame and makes it the application's main form, which the search for open
// windows starts from.
class MdiFrame : public testkit::WorkContextTest {
protected:
    void SetUp() override {
        WorkContextTest::SetUp();
        Frame.reset(Create<TFrmBase>(nullptr, Word(1)));
        Frame->SetFormStyle(fsMDIForm);
        Application->SetMainForm(Frame.get());
    }
    void TearDown() override {
        // Cleared before the frame is destroyed, so the application is not left pointing to a form
        // that is gone.
        Application->SetMainForm(nullptr);
        Frame.reset();
        WorkContextTest::TearDown();
    }
    TUniquePtr<TFrmBase> Frame;
};

TEST_F(MdiFrame, OpenWindowsAreFoundByTheirScreenNumber) {
    EXPECT_FALSE(IsIdmWindowOpen(600));
    TUniquePtr<BusyForm> child(Create<BusyForm>(nullptr, Word(600), false));
    EXPECT_TRUE(IsIdmWindowOpen(600));
    EXPECT_FALSE(IsIdmWindowOpen(601));
    // A plain TForm has no screen number. The search for 601 passes the child with 600, meets this
    // form and raises the error.
    TUniquePtr<TForm> foreign(Create<TForm>(nullptr));
    foreign->SetFormStyle(fsMDIChild);
    EXPECT_EQ(20149, ErrorCode([] { IsIdmWindowOpen(601); }));
    // The child with 600 is still there, but without a main form there is nothing to search, so
    // the answer is no.
    Application->SetMainForm(nullptr);
    EXPECT_FALSE(IsIdmWindowOpen(600));
}

TEST_F(MdiFrame, ABusyChildStopsTheCheck) {
    // With no children open there is nothing to stop the check.
    EXPECT_TRUE(Frame->CheckMdiChildren());
    TUniquePtr<BusyForm> busy(Create<BusyForm>(nullptr, Word(610), true));
    TUniquePtr<BusyForm> idle(Create<BusyForm>(nullptr, Word(611), false));
    EXPECT_FALSE(Frame->CheckMdiChildren());
    EXPECT_EQ(1, busy->Asked);
    busy->Busy = false;
    EXPECT_TRUE(Frame->CheckMdiChildren());
    EXPECT_EQ(2, busy->Asked);
    // At least one, not an exact count: whether the idle window was also asked in the first round
    // depends on the order in which the children are visited.
    EXPECT_GE(idle->Asked, 1);
}

// The child asks for no menu kind, yet it ends up with a menu that has no items.
TEST_F(MdiFrame, AChildWithoutAMenuGetsAnEmptyOneOfItsOwn) {
    TUniquePtr<BusyForm> child(Create<BusyForm>(nullptr, Word(620), false));
    ASSERT_NE(nullptr, child->Menu());
    EXPECT_EQ(0, child->Menu()->Items()->Count());
}

// A module window that counts the sizes sent to it.
class SizedForm : public TFrmBase {
public:
    SizedForm(TComponent* AOwner, Word AIdm) : TFrmBase(AOwner, AIdm) { SetFormStyle(fsMDIChild); }
    // Notes the kind of each size message and still passes it on, because the base form has to
    // handle it as usual.
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_SIZE)
            Sizes.push_back(static_cast<int>(Message.WParam));
        TFrmBase::WndProc(Message);
    }
    std::vector<int> Sizes;
};

TEST_F(MdiFrame, TheShellsStartGivesTheMemoryQueryItsHourglassAndLayout) {
    InstallMemQueryWindowHooks();
    ASSERT_NE(MemQueryHourglassHook, nullptr);
    ASSERT_NE(AfterFilterDialogHook, nullptr);
    MemQueryHourglassHook(true);
    // Noted and checked later, so the hourglass is switched off again before any expectation is
    // reported.
    const bool shown = IsHourglass();
    MemQueryHourglassHook(false);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(IsHourglass());

    TUniquePtr<SizedForm> child(Create<SizedForm>(nullptr, Word(630)));
    child->Show();
    child->SetWindowState(wsMaximized);
    ASSERT_EQ(Frame->ActiveMDIChild(), child.get());
    // Showing and maximising have sent sizes of their own; they are dropped so that just the
    // hook's messages are compared.
    child->Sizes.clear();
    // After the filter dialog the maximised window is laid out again.
    AfterFilterDialogHook();
    // The window is told that it is restored and then maximised, in this order, which lays it out
    // again.
    EXPECT_EQ(child->Sizes, (std::vector<int>{SIZE_RESTORED, SIZE_MAXIMIZED}));
    // Both hooks are global, so they are taken out again to leave none behind for later tests.
    MemQueryHourglassHook = nullptr;
    AfterFilterDialogHook = nullptr;
}

}  // namespace
