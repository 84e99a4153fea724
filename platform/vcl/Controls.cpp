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

std::vector<NativeInput*>& NativeStack() {
    static std::vector<NativeInput*> stack;
    return stack;
}

}  // namespace

void RegisterWidget(QWidget* widget, TControl* control) { WidgetMap()[widget] = control; }

void UnregisterWidget(QWidget* widget) { WidgetMap().erase(widget); }

TControl* ControlOfWidget(const QObject* widget) {
    auto& map = WidgetMap();
    for (const QObject* o = widget; o; o = o->parent()) {
        auto it = map.find(o);
        if (it != map.end())
            return it->second;
    }
    return nullptr;
}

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
    default: return Qt::ArrowCursor;
    }
}

// Drag state of the one drag that can run.
struct DragInfo {
    TControl* Source = nullptr;
    TControl* Target = nullptr;
    bool Accepted = false;
    bool Started = false;
    int Threshold = 5;
    QPoint StartPos;
};
DragInfo& Drag() {
    static DragInfo d;
    return d;
}

// Where the last mouse event happened, in screen coordinates.
QPoint lastMousePos;

}  // namespace

QCursor VclQtCursor(TCursor c) { return QCursor(CursorShapeOf(c)); }

void VclMouseAt(QPoint globalPos) { lastMousePos = globalPos; }

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    WindowProc = [this](TMessage& m) { WndProc(m); };
    FParentColor = true;
    FFont->OnChange = [this](TObject*) {
        FParentFont = false;
        Perform(CM_FONTCHANGED);
    };
}

TControl::~TControl() {
    if (Drag().Source == this || Drag().Target == this)
        Drag() = DragInfo{};
    if (FParent)
        FParent->RemoveControl(this);
    DestroyWidget();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent)
        return;
    if (parent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

QWidget* TControl::CreateWidget() { return new QWidget; }

void TControl::WidgetNeeded() {
    if (FWidget)
        return;
    if (FParent)
        FParent->WidgetNeeded();
    FWidget = CreateWidget();
    RegisterWidget(FWidget, this);
    if (FParent && FParent->FWidget)
        FWidget->setParent(FParent->FWidget);
    InitWidget();
}

void TControl::InitWidget() {
    FWidget->setMouseTracking(true);
    UpdateWidgetGeometry();
    ApplyFont();
    ApplyPalette();
    ApplyHint();
    ApplyCursor();
    FWidget->setEnabled(FEnabled);
    if (FParent)
        FWidget->setVisible(FVisible);
}

void TControl::DestroyWidget() {
    if (!FWidget)
        return;
    QWidget* w = FWidget;
    FWidget = nullptr;
    UnregisterWidget(w);
    delete w;
}

void TControl::UpdateWidgetGeometry() {
    if (!FWidget)
        return;
    TPoint off = FParent ? FParent->WidgetClientOffset() : TPoint{};
    FWidget->setGeometry(FLeft + off.X, FTop + off.Y, std::max(0, FWidth), std::max(0, FHeight));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    UpdateWidgetGeometry();
    RequestAlign();
    if (resized && !ComponentState().Contains(csLoading))
        Resize();
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientSize(int w, int h) {
    TRect c = ClientRect();
    SetBounds(FLeft, FTop, FWidth - c.Width() + w, FHeight - c.Height() + h);
}

void TControl::SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
void TControl::SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }

TPoint TControl::ClientOrigin() const {
    if (FWidget) {
        // Where the window system really put it.
        TPoint off = WidgetClientOffset();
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
    if (FParent && FAlign != alNone)
        FParent->Realign();
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible)
        return;
    FVisible = visible;
    Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
    if (FAlign != alNone && FParent)
        FParent->Realign();
}

void TControl::VisibleChanged() {
    if (FWidget && FParent)
        FWidget->setVisible(FVisible);
}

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
    if (on && FParent)
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::ColorChanged() {
    ApplyPalette();
    Invalidate();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        wc->NotifyChildren(CM_PARENTCOLORCHANGED);
}

void TControl::ParentColorChanged() {
    if (FParentColor && FParent) {
        FColor = FParent->Color();
        ApplyPalette();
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
    ApplyPalette();
    if (FAutoSize)
        AdjustSize();
    Invalidate();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        wc->NotifyChildren(CM_PARENTFONTCHANGED);
}

void TControl::ParentFontChanged() {
    if (FParentFont && FParent) {
        auto handler = std::move(FFont->OnChange);
        FFont->Assign(FParent->Font());
        FFont->OnChange = std::move(handler);
        FontChanged();
    }
}

void TControl::ApplyFont() {
    if (FWidget)
        FWidget->setFont(ToQFont(*FFont));
}

void TControl::ApplyPalette() {
    if (!FWidget)
        return;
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

bool TControl::EffectiveShowHint() const {
    const TControl* c = this;
    while (c && c->FParentShowHint && c->FParent)
        c = c->FParent;
    return c ? c->FShowHint : false;
}

void TControl::ApplyHint() {
    if (!FWidget)
        return;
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
        int delta = static_cast<std::int16_t>((m.WParam >> 16) & 0xFFFF);
        if (DoMouseWheel(MouseShift(m.WParam & 0xFFFF), delta, pos))
            m.Result = 1;
        else
            DefaultHandler(m);
        return;
    }
    case WM_PAINT:
        if (m.WParam)
            PaintHandler(reinterpret_cast<QPainter*>(m.WParam),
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

void TControl::DefaultHandler(TMessage& m) {
    if (NativeInput* input = CurrentNativeInput(this, m.Msg)) {
        input->Passed = true;
        input->WParam = m.WParam;
        if (input->DeliverNow && input->Event) {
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

void TControl::PaintHandler(QPainter*, const TRect&) {}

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
    int w = MulDiv(FLeft + FWidth, m, d) - l, h = MulDiv(FTop + FHeight, m, d) - t;
    SetBounds(l, t, w, h);
    if (!FParentFont)
        FFont->SetHeight(MulDiv(FFont->Height(), m, d));
}

// ---- dragging ----

void TControl::BeginDrag(bool immediate, int threshold) {
    DragInfo& d = Drag();
    d = DragInfo{};
    d.Source = this;
    d.Threshold = threshold < 0 ? 5 : threshold;
    d.StartPos = lastMousePos;
    if (immediate) {
        d.Started = true;
        DoStartDrag();
    }
}

bool TControl::Dragging() const { return Drag().Source == this && Drag().Started; }

void TControl::EndDrag(bool drop) {
    DragInfo d = Drag();
    if (d.Source != this)
        return;
    Drag() = DragInfo{};
    QApplication::restoreOverrideCursor();
    if (!d.Started)
        return;
    QPoint gp = lastMousePos;
    TControl* target = drop && d.Accepted ? d.Target : nullptr;
    if (d.Target && !target) {
        TPoint p = d.Target->ScreenToClient({gp.x(), gp.y()});
        bool accept = false;
        d.Target->DragOver(this, p.X, p.Y, dsDragLeave, accept);
    }
    TPoint tp{};
    if (target) {
        tp = target->ScreenToClient({gp.x(), gp.y()});
        target->DragDrop(this, tp.X, tp.Y);
    }
    DoEndDrag(target, tp.X, tp.Y);
}

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    accept = false;
    if (OnDragOver) {
        accept = true;
        OnDragOver(this, source, x, y, state, accept);
    }
}

void TControl::DragDrop(TObject* source, int x, int y) {
    if (OnDragDrop)
        OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
    if (OnEndDrag)
        OnEndDrag(this, target, x, y);
}

void TControl::DoStartDrag() {
    if (OnStartDrag)
        OnStartDrag(this);
}

// Mouse moves and the release while a drag runs; true when the drag took them.
bool VclDragMouse(QEvent::Type type, QPoint globalPos) {
    DragInfo& d = Drag();
    if (!d.Source)
        return false;
    if (!d.Started) {
        if (type == QEvent::MouseButtonRelease) {
            d = DragInfo{};
            return false;
        }
        if ((globalPos - d.StartPos).manhattanLength() < d.Threshold)
            return false;
        d.Started = true;
        QApplication::setOverrideCursor(VclQtCursor(crNoDrop));
        d.Source->DoStartDrag();
    }
    if (type == QEvent::MouseButtonRelease) {
        d.Source->EndDrag(true);
        return true;
    }
    QWidget* under = QApplication::widgetAt(globalPos);
    TControl* target = under ? ControlOfWidget(under) : nullptr;
    TControl* source = d.Source;
    if (target != d.Target && d.Target) {
        TPoint p = d.Target->ScreenToClient({globalPos.x(), globalPos.y()});
        bool accept = false;
        d.Target->DragOver(source, p.X, p.Y, dsDragLeave, accept);
    }
    TDragState state = target != d.Target ? dsDragEnter : dsDragMove;
    d.Target = target;
    d.Accepted = false;
    if (target) {
        TPoint p = target->ScreenToClient({globalPos.x(), globalPos.y()});
        bool accept = false;
        target->DragOver(source, p.X, p.Y, state, accept);
        if (Drag().Source == source)
            Drag().Accepted = accept;
    }
    if (Drag().Source == source) {
        QApplication::changeOverrideCursor(VclQtCursor(Drag().Accepted ? source->DragCursor() : crNoDrop));
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(VclQtCursor(Drag().Accepted ? source->DragCursor() : crNoDrop));
    }
    return true;
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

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

bool TWinControl::ContainsControl(const TControl* control) const {
    while (control && control != this)
        control = control->Parent();
    return control == this;
}

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && (allowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), pos))
            return c;
    }
    return nullptr;
}

void TWinControl::InsertControl(TControl* control) {
    control->FParent = this;
    FControls.push_back(control);
    if (auto* wc = dynamic_cast<TWinControl*>(control))
        FTabList.push_back(wc);
    if (control->FParentFont)
        control->Perform(CM_PARENTFONTCHANGED);
    if (control->FParentColor)
        control->Perform(CM_PARENTCOLORCHANGED);
    if (FWidget) {
        if (control->FWidget) {
            control->FWidget->setParent(FWidget);
            control->InitWidget();
        } else if (auto* wc = dynamic_cast<TWinControl*>(control)) {
            wc->HandleNeeded();
        } else {
            control->WidgetNeeded();
        }
    }
    if (control->Align() != alNone)
        Realign();
}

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
        control->FWidget->hide();
        control->FWidget->setParent(nullptr);
    }
    if (control->Align() != alNone && !ComponentState().Contains(csDestroying))
        Realign();
}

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

void TWinControl::ApplyCreateParams(const TCreateParams&) {}

void TWinControl::CreateWnd() {
    if (FParent)
        FParent->HandleNeeded();
    WidgetNeeded();
    CreateParams(FParams);
    ApplyCreateParams(FParams);
    FHandle = AllocateHWnd([this](TMessage& m) { m.Result = Perform(m.Msg, m.WParam, m.LParam); }, this);
    ApplyScrollStyle();
    Perform(WM_CREATE);
    std::vector<TControl*> list = FControls;
    for (TControl* c : list) {
        if (auto* wc = dynamic_cast<TWinControl*>(c))
            wc->HandleNeeded();
        else
            c->WidgetNeeded();
    }
}

void TWinControl::DestroyWnd() {
    if (FHandle) {
        Perform(WM_DESTROY);
        DeallocateHWnd(FHandle);
        FHandle = nullptr;
    }
}

void TWinControl::RecreateWnd() {
    if (!FHandle)
        return;
    DestroyWnd();
    CreateParams(FParams);
    ApplyCreateParams(FParams);
    FHandle = AllocateHWnd([this](TMessage& m) { m.Result = Perform(m.Msg, m.WParam, m.LParam); }, this);
    ApplyScrollStyle();
    Perform(WM_CREATE);
    Invalidate();
}

void TWinControl::InitWidget() {
    TControl::InitWidget();
    Widget()->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

int TWinControl::TabOrder() const {
    if (!FParent)
        return -1;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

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
    if (Widget())
        Widget()->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    Perform(CM_TABSTOPCHANGED);
}

void TWinControl::SetCtl3D(bool on) {
    if (on == FCtl3D)
        return;
    FCtl3D = on;
    Realign();
    UpdateWidgetGeometry();
    Invalidate();
}

void TWinControl::SetBorderWidth(int width) {
    if (width == FBorderWidth)
        return;
    FBorderWidth = width;
    Realign();
    Invalidate();
}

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
    return focus && Widget() && ControlOfWidget(focus) == this;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (form)
        form->FocusControl(this);
    else if (Widget())
        Widget()->setFocus(Qt::OtherFocusReason);
}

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
    int start = it == list.end() ? (goForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    do {
        i = goForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[static_cast<std::size_t>(i)];
        if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, false))
        next->SetFocus();
}

void TWinControl::SelectFirst() {
    if (TWinControl* first = FindNextControl(nullptr, true, true, false))
        first->SetFocus();
}

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0 && --FAlignLevel == 0)
        Realign();
}

void TWinControl::Realign() {
    if (FAlignLevel > 0 || FAligning)
        return;
    // While its creation sets the designed bounds, a control aligns nothing;
    // Loaded aligns once with the bounds as designed.
    if (ComponentState().Contains(csLoading))
        return;
    AlignAll();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
}

void TWinControl::AlignAll() {
    TVclFlagScope aligning(FAligning);
    TRect r = ClientRect();
    AdjustClientRect(r);
    AlignControls(nullptr, r);
}

void TWinControl::AdjustClientRect(TRect& r) const { InflateRect(r, -FBorderWidth, -FBorderWidth); }

void TWinControl::AlignControls(TControl*, TRect& r) {
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Visible() && c->Align() == align)
                list.push_back(c);
        auto before = [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop: return a->Top() < b->Top();
            case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft: return a->Left() < b->Left();
            case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        };
        std::stable_sort(list.begin(), list.end(), before);
        for (TControl* c : list) {
            switch (align) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                r.Right -= c->Width();
                break;
            default: c->SetBounds(r.Left, r.Top, r.Width(), r.Height()); break;
            }
        }
    }
}

TRect TWinControl::NonClientInsets() const { return {}; }

TRect TWinControl::ClientRect() const {
    TRect nc = NonClientInsets();
    int bars[2] = {0, 0};
    for (int bar : {SB_HORZ, SB_VERT})
        if (FScrollBars[bar] && !FScrollBars[bar]->isHidden())
            bars[bar] = GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
    return Rect(0, 0, std::max(0, FWidth - nc.Left - nc.Right - bars[SB_VERT]),
                std::max(0, FHeight - nc.Top - nc.Bottom - bars[SB_HORZ]));
}

TPoint TWinControl::WidgetClientOffset() const {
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

bool TWinControl::DoKeyDown(TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyDown(m))
        return true;
    Word key = static_cast<Word>(m.WParam);
    KeyDown(key, KeyDataToShiftState(m.LParam));
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyUp(m))
        return true;
    Word key = static_cast<Word>(m.WParam);
    KeyUp(key, KeyDataToShiftState(m.LParam));
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyPress(m))
        return true;
    char key = static_cast<char>(m.WParam & 0xFF);
    KeyPress(key);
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
        if (!DoKeyDown(m))
            DefaultHandler(m);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(m))
            DefaultHandler(m);
        return;
    case WM_CHAR:
        if (!DoKeyPress(m))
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
        Realign();
        if (!ComponentState().Contains(csLoading))
            Resize();
        return;
    case WM_TIMER: return;
    case WM_ERASEBKGND:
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
        if (!CurrentNativeInput(this, m.Msg)) {
            SynthesizeKeyInput(this, m);
            return;
        }
        break;
    }
    TControl::DefaultHandler(m);
}

// ---- TCustomControl, TGraphicControl ----

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}
TCustomControl::~TCustomControl() = default;

QWidget* TCustomControl::CreateWidget() {
    // A window owns all its pixels: what a paint leaves out keeps its picture.
    auto* w = new TVclPaintWidget(this);
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    return w;
}

void TCustomControl::PaintHandler(QPainter* painter, const TRect& clip) {
    TVclPaintScope scope(FCanvas.get(), painter, clip);
    PaintNonClient(FCanvas.get());
    PaintScrollBarCorner(painter);
    TPoint off = WidgetClientOffset();
    painter->translate(off.X, off.Y);
    TRect client = ClientRect();
    painter->setClipRect(ToQRect(client), Qt::IntersectClip);
    TRect paintClip;
    // A paint of the frame alone (the scroll bars) leaves the client area alone.
    if (!IntersectRect(paintClip, Rect(clip.Left - off.X, clip.Top - off.Y, clip.Right - off.X, clip.Bottom - off.Y),
                       client))
        return;
    FCanvas->BeginPaint(painter, paintClip);
    auto* w = dynamic_cast<TVclPaintWidget*>(Widget());
    if (w && w->ErasePending())
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(painter));
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    Paint();
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    FControlStyle.Exclude(csCaptureMouse);
}
TGraphicControl::~TGraphicControl() = default;

QWidget* TGraphicControl::CreateWidget() {
    auto* w = new TVclPaintWidget(this);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

void TGraphicControl::PaintHandler(QPainter* painter, const TRect& clip) {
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
    auto* c = dynamic_cast<TWinControl*>(focus ? ControlOfWidget(focus) : nullptr);
    return c ? c->Handle() : nullptr;
}

void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
    TPen* pen = canvas->Pen();
    TColor old = pen->Color();
    int oldWidth = pen->Width();
    pen->SetWidth(1);
    --r.Bottom;
    --r.Right;
    for (int i = 0; i < width; ++i) {
        pen->SetColor(topColor);
        canvas->Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
        pen->SetColor(bottomColor);
        canvas->Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}});
        InflateRect(r, -1, -1);
    }
    ++r.Bottom;
    ++r.Right;
    pen->SetColor(old);
    pen->SetWidth(oldWidth);
}
