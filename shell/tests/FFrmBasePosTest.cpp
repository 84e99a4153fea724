// Window positions kept in the configuration store: restored at creation,
// stored at destruction, at start level 11 only.

#include "DialogRecorder.h"
#include "FFrmBase.h"
#include "GuiDriver.h"
#include "WinDirs.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "uCfgDef_params.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The forms of this file share this slot, so each one restores what was stored last.
constexpr int kPosId = 107;

class RememberingForm : public TFrmBase {
public:
    explicit RememberingForm(TComponent* AOwner) : TFrmBase(AOwner, 504) {}
    // Opts in to position keeping. A virtual call from TFrmBase's own constructor would not reach
    // this override, so the form has to ask once that constructor is done.
    void GetPosOptions(bool& Enabled, int& Id) override {
        Enabled = true;
        Id = kPosId;
    }
};

// Reads and writes the same parameter as the form does, so the tests can prepare a value and see
// what a closing form left.
std::string Stored() { return Config()->Param(&IDG74, kPosId, "", 0, "", "").GetAsString(); }
void Store(const std::string& Value) { Config()->Param(&IDG74, kPosId, "", 0, "", "").SetAsString(Value); }

class WindowPosition : public testkit::WorkContextTest {
protected:
    testkit::WorkContext TestContext() const override { return {.Level = 11}; }
    void SetUp() override {
        WorkContextTest::SetUp();
        // Starts each test without a remembered position, whatever an earlier test stored.
        Store("");
    }
};

// The value holds left, top, width, height and an optional state. Bounds turns sizes into edges,
// so 10,20,640,480 becomes the rectangle 10,20,650,500. A size of 100 by 100 is raised to 150 by
// 150, and an empty value leaves the form's default size.
TEST_F(WindowPosition, StoredValuesPlaceTheWindow) {
    struct Case {
        const char* Value;
        TRect Expected;  // left, top, right, bottom
    } cases[] = {
        {"10,20,640,480", Bounds(10, 20, 640, 480)},
        {"10,20,100,100,0", Bounds(10, 20, 150, 150)},
        {"10,20,640,480,1", Bounds(10, 20, 640, 480)},  // no MDI: the normal state
        {"", Bounds(0, 0, 401, 241)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        // Written before the form exists, because the position is read at creation. This also
        // overwrites what the previous case's form stored when it closed.
        Store(c.Value);
        TUniquePtr<RememberingForm> form(Create<RememberingForm>(nullptr));
        EXPECT_EQ(c.Expected, form->BoundsRect());
        EXPECT_EQ(wsNormal, form->WindowState());
        EXPECT_EQ(c.Expected, Bounds(form->NormalLeft(), form->NormalTop(), form->NormalWidth(), form->NormalHeight()));
        form->SetBounds(1, 2, 300, 200);  // stored again when it closes
    }
}

TEST_F(WindowPosition, BadValuesRaiseAndMoveNothing) {
    struct Case {
        const char* Value;
        const char* Error;
    } cases[] = {
        {"1,2,3,4,5,6", "20055"},
        {"10,20", "'' is not a valid integer"},
        {"a,20,640,480", "'a' is not a valid integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        Store(c.Value);
        // Installed before the form is created, since the error box appears during creation.
        testkit::DialogRecorder boxes;
        TUniquePtr<RememberingForm> form(Create<RememberingForm>(nullptr));
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_NE(std::string::npos, boxes.Boxes()[0].Text.find(c.Error)) << boxes.Boxes()[0].Text;
        EXPECT_EQ(401, form->Width());
        EXPECT_EQ(241, form->Height());
        // The form stores at destruction, so it has to go before the value is read. The bad text
        // is then replaced by the default bounds with state 0.
        form.reset();
        EXPECT_EQ("0,0,401,241,0", Stored());
    }
}

TEST_F(WindowPosition, AWindowOffEveryScreenComesBackOntoTheScreen) {
    Store("-5000,9000,300,200,0");
    TUniquePtr<RememberingForm> form(Create<RememberingForm>(nullptr));
    // The size is kept and just the position is pulled in: -5000 becomes the left edge of the work
    // area, and 9000 becomes its bottom less the height of 200.
    const TRect area = Screen->WorkAreaRect();
    EXPECT_EQ(300, form->Width());
    EXPECT_EQ(200, form->Height());
    EXPECT_EQ(area.Left, form->Left());
    EXPECT_EQ(area.Bottom - 200, form->Top());
}

TEST_F(WindowPosition, ClosingStoresByTheWindowsState) {
    {
        TUniquePtr<RememberingForm> form(Create<RememberingForm>(nullptr));
        form->SetBounds(30, 40, 500, 400);
    }
    EXPECT_EQ("30,40,500,400,0", Stored());
    {
        TUniquePtr<RememberingForm> form(Create<RememberingForm>(nullptr));
        // This form restored 30,40,500,400 from the one before. Maximising changes the state to 1
        // but must not store the maximised size.
        form->SetWindowState(wsMaximized);
    }
    // The normal bounds kept at the restore.
    EXPECT_EQ("30,40,500,400,1", Stored());
    // Puts the state back to 0, so that the next check can tell an untouched value from a new one.
    Store("30,40,500,400,0");
    {
        TUniquePtr<RememberingForm> form(Create<RememberingForm>(nullptr));
        form->SetBounds(1, 1, 200, 200);
        // A window closed while minimised stores nothing, so neither its state nor the new bounds
        // 1,1,200,200 may show up.
        form->SetWindowState(wsMinimized);
    }
    EXPECT_EQ("30,40,500,400,0", Stored());
}

TEST_F(WindowPosition, NoMemoryBelowLevelElevenOrWithNoWndPos) {
    Store("10,20,640,480,0");
    {
        // Declared before the form and so undone after it: the form is destroyed while the level
        // is still 10, and nothing is stored.
        testkit::ScopedWorkContext low({.Level = 10});
        TUniquePtr<RememberingForm> form(Create<RememberingForm>(nullptr));
        EXPECT_EQ(401, form->Width());
        form->SetBounds(5, 5, 300, 300);
    }
    EXPECT_EQ("10,20,640,480,0", Stored());
    // This switch blocks the restore alone: the form opens at its default width but still stores
    // 5,6,300,310 when it closes.
    SetProgramArguments({"keltalk", "-NOWNDPOS"});
    {
        TUniquePtr<RememberingForm> form(Create<RememberingForm>(nullptr));
        EXPECT_EQ(401, form->Width());
        form->SetBounds(5, 6, 300, 310);
    }
    // The arguments are global and would otherwise carry over into later tests.
    ResetProgramArguments();
    // The switch does not stop the store.
    EXPECT_EQ("5,6,300,310,0", Stored());
}

TEST_F(WindowPosition, ADialogFormKeepsItsSize) {
    class DialogForm : public RememberingForm {
    public:
        explicit DialogForm(TComponent* AOwner) : RememberingForm(AOwner) { SetBorderStyle(bsDialog); }
    };
    // Measures the size a dialog has by itself, which the stored 640 by 480 must not change.
    TUniquePtr<DialogForm> designed(Create<DialogForm>(nullptr));
    const int width = designed->Width(), height = designed->Height();
    // Its destruction stores a position too, so it must be gone before the test writes its own
    // value.
    designed.reset();
    Store("10,20,640,480,0");
    TUniquePtr<DialogForm> form(Create<DialogForm>(nullptr));
    EXPECT_EQ(Bounds(10, 20, width, height), form->BoundsRect());
}

}  // namespace
