// Windowed controls: children, the window handle, tab order, focus and keys.

#include "Controls.h"

#include "Forms.h"
#include "Menus.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Components this control owns are destroyed first. Controls still in the list belong to other
// owners, so they are only detached. The handle goes next, without WM_DESTROY, and the widget
// last.
TWinControl::~TWinControl() {
    // Children go while this window still stands.
    DestroyComponents();
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
    if (FHandle) {
        DeallocateHWnd(FHandle);
        FHandle = nullptr;
    }
    DestroyWidget();
}

// Climbs from the control through its parents until it meets this one or runs out. A control
// contains itself, and null gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
    while (control && control != this)
        control = control->Parent();
    return control == this;
}

// Searches from the last inserted child to the first, so where siblings overlap the later one
// wins. The position is in the same coordinates as the children's bounds.
TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && (allowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), pos))
            return c;
    }
    return nullptr;
}

// The parent link and the list entry are made first, because the font, colour and alignment steps
// that follow work between parent and child.
void TWinControl::InsertControl(TControl* control) {
    control->FParent = this;
    FControls.push_back(control);
    control->UpdateAnchorRules();
    if (auto* wc = dynamic_cast<TWinControl*>(control))
        FTabList.push_back(wc);
    if (control->FParentFont)
        control->Perform(CM_PARENTFONTCHANGED);
    if (control->FParentColor)
        control->Perform(CM_PARENTCOLORCHANGED);
    // A child gets its widget here only if this control already has one; otherwise CreateWnd sees
    // to the children later. A windowed child needs its handle too, a plain one just a widget.
    if (FWidget) {
        if (control->FWidget) {
            control->FWidget->setParent(FWidget);
            control->InitWidget(VclKey);
        } else if (auto* wc = dynamic_cast<TWinControl*>(control)) {
            wc->HandleNeeded();
        } else {
            control->WidgetNeeded(VclKey);
        }
    }
    if (control->Align() != alNone)
        Realign();
}

// A control that is not in the list is ignored, so a second removal does nothing. The form is told
// after the child is unlinked, but is found through this control, which still has its place in the
// tree.
void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    FControls.erase(it);
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), control), FTabList.end());
    control->FParent = nullptr;
    if (TCustomForm* form = GetParentForm(this))
        form->ControlRemoved(control);
    if (control->FWidget) {
        // Hidden first, because a QWidget without a parent is a top-level window. Unparenting
        // keeps Qt from deleting the child's widget together with this one.
        control->FWidget->hide();
        control->FWidget->setParent(nullptr);
    }
    if (control->Align() != alNone && !ComponentState().Contains(csDestroying))
        Realign();
}

// Offers the message to the children in order until one gives a nonzero result, which becomes the
// answer. Handlers may add or remove controls, so the loop runs over a copy and skips those no
// longer in FControls. Each child gets a fresh copy of the message, so one child's changes do not
// reach the next.
void TWinControl::Broadcast(TMessage& message) {
    std::vector<TControl*> list = FControls;
    for (TControl* c : list) {
        if (std::find(FControls.begin(), FControls.end(), c) == FControls.end())
            continue;
        TMessage copy = message;
        c->WindowProc ? c->WindowProc(copy) : c->WndProc(copy);
        if (copy.Result != 0) {
            message.Result = copy.Result;
            return;
        }
    }
}

// Unlike Broadcast, no result stops the round. Children inserted meanwhile are not told.
void TWinControl::NotifyChildren(UINT msg) {
    std::vector<TControl*> list = FControls;
    for (TControl* c : list)
        c->Perform(msg);
}

HWND TWinControl::Handle() {
    if (!FHandle)
        CreateWnd();
    return FHandle;
}

// Overwrites the whole structure, so an override has to call this first and make its own changes
// afterwards.
void TWinControl::CreateParams(TCreateParams& params) {
    params = TCreateParams{};
    params.Caption = FText;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    if (FTabStop)
        params.Style |= WS_TABSTOP;
}

void TWinControl::ApplyCreateParams(const TVclKey&, const TCreateParams&) {}

// Order matters: the parent's handle, then this widget, then the parameters applied to it, then
// the handle, and the children last. FHandle is set before WM_CREATE and before the children are
// made, since each windowed child asks for its parent's handle first.
void TWinControl::CreateWnd() {
    if (FParent) {
        FParent->HandleNeeded();
        // Making the parent's window makes its children's: this one's too.
        if (FHandle)
            return;
    }
    WidgetNeeded(VclKey);
    CreateParams(FParams);
    ApplyCreateParams(VclKey, FParams);
    // The callback holds a bare pointer to this control, so the handle must be released before the
    // object goes.
    FHandle = AllocateHWnd([this](TMessage& m) { m.Result = Perform(m.Msg, m.WParam, m.LParam); }, this);
    ApplyScrollStyle();
    Perform(WM_CREATE);
    std::vector<TControl*> list = FControls;
    for (TControl* c : list) {
        if (auto* wc = dynamic_cast<TWinControl*>(c))
            wc->HandleNeeded();
        else
            c->WidgetNeeded(VclKey);
    }
}

// WM_DESTROY is sent while the handle still exists, so handlers can use it.
void TWinControl::DestroyWnd() {
    if (FHandle) {
        Perform(WM_DESTROY);
        DeallocateHWnd(FHandle);
        FHandle = nullptr;
    }
}

// Renews the parameters and the handle but keeps the widget and the children. An HWND saved
// earlier must be fetched again. Without a handle there is nothing to renew, as CreateWnd will
// read the current properties.
void TWinControl::RecreateWnd() {
    if (!FHandle)
        return;
    DestroyWnd();
    CreateParams(FParams);
    ApplyCreateParams(VclKey, FParams);
    FHandle = AllocateHWnd([this](TMessage& m) { m.Result = Perform(m.Msg, m.WParam, m.LParam); }, this);
    ApplyScrollStyle();
    Perform(WM_CREATE);
    Invalidate();
}

void TWinControl::InitWidget(const TVclKey&) {
    TControl::InitWidget(VclKey);
    ApplyFocusPolicy();
}

// A tab stop takes focus by Tab and by click; other controls take it by click at most. Without a
// widget this does nothing, and InitWidget applies the policy later.
void TWinControl::ApplyFocusPolicy() {
    if (QWidget* w = Widget(VclKey))
        w->setFocusPolicy(FTabStop ? Qt::StrongFocus : FocusOnClick() ? Qt::ClickFocus : Qt::NoFocus);
}

int TWinControl::TabOrder() const {
    if (!FParent)
        return -1;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The order is clamped after this control is taken out, so it is the final index. With A, B, C, D,
// moving A to 9 leaves three entries, clamps to 3 and gives B, C, D, A. Negative orders go to the
// front.
void TWinControl::SetTabOrder(int order) {
    if (!FParent)
        return;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

void TWinControl::SetTabStop(bool on) {
    if (on == FTabStop)
        return;
    FTabStop = on;
    ApplyFocusPolicy();
    Perform(CM_TABSTOPCHANGED);
}

void TWinControl::SetCtl3D(bool on) {
    if (on == FCtl3D)
        return;
    FCtl3D = on;
    Realign();
    UpdateWidgetGeometry(VclKey);
    Invalidate();
}

void TWinControl::SetBorderWidth(int width) {
    if (width == FBorderWidth)
        return;
    FBorderWidth = width;
    Realign();
    Invalidate();
}

// Each control up to the top must be visible and enabled, and the topmost must be a form. A
// control outside any form cannot take focus.
bool TWinControl::CanFocus() const {
    const TControl* c = this;
    while (c) {
        if (!c->Visible() || !c->Enabled())
            return false;
        if (!c->Parent())
            return dynamic_cast<const TCustomForm*>(c) != nullptr;
        c = c->Parent();
    }
    return false;
}

bool TWinControl::Focused() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && Widget(VclKey) && ControlOfWidget(focus) == this;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (form)
        form->FocusControl(this);
    else if (Widget(VclKey))
        Widget(VclKey)->setFocus(Qt::OtherFocusReason);
}

// Lists depth first: each control is followed by its own descendants before its next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* c : FTabList) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    // When current is not in the list, start is chosen so that the first step lands on an end.
    // With three entries, forward starts at 2 and tries (2 + 1) % 3 = 0; backward starts at 0 and
    // tries (0 - 1 + 3) % 3 = 2. The start entry is tried last, so current itself can be the
    // result.
    int start = it == list.end() ? (goForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    do {
        i = goForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[static_cast<std::size_t>(i)];
        if (c->CanFocus() && (!checkTabStop || VclIsTabStop(c)) && (!checkParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, false))
        next->SetFocus();
}

void TWinControl::SelectFirst() {
    // A null current makes the forward search begin at the first entry.
    if (TWinControl* first = FindNextControl(nullptr, true, true, false))
        first->SetFocus();
}

TRect TWinControl::NonClientInsets() const { return {}; }

TRect TWinControl::ClientRect() const {
    TRect nc = NonClientInsets();
    int bars[2] = {0, 0};
    // The vertical bar takes width and the horizontal one height. isHidden, unlike isVisible,
    // still counts a bar whose window is not yet shown. With a width of 100, side insets of 2 and
    // a vertical bar of 17, the client width is 79.
    for (int bar : {SB_HORZ, SB_VERT})
        if (FScrollBars[bar] && !FScrollBars[bar]->isHidden())
            bars[bar] = GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
    return Rect(0, 0, std::max(0, FWidth - nc.Left - nc.Right - bars[SB_VERT]),
                std::max(0, FHeight - nc.Top - nc.Bottom - bars[SB_HORZ]));
}

TPoint TWinControl::WidgetClientOffset(const TVclKey&) const {
    TRect nc = NonClientInsets();
    return {nc.Left, nc.Top};
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    bool resized = width != FWidth || height != FHeight;
    TControl::SetBounds(left, top, width, height);
    if (resized)
        Realign();
}

void TWinControl::ChangeScale(int m, int d) {
    // Alignment is held until all sizes are scaled; a realign in between would move children that
    // are then scaled again.
    DisableAlign();
    std::vector<TControl*> list = FControls;
    for (TControl* c : list)
        c->ChangeScale(m, d);
    TControl::ChangeScale(m, d);
    EnableAlign();
}

void TWinControl::Notification(TComponent* component, TOperation operation) {
    TControl::Notification(component, operation);
}

// A form with KeyPreview sees the key first and may swallow it. True means handled: the handler
// set the key to 0. Otherwise the key, perhaps changed, goes back into the message for
// DefaultHandler.
bool TWinControl::DoKeyDown(const TVclKey&, TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyDown(VclKey, m))
        return true;
    Word key = static_cast<Word>(m.WParam);
    KeyDown(key, KeyDataToShiftState(m.LParam));
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(const TVclKey&, TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyUp(VclKey, m))
        return true;
    Word key = static_cast<Word>(m.WParam);
    KeyUp(key, KeyDataToShiftState(m.LParam));
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(const TVclKey&, TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyPress(VclKey, m))
        return true;
    char key = static_cast<char>(m.WParam & 0xFF);
    KeyPress(key);
    // The cast through unsigned char keeps codes above 127 from being sign-extended: 0xE9 stays
    // 0xE9.
    m.WParam = static_cast<unsigned char>(key);
    return key == 0;
}

void TWinControl::KeyDown(Word& key, TShiftState shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(Word& key, TShiftState shift) {
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit)
        OnExit(this);
}

void TWinControl::CNKeyDown(TMessage& m) {
    // Set to 1 up front, so each early return means the key was used up. Only reaching the end
    // resets it to 0 and leaves the key to normal handling.
    m.Result = 1;
    // Menu shortcuts: popup menus from here up, then the form's menu.
    TShiftState shift = KeyDataToShiftState(m.LParam);
    Word key = static_cast<Word>(m.WParam);
    for (TControl* c = this; c; c = c->Parent())
        if (c->PopupMenu() && c->PopupMenu()->IsShortCut(key, shift))
            return;
    TCustomForm* form = GetParentForm(this);
    if (form && form->IsShortCut(key, shift))
        return;
    // LParam carries the control where the key began; WndProc passes the message on from parent to
    // parent.
    if (Perform(CM_CHILDKEY, m.WParam, reinterpret_cast<LPARAM>(this)) != 0)
        return;
    LRESULT mask = 0;
    switch (key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    }
    // The form gets a dialog key only if the control claims it neither through CM_WANTSPECIALKEY
    // nor through its dialog code. For Tab, a control answering DLGC_WANTTAB keeps the key and the
    // result stays 0.
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, m.WParam, m.LParam) == 0 &&
        (Perform(WM_GETDLGCODE) & mask) == 0 && form && form->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0)
        return;
    m.Result = 0;
}

void TWinControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: CNKeyDown(m); return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!DoKeyDown(VclKey, m))
            DefaultHandler(m);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(VclKey, m))
            DefaultHandler(m);
        return;
    case WM_CHAR:
        if (!DoKeyPress(VclKey, m))
            DefaultHandler(m);
        return;
    case WM_GETDLGCODE: m.Result = DialogCode(); return;
    case CM_CHILDKEY:
        if (Parent())
            m.Result = Parent()->Perform(CM_CHILDKEY, m.WParam, m.LParam);
        return;
    case CM_WANTSPECIALKEY: m.Result = 0; return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED: Broadcast(m); return;
    case CM_PARENTSHOWHINTCHANGED:
        ApplyHint();
        NotifyChildren(CM_PARENTSHOWHINTCHANGED);
        return;
    case WM_SETFOCUS:
        if (TCustomForm* form = GetParentForm(this))
            if (!FControlState.Contains(csFocusing))
                form->SetFocusedControl(this);
        return;
    case WM_KILLFOCUS: return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case WM_SIZE:
        // Children are laid out before Resize, so its handler sees their new places.
        Realign();
        if (!ComponentState().Contains(csLoading))
            Resize();
        return;
    case WM_TIMER: return;
    case WM_ERASEBKGND:
        // WParam carries a QPainter pointer here; without one nothing is painted and the result is
        // left alone.
        if (m.WParam) {
            reinterpret_cast<QPainter*>(m.WParam)->fillRect(ToQRect(ClientRect()), ToQColor(Color()));
            m.Result = 1;
        }
        return;
    default: TControl::WndProc(m);
    }
}

void TWinControl::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        // A key message that does not stem from native input under way is replayed as synthesized
        // input, so that it still has its effect.
        if (!CurrentNativeInput(this, m.Msg)) {
            SynthesizeKeyInput(this, m);
            return;
        }
        break;
    }
    TControl::DefaultHandler(m);
}
