// Layout and the smaller pieces: anchors and size limits in the alignment,
// status bars, notebooks, the edits' selection messages and the tracking
// sizes of windows.
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "VclWidgets.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The panel grows by 100 x 50. An edge anchored on the far side moves by all of that: left 20
// becomes 120, top 30 becomes 80. Anchored on both sides, the button stretches: width 80 becomes
// 180. Anchored on neither side, it moves by half: left 20 becomes 70, top 30 becomes 55.
struct AnchorCase {
    const char* Name;
    TAnchors Anchors;
    TRect After;  // the button's bounds once the panel grew by 100 x 50
};

// A button at 20,30 of 80 x 25 in a panel of 300 x 200 whose client area
// grows to 400 x 250.
const AnchorCase AnchorCases[] = {
    {"LeftTop", {akLeft, akTop}, Bounds(20, 30, 80, 25)},
    {"RightBottom", {akRight, akBottom}, Bounds(120, 80, 80, 25)},
    {"LeftRight", {akLeft, akTop, akRight}, Bounds(20, 30, 180, 25)},
    {"AllSides", {akLeft, akTop, akRight, akBottom}, Bounds(20, 30, 180, 75)},
    {"TopBottomOnly", {akTop, akBottom}, Bounds(70, 30, 80, 75)},
    {"None", {}, Bounds(70, 55, 80, 25)},
};

class Anchors : public testing::TestWithParam<AnchorCase> {};

TEST_P(Anchors, KeepTheirDistancesOnResize) {
    TUniquePtr<TForm> form(Create<TForm>(nullptr));
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    // Without a bevel the client area is the whole panel, so the bounds set here are the sizes the
    // table counts with.
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 300, 200);
    auto* button = new TButton(form.get());
    button->SetParent(panel);
    button->SetBounds(20, 30, 80, 25);
    // The anchors are set while the panel has its first size, so the distances to keep are those
    // within 300 x 200.
    button->SetAnchors(GetParam().Anchors);
    panel->SetBounds(0, 0, 400, 250);
    EXPECT_EQ(GetParam().After, button->BoundsRect());
    // Back to the first size, back to the first place.
    panel->SetBounds(0, 0, 300, 200);
    // The way back must lose nothing, including the half steps of the cases without anchors on an
    // axis; a drift would build up with each resize.
    EXPECT_EQ(Bounds(20, 30, 80, 25), button->BoundsRect());
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Anchors, testing::ValuesIn(AnchorCases),
                         [](const testing::TestParamInfo<AnchorCase>& row) { return row.param.Name; });

TEST(AnchorsOfAForm, ControlsMadeWithTheFormKeepTheDesignedDistances) {
    // As a form's constructor makes them: its design, sized after its controls.
    class TfrmAnchored : public TForm {
    public:
        explicit TfrmAnchored(TComponent* owner) : TForm(owner) {
            ok = new TButton(this);
            ok->SetParent(this);
            // The button lands here before the form has its designed size. Within 300 x 200 it is
            // 25 from the right edge and 25 from the bottom.
            ok->SetBounds(200, 150, 75, 25);
            ok->SetAnchors({akRight, akBottom});
            SetBorderStyle(bsSizeable);
            // Though the button is already anchored right and bottom, this size must not move it:
            // inside the constructor it sets the design that the distances are measured from.
            SetClientSize(300, 200);
        }
        TButton* ok;
    };
    TUniquePtr<TfrmAnchored> form(Create<TfrmAnchored>(nullptr));
    // The client area grows by 200 x 60 over the design, so the button goes from 200,150 to
    // 400,210.
    form->SetClientSize(500, 260);
    EXPECT_EQ(Bounds(400, 210, 75, 25), form->ok->BoundsRect());
    // The user's resize reaches the form as the window system tells it.
    form->Show();
    QWidget* w = form->Widget(VclKey);
    // This call stands in for the window's own report of a new size. The size it passes is the
    // client area's, without the frame.
    form->WidgetMovedOrSized(VclKey, w->x(), w->y(), 350, 230);
    EXPECT_EQ(350, form->ClientWidth());
    // Both distances still count from the design and not from the size before: 350 - 300 + 200
    // gives 250, and 230 - 200 + 150 gives 180.
    EXPECT_EQ(350 - 300 + 200, form->ok->Left());
    EXPECT_EQ(230 - 200 + 150, form->ok->Top());
}

TEST(Constraints, LimitTheSizeTheProgramAndTheAlignmentGive) {
    TUniquePtr<TForm> form(Create<TForm>(nullptr));
    // Without a frame the client area is the whole window, which gives the alignment below exactly
    // 400 x 300 to fill.
    form->SetBorderStyle(bsNone);
    form->SetClientSize(400, 300);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    // The minimum height is left unset, so nothing holds the height from below.
    panel->Constraints()->SetMinWidth(50);
    panel->Constraints()->SetMaxWidth(120);
    panel->Constraints()->SetMaxHeight(90);
    struct Case {
        const char* Name;
        int Width, Height, WantWidth, WantHeight;
    } cases[] = {
        {"within", 100, 80, 100, 80},
        {"too narrow", 10, 80, 50, 80},
        {"too wide and high", 500, 500, 120, 90},
    };
    for (const Case& c : cases) {
        // Each size is brought to the nearest limit, axis by axis: 10 x 80 becomes 50 x 80, and
        // 500 x 500 becomes 120 x 90.
        panel->SetBounds(0, 0, c.Width, c.Height);
        EXPECT_EQ(c.WantWidth, panel->Width()) << c.Name;
        EXPECT_EQ(c.WantHeight, panel->Height()) << c.Name;
    }
    // A client-aligned panel stops at its limits too.
    panel->SetAlign(alClient);
    EXPECT_EQ(120, panel->Width());
    EXPECT_EQ(90, panel->Height());
    // A new limit applies at once.
    panel->Constraints()->SetMaxWidth(0);
    // Zero stands for no limit. Lifting a limit leaves room to grow, and the alignment that
    // follows fills the 400 of the client area again.
    panel->Constraints()->SetMaxHeight(0);
    form->Realign();
    EXPECT_EQ(400, panel->Width());
    // Here no Realign is called: setting a limit below the present width has to shrink the panel
    // by itself.
    panel->Constraints()->SetMaxWidth(60);
    EXPECT_EQ(60, panel->Width());
}

TEST(StatusBar, PanelsStandSideBySideTheLastToTheEdge) {
    TUniquePtr<TForm> form(Create<TForm>(nullptr));
    form->SetBorderStyle(bsNone);
    form->SetClientSize(400, 300);
    auto* bar = new TStatusBar(form.get());
    bar->SetParent(form.get());
    EXPECT_EQ(alBottom, bar->Align());
    // A bar 19 high at the bottom of a client area of 300 starts at 281 and takes the full width
    // without any bounds being set.
    EXPECT_EQ(Bounds(0, 281, 400, 19), bar->BoundsRect());
    bar->Panels()->Add()->SetWidth(100);
    bar->Panels()->Add()->SetWidth(60);
    TStatusPanel* last = bar->Panels()->Add();
    // The 30 has no effect on the rectangle: the last panel runs on to the bar's right edge, from
    // 160 to 400.
    last->SetWidth(30);
    last->SetStyle(psOwnerDraw);
    // The left edges are the running sum of the widths before: 0, then 100, then 100 + 60.
    EXPECT_EQ(Rect(0, 0, 100, 19), bar->PanelRect(0));
    EXPECT_EQ(Rect(100, 0, 160, 19), bar->PanelRect(1));
    EXPECT_EQ(Rect(160, 0, 400, 19), bar->PanelRect(2));
    EXPECT_EQ(2, last->Index());
    EXPECT_THROW(bar->PanelRect(3), EListError);
    // A simple panel covers the whole bar, so even index 1 gives the full rectangle; the panels
    // keep their widths for when it is turned off.
    bar->SetSimplePanel(true);
    EXPECT_EQ(Rect(0, 0, 400, 19), bar->PanelRect(1));

    // What it shows: the texts, and an owner-drawn panel inside its frame.
    bar->SetSimplePanel(false);
    bar->Panels()->Items(0)->SetText("Ready");
    std::vector<TRect> drawn;
    // Only the last panel is psOwnerDraw, so the event must come for it alone, although the bar
    // paints all three.
    bar->OnDrawPanel = [&](TStatusBar*, TStatusPanel* panel, const TRect& r) {
        EXPECT_EQ(last, panel);
        drawn.push_back(r);
    };
    form->Show();
    bar->Repaint();
    // Painting may wait in the event queue, so the events are run before drawn is looked at.
    QApplication::processEvents();
    ASSERT_FALSE(drawn.empty());
    // The panel's 160..400 by 0..19 less one pixel of frame on each side. The last entry is taken
    // because the bar may have painted more than once.
    EXPECT_EQ(Rect(161, 1, 399, 18), drawn.back());
    bar->Panels()->Delete(0);
    // The panel that was second is now at index 0 and moves to the left edge with its own width of
    // 60.
    EXPECT_EQ(Rect(0, 0, 60, 19), bar->PanelRect(0));
}

TEST(Notebook, ShowsOnePageChosenByIndexOrName) {
    TUniquePtr<TForm> form(Create<TForm>(nullptr));
    form->SetClientSize(300, 200);
    auto* book = new TNotebook(form.get());
    book->SetParent(form.get());
    book->SetAlign(alBottom);
    book->SetHeight(142);
    // With no pages yet, asking for the active one gives an empty name and no error.
    EXPECT_EQ("", book->ActivePage());
    const char* names[] = {"DetailAdres", "VlastnostiAdres", "DetailText"};
    for (const char* name : names)
        book->AddPage(name);
    int changes = 0;
    // Set after the pages were added, so only the choices made by the steps are counted.
    book->OnPageChanged = [&](TObject*) { ++changes; };
    // Names match whatever their case, as "detailadres" shows. An unknown name or an index past
    // the last page changes nothing: "Missing" leaves 0 and 7 leaves 1.
    struct Step {
        const char* Choose;  // a name, or null to choose index Index
        int Index;
        int WantIndex;
    } steps[] = {
        {nullptr, 0, 0}, {"DetailText", 0, 2}, {"detailadres", 0, 0}, {"Missing", 0, 0}, {nullptr, 1, 1}, {nullptr, 7, 1},
    };
    // The first page is active once pages exist, so last begins at 0 and choosing index 0 first is
    // no change.
    int wantChanges = 0, last = 0;
    for (const Step& s : steps) {
        if (s.Choose)
            book->SetActivePage(s.Choose);
        else
            book->SetPageIndex(s.Index);
        // Choosing the page already shown must not fire the event. The steps go 0, 2, 0, 0, 1, 1,
        // which makes three changes.
        if (s.WantIndex != last)
            ++wantChanges;
        last = s.WantIndex;
        EXPECT_EQ(s.WantIndex, book->PageIndex()) << (s.Choose ? s.Choose : "index");
        // Going through all the pages checks that the others are hidden too, not just that the
        // chosen one shows.
        for (int i = 0; i < book->PageCount(); ++i)
            EXPECT_EQ(i == s.WantIndex, book->Pages(i)->Visible()) << i;
    }
    EXPECT_EQ(wantChanges, changes);
    EXPECT_EQ("VlastnostiAdres", book->ActivePage());
    // A page fills the notebook.
    EXPECT_EQ(book->ClientRect(), book->Pages(1)->BoundsRect());
    // Freeing the active page takes it out of the notebook. "DetailText" moves from index 2 to 1
    // and, now at the active index, becomes the page shown.
    book->Pages(1)->Free();
    EXPECT_EQ(2, book->PageCount());
    EXPECT_EQ("DetailText", book->ActivePage());
    EXPECT_TRUE(book->Pages(1)->Visible());
}

// EM_GETSEL answers in two ways, through the pointers and packed into the result, and the caller
// checks both.
LRESULT GetSel(TWinControl* edit, DWORD& start, DWORD& end) {
    return edit->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
}

// An end past the text stops at its length, so 65535 reads back as 8, and an end of -1 means up to
// the end. A start behind the end comes back in order: 6,1 reads as 1,6.
struct SelCase {
    const char* Name;
    int Start, End;
    DWORD WantStart, WantEnd;
};

// The text "Kůň běží" is 8 characters.
const SelCase SelCases[] = {
    {"Range", 2, 5, 2, 5},
    {"All", 0, 65535, 0, 8},
    {"ToTheEnd", 3, -1, 3, 8},
    {"Backwards", 6, 1, 1, 6},
    {"Caret", 4, 4, 4, 4},
};

class EditSelection : public testing::TestWithParam<SelCase> {};

TEST_P(EditSelection, SetAndReadByMessages) {
    TUniquePtr<TForm> form(Create<TForm>(nullptr));
    const SelCase& c = GetParam();
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    // The single-line and the multi-line edit must answer alike, so both go through the same steps
    // by their common base class.
    for (TCustomEdit* e : std::vector<TCustomEdit*>{edit, memo}) {
        e->SetText("Kůň běží");
        e->Perform(EM_SETSEL, static_cast<WPARAM>(c.Start), static_cast<LPARAM>(c.End));
        // No case expects 99, so a value the message did not write shows up as a failure.
        DWORD start = 99, end = 99;
        LRESULT r = GetSel(e, start, end);
        EXPECT_EQ(c.WantStart, start) << e->ClassName();
        EXPECT_EQ(c.WantEnd, end) << e->ClassName();
        // The low word holds the start and the high word the end, which works for positions that
        // fit in 16 bits.
        EXPECT_EQ(c.WantStart, LOWORD(static_cast<DWORD>(r)));
        EXPECT_EQ(c.WantEnd, HIWORD(static_cast<DWORD>(r)));
        EXPECT_EQ(static_cast<int>(c.WantStart), e->SelStart());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditSelection, testing::ValuesIn(SelCases),
                         [](const testing::TestParamInfo<SelCase>& row) { return row.param.Name; });

TEST(EditMessages, ReadOnlyAndMarginsByMessages) {
    TUniquePtr<TForm> form(Create<TForm>(nullptr));
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    // The result 1 says the message was handled; the property read next shows that it took effect.
    EXPECT_EQ(1, edit->Perform(EM_SETREADONLY, 1));
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_EQ(1, edit->Perform(EM_SETREADONLY, 0));
    EXPECT_FALSE(edit->ReadOnly());
    // The margins are where the edit starts and ends its text.
    const DWORD margins = static_cast<DWORD>(edit->Perform(EM_GETMARGINS));
    // The left margin is in the low word and the right one in the high word. The exact width is
    // left open: above 0, below 8 and equal on both sides.
    EXPECT_GT(LOWORD(margins), 0);
    EXPECT_LT(LOWORD(margins), 8);
    EXPECT_EQ(LOWORD(margins), HIWORD(margins));
}

// A form that answers the tracking sizes as a window procedure does.
class TfrmTracked : public TForm {
public:
    using TForm::TForm;
    // The base class answers first and these values then replace its own; the other way round the
    // base could overwrite them. A hidden form gives just the base's answer. With 120 as both
    // least and greatest height, only the width can vary, from 150 to 500.
    void WndProc(TMessage& m) override {
        TForm::WndProc(m);
        if (m.Msg == WM_GETMINMAXINFO && Visible()) {
            auto* info = reinterpret_cast<TMinMaxInfo*>(m.LParam);
            info->ptMinTrackSize = {150, 120};
            info->ptMaxTrackSize = {500, 120};
        }
    }
};

TEST(TrackingSizes, AWindowIsSizedWithinWhatItAnswers) {
    TUniquePtr<TfrmTracked> form(Create<TfrmTracked>(nullptr));
    form->SetBorderStyle(bsSizeable);
    // The width of 100 is below the minimum and still stands, because the form limits itself only
    // once it is visible.
    form->SetBounds(10, 10, 100, 300);  // not shown yet: nothing is asked
    EXPECT_EQ(100, form->Width());
    form->Show();
    QApplication::processEvents();
    // Showing the form is what applies the limits: 100 x 300 becomes 150 x 120.
    EXPECT_EQ(150, form->Width());
    EXPECT_EQ(120, form->Height());
    // Both axes are out of range in opposite ways: 900 comes down to 500 and 50 goes up to 120.
    form->SetBounds(10, 10, 900, 50);
    EXPECT_EQ(500, form->Width());
    EXPECT_EQ(120, form->Height());
    // The window system keeps the user's dragging within them.
    const TRect nc = form->NonClientInsets();
    // Tracking sizes count the frame, while the widget's width is the client area alone, so the
    // insets on both sides come off.
    EXPECT_EQ(150 - nc.Left - nc.Right, form->Widget(VclKey)->minimumWidth());
    EXPECT_EQ(500 - nc.Left - nc.Right, form->Widget(VclKey)->maximumWidth());
    // The form's own limits are its constraints.
    TUniquePtr<TForm> plain(Create<TForm>(nullptr));
    plain->Constraints()->SetMinWidth(200);
    plain->Constraints()->SetMaxHeight(250);
    TMinMaxInfo info{};
    // Values preset by the caller show what the form changes: the height limit of 250 replaces
    // 9999, while the width, which has no maximum, keeps it.
    info.ptMaxTrackSize = {9999, 9999};
    plain->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(200, info.ptMinTrackSize.X);
    EXPECT_EQ(250, info.ptMaxTrackSize.Y);
    EXPECT_EQ(9999, info.ptMaxTrackSize.X);
}

// The style is part of the case because staying on top must make no difference to whether a border
// is held to the tracking sizes.
struct FrameCase {
    const char* Name;
    TFormBorderStyle Border;
    TFormStyle Style;
    bool Held;  // kept within the tracking sizes when sized by code
};

// The dialog border is the one not held: a size given by code stands even outside the answered
// range.
const FrameCase FrameCases[] = {
    {"Sizeable", bsSizeable, fsNormal, true},
    {"SizeToolWin", bsSizeToolWin, fsNormal, true},
    {"Single", bsSingle, fsNormal, true},
    {"ToolWindow", bsToolWindow, fsNormal, true},
    {"ToolWindowOnTop", bsToolWindow, fsStayOnTop, true},
    {"None", bsNone, fsNormal, true},
    {"NoneOnTop", bsNone, fsStayOnTop, true},
    {"Dialog", bsDialog, fsNormal, false},
};

struct SizeCase {
    const char* Name;
    int Width, Height;
};

// TfrmTracked answers 150..500 by exactly 120.
const SizeCase SizeCases[] = {
    {"Within", 300, 120},
    {"BelowTheMinimum", 100, 60},
    {"AboveTheMaximum", 900, 300},
    {"NarrowAndTall", 40, 400},
};

// Each of the 8 frames is tried with each of the 4 sizes, 32 tests in all.
class FrameTracking : public testing::TestWithParam<std::tuple<FrameCase, SizeCase>> {};

TEST_P(FrameTracking, CodeSizesTheWindowWithinWhatItAnswers) {
    const auto& [frame, size] = GetParam();
    TUniquePtr<TfrmTracked> form(Create<TfrmTracked>(nullptr));
    form->SetBorderStyle(frame.Border);
    form->SetFormStyle(frame.Style);
    // The starting size already fits the range, so showing the form changes nothing and the result
    // below comes from the second SetBounds.
    form->SetBounds(10, 10, 300, 120);
    form->Show();
    QApplication::processEvents();
    // The position changes as well, to check that limiting the size leaves the place at 20,30.
    form->SetBounds(20, 30, size.Width, size.Height);
    // A held width goes to the nearer limit: 40 becomes 150 and 900 becomes 500. A held height can
    // only be 120.
    const int width = frame.Held ? std::clamp(size.Width, 150, 500) : size.Width;
    const int height = frame.Held ? 120 : size.Height;
    EXPECT_EQ(Bounds(20, 30, width, height), form->BoundsRect());
    // The window itself has that size: its client area is the form's less the frame.
    const TRect nc = form->NonClientInsets();
    QApplication::processEvents();
    // Compared with the widget itself, so a form that merely remembers the right size without
    // sizing its window would fail.
    EXPECT_EQ(width - nc.Left - nc.Right, form->Widget(VclKey)->width());
    EXPECT_EQ(height - nc.Top - nc.Bottom, form->Widget(VclKey)->height());
    EXPECT_EQ(form->ClientWidth(), form->Widget(VclKey)->width());
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameTracking,
                         testing::Combine(testing::ValuesIn(FrameCases), testing::ValuesIn(SizeCases)),
                         [](const auto& row) {
                             // The std::string makes the joins work on text and not on char
                             // pointers; the names come out like "Sizeable_Within".
                             return std::string(std::get<0>(row.param).Name) + "_" + std::get<1>(row.param).Name;
                         });

}  // namespace
