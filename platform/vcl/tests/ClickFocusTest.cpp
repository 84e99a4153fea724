// Where a click leaves the focus: a speed button, a panel, a group box, a
// page or the form's own face keep it where it is; an edit, a button or a
// list takes it, a tab stop or not; a control that paints itself takes it
// when its code sets it. Offscreen and on the X server, clicks through it.
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A control that paints itself and takes the focus on a press, as the grids do.
class TFocusingPad : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        if (CanFocus())
            SetFocus();
        TCustomControl::MouseDown(button, shift, x, y);
    }
};

class ClickFocus : public ::testing::Test {
protected:
    void SetUp() override {
        Form = CreateUnique<TForm>(nullptr);
        Form->SetBounds(40, 40, 520, 340);
        edName = Add<TEdit>(Form.get(), 10, 10, 150, 21);
        edName->SetName("edName");
        edName->OnExit = [this](TObject*) {
            ++Exits;
            // As a grid's exit handler does: the button is no use without the row.
            sbDelete->SetEnabled(false);
        };
        pnTools = Add<TPanel>(Form.get(), 10, 40, 200, 40);
        sbDelete = Add<TSpeedButton>(pnTools, 8, 8, 23, 23);
        sbDelete->OnClick = [this](TObject*) { ++DeleteClicks; };
        pnBare = Add<TPanel>(Form.get(), 10, 90, 200, 40);
        gbGroup = Add<TGroupBox>(Form.get(), 10, 140, 200, 60);
        pcPages = Add<TPageControl>(Form.get(), 230, 10, 270, 200);
        tsPage = new TTabSheet(Form.get());
        tsPage->SetPageControl(pcPages);
        tsPage->SetCaption("Strana");
        edOther = Add<TEdit>(Form.get(), 10, 220, 150, 21);
        edOther->SetTabStop(false);
        btnOther = Add<TButton>(Form.get(), 170, 220, 75, 25);
        btnOther->SetTabStop(false);
        lbOther = Add<TListBox>(Form.get(), 260, 220, 100, 60);
        lbOther->SetTabStop(false);
        pad = Add<TFocusingPad>(Form.get(), 380, 220, 60, 60);
        testkit::ShowActive(Form.get());
        edName->SetFocus();
        testkit::ProcessEvents();
        ASSERT_TRUE(edName->Focused());
    }
    template <class T>
    T* Add(TWinControl* parent, int l, int t, int w, int h) {
        auto* c = new T(Form.get());
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        return c;
    }

    TUniquePtr<TForm> Form;
    TEdit* edName = nullptr;
    TPanel* pnTools = nullptr;
    TSpeedButton* sbDelete = nullptr;
    TPanel* pnBare = nullptr;
    TGroupBox* gbGroup = nullptr;
    TPageControl* pcPages = nullptr;
    TTabSheet* tsPage = nullptr;
    TEdit* edOther = nullptr;
    TButton* btnOther = nullptr;
    TListBox* lbOther = nullptr;
    TFocusingPad* pad = nullptr;
    int Exits = 0;
    int DeleteClicks = 0;
};

TEST_F(ClickFocus, ASpeedButtonOnAPanelLeavesTheFocusInTheEditAndRuns) {
    testkit::Click(sbDelete);
    EXPECT_EQ(DeleteClicks, 1);
    EXPECT_TRUE(edName->Focused());
    EXPECT_EQ(Exits, 0);
    EXPECT_TRUE(sbDelete->Enabled());
    EXPECT_EQ(Form->ActiveControl(), edName);
}

TEST_F(ClickFocus, ContainersAndTheFormsFaceLeaveTheFocus) {
    const std::pair<const char*, TControl*> places[] = {
        {"bare panel", pnBare}, {"tool panel", pnTools}, {"group box", gbGroup}, {"page", tsPage}};
    for (const auto& [what, place] : places) {
        testkit::Click(place);
        EXPECT_TRUE(edName->Focused()) << what;
    }
    testkit::MousePress(Form.get(), 300, 300);
    testkit::MouseRelease(Form.get(), 300, 300);
    EXPECT_TRUE(edName->Focused()) << "form";
    EXPECT_EQ(Exits, 0);
}

TEST_F(ClickFocus, NativeControlsTakeTheFocusWithoutATabStopAndAPaintedOneWhenItAsks) {
    TWinControl* const takers[] = {edOther, btnOther, lbOther, pad, edName};
    for (TWinControl* taker : takers) {
        testkit::Click(taker);
        EXPECT_TRUE(taker->Focused()) << taker->ClassName();
        EXPECT_EQ(Form->ActiveControl(), taker) << taker->ClassName();
    }
    EXPECT_EQ(Exits, 1);
}

// In an MDI child the sub-window around it does not take the focus either.
TEST(ClickFocusMdi, APanelOfTheActiveChildLeavesTheFocusInItsEdit) {
    TUniquePtr<TForm> frame(Create<TForm>(nullptr));
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(40, 40, 520, 340);
    Application->SetMainForm(frame.get());
    testkit::ShowActive(frame.get());
    TUniquePtr<TForm> child(Create<TForm>(nullptr));
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 300, 200);
    auto* edit = new TEdit(child.get());
    edit->SetParent(child.get());
    edit->SetBounds(10, 10, 150, 21);
    int exits = 0;
    edit->OnExit = [&](TObject*) { ++exits; };
    auto* panel = new TPanel(child.get());
    panel->SetParent(child.get());
    panel->SetBounds(10, 60, 200, 60);
    child->Show();
    testkit::ProcessEvents();
    edit->SetFocus();
    testkit::ProcessEvents();
    ASSERT_TRUE(edit->Focused());
    testkit::Click(panel);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(frame->ActiveMDIChild(), child.get());
    child.reset();
    Application->SetMainForm(nullptr);
}

}  // namespace
