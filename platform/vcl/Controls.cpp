/*
 * Keeps a control's place, text, colours, font and hint in its own fields and mirrors them on a Qt
 * widget that may be made much later. Setters store the new value first; many then send a CM_
 * message through Perform, WindowProc and WndProc, so a replaced WindowProc sees the change before
 * a handler such as FontChanged updates the widget and tells the children. Mouse, wheel, paint and
 * text messages take the same road, and DefaultHandler passes them back to the widget's native
 * behaviour. Two shared tables support this: a map from widgets to their controls and a stack of
 * the native inputs now being handled.
 */
#include "Controls.h"

#include "Conversions.h"
#include "Forms.h"
#include "Menus.h"
#include "SysStrings.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QApplication>
#include <QCursor>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <unordered_map>

// ---- widget registry ----

namespace {

std::unordered_map<const QObject*, TControl*>& WidgetMap() {
    static std::unordered_map<const QObject*, TControl*> map;
    return map;
}

// Innermost input last. The stack holds plain pointers, so an input must outlive the
// NativeInputScope that pushed it, and scopes must end in the reverse order of their start,
// because the destructor pops whatever is on top.
std::vector<NativeInput*>& NativeStack() {
    static std::vector<NativeInput*> stack;
    return stack;
}

}  // namespace

void RegisterWidget(QWidget* widget, TControl* control) { WidgetMap()[widget] = control; }

void UnregisterWidget(QWidget* widget) { WidgetMap().erase(widget); }

// Climbs the QObject parents until a registered one turns up, so an inner part of a composite
// widget, which has no entry itself, still leads to the control around it. Null when the chain
// ends without a match.
TControl* ControlOfWidget(const QObject* widget) {
    auto& map = WidgetMap();
    for (const QObject* o = widget; o; o = o->parent()) {
        auto it = map.find(o);
        if (it != map.end())
            return it->second;
    }
    return nullptr;
}

// Looks only at the innermost input and wants both control and message to match. A handler that
// sends some other message while an input is being handled therefore gets null here and cannot
// pass on the outer event by mistake.
NativeInput* CurrentNativeInput(const TControl* control, UINT msg) {
    auto& stack = NativeStack();
    if (stack.empty())
        return nullptr;
    NativeInput* top = stack.back();
    return top->Control == control && top->Msg == msg ? top : nullptr;
}

NativeInputScope::NativeInputScope(NativeInput& input) { NativeStack().push_back(&input); }
NativeInputScope::~NativeInputScope() { NativeStack().pop_back(); }

// ---- helpers ----

TShiftState KeyboardStateToShiftState() {
    // GetKeyState sets the high bit while a key or button is down, which makes its result
    // negative; hence the tests for < 0.
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0)
        s.Include(ssAlt);
    if (GetKeyState(VK_LBUTTON) < 0)
        s.Include(ssLeft);
    if (GetKeyState(VK_RBUTTON) < 0)
        s.Include(ssRight);
    if (GetKeyState(VK_MBUTTON) < 0)
        s.Include(ssMiddle);
    return s;
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        s.Include(ssCtrl);
    // Bit 29 of a key message's data is the context code, set while Alt is held. Alt is thus taken
    // from the message itself, while Shift and Ctrl come from the key state.
    if (keyData & (1 << 29))
        s.Include(ssAlt);
    return s;
}

namespace {

TShiftState MouseShift(WPARAM flags) {
    TShiftState s;
    if (flags & MK_SHIFT)
        s.Include(ssShift);
    if (flags & MK_CONTROL)
        s.Include(ssCtrl);
    if (flags & MK_LBUTTON)
        s.Include(ssLeft);
    if (flags & MK_RBUTTON)
        s.Include(ssRight);
    if (flags & MK_MBUTTON)
        s.Include(ssMiddle);
    // The MK_ flags of a mouse message have no bit for Alt, so it is asked from the key state.
    if (GetKeyState(VK_MENU) < 0)
        s.Include(ssAlt);
    return s;
}

Qt::CursorShape CursorShapeOf(TCursor c) {
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    // Takes in crArrow, crDefault and unknown numbers. ApplyCursor handles crDefault before it
    // gets here.
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

QCursor VclQtCursor(TCursor c) { return QCursor(CursorShapeOf(c)); }


// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    FConstraints = std::make_unique<TSizeConstraints>(this);
    WindowProc = [this](TMessage& m) { WndProc(m); };
    FParentColor = true;
    // A change made to the font directly counts as the control's own choice, so it stops following
    // the parent's font. ParentFontChanged lifts this handler off while it copies the parent's
    // font for that very reason.
    FFont->OnChange = [this](TObject*) {
        FParentFont = false;
        Perform(CM_FONTCHANGED);
    };
}

TControl::~TControl() {
    VclForgetDrag(this);
    if (FParent)
        FParent->RemoveControl(this);
    DestroyWidget();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent)
        return;
    // Thrown before the old parent is left, so a refused call changes nothing.
    if (parent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

QWidget* TControl::CreateWidget(const TVclKey&) { return new QWidget; }

void TControl::WidgetNeeded(const TVclKey&) {
    if (FWidget)
        return;
    // The parent's widget comes first, which recursion carries up to the topmost control, so that
    // there is something to attach this one to.
    if (FParent)
        FParent->WidgetNeeded(VclKey);
    FWidget = CreateWidget(VclKey);
    RegisterWidget(FWidget, this);
    // Must come before InitWidget: QWidget::setParent hides the widget, and the setVisible in
    // InitWidget would be undone by it.
    if (FParent && FParent->FWidget)
        FWidget->setParent(FParent->FWidget);
    InitWidget(VclKey);
}

// Replays the stored properties, since setters called before the widget existed could only fill
// the fields. FWidget must already be set, as the Apply methods return at once without it.
void TControl::InitWidget(const TVclKey&) {
    // Without tracking, Qt reports mouse moves only while a button is held.
    FWidget->setMouseTracking(true);
    UpdateWidgetGeometry(VclKey);
    ApplyFont();
    ApplyPalette(VclKey);
    ApplyHint();
    ApplyCursor();
    FWidget->setEnabled(FEnabled);
    // A control without a parent stays hidden here, as Qt makes it; VisibleChanged draws the same
    // line.
    if (FParent)
        FWidget->setVisible(FVisible);
}

void TControl::DestroyWidget() {
    if (!FWidget)
        return;
    QWidget* w = FWidget;
    // The field and the registry entry go before the delete, so code that runs while Qt tears the
    // widget down finds neither a dying widget in this control nor this control through the
    // widget's entry.
    FWidget = nullptr;
    UnregisterWidget(w);
    delete w;
}

void TControl::UpdateWidgetGeometry(const TVclKey&) {
    if (!FWidget)
        return;
    // Left and Top count from the parent's client area, but Qt counts from the corner of the
    // parent's widget. With a client offset of 2, a control at Left 10 gets its widget at x = 12.
    // Negative sizes are raised to 0 for the widget alone; the fields keep them.
    TPoint off = FParent ? FParent->WidgetClientOffset(VclKey) : TPoint{};
    FWidget->setGeometry(FLeft + off.X, FTop + off.Y, std::max(0, FWidth), std::max(0, FHeight));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // The limits are applied before the comparison below, so asking for a size that they cut back
    // to the present one counts as no change.
    FConstraints->Apply(width, height);
    // What the program places is where the anchors keep it from; what the
    // parent's alignment places is not.
    const bool placedByParent = FParent && FParent->FAligning;
    // Even unchanged bounds take the anchor rules afresh, because the parent's client size may
    // differ from the one they were last taken at.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) {
        if (!placedByParent)
            UpdateAnchorRules();
        return;
    }
    bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    UpdateWidgetGeometry(VclKey);
    if (!placedByParent)
        UpdateAnchorRules();
    RequestAlign();
    // A mere move does not raise Resize, nor does a size set while the control is loading.
    if (resized && !ComponentState().Contains(csLoading))
        Resize();
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientSize(int w, int h) {
    // The frame's share is the difference between outer and client size, and it is kept. A control
    // 100 wide with a client width of 96 that is asked for 200 becomes 100 - 96 + 200 = 204 wide.
    TRect c = ClientRect();
    SetBounds(FLeft, FTop, FWidth - c.Width() + w, FHeight - c.Height() + h);
}

void TControl::SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
void TControl::SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }

// Asks Qt when there is a widget. Otherwise it adds up stored positions, going up through the
// parents: a form at Left 100 with a left inset of 4 and a child at Left 10 give 114.
TPoint TControl::ClientOrigin() const {
    if (FWidget) {
        // Where the window system really put it.
        TPoint off = WidgetClientOffset(VclKey);
        QPoint g = FWidget->mapToGlobal(QPoint(off.X, off.Y));
        return {g.x(), g.y()};
    }
    if (!FParent) {
        // A form: its client area sits inside its frame.
        auto* wc = dynamic_cast<const TWinControl*>(this);
        TRect nc = wc ? wc->NonClientInsets() : TRect{};
        return {FLeft + nc.Left, FTop + nc.Top};
    }
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign)
        return;
    FAlign = align;
    RequestAlign();
}

void TControl::SetAutoSize(bool on) {
    if (on == FAutoSize)
        return;
    FAutoSize = on;
    if (on)
        AdjustSize();
}

void TControl::RequestAlign() {
    // A control with alNone takes no part in the parent's layout, so its changes need no new one.
    if (FParent && FAlign != alNone)
        FParent->Realign();
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible)
        return;
    FVisible = visible;
    Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
    // Runs after FVisible has changed, so the new layout already counts the control as shown or
    // gone.
    if (FAlign != alNone && FParent)
        FParent->Realign();
}

void TControl::VisibleChanged() {
    if (FWidget && FParent)
        FWidget->setVisible(FVisible);
}

// One hidden control on the way up is enough for false. Only the topmost control is checked for a
// widget that is really on screen; those below may have none yet.
bool TControl::Showing() const {
    const TControl* c = this;
    while (c) {
        if (!c->FVisible)
            return false;
        if (!c->FParent)
            return c->FWidget && c->FWidget->isVisible();
        c = c->FParent;
    }
    return false;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::EnabledChanged() {
    if (FWidget)
        FWidget->setEnabled(FEnabled);
    Invalidate();
}

std::string TControl::GetText() const { return FText; }

void TControl::SetText(const std::string& text) {
    if (text == FText)
        return;
    FText = text;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor color) {
    // The same colour is still worked through while ParentColor is on, because setting it must cut
    // the control loose from its parent's colour.
    if (color == FColor && !FParentColor)
        return;
    FColor = color;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool on) {
    if (on == FParentColor)
        return;
    FParentColor = on;
    // Turning the flag off, or turning it on without a parent, leaves the present colour as it is.
    if (on && FParent)
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::ColorChanged() {
    ApplyPalette(VclKey);
    Invalidate();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        wc->NotifyChildren(CM_PARENTCOLORCHANGED);
}

void TControl::ParentColorChanged() {
    if (FParentColor && FParent) {
        // Writes the field directly, since SetColor would clear FParentColor. The notice then goes
        // on to the children, and a child with a colour of its own ends it for its branch by
        // failing the test above.
        FColor = FParent->Color();
        ApplyPalette(VclKey);
        Invalidate();
        if (auto* wc = dynamic_cast<TWinControl*>(this))
            wc->NotifyChildren(CM_PARENTCOLORCHANGED);
    }
}

void TControl::SetParentFont(bool on) {
    if (on == FParentFont)
        return;
    FParentFont = on;
    if (on && FParent)
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::FontChanged() {
    ApplyFont();
    // The text colour belongs to the font, so a font change needs the palette set again too.
    ApplyPalette(VclKey);
    if (FAutoSize)
        AdjustSize();
    Invalidate();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        wc->NotifyChildren(CM_PARENTFONTCHANGED);
}

void TControl::ParentFontChanged() {
    if (FParentFont && FParent) {
        // With OnChange in place, a change reported during Assign would clear FParentFont and cut
        // the control off from its parent. FontChanged is called by hand afterwards to do the
        // updating.
        auto handler = std::move(FFont->OnChange);
        FFont->Assign(FParent->Font());
        FFont->OnChange = std::move(handler);
        FontChanged();
    }
}

void TControl::ApplyFont() {
    if (FWidget)
        FWidget->setFont(CachedQFont(*FFont));
}

void TControl::ApplyPalette(const TVclKey&) {
    if (!FWidget)
        return;
    // Starts from the widget's present palette so that roles not named below keep their colours.
    QPalette pal = FWidget->palette();
    QColor back = ToQColor(FColor);
    QColor text = ToQColor(FFont->Color());
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Window, back);
        pal.setColor(group, QPalette::Base, back);
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::ButtonText, text);
    }
    // Disabled, the control's own colours give way: its text greys and an
    // edit's face turns to the button face, as on the desktop.
    const QColor grey = ToQColor(clGrayText);
    pal.setColor(QPalette::Disabled, QPalette::Window, back);
    pal.setColor(QPalette::Disabled, QPalette::Base, ToQColor(clBtnFace));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    pal.setColor(QPalette::Disabled, QPalette::Text, grey);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    FWidget->setPalette(pal);
}

void TControl::SetHint(const std::string& hint) {
    FHint = hint;
    ApplyHint();
}

void TControl::SetShowHint(bool on) {
    FShowHint = on;
    FParentShowHint = false;
    ApplyHint();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        wc->NotifyChildren(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool on) {
    FParentShowHint = on;
    ApplyHint();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        wc->NotifyChildren(CM_PARENTSHOWHINTCHANGED);
}

// Climbs as long as a control follows its parent and has one; the ShowHint of the control where
// that stops decides for all those passed on the way.
bool TControl::EffectiveShowHint() const {
    const TControl* c = this;
    while (c && c->FParentShowHint && c->FParent)
        c = c->FParent;
    return c ? c->FShowHint : false;
}

void TControl::ApplyHint() {
    if (!FWidget)
        return;
    // "Save|Saves the file" shows "Save", and a hint without a bar is shown whole, as find then
    // returns npos. "|Saves the file" leaves an empty short hint and so no tool tip.
    std::string shortHint = FHint.substr(0, FHint.find('|'));
    bool show = Application->ShowHint() && EffectiveShowHint() && !shortHint.empty();
    FWidget->setToolTip(show ? ToQ(shortHint) : QString());
    FWidget->setToolTipDuration(Application->HintHidePause());
}

void TControl::SetCursor(TCursor cursor) {
    FCursor = cursor;
    ApplyCursor();
}

void TControl::ApplyCursor() {
    if (!FWidget)
        return;
    // Unsetting lets the widget take its parent's cursor again, which setting an arrow would not.
    if (FCursor == crDefault)
        FWidget->unsetCursor();
    else
        FWidget->setCursor(VclQtCursor(FCursor));
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    FPopupMenu = menu;
    if (menu)
        menu->FreeNotification(this);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    // A copy: the handler may free the control (Release, a closing form).
    TWndMethod proc = WindowProc;
    if (proc)
        proc(m);
    else
        WndProc(m);
    return m.Result;
}

// Turns button messages into the control's events. The native widget gets the input first, through
// DefaultHandler, so the handlers below find its state already updated. A left press marks the
// control csClicked, and Click follows on release only if the mark is there and the point is still
// in the client area. Click comes before MouseUp, and DblClick before the MouseDown that carries
// ssDouble.
void TControl::MouseMessage(TMessage& m, TMouseButton button, bool down, bool dbl) {
    int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
    TShiftState shift = MouseShift(m.WParam);
    DefaultHandler(m);
    if (down) {
        if (button == mbLeft && FDragMode == dmAutomatic)
            BeginDrag(false);
        if (button == mbLeft && FControlStyle.Contains(csClickEvents))
            FControlState.Include(csClicked);
        if (dbl) {
            if (FControlStyle.Contains(csClickEvents))
                DblClick();
            shift.Include(ssDouble);
        }
        if (button == mbLeft)
            FControlState.Include(csLButtonDown);
        MouseDown(button, shift, x, y);
        return;
    }
    if (button == mbLeft) {
        FControlState.Exclude(csLButtonDown);
        if (FControlState.Contains(csClicked)) {
            // Cleared before Click runs and also when the release falls outside, so one press
            // gives at most one click.
            FControlState.Exclude(csClicked);
            if (PtInRect(ClientRect(), Point(x, y)))
                Click();
        }
    }
    MouseUp(button, shift, x, y);
    if (button == mbRight) {
        bool handled = false;
        if (OnContextPopup)
            OnContextPopup(this, Point(x, y), handled);
        if (!handled && FPopupMenu) {
            // The message holds client coordinates, while the menu is opened at a screen position.
            // A handler of OnContextPopup that sets handled keeps the menu shut.
            TPoint p = ClientToScreen(Point(x, y));
            FPopupMenu->SetPopupComponent(this);
            FPopupMenu->Popup(p.X, p.Y);
        }
    }
}

void TControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN: MouseMessage(m, mbLeft, true, false); return;
    case WM_LBUTTONDBLCLK: MouseMessage(m, mbLeft, true, true); return;
    case WM_LBUTTONUP: MouseMessage(m, mbLeft, false, false); return;
    case WM_RBUTTONDOWN: MouseMessage(m, mbRight, true, false); return;
    case WM_RBUTTONDBLCLK: MouseMessage(m, mbRight, true, true); return;
    case WM_RBUTTONUP: MouseMessage(m, mbRight, false, false); return;
    case WM_MBUTTONDOWN: MouseMessage(m, mbMiddle, true, false); return;
    case WM_MBUTTONDBLCLK: MouseMessage(m, mbMiddle, true, true); return;
    case WM_MBUTTONUP: MouseMessage(m, mbMiddle, false, false); return;
    case WM_MOUSEMOVE:
        DefaultHandler(m);
        MouseMove(MouseShift(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
        return;
    case WM_MOUSEWHEEL: {
        TPoint pos{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        // The distance is the signed high word of WParam: 0xFF88 must come out as -120, not 65416.
        // The low word holds the key and button flags that MouseShift reads.
        int delta = static_cast<std::int16_t>((m.WParam >> 16) & 0xFFFF);
        if (DoMouseWheel(MouseShift(m.WParam & 0xFFFF), delta, pos))
            m.Result = 1;
        else
            DefaultHandler(m);
        return;
    }
    case WM_PAINT:
        // WParam carries the painter as a pointer, and without one nothing is drawn. LParam points
        // to the area to paint; null means the whole client area.
        if (m.WParam)
            PaintHandler(VclKey, reinterpret_cast<QPainter*>(m.WParam),
                         m.LParam ? *reinterpret_cast<const TRect*>(m.LParam) : ClientRect());
        return;
    case WM_SETTEXT:
        SetText(m.LParam ? std::string(reinterpret_cast<const char*>(m.LParam)) : std::string());
        m.Result = 1;
        return;
    case WM_GETTEXTLENGTH: m.Result = static_cast<LRESULT>(GetText().size()); return;
    case WM_GETTEXT: {
        std::string t = GetText();
        auto* buf = reinterpret_cast<char*>(m.LParam);
        std::size_t size = m.WParam;
        if (!buf || size == 0)
            return;
        // The size in WParam includes the ending zero. "Hello" into a buffer of 4 copies "Hel",
        // adds the zero and returns 3. WM_GETTEXTLENGTH leaves the zero out, so callers need one
        // byte more than it tells.
        std::size_t n = std::min(t.size(), size - 1);
        std::copy_n(t.data(), n, buf);
        buf[n] = 0;
        m.Result = static_cast<LRESULT>(n);
        return;
    }
    case CM_TEXTCHANGED: TextChanged(); return;
    case CM_FONTCHANGED: FontChanged(); return;
    case CM_COLORCHANGED: ColorChanged(); return;
    case CM_ENABLEDCHANGED: EnabledChanged(); return;
    case CM_VISIBLECHANGED: VisibleChanged(); return;
    case CM_PARENTFONTCHANGED: ParentFontChanged(); return;
    case CM_PARENTCOLORCHANGED: ParentColorChanged(); return;
    case CM_PARENTSHOWHINTCHANGED: ApplyHint(); return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: return;
    default: DefaultHandler(m);
    }
}

// Marks the input as passed when the message being handled is the one Qt's event was turned into,
// and writes WParam back so that a value changed by a handler counts. A message with no such input
// behind it has no effect here.
void TControl::DefaultHandler(TMessage& m) {
    if (NativeInput* input = CurrentNativeInput(this, m.Msg)) {
        input->Passed = true;
        input->WParam = m.WParam;
        if (input->DeliverNow && input->Event) {
            // Cleared before the delivery, so a second call for the same input, even one made
            // during the delivery, does not hand the event over twice.
            input->DeliverNow = false;
            DeliverNative(input->Receiver, input->Event);
        }
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

bool TControl::DoMouseWheel(TShiftState shift, int delta, TPoint pos) {
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, delta, pos, handled);
    return handled;
}

void TControl::Resize() {
    if (OnResize)
        OnResize(this);
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::PaintHandler(const TVclKey&, QPainter*, const TRect&) {}

// The end of the parent's FControls is the front and its start the back. List and Qt stacking are
// changed together to stay in step. A control with a parent must be in that list, since the result
// of find is erased unchecked.
void TControl::BringToFront() {
    if (FParent) {
        auto& list = FParent->FControls;
        list.erase(std::find(list.begin(), list.end(), this));
        list.push_back(this);
    }
    if (FWidget)
        FWidget->raise();
}

void TControl::SendToBack() {
    if (FParent) {
        auto& list = FParent->FControls;
        list.erase(std::find(list.begin(), list.end(), this));
        list.insert(list.begin(), this);
    }
    if (FWidget)
        FWidget->lower();
}

bool TControl::MouseCapture() const { return FWidget && QWidget::mouseGrabber() == FWidget; }

void TControl::SetMouseCapture(bool on) {
    if (!FWidget)
        return;
    if (on)
        FWidget->grabMouse();
    else if (QWidget::mouseGrabber() == FWidget)
        FWidget->releaseMouse();
}

void TControl::ScaleBy(int m, int d) {
    if (d == 0 || m == d)
        return;
    ChangeScale(m, d);
}

void TControl::ChangeScale(int m, int d) {
    int l = MulDiv(FLeft, m, d), t = MulDiv(FTop, m, d);
    // Scales the far edges and takes the size as the difference, so controls that touch go on
    // touching. At 4/3, Left 2 and Width 2 give edges 3 and 5, a width of 2; scaling the width
    // alone would give 3 and run over a neighbour that moves from 4 to 5.
    int w = MulDiv(FLeft + FWidth, m, d) - l, h = MulDiv(FTop + FHeight, m, d) - t;
    SetBounds(l, t, w, h);
    // A font taken from the parent is left alone, as a change here would end ParentFont.
    if (!FParentFont)
        FFont->SetHeight(MulDiv(FFont->Height(), m, d));
}

// ---- TCustomControl, TGraphicControl ----

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}
TCustomControl::~TCustomControl() = default;

QWidget* TCustomControl::CreateWidget(const TVclKey&) {
    // A window owns all its pixels: what a paint leaves out keeps its picture.
    auto* w = new TVclPaintWidget(this);
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    return w;
}

// Paints from the outside in: first the frame and the corner between the scroll bars in widget
// coordinates, then, with the painter moved to the client origin and clipped to the client area,
// the background and the content.
void TCustomControl::PaintHandler(const TVclKey&, QPainter* painter, const TRect& clip) {
    TVclPaintScope scope(FCanvas.get(), painter, clip);
    PaintNonClient(FCanvas.get());
    PaintScrollBarCorner(painter);
    TPoint off = WidgetClientOffset(VclKey);
    painter->translate(off.X, off.Y);
    TRect client = ClientRect();
    painter->setClipRect(ToQRect(client), Qt::IntersectClip);
    TRect paintClip;
    // A paint of the frame alone (the scroll bars) leaves the client area alone.
    if (!IntersectRect(paintClip, Rect(clip.Left - off.X, clip.Top - off.Y, clip.Right - off.X, clip.Bottom - off.Y),
                       client))
        return;
    // The clip has moved to client coordinates by now. With an offset of 2 each way, a clip of (0,
    // 0, 50, 50) becomes (-2, -2, 48, 48) and is cut to (0, 0, 48, 48) by a larger client area.
    FCanvas->BeginPaint(VclKey, painter, paintClip);
    auto* w = dynamic_cast<TVclPaintWidget*>(Widget(VclKey));
    if (w && w->ErasePending())
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(painter));
    // Set after the erase message, so Paint starts with the control's own font and colour even if
    // an erase handler used the canvas.
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    Paint();
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    FControlStyle.Exclude(csCaptureMouse);
}
TGraphicControl::~TGraphicControl() = default;

QWidget* TGraphicControl::CreateWidget(const TVclKey&) {
    auto* w = new TVclPaintWidget(this);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

// Simpler than the windowed version: there is no frame, client offset or erase message, so the
// clip is used as it comes.
void TGraphicControl::PaintHandler(const TVclKey&, QPainter* painter, const TRect& clip) {
    TVclPaintScope scope(FCanvas.get(), painter, clip);
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    Paint();
}

// ---- free functions ----

TCustomForm* GetParentForm(const TControl* control) {
    while (control && control->Parent())
        control = control->Parent();
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(control));
}

TWinControl* FindControl(HWND wnd) { return dynamic_cast<TWinControl*>(HandleObject(wnd)); }

HWND GetFocus() {
    QWidget* focus = QApplication::focusWidget();
    // Qt may have the focus on an inner part of a control's widget; ControlOfWidget climbs from
    // there to the control. If what it finds is not a windowed control, the result is null.
    auto* c = dynamic_cast<TWinControl*>(focus ? ControlOfWidget(focus) : nullptr);
    return c ? c->Handle() : nullptr;
}

void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
    TPen* pen = canvas->Pen();
    TColor old = pen->Color();
    int oldWidth = pen->Width();
    pen->SetWidth(1);
    // Right and Bottom lie one past the last pixel, so they are drawn one less and put back after
    // the loop. For (0, 0, 10, 10) and width 1, the lines run along 0 and 9, InflateRect leaves
    // (1, 1, 8, 8), and r comes back as (1, 1, 9, 9).
    --r.Bottom;
    --r.Right;
    for (int i = 0; i < width; ++i) {
        pen->SetColor(topColor);
        canvas->Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
        pen->SetColor(bottomColor);
        // Ends at Left - 1 because a line leaves out its last point; the bottom left pixel would
        // otherwise keep the top colour.
        canvas->Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}});
        InflateRect(r, -1, -1);
    }
    ++r.Bottom;
    ++r.Right;
    pen->SetColor(old);
    pen->SetWidth(oldWidth);
}
