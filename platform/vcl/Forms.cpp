/*
 * Runs a top-level window from creation through showing, modal use and closing to destruction, on
 * top of a Qt widget. FLeft, FTop, FWidth and FHeight describe the outer window with frame,
 * caption and menu, while the widget covers the client area and the menu bar; two methods convert
 * between them in opposite directions. Showing and hiding meet in VisibleChanged, whose order of
 * steps decides where the focus and typed keys go. ShowModal runs a nested event loop that
 * SetModalResult ends and CloseModal may send round again. MDI children branch off at most of
 * these points.
 */
#include "Forms.h"

#include "FormPopup.h"
#include "Forms_p.h"
#include "Menus.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"
#include "WinActivate.h"
#include "WinKeyHold.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// Keyed by the form's address, so the destructor erases its entry; a later form at the same
// address would otherwise inherit it.
std::map<const TCustomForm*, TCustomForm*>& PopupParents() {
    static std::map<const TCustomForm*, TCustomForm*> parents;
    return parents;
}

}  // namespace

void SetPopupParent(TCustomForm* Form, TCustomForm* Parent) {
    if (Parent)
        PopupParents()[Form] = Parent;
    else
        PopupParents().erase(Form);
}

TCustomForm* PopupParent(const TCustomForm* Form) {
    auto it = PopupParents().find(Form);
    return it == PopupParents().end() ? nullptr : it->second;
}

namespace {

// The forms that could take the focus after gone (the one active last
// first) are offered it.
void ActivateNextForm(const TCustomForm* gone) {
    std::vector<QWidget*> next;
    // A form without a widget is passed over, as there is no window to activate.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TCustomForm* form = Screen->Forms(i); form != gone && form->Visible() && form->Widget(VclKey))
            next.push_back(form->Widget(VclKey));
    ActivateAfterHiding(next);
}

}  // namespace

// The offscreen platform keeps no stacking order.
void RaiseWindow(QWidget* w) {
    if (QGuiApplication::platformName() != u"offscreen"_qs)
        w->raise();
}

// ---- TCustomForm ----

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    // Everything the constructor sets counts as the form's design.
    SetComponentStateItem(csLoading, true);
    FFormState.Include(fsCreating);
    FVisible = false;
    SetColor(clBtnFace);
    FWidth = 320;
    FHeight = 240;
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    // A form freed while it is the active window, or is about to be, hands
    // the focus on.
    if (QWidget* w = Widget(VclKey); w && w->isVisible() && ActiveOrAsked(w))
        ActivateNextForm(this);
    SetPopupParent(this, nullptr);
    if (FMdiParent)
        MdiLeave(false);
    // Menu, MDI links and screen list are undone while the form's members still exist.
    // BeforeDestruction may have taken the form off the screen list already, so RemoveForm has to
    // accept a form it no longer holds.
    MdiDropChildren();
    if (FMenu)
        FMenu->DetachFrom(this);
    Screen->RemoveForm(this);
    if (Application->MainForm() == this)
        Application->SetMainForm(nullptr);
    if (FModalLoop)
        FModalLoop->quit();
}

void TCustomForm::AfterConstruction() {
    TWinControl::AfterConstruction();
    // Cleared before OnCreate: a handler that shows the form would otherwise bring VisibleChanged
    // to call AfterConstruction a second time.
    FFormState.Exclude(fsCreating);
    DoCreate();
    // MDI children appear as they are made.
    if (FMdiParent && !FVisible && !ComponentState().Contains(csDestroying) && Application->Initialized())
        Show();
}

void TCustomForm::BeforeDestruction() {
    // The flag set by Destroying makes a repeated call do nothing, so OnDestroy fires once, while
    // the form is still whole.
    if (!ComponentState().Contains(csDestroying)) {
        Destroying();
        Screen->RemoveForm(this);
        DoDestroy();
    }
}

void TCustomForm::DoCreate() {
    if (!OnCreate)
        return;
    try {
        OnCreate(this);
    } catch (...) {
        // A failing OnCreate is reported and the form lives on; the exception does not reach the
        // code that made the form.
        Application->HandleException(this);
    }
}

void TCustomForm::DoDestroy() {
    if (!OnDestroy)
        return;
    try {
        OnDestroy(this);
    } catch (...) {
        // Caught here because an exception must not break off the destruction.
        Application->HandleException(this);
    }
}

void TCustomForm::DoShow() {
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::Activate() {
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate)
        OnDeactivate(this);
}

void TCustomForm::Paint() {
    if (OnPaint)
        OnPaint(this);
}

QWidget* TCustomForm::CreateWidget(const TVclKey&) {
    auto* w = new TVclPaintWidget(this);
    // Closing the window must not delete the widget, which the form still uses afterwards.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

void TCustomForm::InitWidget(const TVclKey&) {
    ApplyWindowFlags(VclKey);
    TWinControl::InitWidget(VclKey);
    Widget(VclKey)->setWindowTitle(ToQ(GetText()));
    Widget(VclKey)->setFocusPolicy(Qt::NoFocus);
    if (FMdi)
        MdiCreateArea();
    if (FMdiParent)
        MdiHost();
}

void TCustomForm::ApplyWindowFlags(const TVclKey&) {
    QWidget* w = Widget(VclKey);
    if (!w)
        return;
    Qt::WindowFlags f;
    switch (FBorderStyle) {
    case bsNone: f = Qt::Window | Qt::FramelessWindowHint; break;
    case bsDialog: f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
    case bsToolWindow:
    case bsSizeToolWin: f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
    default:
        // CustomizeWindowHint switches Qt's default decorations off, so the window gets just the
        // buttons added here from FBorderIcons.
        f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons.Contains(biMinimize))
            f |= Qt::WindowMinimizeButtonHint;
        if (FBorderIcons.Contains(biMaximize))
            f |= Qt::WindowMaximizeButtonHint;
        break;
    }
    if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu))
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (FFormStyle == fsStayOnTop)
        f |= Qt::WindowStaysOnTopHint;
    if (FSubWindow) {
        // A child's frame belongs to its sub-window: the window type bits are replaced and the
        // button hints kept.
        FSubWindow->setWindowFlags((f & ~Qt::WindowType_Mask) | Qt::SubWindow);
        return;
    }
    if (FMdiParent)
        return;  // the sub-window it goes into sets its frame
    // Qt hides a widget when its flags or parent change, so one that was visible has to be shown
    // again below.
    bool visible = w->isVisible();
    // A Qt parent keeps this window above the other form, which needs that form's widget to exist
    // already.
    if (TCustomForm* above = PopupParent(this); above && above->Widget(VclKey))
        w->setParent(above->Widget(VclKey), f);
    else
        w->setWindowFlags(f);
    if (visible)
        w->show();
}

TRect TCustomForm::NonClientInsets() const {
    int frame = 0, caption = 0;
    switch (FBorderStyle) {
    case bsNone: break;
    case bsSingle:
    case bsDialog:
        frame = FixedFrameWidth;
        caption = CaptionHeight;
        break;
    case bsSizeable:
        frame = SizeFrameWidth;
        caption = CaptionHeight;
        break;
    case bsToolWindow:
        frame = FixedFrameWidth;
        caption = ToolCaptionHeight;
        break;
    case bsSizeToolWin:
        frame = SizeFrameWidth;
        caption = ToolCaptionHeight;
        break;
    }
    // The menu bar counts as part of the top inset, so a change of menu changes the client area
    // unless the outer size follows.
    return {frame, frame + caption + MenuBarSpace(), frame, frame};
}

// An MDI child's menu shows in its MDI form's bar, merged.
int TCustomForm::MenuBarSpace() const {
    if (FMdiParent || !FMenu)
        return 0;
    return FMenu->BarItems().empty() ? 0 : MenuBarHeight;
}

// The menu bar lies inside the widget, so client coordinates start below it.
TPoint TCustomForm::WidgetClientOffset(const TVclKey&) const { return {0, MenuBarSpace()}; }

void TCustomForm::UpdateWidgetGeometry(const TVclKey&) {
    QWidget* w = Widget(VclKey);
    if (!w)
        return;
    if (FMdiParent) {
        MdiPlaceChild();
        return;
    }
    TRect nc = NonClientInsets();
    TPoint off = WidgetClientOffset(VclKey);
    // The widget starts at the menu bar, not at the client area, so the menu's height comes off
    // the top inset and is added to the height. With FTop 100, FHeight 240, a top inset of 42
    // holding a 19-pixel menu and a bottom inset of 4, y is 123 and ch is 194 + 19 = 213.
    int x = FLeft + nc.Left, y = FTop + nc.Top - off.Y;
    int cw = std::max(0, FWidth - nc.Left - nc.Right), ch = std::max(0, FHeight - nc.Top - nc.Bottom) + off.Y;
    if (Sizeable())
        ApplyTrackingSizes(w);
    else
        w->setFixedSize(cw, ch);
    w->setGeometry(x, y, cw, ch);
    if (FMenu)
        FMenu->UpdateBar(this);
}

// The reverse of UpdateWidgetGeometry: a top of 123 and a height of 213 with the same insets give
// back FTop 100 and FHeight 240.
void TCustomForm::WidgetMovedOrSized(const TVclKey&, int left, int top, int clientWidth, int clientHeight) {
    TRect nc = NonClientInsets();
    TPoint off = WidgetClientOffset(VclKey);
    int l = left - nc.Left, t = top - (nc.Top - off.Y);
    int w = clientWidth + nc.Left + nc.Right, h = clientHeight - off.Y + nc.Top + nc.Bottom;
    // A report of the bounds the form itself has just set ends here, without another round of
    // layout.
    if (l == FLeft && t == FTop && w == FWidth && h == FHeight)
        return;
    bool resized = w != FWidth || h != FHeight;
    // The fields are written directly, since the window is already there; Realign and Resize come
    // after, so they see the new size.
    FLeft = l;
    FTop = t;
    FWidth = w;
    FHeight = h;
    if (FMenu)
        FMenu->UpdateBar(this);
    if (resized) {
        Realign();
        Resize();
    }
}

void TCustomForm::PaintHandler(const TVclKey&, QPainter* painter, const TRect& clip) {
    TPoint off = WidgetClientOffset(VclKey);
    TVclPaintScope scope(FCanvas.get(), painter, clip);
    // Moves the origin below the menu bar, so that OnPaint draws in client coordinates.
    painter->translate(off.X, off.Y);
    TRect client = ClientRect();
    painter->fillRect(ToQRect(client), ToQColor(Color()));
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    Paint();
}

void TCustomForm::TextChanged() {
    if (Widget(VclKey))
        Widget(VclKey)->setWindowTitle(ToQ(GetText()));
    if (FMdiParent)
        FMdiParent->MdiChildrenChanged();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == FBorderStyle)
        return;
    // Measured before the style changes, as the client size depends on the frame.
    int cw = ClientWidth(), ch = ClientHeight();
    FBorderStyle = style;
    // The client area keeps its size, as the frame changes around it.
    SetClientSize(cw, ch);
    ApplyWindowFlags(VclKey);
    UpdateWidgetGeometry(VclKey);
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
    FBorderIcons = icons;
    ApplyWindowFlags(VclKey);
}

void TCustomForm::SetFormStyle(TFormStyle style) {
    if (style == FFormStyle)
        return;
    FFormStyle = style;
    // Goes first, because ApplyWindowFlags decides by the MDI parent and sub-window.
    MdiStyleChanged();
    ApplyWindowFlags(VclKey);
}

void TCustomForm::SetWindowState(TWindowState state) {
    FWindowState = state;
    QWidget* w = FSubWindow ? static_cast<QWidget*>(FSubWindow) : Widget(VclKey);
    // A hidden form just remembers the state; VisibleChanged applies it when the form is shown.
    if (!w || !w->isVisible())
        return;
    if (state == wsMaximized)
        w->showMaximized();
    else if (state == wsMinimized)
        w->showMinimized();
    else
        w->showNormal();
}

void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu == FMenu)
        return;
    // The client size is taken before the switch and set again after it, so the outer window grows
    // or shrinks by the menu bar and the controls keep their room.
    int cw = ClientWidth(), ch = ClientHeight();
    if (FMenu)
        FMenu->DetachFrom(this);
    FMenu = menu;
    if (menu) {
        menu->FreeNotification(this);
        menu->AttachTo(this);
    }
    SetClientSize(cw, ch);
    UpdateWidgetGeometry(VclKey);
    if (FMdiParent)
        FMdiParent->MdiChildrenChanged();
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove) {
        if (component == FMenu)
            FMenu = nullptr;
        if (auto* c = dynamic_cast<TControl*>(component))
            ControlRemoved(c);
    }
}

void TCustomForm::ControlRemoved(TControl* control) {
    // Walks up the parents, so removing a panel also forgets an active edit box that stands inside
    // it.
    auto inside = [control](TWinControl* c) {
        for (const TControl* p = c; p; p = p->Parent())
            if (p == control)
                return true;
        return false;
    };
    if (FActiveControl && inside(FActiveControl))
        FActiveControl = nullptr;
    if (FFocusedControl && inside(FFocusedControl))
        FFocusedControl = nullptr;
}

void TCustomForm::PlaceOnFirstShow() {
    // Done once, so a form shown again stays where the user left it.
    if (FPlaced)
        return;
    FPlaced = true;
    TCustomForm* over = nullptr;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        SetBounds(Screen->Width() / 2 - FWidth / 2, Screen->Height() / 2 - FHeight / 2, FWidth, FHeight);
        return;
    case poMainFormCenter: over = Application->MainForm(); break;
    case poOwnerFormCenter: over = dynamic_cast<TCustomForm*>(Owner()); break;
    default: return;
    }
    // With no form to centre on, or when that form is this one, the screen is used instead.
    if (!over || over == this) {
        SetBounds(Screen->Width() / 2 - FWidth / 2, Screen->Height() / 2 - FHeight / 2, FWidth, FHeight);
        return;
    }
    // Half the difference in size is added to the other form's corner: Left 100 and width 800 put
    // a form 320 wide at 100 + 240 = 340.
    SetBounds(over->Left() + (over->Width() - FWidth) / 2, over->Top() + (over->Height() - FHeight) / 2, FWidth,
              FHeight);
}

void TCustomForm::SetVisible(bool visible) { TWinControl::SetVisible(visible); }

// OnShow runs once the widget exists and is placed but before it is on the screen, so the handler
// can still change bounds and window state. If it throws, fsShowing is cleared and the window is
// not shown.
void TCustomForm::VisibleChanged() {
    if (FVisible) {
        // A form made without Create<T> finishes its creation here.
        if (FFormState.Contains(fsCreating))
            AfterConstruction();
        HandleNeeded();
        PlaceOnFirstShow();
        // Keys typed from now wait until the form is on the screen.
        FormOpening();
        FFormState.Include(fsShowing);
        try {
            DoShow();
        } catch (...) {
            FFormState.Exclude(fsShowing);
            throw;
        }
        FFormState.Exclude(fsShowing);
        FFormState.Include(fsVisible);
        if (!MdiShowChild()) {
            QWidget* w = Widget(VclKey);
            // Not for a modal form itself: its run has not started yet.
            if (!FFormState.Contains(fsModal))
                KeepAboveModal(w);
            if (FWindowState == wsMaximized)
                w->showMaximized();
            else if (FWindowState == wsMinimized)
                w->showMinimized();
            else
                w->show();
            RaiseWindow(w);
            RequestActivation(w);
        }
        // A window may answer its tracking sizes only once it is seen.
        if (Sizeable())
            SetBounds(FLeft, FTop, FWidth, FHeight);
        // With no control chosen, the first one in tab order becomes active.
        if (!FActiveControl)
            FActiveControl = FindNextControl(nullptr, true, true, false);
        if (FActiveControl && FActiveControl->CanFocus())
            FocusControl(FActiveControl);
        FormOpened();
    } else {
        FFormState.Exclude(fsVisible);
        if (Widget(VclKey) && Widget(VclKey)->isVisible()) {
            // The next form takes the focus before this window leaves the
            // screen: a window unmapped with the X focus leaves it nowhere,
            // and a key typed meanwhile would be lost.
            const bool hadFocus = ActiveOrAsked(Widget(VclKey));
            DoHide();
            if (hadFocus)
                ActivateNextForm(this);
            Widget(VclKey)->hide();
        }
        if (FSubWindow)
            FSubWindow->hide();
        if (FMdiParent)
            FMdiParent->MdiChildrenChanged();
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    if (FMdiParent)
        FMdiParent->MdiActivateChild(this);
    else if (Widget(VclKey))
        RaiseWindow(Widget(VclKey));
}

// Stores the result, and for a nonzero one during a modal run ends the loop. FModalClosing makes
// the message hold start once however often a result is set; EndModalClosing lifts it.
void TCustomForm::SetModalResult(int result) {
    FModalResult = result;
    if (result != 0 && FModalLoop && !FModalClosing) {
        FModalClosing = true;
        VclHoldMessages(true);
        FModalLoop->quit();
    }
}

// Shows the form and returns once a result has been accepted by CloseModal. A disabled form, an
// MDI child or one already visible or modal is refused.
int TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
        throw EInvalidOperation("Cannot make a visible window modal");
    HandleNeeded();
    FFormState.Include(fsModal);
    Widget(VclKey)->setWindowModality(Qt::ApplicationModal);
    FModalResult = 0;
    // Links the loop to the form and the application for exactly as long as the block runs, and
    // undoes it on an exception too.
    struct ModalGuard {
        TCustomForm* Form;
        QEventLoop Loop;
        explicit ModalGuard(TCustomForm* f) : Form(f) {
            Form->FModalLoop = &Loop;
            Application->RegisterModalLoop(&Loop);
        }
        ~ModalGuard() {
            Application->UnregisterModalLoop(&Loop);
            Form->FModalLoop = nullptr;
            Form->EndModalClosing();
        }
    };
    int result = 0;
    {
        ModalGuard guard(this);
        try {
            Show();
            do {
                // OnShow may already have set a result; the loop is then not entered at all, as
                // its quit call came before exec.
                if (FModalResult == 0 && !Application->Terminated()) {
                    VclReleasePostedMessages();
                    guard.Loop.exec(QEventLoop::DialogExec);
                }
                EndModalClosing();
                if (Application->Terminated())
                    FModalResult = mrCancel;
                else if (FModalResult == 0 && !Visible())
                    FModalResult = mrCancel;  // hidden from elsewhere: nothing could close it
                // CloseModal puts the result back to 0 when the close is refused, and the do loop
                // then waits for another one.
                if (FModalResult != 0)
                    CloseModal();
                // A stopping application ends the loop even where the form
                // refuses to close; waiting would spin without end.
                if (FModalResult == 0 && Application->Terminated())
                    FModalResult = mrCancel;
            } while (FModalResult == 0);
        } catch (...) {
            FFormState.Exclude(fsModal);
            if (Widget(VclKey))
                Widget(VclKey)->setWindowModality(Qt::NonModal);
            Hide();
            throw;
        }
        // Kept in a local, so handlers run by Hide below cannot change what is returned.
        result = FModalResult;
    }
    FFormState.Exclude(fsModal);
    Hide();
    if (Widget(VclKey))
        Widget(VclKey)->setWindowModality(Qt::NonModal);
    return result;
}

// Called after each run of the loop and again by the guard; clearing the flag keeps the hold from
// being lifted twice.
void TCustomForm::EndModalClosing() {
    if (FModalClosing) {
        FModalClosing = false;
        VclHoldMessages(false);
    }
    if (!VclHoldPostedMessages())
        VclReleasePostedMessages();
}

void TCustomForm::CloseModal() {
    // Stays caNone when CloseQuery refuses, which resets the result and keeps the form open.
    // OnClose can bring about the same by setting caNone.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    case caNone: FModalResult = 0; break;
    // Release just posts a message, so the form still exists while ShowModal finishes.
    case caFree: Release(); break;
    default: break;
    }
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (FFormState.Contains(fsModal)) {
        // A modal form is closed through its result; CloseModal then asks CloseQuery and OnClose,
        // so asking here too would run them twice.
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = FFormStyle == fsMDIChild ? caMinimize : caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // Closing the main form ends the application, whatever action OnClose chose apart from caNone.
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

// The form is freed when the posted message arrives, so an event handler of the form can call this
// and still return into it.
void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == FActiveControl)
        return;
    // The control must stand inside this form; the form itself is refused.
    if (control && (!ContainsControl(control) || control == this))
        throw EInvalidOperation("Invalid active control");
    // On a form not yet shown the choice is just remembered, and VisibleChanged gives it the focus
    // later.
    FActiveControl = control;
    if (control && Visible() && Widget(VclKey) && Widget(VclKey)->isVisible() && control->CanFocus())
        FocusControl(control);
}

void TCustomForm::FocusControl(TWinControl* control) {
    if (!control)
        return;
    FActiveControl = control;
    control->HandleNeeded();
    if (QWidget* w = control->Widget(VclKey))
        w->setFocus(Qt::OtherFocusReason);
}

void TCustomForm::SetFocus() {
    if (!Visible() || !Enabled())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (Widget(VclKey))
        RequestActivation(Widget(VclKey));
    if (FActiveControl && FActiveControl->CanFocus())
        FocusControl(FActiveControl);
}

// Moves the focus record from the old control to the new one, sending CM_EXIT on the way up to
// their common parent and CM_ENTER on the way down. From an edit box in one panel to one in
// another, the order is old box, old panel, new panel, new box. False means a handler moved the
// focus meanwhile, or there is no control, or the form is being destroyed.
bool TCustomForm::SetFocusedControl(TWinControl* control) {
    if (!control || ComponentState().Contains(csDestroying))
        return false;
    // Every call takes a new number. When it differs after a message, a nested call has taken over
    // and this one must stop without touching the record.
    int count = ++FFocusCount;
    if (control != this)
        FActiveControl = control;
    if (FFocusedControl == control)
        return true;
    if (!FFocusedControl)
        FFocusedControl = this;
    while (FFocusedControl && !FFocusedControl->ContainsControl(control)) {
        TWinControl* c = FFocusedControl;
        c->Perform(CM_EXIT);
        if (count != FFocusCount)
            return false;
        FFocusedControl = c->Parent();
    }
    if (!FFocusedControl)
        FFocusedControl = this;
    while (FFocusedControl != control) {
        // Climbs from the target to the child directly under FFocusedControl, so containers are
        // entered from the outside in, one a round.
        TWinControl* t = control;
        while (t->Parent() && t->Parent() != FFocusedControl)
            t = t->Parent();
        FFocusedControl = t;
        t->Perform(CM_ENTER);
        if (count != FFocusCount)
            return false;
    }
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
    return true;
}

// OnShortCut is asked first and can keep the key from the menus. An MDI child then passes the key
// on to its MDI form, whose last step tries the merged menu.
bool TCustomForm::IsShortCut(Word key, TShiftState shift) {
    if (OnShortCut) {
        TMessage m{WM_KEYDOWN, key, 0, 0};
        bool handled = false;
        OnShortCut(m, handled);
        if (handled)
            return true;
    }
    if (FMenu && FMenu->IsShortCut(key, shift))
        return true;
    // The MDI form's bar holds the child's merged menu beside its own items.
    if (FMdiParent)
        return FMdiParent->IsShortCut(key, shift);
    return FMenu && FMenu->Merged() && FMenu->Merged()->IsShortCut(key, shift);
}

void TCustomForm::DoActivate(bool active) {
    // Repeated messages of the same kind end here, so OnActivate and OnDeactivate fire on real
    // changes.
    if (active == FActive || ComponentState().Contains(csDestroying))
        return;
    FActive = active;
    if (active) {
        // The screen learns of the form before OnActivate runs, so the handler finds it already
        // recorded.
        Screen->FormActivated(this);
        FFormState.Include(fsActivated);
        Activate();
        // The screen's active form is the MDI form's active child.
        if (TCustomForm* child = ActiveMDIChild(); child && child->FActive)
            Screen->FormActivated(child);
    } else {
        Screen->FormDeactivated(this);
        Deactivate();
    }
}

void TCustomForm::WndProc(TMessage& m) {
    switch (m.Msg) {
    // Nothing may touch the form after Free, hence the direct return.
    case CM_RELEASE: Free(); return;
    case WM_CLOSE: Close(); return;
    case CM_ACTIVATE: DoActivate(true); return;
    case WM_GETMINMAXINFO: {
        // The constraints are the window's own limits.
        auto* info = reinterpret_cast<TMinMaxInfo*>(m.LParam);
        if (!info)
            return;
        // A constraint of 0 sets no limit, and the value already in info stays.
        const TSizeConstraints* c = Constraints();
        if (c->MinWidth() > 0)
            info->ptMinTrackSize.X = c->MinWidth();
        if (c->MinHeight() > 0)
            info->ptMinTrackSize.Y = c->MinHeight();
        if (c->MaxWidth() > 0)
            info->ptMaxTrackSize.X = c->MaxWidth();
        if (c->MaxHeight() > 0)
            info->ptMaxTrackSize.Y = c->MaxHeight();
        return;
    }
    case CM_DEACTIVATE: DoActivate(false); return;
    case CM_DIALOGKEY:
        // GetKeyState is negative while a key is held, so this branch runs without Alt. With Shift
        // held the third test below is false and Tab goes backwards; Ctrl+Tab is left to the
        // inherited handling.
        if (GetKeyState(VK_MENU) >= 0) {
            switch (m.WParam) {
            case VK_TAB:
                if (GetKeyState(VK_CONTROL) >= 0) {
                    SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                    m.Result = 1;
                    return;
                }
                break;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                if (FActiveControl && FActiveControl->Parent()) {
                    const bool forward = m.WParam == VK_RIGHT || m.WParam == VK_DOWN;
                    // Arrows first move within the control's own group; if that does not apply,
                    // they go to a neighbour under the same parent, tab stop or not.
                    if (!VclSelectInGroup(FActiveControl, forward))
                        FActiveControl->Parent()->SelectNext(FActiveControl, forward, false);
                    m.Result = 1;
                }
                return;
            }
        }
        TWinControl::WndProc(m);
        return;
    default: TWinControl::WndProc(m);
    }
}

TUniquePtr<TBitmap> TCustomForm::GetFormImage() {
    HandleNeeded();
    auto bmp = CreateUnique<TBitmap>();
    QWidget* w = Widget(VclKey);
    // A widget that has not been shown yet may not have its style applied, and the picture would
    // differ from the window.
    w->ensurePolished();
    TPoint off = WidgetClientOffset(VclKey);
    // The rectangle starts below the menu bar, so the image holds just the client area.
    QPixmap pm = w->grab(QRect(off.X, off.Y, ClientWidth(), ClientHeight()));
    bmp->SetImage(pm.toImage());
    return bmp;
}
