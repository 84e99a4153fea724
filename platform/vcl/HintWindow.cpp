#include "HintWindow.h"

#include "VclWidgets.h"

#include <algorithm>

namespace {

// Border and margins around the text: one pixel of frame, two of room beside
// the text and one above and below it.
constexpr int SideInset = 3;
constexpr int EndInset = 2;
constexpr UINT TextFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
    FVisible = false;
}

QWidget* THintWindow::CreateWidget(const TVclKey&) {
    QWidget* w = TCustomControl::CreateWidget(VclKey);
    w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

TRect THintWindow::CalcHintRect(int maxWidth, const std::string& hint, void*) {
    int room = std::max(1, maxWidth - 2 * SideInset);
    Canvas()->Font()->Assign(Font());
    TRect r = Rect(0, 0, room, 0);
    DrawText(Canvas(), hint, r, DT_CALCRECT | TextFlags);
    // A word longer than the room is cut rather than let out past the edge.
    r.Right = std::min(r.Right, room) + 2 * SideInset;
    r.Bottom += 2 * EndInset;
    return r;
}

void THintWindow::ActivateHint(const TRect& rect, const std::string& hint) {
    SetCaption(hint);
    WidgetNeeded(VclKey);
    SetBoundsRect(rect);
    FVisible = true;
    // A tool tip window stands above the others without being raised.
    Widget(VclKey)->show();
    Invalidate();
}

void THintWindow::ReleaseHandle() {
    FVisible = false;
    if (Widget(VclKey))
        Widget(VclKey)->hide();
}

bool THintWindow::Shown() const { return Widget(VclKey) && Widget(VclKey)->isVisible(); }

void THintWindow::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clInfoBk);
    c->FillRect(r);
    c->Brush()->SetColor(clWindowFrame);
    c->FrameRect(r);
    TRect text = Rect(r.Left + SideInset, r.Top + EndInset, r.Right - SideInset, r.Bottom - EndInset);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clInfoText);
    DrawText(c, Caption(), text, TextFlags);
}
