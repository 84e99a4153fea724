// Scroll bars of windowed controls, the update region and scrolling the
// client area: a one-row scroll of many rows paints one row.
#include "Forms.h"
#include "RowProbe.h"
#include "VclWidgets.h"
#include "WinWindow.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Messages = std::vector<std::pair<int, int>>;

// A control with both bars that leaves their ranges to whoever sets them.
class TScrolledControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    // Only the vertical style is asked for here. A horizontal bar appears once a test gives it a
    // range that scrolls.
    void CreateParams(TCreateParams& params) override {
        TCustomControl::CreateParams(params);
        params.Style |= WS_VSCROLL;
    }
};

class Scrolling : public ::testing::Test {
protected:
    void SetUp() override {
        Form = CreateUnique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(20, 20, 400, 300);
        // The form owns the probe, so the plain pointer stays good as long as Form lives and must
        // not be deleted by a test.
        Probe = new TRowProbe(Form.get(), 100000);
        Probe->SetParent(Form.get());
        // Ten rows and the bar beside them.
        Probe->SetBounds(10, 10, 200, 10 * TRowProbe::RowHeight);
    }
    // Showing the form paints the probe in full. The records are cleared after the events have
    // run, so a test sees just the paints that it causes itself.
    void ShowForm() {
        Form->Show();
        QApplication::processEvents();
        Probe->PaintedRows.clear();
        Probe->PaintClips.clear();
    }
    QScrollBar* Bar() const { return Probe->Widget(VclKey)->findChild<QScrollBar*>(); }
    TScrolledControl* AddScrolled() {
        auto* c = new TScrolledControl(Form.get());
        c->SetParent(Form.get());
        c->SetBounds(220, 10, 150, 100);
        return c;
    }
    // The pixel as the window shows it, without painting anything.
    TColor ShownPixel(int x, int y) const {
        // The grab takes coordinates relative to the form's window, so the probe's point goes to
        // screen coordinates first and the form's client origin is then taken off.
        TPoint p = Probe->ClientToScreen(Point(x, y));
        TPoint f = Form->ClientToScreen(Point(0, 0));
        QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(Form->Widget(VclKey)->winId(), p.X - f.X, p.Y - f.Y, 1, 1);
        QColor c = shot.toImage().pixelColor(0, 0);
        return RGB(c.red(), c.green(), c.blue());
    }
    // Every visible row shows the colour of the row it stands for.
    void ExpectRowsShown() const {
        // Samples each row at x 5, left of TextLeft, where no text can cover the colour, and at
        // half its height. Row 1 of the view is read at y 24. A row whose pixels were moved
        // wrongly, or not repainted, shows the colour of another row.
        for (int i = 0; i < Probe->VisibleRows(); ++i) {
            int row = Probe->TopRow() + i;
            EXPECT_EQ(ShownPixel(5, i * TRowProbe::RowHeight + 8), TRowProbe::RowColor(row)) << "row " << row;
        }
    }
    TUniquePtr<TForm> Form;
    TRowProbe* Probe = nullptr;
};

// The range is the row numbers 0 to 99999, both ends included, and the page is the ten visible
// rows. The last top position is therefore 99999 - 10 + 1 = 99990, which is what the Qt bar gets
// as its maximum, while GetScrollInfo still reports 99999.
TEST_F(Scrolling, WindowStyleGivesABarBesideTheClientAreaWithTheRowsAsRange) {
    HWND h = Probe->Handle();
    EXPECT_TRUE(IsScrollBarShown(h, SB_VERT));
    EXPECT_FALSE(IsScrollBarShown(h, SB_HORZ));
    EXPECT_EQ(Probe->ClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(Probe->ClientHeight(), 10 * TRowProbe::RowHeight);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 99999);
    EXPECT_EQ(info.nPage, 10u);
    EXPECT_EQ(info.nPos, 0);
    EXPECT_EQ(Bar()->maximum(), 99990);
}

// One SetScrollInfo call and the state expected after it. Fields whose flag is missing from Mask
// are filled in but should have no effect.
struct TScrollInfoCase {
    const char* Name;
    UINT Mask;
    int Min, Max;
    UINT Page;
    int Pos;
    int ExpectedPos;
    UINT ExpectedPage;
    bool ExpectedShown;
    bool ExpectedEnabled;
};

// The largest position is Max - Page + 1 when there is a page: range 0 to 99 with page 10 cuts 500
// to 90, and range 0 to 20 with page 5 just admits 16. A page is cut to the number of positions,
// so 50 becomes 10 for 0 to 9, and a bar with nothing left to scroll is hidden.
// SIF_DISABLENOSCROLL keeps such a bar in view but disabled.
TEST_F(Scrolling, SetScrollInfoCutsPageAndPositionAndShowsTheBarOnlyWhileItScrolls) {
    const TScrollInfoCase cases[] = {
        {"page cut to the range", SIF_RANGE | SIF_PAGE, 0, 9, 50, 0, 0, 10, false, true},
        {"position cut to the last page", SIF_ALL, 0, 99, 10, 500, 90, 10, true, true},
        {"position below the range", SIF_RANGE | SIF_POS, 5, 50, 0, 0, 5, 0, true, true},
        {"disabled instead of hidden", SIF_RANGE | SIF_DISABLENOSCROLL, 3, 3, 0, 0, 3, 0, true, false},
        {"empty range hides the bar", SIF_RANGE, 0, 0, 0, 0, 0, 0, false, false},
        {"range that scrolls again", SIF_RANGE | SIF_PAGE | SIF_POS, 0, 20, 5, 16, 16, 5, true, true},
    };
    // All cases run on this one control, so each starts from the state the case before left
    // behind. The order matters: the last one shows that a bar hidden by an empty range comes
    // back.
    TScrolledControl* c0 = AddScrolled();
    HWND h = c0->Handle();
    QScrollBar* bar = c0->Widget(VclKey)->findChild<QScrollBar*>();
    for (const TScrollInfoCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SCROLLINFO info;
        info.fMask = c.Mask;
        info.nMin = c.Min;
        info.nMax = c.Max;
        info.nPage = c.Page;
        info.nPos = c.Pos;
        // A call without SIF_PAGE keeps the page already set. Without this reset the third case
        // would still have the page of 10 from the second and not the 0 it expects.
        if (!(c.Mask & SIF_PAGE)) {
            SCROLLINFO noPage;
            noPage.fMask = SIF_PAGE;
            SetScrollInfo(h, SB_VERT, &noPage, true);
        }
        EXPECT_EQ(SetScrollInfo(h, SB_VERT, &info, true), c.ExpectedPos);
        SCROLLINFO got;
        got.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &got));
        EXPECT_EQ(got.nPos, c.ExpectedPos);
        EXPECT_EQ(got.nPage, c.ExpectedPage);
        EXPECT_EQ(IsScrollBarShown(h, SB_VERT), c.ExpectedShown);
        EXPECT_EQ(bar->isEnabled(), c.ExpectedEnabled);
        // The client area takes the place of a hidden bar.
        EXPECT_EQ(c0->ClientWidth(), c.ExpectedShown ? 150 - GetSystemMetrics(SM_CXVSCROLL) : 150);
    }
}

TEST_F(Scrolling, ShowingTheBarResizesTheClientAreaAndTellsTheControl) {
    TScrolledControl* c = AddScrolled();
    HWND h = c->Handle();
    int resizes = 0;
    // Counts the resizes from here on, after the handle exists, so those made while the control
    // was set up are left out.
    c->OnResize = [&](TObject*) { ++resizes; };
    // A window without the style gets the bar when its range scrolls.
    SetScrollRange(h, SB_HORZ, 0, 50, true);
    EXPECT_TRUE(IsScrollBarShown(h, SB_HORZ));
    EXPECT_EQ(c->ClientHeight(), 100 - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(resizes, 1);
    // Both bars are showing by now, and hiding them changes the height and then the width or the
    // reverse. Each change is reported by itself, which takes the count from 1 to 3.
    EXPECT_TRUE(ShowScrollBar(h, SB_BOTH, false));
    EXPECT_EQ(c->ClientHeight(), 100);
    EXPECT_EQ(c->ClientWidth(), 150);
    EXPECT_EQ(resizes, 3);
    // The hidden bar kept its range.
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(h, SB_HORZ, &lo, &hi));
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 50));
}

TEST_F(Scrolling, BarCommandsArriveAsScrollMessagesAndTheThumbFollowsTheWindowsPosition) {
    const std::pair<QAbstractSlider::SliderAction, int> actions[] = {
        {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN}, {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
        {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},   {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
        {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},     {QAbstractSlider::SliderToMinimum, SB_TOP},
    };
    // The top row after each action, starting from 0 with ten rows visible: one line to 1, a page
    // to 11, a line back to 10, the end at 99990, a page back to 99980 and the start at 0.
    const int tops[] = {1, 11, 10, 99990, 99980, 0};
    ShowForm();
    int i = 0;
    for (auto [action, code] : actions) {
        SCOPED_TRACE(code);
        Probe->ScrollMessages.clear();
        Bar()->triggerAction(action);
        EXPECT_EQ(Probe->ScrollMessages, (Messages{{code, 0}}));
        EXPECT_EQ(Probe->TopRow(), tops[i]);
        EXPECT_EQ(Bar()->value(), tops[i]);
        ++i;
    }
    // A window that does not move leaves the thumb where it was.
    auto keep = Probe->WindowProc;
    // The replacement records WM_VSCROLL but does not pass it on, so the probe's own WndProc never
    // gets to ScrollRows and the top row stays. Other messages still go to the saved procedure.
    Probe->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_VSCROLL)
            Probe->ScrollMessages.emplace_back(m.WParamLo(), m.WParamHi());
        else
            keep(m);
    };
    Probe->ScrollMessages.clear();
    Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Probe->ScrollMessages, (Messages{{SB_PAGEDOWN, 0}}));
    // Both values are checked because a Qt slider keeps the position of its handle apart from its
    // value, and a page step that was refused must show in neither.
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_EQ(Bar()->sliderPosition(), 0);
}

TEST_F(Scrolling, DraggingTheThumbTracksThenSetsThePositionAndEndsTheScroll) {
    // With 100 rows and ten visible, the top row can go from 0 to 90.
    Probe->SetRowCount(100);
    ShowForm();
    int mouseDowns = 0;
    Probe->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseDowns; };
    QScrollBar* bar = Bar();
    // Qt has no direct call for the thumb's rectangle, so the style is asked with the same range,
    // page and position as the bar. A wrong value here would put the press beside the thumb and
    // cause a page step in place of a drag.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = 1;
    QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    QPoint start = thumb.center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(bar, start + QPoint(0, 30));
    QTest::mouseMove(bar, start + QPoint(0, 60));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 60));
    const Messages& got = Probe->ScrollMessages;
    ASSERT_GE(got.size(), 3u);
    // The messages end with the last track, the final position and the end of the scroll, so the
    // last tracked position is third from the end. The size check above keeps this index valid.
    int last = got[got.size() - 3].second;
    EXPECT_GT(last, 0);
    for (std::size_t k = 0; k + 2 < got.size(); ++k)
        EXPECT_EQ(got[k].first, SB_THUMBTRACK);
    EXPECT_EQ(got[got.size() - 2], std::make_pair(SB_THUMBPOSITION, last));
    EXPECT_EQ(got.back(), std::make_pair(SB_ENDSCROLL, 0));
    // The probe ignores SB_THUMBTRACK, so its top row moves only with SB_THUMBPOSITION, when the
    // button is let go.
    EXPECT_EQ(Probe->TopRow(), last);
    EXPECT_EQ(bar->value(), last);
    // The bar is the window's frame: the control saw no mouse press.
    EXPECT_EQ(mouseDowns, 0);
}

TEST_F(Scrolling, UpdatePaintsOnlyTheInvalidRowsAndLeavesOutWhatWasValidated) {
    ShowForm();
    HWND h = Probe->Handle();
    const int rh = TRowProbe::RowHeight;
    // Rows 2 and 3 span y 32 to 64, and row 6 spans 96 to 112. Had row 6 stayed invalid, the
    // update rectangle would reach down to 112 and Paint would get a taller clip.
    TRect rows23 = Rect(0, 2 * rh, 50, 4 * rh);
    TRect row6 = Rect(0, 6 * rh, 50, 7 * rh);
    InvalidateRect(h, &rows23, false);
    InvalidateRect(h, &row6, false);
    ValidateRect(h, &row6);
    TRect update;
    ASSERT_TRUE(GetUpdateRect(h, &update, false));
    EXPECT_EQ(update, rows23);
    UpdateWindow(h);
    EXPECT_EQ(Probe->PaintedRows, (std::vector<int>{2, 3}));
    ASSERT_EQ(Probe->PaintClips.size(), 1u);
    EXPECT_EQ(Probe->PaintClips[0], rows23);
    EXPECT_FALSE(GetUpdateRect(h, &update, false));
    // Nothing is left for the event loop to paint.
    QApplication::processEvents();
    EXPECT_EQ(Probe->PaintedRows, (std::vector<int>{2, 3}));
    // Nothing to update, nothing painted.
    UpdateWindow(h);
    EXPECT_EQ(Probe->PaintClips.size(), 1u);
}

TEST_F(Scrolling, OneRowScrollMovesThePixelsAndPaintsOnlyTheUncoveredRow) {
    ShowForm();
    ExpectRowsShown();
    Probe->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Probe->TopRow(), 1);
    // With the top at 1, the strip uncovered at the bottom is the tenth in view, which is row 1 +
    // 9 = 10. Going back up uncovers the first strip, row 0.
    EXPECT_EQ(Probe->PaintedRows, (std::vector<int>{10}));
    ExpectRowsShown();
    Probe->PaintedRows.clear();
    Probe->Perform(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(Probe->PaintedRows, (std::vector<int>{0}));
    ExpectRowsShown();
    // A jump farther than the window paints the whole window once.
    Probe->PaintedRows.clear();
    Probe->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(Probe->TopRow(), 99990);
    EXPECT_EQ(Probe->PaintedRows.size(), 10u);
    EXPECT_EQ(GetScrollPos(Probe->Handle(), SB_VERT), 99990);
    ExpectRowsShown();
    // ScrollRows has already painted through UpdateWindow, so running the event loop must not add
    // a second paint of the same rows.
    QApplication::processEvents();
    EXPECT_EQ(Probe->PaintedRows.size(), 10u);
}

TEST_F(Scrolling, ScrollingMovesTheUpdateRegionWithThePixels) {
    ShowForm();
    HWND h = Probe->Handle();
    const int rh = TRowProbe::RowHeight;
    TRect row3 = Rect(0, 3 * rh, Probe->ClientWidth(), 4 * rh);
    InvalidateRect(h, &row3, false);
    TRect uncovered;
    // The window is scrolled directly and not through ScrollRows, so nothing is painted in between
    // and the update region can be looked at. The invalid row 3 moves up with the pixels to row 2,
    // and row 9 is uncovered.
    EXPECT_EQ(ScrollWindowEx(h, 0, -rh, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(uncovered, Rect(0, 9 * rh, Probe->ClientWidth(), 10 * rh));
    TRect update;
    ASSERT_TRUE(GetUpdateRect(h, &update, false));
    // GetUpdateRect gives the box around the whole region. Row 2 and row 9 are invalid, so the box
    // runs from 32 to 160 and takes in the rows between them.
    EXPECT_EQ(update, Rect(0, 2 * rh, Probe->ClientWidth(), 10 * rh));
}

TEST_F(Scrolling, EraseComesBeforeThePaintOnlyWhenAsked) {
    ShowForm();
    HWND h = Probe->Handle();
    int erases = 0;
    auto keep = Probe->WindowProc;
    // Unlike a handler that swallows messages, this one counts and passes everything on, so the
    // erase and the paint still happen.
    Probe->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_ERASEBKGND)
            ++erases;
        keep(m);
    };
    for (bool erase : {false, true}) {
        SCOPED_TRACE(erase);
        erases = 0;
        InvalidateRect(h, nullptr, erase);
        // Painting at once ends each pass with an empty update region, so an erase asked for in
        // one pass cannot be counted in another.
        UpdateWindow(h);
        EXPECT_EQ(erases, erase ? 1 : 0);
    }
}

}  // namespace
