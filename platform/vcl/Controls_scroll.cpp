// The standard scroll bars of windowed controls and the scroll bar
// functions, the system's metrics and the double-click time.

#include "Controls.h"

#include "Forms.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"
#include "WinWindow.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

// What the window functions reach inside a windowed control.
struct TVclWindowAccess {
    // Returned by reference, so that BarOf can fill the slot and the bar's destructor can clear
    // it. The bar must be SB_HORZ or SB_VERT, as it is the array index.
    static TVclScrollBar*& Bar(TWinControl* control, int bar) { return control->FScrollBars[bar]; }
    // Returned by reference, so that ShowBar can keep the WS_HSCROLL and WS_VSCROLL bits in step
    // with what is shown.
    static DWORD& Style(TWinControl* control) { return control->FParams.Style; }
};

namespace {

constexpr DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The classic look of the system's scroll bars. The track is one solid
// colour: the classic dither pattern costs more than the rest of a scroll.
class TClassicScrollBarStyle final : public QProxyStyle {
public:
    TClassicScrollBarStyle() : QProxyStyle(QStyleFactory::create(u"Windows"_qs)) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Only the two track parts beside the thumb are drawn here, darker while pressed; the rest
        // goes to the base style.
        if (element == CE_ScrollBarAddPage || element == CE_ScrollBarSubPage) {
            bool pressed = option->state & State_Sunken;
            painter->fillRect(option->rect, ToQColor(pressed ? cl3DDkShadow : clScrollBar));
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* ClassicStyle() {
    // One instance serves all the bars, since setStyle does not take ownership. It is made on
    // first use, when the application object must already exist.
    static QStyle* style = [] {
        QStyle* s = new TClassicScrollBarStyle;
        // The application frees it with itself.
        s->setParent(qApp);
        return s;
    }();
    return style;
}

SCROLLINFO DefaultScrollInfo() {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMax = 100;
    return info;
}

// The highest position the thumb can take.
int MaxPos(const SCROLLINFO& info) { return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0); }

}  // namespace

// ---- TVclScrollBar ----

TVclScrollBar::TVclScrollBar(TWinControl* control, int bar, QWidget* parent)
    : QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, parent),
      Info(DefaultScrollInfo()),
      FControl(control),
      FBar(bar) {
    setStyle(ClassicStyle());
    setFocusPolicy(Qt::NoFocus);
    // It paints all of itself: the control beneath is not painted for it.
    setAutoFillBackground(true);
    // The thumb follows the mouse; the position is the window's to set.
    setTracking(false);
    // The bar filters its own events, so eventFilter sees a mouse release before the bar handles
    // it.
    installEventFilter(this);
    // Qt emits this signal after moving the slider position but before changing the value. The
    // window gets its message in between, and RestorePosition then replaces Qt's own step with the
    // position the window chose.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        int code = -1;
        switch (action) {
        case SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case SliderSingleStepSub: code = SB_LINEUP; break;
        case SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case SliderPageStepSub: code = SB_PAGEUP; break;
        case SliderToMinimum: code = SB_TOP; break;
        case SliderToMaximum: code = SB_BOTTOM; break;
        // Other actions, such as a thumb move, send nothing from here; sliderMoved reports
        // dragging.
        default: break;
        }
        if (code >= 0) {
            // Notes that the coming mouse release still owes the window an SB_ENDSCROLL.
            FActed = true;
            Send(code, 0);
        }
        // While the thumb is held, restoring would pull it away from the mouse.
        if (!isSliderDown())
            RestorePosition();
    });
    connect(this, &QAbstractSlider::sliderPressed, this, [this] {
        // From now on GetScrollInfo answers SIF_TRACKPOS with TrackPos instead of the stored
        // position.
        Tracking = true;
        TrackPos = sliderPosition();
    });
    connect(this, &QAbstractSlider::sliderMoved, this, [this](int pos) {
        TrackPos = pos;
        Send(SB_THUMBTRACK, pos);
    });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        int pos = sliderPosition();
        TrackPos = pos;
        // A message handler may destroy this bar, so the guard is checked after each message
        // before a member is touched.
        QPointer<TVclScrollBar> guard(this);
        // The tracking position stays readable while the window takes it.
        Send(SB_THUMBPOSITION, pos);
        if (guard)
            Tracking = false;
        if (guard)
            Send(SB_ENDSCROLL, 0);
        // The thumb goes to whatever position the handler stored; if it stored none, the thumb
        // jumps back to where it was.
        if (guard)
            RestorePosition();
    });
    Sync();
}

TVclScrollBar::~TVclScrollBar() {
    TVclScrollBar*& slot = TVclWindowAccess::Bar(FControl, FBar);
    // The slot is cleared only while it still points at this bar. The control's array must
    // therefore still exist when the bar is destroyed.
    if (slot == this)
        slot = nullptr;
}

void TVclScrollBar::Send(int code, int pos) {
    UINT msg = FBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // Code and position get 16 bits each, so a position of 70000 arrives as 4464. The full number
    // is available through GetScrollInfo with SIF_TRACKPOS while the thumb is dragged.
    WPARAM wParam = static_cast<WPARAM>((code & 0xFFFF) | ((pos & 0xFFFF) << 16));
    // Copied to a local, so nothing is read from the bar once the handler runs and may destroy it.
    TWinControl* control = FControl;
    VclGuarded([&] { control->Perform(msg, wParam, 0); });
}

void TVclScrollBar::RestorePosition() {
    // Signals are blocked so that putting the thumb back is not mistaken for a user's move.
    QSignalBlocker block(this);
    setSliderPosition(Info.nPos);
}

void TVclScrollBar::Sync() {
    // Info is the master and Qt's values are a copy of it; with signals blocked, copying sends no
    // message to the window.
    QSignalBlocker block(this);
    // Windows counts nMax as the end of the content, Qt as the last thumb position. A range of 0
    // to 99 with a page of 10 gives 99 - 9 = 90. When that falls below nMin, the range shrinks to
    // the single value nMin.
    setRange(Info.nMin, std::max(Info.nMin, MaxPos(Info)));
    // Info may hold a page of 0; Qt is given at least 1.
    setPageStep(std::max(1, static_cast<int>(Info.nPage)));
    setSingleStep(1);
    setValue(Info.nPos);
    setEnabled(!Disabled);
}

bool TVclScrollBar::eventFilter(QObject* watched, QEvent* event) {
    // Windows ends every press on a bar with SB_ENDSCROLL.
    if (watched == this && event->type() == QEvent::MouseButtonRelease && FActed) {
        // Cleared before sending, so a press that repeated its action many times still ends with
        // one SB_ENDSCROLL. Thumb drags do not set the flag and get theirs from sliderReleased.
        FActed = false;
        QPointer<TVclScrollBar> guard(this);
        bool r = QScrollBar::eventFilter(watched, event);
        if (guard)
            Send(SB_ENDSCROLL, 0);
        return r;
    }
    return QScrollBar::eventFilter(watched, event);
}

// ---- TWinControl ----

void TWinControl::ApplyScrollStyle() {
    // Only controls that draw themselves get these bars; a native scroll area brings its own.
    if (!dynamic_cast<TVclPaintWidget*>(Widget(VclKey)))
        return;
    for (int bar : {SB_HORZ, SB_VERT}) {
        bool wanted = (FParams.Style & StyleOf(bar)) != 0;
        TVclScrollBar* b = FScrollBars[bar];
        // An existing bar is reset and hidden when the style no longer asks for it, but it is not
        // deleted.
        if (!b && !wanted)
            continue;
        if (!b)
            b = FScrollBars[bar] = new TVclScrollBar(this, bar, Widget(VclKey));
        // A new window starts with the default range.
        b->Info = DefaultScrollInfo();
        b->Disabled = false;
        b->Shown = wanted;
        b->Sync();
        b->setVisible(wanted);
    }
    LayoutScrollBars();
}

void TWinControl::LayoutScrollBars() {
    TVclScrollBar* vert = FScrollBars[SB_VERT];
    TVclScrollBar* horz = FScrollBars[SB_HORZ];
    if (!vert && !horz)
        return;
    TRect nc = NonClientInsets();
    // A hidden bar counts as 0 wide, so the other one gets the full length. In a control of 200 by
    // 100 without insets, two shown bars give a vertical one at x 184, 84 high, and a horizontal
    // one at y 84, 184 wide.
    int vw = vert && vert->Shown ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    int hh = horz && horz->Shown ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    if (vert)
        vert->setGeometry(FWidth - nc.Right - vw, nc.Top, vw, std::max(0, FHeight - nc.Top - nc.Bottom - hh));
    if (horz)
        horz->setGeometry(nc.Left, FHeight - nc.Bottom - hh, std::max(0, FWidth - nc.Left - nc.Right - vw), hh);
}

void TWinControl::UpdateWidgetGeometry(const TVclKey&) {
    TControl::UpdateWidgetGeometry(VclKey);
    // The bars are placed from the control's size, so they have to follow each update of the
    // widget's geometry.
    LayoutScrollBars();
}

void TCustomControl::PaintScrollBarCorner(QPainter* painter) {
    TVclScrollBar* vert = TVclWindowAccess::Bar(this, SB_VERT);
    TVclScrollBar* horz = TVclWindowAccess::Bar(this, SB_HORZ);
    // The square where the bars would meet belongs to neither of them, and exists only while both
    // are shown.
    if (!vert || !horz || !vert->Shown || !horz->Shown)
        return;
    QRect corner(vert->x(), horz->y(), vert->width(), horz->height());
    painter->fillRect(corner, ToQColor(clBtnFace));
}

// ---- scroll bar functions ----

namespace {

TWinControl* ScrollWindowOf(HWND wnd, int bar) {
    // Other codes, SB_BOTH included, are refused here because the value is used as an array index
    // later.
    if (bar != SB_HORZ && bar != SB_VERT)
        return nullptr;
    TWinControl* control = FindControl(wnd);
    return control && control->Widget(VclKey) ? control : nullptr;
}

// The scroll bar of a native widget that scrolls itself (memos, list boxes).
QScrollBar* NativeBar(TWinControl* control, int bar) {
    auto* area = dynamic_cast<QAbstractScrollArea*>(control->Widget(VclKey));
    if (!area)
        return nullptr;
    return bar == SB_VERT ? area->verticalScrollBar() : area->horizontalScrollBar();
}

TVclScrollBar* BarOf(TWinControl* control, int bar, bool make) {
    TVclScrollBar*& slot = TVclWindowAccess::Bar(control, bar);
    // Without make, a missing bar stays null, so a mere query creates nothing. With it, only a
    // control that draws itself gets one.
    if (!slot && make && dynamic_cast<TVclPaintWidget*>(control->Widget(VclKey))) {
        // Every window has the information of both bars, shown or not.
        slot = new TVclScrollBar(control, bar, control->Widget(VclKey));
        slot->hide();
    }
    return slot;
}

void ShowBar(TWinControl* control, TVclScrollBar* b, bool show) {
    // Stops repeated layouts and WM_SIZE messages, also when a WM_SIZE handler comes back here
    // with the state already set.
    if (b->Shown == show)
        return;
    // Shown has to change before the geometry update, because LayoutScrollBars reads it to divide
    // the space.
    b->Shown = show;
    DWORD& style = TVclWindowAccess::Style(control);
    style = show ? (style | StyleOf(b->Bar())) : (style & ~StyleOf(b->Bar()));
    b->setVisible(show);
    control->UpdateWidgetGeometry(VclKey);
    // The client area changed size; what it shows now is painted anew.
    if (auto* w = dynamic_cast<TVclPaintWidget*>(control->Widget(VclKey)))
        w->InvalidateArea(w->rect(), true);
    TRect client = control->ClientRect();
    // Sent last, so the handler finds the bars in place and the new client size in effect.
    control->Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

SCROLLINFO NativeInfo(const QScrollBar* q) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = q->minimum();
    info.nPage = static_cast<UINT>(q->pageStep());
    // The reverse of MaxPos: a Qt maximum of 90 with a page of 10 is reported as an nMax of 99.
    info.nMax = q->maximum() + std::max(q->pageStep() - 1, 0);
    info.nPos = q->value();
    info.nTrackPos = q->sliderPosition();
    return info;
}

}  // namespace

int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* info, bool) {
    TWinControl* control = ScrollWindowOf(wnd, bar);
    if (!control || !info)
        return 0;
    if (QScrollBar* q = NativeBar(control, bar)) {
        // Starts from the current values, so fields left out of the mask keep their setting.
        SCROLLINFO cur = NativeInfo(q);
        if (info->fMask & SIF_RANGE) {
            cur.nMin = info->nMin;
            cur.nMax = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            cur.nPage = info->nPage;
        q->setRange(cur.nMin, std::max(cur.nMin, MaxPos(cur)));
        q->setPageStep(std::max(1, static_cast<int>(cur.nPage)));
        // The position comes after the range, so Qt limits it to the new one; the value returned
        // is the one that took effect.
        if (info->fMask & SIF_POS)
            q->setValue(info->nPos);
        return q->value();
    }
    TVclScrollBar* b = BarOf(control, bar, true);
    if (!b)
        return 0;
    SCROLLINFO& i = b->Info;
    if (info->fMask & SIF_RANGE) {
        i.nMin = info->nMin;
        i.nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        i.nPage = info->nPage;
    if (info->fMask & SIF_POS)
        i.nPos = info->nPos;
    // Computed in 64 bits because nMax - nMin + 1 can exceed an int. The page may not be larger
    // than the range: 0 to 99 allows at most 100, and a reversed range gives 0.
    long long range = static_cast<long long>(i.nMax) - i.nMin + 1;
    if (static_cast<long long>(i.nPage) > range)
        i.nPage = static_cast<UINT>(std::max(range, 0LL));
    // With 0 to 99 and a page of 10, a position of 95 becomes 90. The check against nMin comes
    // second, so nMin wins if the two limits cross. Both run even when only the range or page was
    // changed.
    if (i.nPos > MaxPos(i))
        i.nPos = MaxPos(i);
    if (i.nPos < i.nMin)
        i.nPos = i.nMin;
    bool show = b->Shown;
    // A call that sets only the position never shows, hides, enables or disables the bar.
    if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
        // Nothing is left to scroll when the page covers the range: 0 to 99 with a page of 100
        // gives a highest position of 0. The bar is then disabled if SIF_DISABLENOSCROLL is given
        // and hidden otherwise.
        if (i.nMin >= MaxPos(i)) {
            if (info->fMask & SIF_DISABLENOSCROLL)
                b->Disabled = true;
            else
                show = false;
        } else if (info->fMask != SIF_PAGE) {
            // Reached unless the mask is SIF_PAGE alone: a change of page by itself can hide a bar
            // but does not bring it back.
            b->Disabled = false;
            show = true;
        }
    }
    // Qt's bar is brought up to date first, since ShowBar may send WM_SIZE and its handler may ask
    // for or set scroll information.
    b->Sync();
    ShowBar(control, b, show);
    return i.nPos;
}

bool GetScrollInfo(HWND wnd, int bar, SCROLLINFO* info) {
    TWinControl* control = ScrollWindowOf(wnd, bar);
    if (!control || !info)
        return false;
    SCROLLINFO cur;
    if (QScrollBar* q = NativeBar(control, bar)) {
        cur = NativeInfo(q);
    } else if (TVclScrollBar* b = BarOf(control, bar, false)) {
        cur = b->Info;
        // Outside a thumb drag the tracking position is simply the current one.
        cur.nTrackPos = b->Tracking ? b->TrackPos : cur.nPos;
    } else {
        // A bar that was never created has no information, and the caller's structure stays
        // untouched.
        return false;
    }
    // Only the fields named in the mask are written.
    if (info->fMask & SIF_RANGE) {
        info->nMin = cur.nMin;
        info->nMax = cur.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = cur.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = cur.nPos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = cur.nTrackPos;
    return true;
}

int SetScrollPos(HWND wnd, int bar, int pos, bool redraw) {
    // Read before the change, because the return value is the previous position, not the new one.
    int old = GetScrollPos(wnd, bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(wnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND wnd, int bar) {
    SCROLLINFO info;
    info.fMask = SIF_POS;
    // The result 0 also stands for failure, so it cannot be told apart from a real position of 0.
    return GetScrollInfo(wnd, bar, &info) ? info.nPos : 0;
}

bool SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, bool redraw) {
    if (!ScrollWindowOf(wnd, bar))
        return false;
    SCROLLINFO info;
    // The position is not in the mask, but SetScrollInfo still moves it into the new range and
    // hides the bar if nothing is left to scroll.
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(wnd, bar, &info, redraw);
    return true;
}

bool GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    // On failure both outputs are set to 0 rather than left unset; either pointer may be null.
    bool known = GetScrollInfo(wnd, bar, &info);
    if (minPos)
        *minPos = known ? info.nMin : 0;
    if (maxPos)
        *maxPos = known ? info.nMax : 0;
    return known;
}

bool ShowScrollBar(HWND wnd, int bar, bool show) {
    // The vertical bar is tried only if the horizontal one succeeded.
    if (bar == SB_BOTH)
        return ShowScrollBar(wnd, SB_HORZ, show) && ShowScrollBar(wnd, SB_VERT, show);
    TWinControl* control = ScrollWindowOf(wnd, bar);
    if (!control)
        return false;
    // A native scroll area is left as it is, yet the call reports success.
    if (NativeBar(control, bar))
        return true;
    TVclScrollBar* b = BarOf(control, bar, true);
    if (!b)
        return false;
    ShowBar(control, b, show);
    return true;
}

bool IsScrollBarShown(HWND wnd, int bar) {
    TWinControl* control = ScrollWindowOf(wnd, bar);
    if (!control)
        return false;
    if (QScrollBar* q = NativeBar(control, bar))
        return q->isVisible();
    TVclScrollBar* b = BarOf(control, bar, false);
    return b && b->Shown;
}

// ---- metrics ----

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return Screen->Width();
    case SM_CYSCREEN: return Screen->Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    // All scroll bar parts share this size; LayoutScrollBars takes the width and height of the
    // bars from here.
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return CaptionHeight;
    case SM_CYSMCAPTION: return ToolCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return FixedFrameWidth;
    case SM_CXFRAME:
    case SM_CYFRAME: return SizeFrameWidth;
    case SM_CYMENU: return MenuBarHeight;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXFULLSCREEN: return Screen->WorkAreaRect().Width();
    // The caption is taken off, leaving the client height of a window that fills the work area.
    case SM_CYFULLSCREEN: return Screen->WorkAreaRect().Height() - CaptionHeight;
    // An index that is not handled gives 0, with no other sign of failure.
    default: return 0;
    }
}

UINT GetDoubleClickTime() { return DoubleClickTime; }
