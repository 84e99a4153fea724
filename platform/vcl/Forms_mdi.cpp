// MDI: an MDI form's client area over QMdiArea, its children as the area's
// sub-windows, their activation, arrangement and the merge of the active
// child's menu into the MDI form's bar.

#include "Forms.h"

#include "Forms_p.h"
#include "Menus.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// Tells an MDI child what happens to its sub-window: moves, sizes, state
// changes and the close button, which asks the form as its own close would.
class TMdiWatch final : public QObject {
public:
    // The parent is the sub-window, which owns the watch, so the two are deleted together. The
    // form is only pointed to: MdiLeave takes the watch off the form's widget before it lets go.
    TMdiWatch(TCustomForm* form, QObject* parent, std::function<void()> sync)
        : QObject(parent), FForm(form), FSync(std::move(sync)) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::Show: VclGuarded([&] { FSync(); }); break;
        case QEvent::Close:
            // The filter also sits on the form's widget, so only the sub-window's own close is
            // caught. Qt's close is swallowed and the form's Close decides what happens.
            if (watched == parent()) {
                e->ignore();
                VclGuarded([&] { FForm->Close(); });
                return true;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    TCustomForm* FForm;
    std::function<void()> FSync;
};

// The watch of a sub-window among its children (a class without a meta
// object of its own: findChild would take any child for it).
TMdiWatch* WatchOf(QMdiSubWindow* sub) {
    for (QObject* child : sub->children())
        if (auto* watch = dynamic_cast<TMdiWatch*>(child))
            return watch;
    return nullptr;
}

template <class T>
void MoveToFront(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
    list.insert(list.begin(), item);
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

int TCustomForm::MDIChildCount() const { return FMdi ? static_cast<int>(FMdi->ZOrder.size()) : 0; }

// Index 0 is the child activated last, so positions shift as children are activated. Anything
// below 0 or from MDIChildCount up throws, as does a form without FMdi.
TCustomForm* TCustomForm::MDIChildren(int index) const {
    if (!FMdi || index < 0 || index >= MDIChildCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FMdi->ZOrder[static_cast<std::size_t>(index)];
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
    if (!FMdi)
        return nullptr;
    for (TCustomForm* child : FMdi->ZOrder)
        if (child->Visible())
            return child;
    return nullptr;
}

void TCustomForm::SetWindowMenu(TMenuItem* item) {
    if (item == FWindowMenu)
        return;
    FWindowMenu = item;
    if (FMenu)
        FMenu->Refresh();
}

void TCustomForm::MdiStyleChanged() {
    // Old roles are given up before new ones are taken, so a child that turns into an MDI form has
    // left its frame before it gets its own client area.
    if (FFormStyle != fsMDIChild && FMdiParent)
        MdiLeave(true);
    if (FFormStyle != fsMDIForm && FMdi)
        MdiDropChildren();
    if (FFormStyle == fsMDIForm && !FMdi) {
        FMdi = std::make_unique<TMdiClient>();
        if (Widget(VclKey))
            MdiCreateArea();
    }
    if (FFormStyle == fsMDIChild && !FMdiParent) {
        TCustomForm* main = Application->MainForm();
        if (main && main != this && main->FFormStyle == fsMDIForm)
            MdiJoin(main);
    }
}

void TCustomForm::MdiCreateArea() {
    if (FMdi->Area)
        return;
    auto* area = new QMdiArea(Widget(VclKey));
    area->setBackground(ToQColor(clAppWorkSpace));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->show();
    FMdi->Area = area;
    // Hears of activations that Qt starts, such as a click on a child. Activating is set while
    // MdiActivateChild itself calls setActiveSubWindow, which keeps that call from coming back in
    // here.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* sub) {
        if (!sub || !FMdi || FMdi->Activating)
            return;
        for (TCustomForm* child : FMdi->Children)
            if (child->FSubWindow == sub) {
                VclGuarded([&] { MdiActivateChild(child); });
                return;
            }
    });
    Realign();
    for (TCustomForm* child : std::vector<TCustomForm*>(FMdi->Children))
        child->MdiHost();
}

void TCustomForm::AlignControls(TControl* control, TRect& rect) {
    TWinControl::AlignControls(control, rect);
    if (FMdi && FMdi->Area) {
        // The base class leaves in rect what the aligned controls did not use, and the area fills
        // it. The offset turns client coordinates into the widget's own, which differ when a menu
        // bar sits above the client area.
        TPoint off = WidgetClientOffset(VclKey);
        FMdi->Area->setGeometry(rect.Left + off.X, rect.Top + off.Y, std::max(0, rect.Width()),
                                std::max(0, rect.Height()));
    }
}

void TCustomForm::MdiJoin(TCustomForm* frame) {
    FMdiParent = frame;
    // The child joins at the back of ZOrder and comes to the front only through MdiActivateChild.
    // The frame must already have its FMdi.
    frame->FMdi->Children.push_back(this);
    frame->FMdi->ZOrder.push_back(this);
    if (FMenu)
        FMenu->UpdateBar(this);
    if (Widget(VclKey))
        MdiHost();
    frame->MdiChildrenChanged();
}

// The child's widget goes into a sub-window of the area once both exist.
void TCustomForm::MdiHost() {
    if (FSubWindow || !FMdiParent || !Widget(VclKey))
        return;
    TCustomForm* frame = FMdiParent;
    // The frame's window made here hosts its children, this one among them.
    frame->HandleNeeded();
    if (FSubWindow || !frame->FMdi->Area)
        return;
    QWidget* w = Widget(VclKey);
    bool shown = FVisible && FFormState.Contains(fsVisible);
    auto* sub = new QMdiSubWindow;
    // Closing must not delete the sub-window: FSubWindow points to it until MdiLeave deletes it.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWidget(w);
    frame->FMdi->Area->addSubWindow(sub);
    FSubWindow = sub;
    auto* watch = new TMdiWatch(this, sub, [this] { MdiSyncBounds(); });
    sub->installEventFilter(watch);
    w->installEventFilter(watch);
    ApplyWindowFlags(VclKey);
    sub->setWindowTitle(ToQ(GetText()));
    // The bounds are set before the first show. MdiShowChild calls back into MdiHost, which
    // returns at once now that FSubWindow is set.
    MdiPlaceChild();
    if (shown)
        MdiShowChild();
    else
        sub->hide();
}

void TCustomForm::MdiLeave(bool keepShown) {
    TCustomForm* frame = FMdiParent;
    // The links are cut first. With FMdiParent and FSubWindow null, MdiHost, MdiPlaceChild and
    // MdiSyncBounds return at once if an event reaches them while the windows are being taken
    // apart.
    FMdiParent = nullptr;
    Erase(frame->FMdi->Children, this);
    Erase(frame->FMdi->ZOrder, this);
    if (QMdiSubWindow* sub = FSubWindow) {
        FSubWindow = nullptr;
        QWidget* w = Widget(VclKey);
        if (w) {
            if (TMdiWatch* watch = WatchOf(sub))
                w->removeEventFilter(watch);
            w->hide();
            // Deleting the sub-window would delete its children too, so the form's widget is taken
            // out and left without a parent first.
            sub->setWidget(nullptr);
            w->setParent(nullptr);
        }
        if (frame->FMdi->Area)
            frame->FMdi->Area->removeSubWindow(sub);
        delete sub;
        // With keepShown the form goes on as a window of its own, with flags and geometry applied
        // afresh; without it, the widget stays hidden.
        if (keepShown && w) {
            ApplyWindowFlags(VclKey);
            UpdateWidgetGeometry(VclKey);
            if (FVisible && FFormState.Contains(fsVisible))
                w->show();
        }
    }
    if (FActive)
        DoActivate(false);
    if (FMenu && keepShown)
        FMenu->UpdateBar(this);
    if (!frame->ComponentState().Contains(csDestroying)) {
        // The visible child activated most recently takes over. MdiChildrenChanged runs even when
        // none is left, so that the bar loses the departed child's menu.
        if (TCustomForm* next = frame->ActiveMDIChild())
            frame->MdiActivateChild(next);
        frame->MdiChildrenChanged();
    }
}

// An MDI form that goes, or stops being one, lets its children go hidden.
void TCustomForm::MdiDropChildren() {
    if (!FMdi)
        return;
    // MdiLeave takes the child out of Children, which ends the loop, and it still reads FMdi, so
    // the reset has to come last.
    while (!FMdi->Children.empty())
        FMdi->Children.back()->MdiLeave(false);
    if (FMenu)
        FMenu->Merge(nullptr);
    if (!ComponentState().Contains(csDestroying))
        delete FMdi->Area.data();
    FMdi.reset();
}

bool TCustomForm::MdiShowChild() {
    if (!FMdiParent)
        return false;
    MdiHost();
    // False tells the caller that no sub-window was shown: the form has no frame, or its widget or
    // the area is still missing.
    if (!FSubWindow)
        return false;
    Widget(VclKey)->show();
    if (FWindowState == wsMaximized)
        FSubWindow->showMaximized();
    else if (FWindowState == wsMinimized)
        FSubWindow->showMinimized();
    else
        FSubWindow->show();
    FMdiParent->MdiActivateChild(this);
    return true;
}

// The form's bounds are the sub-window's; its client area is the widget,
// sized as the form's own frame leaves it.
void TCustomForm::MdiPlaceChild() {
    if (!FSubWindow || FSubWindow->isMaximized() || FSubWindow->isMinimized())
        return;
    // Swaps the form's own frame for Qt's. With FWidth 300, insets of 4 and sub-window margins of
    // 5 on each side, the client is 292 wide and the sub-window 302.
    TRect nc = NonClientInsets();
    int cw = std::max(0, FWidth - nc.Left - nc.Right), ch = std::max(0, FHeight - nc.Top - nc.Bottom);
    QMargins m = FSubWindow->contentsMargins();
    FSubWindow->setGeometry(FLeft, FTop, cw + m.left() + m.right(), ch + m.top() + m.bottom());
}

void TCustomForm::MdiSyncBounds() {
    if (!FSubWindow || !Widget(VclKey))
        return;
    // A minimized child that was maximized keeps both states in Qt.
    if (FSubWindow->isMinimized())
        FWindowState = wsMinimized;
    else if (FSubWindow->isMaximized())
        FWindowState = wsMaximized;
    else if (FSubWindow->isVisible())
        FWindowState = wsNormal;
    // A minimized child reports no bounds, so the form keeps those from before instead of taking
    // on the icon's size.
    if (FSubWindow->isMinimized())
        return;
    QRect g = FSubWindow->geometry();
    TRect nc = NonClientInsets();
    // The client corner is given as the sub-window's corner plus the form's own insets, the
    // counterpart of MdiPlaceChild: x 20 and an inset of 4 pass 24.
    WidgetMovedOrSized(VclKey, g.x() + nc.Left, g.y() + nc.Top, Widget(VclKey)->width(), Widget(VclKey)->height());
}

// The child becomes the active one: the last one active is told, the
// child's menu goes into the bar and the window list checks it.
void TCustomForm::MdiActivateChild(TCustomForm* child) {
    if (!FMdi || !child || child->FMdiParent != this)
        return;
    // Read before MoveToFront, after which ActiveMDIChild would already answer with a visible new
    // child.
    TCustomForm* old = ActiveMDIChild();
    MoveToFront(FMdi->ZOrder, child);
    if (child->FSubWindow && FMdi->Area && FMdi->Area->activeSubWindow() != child->FSubWindow) {
        TVclFlagScope activating(FMdi->Activating);
        FMdi->Area->setActiveSubWindow(child->FSubWindow);
    }
    if (old && old != child)
        old->DoActivate(false);
    if (child->Visible())
        child->DoActivate(true);
    MdiChildrenChanged();
}

void TCustomForm::MdiChildrenChanged() {
    if (!FMenu || !FMdi)
        return;
    TCustomForm* active = ActiveMDIChild();
    FMenu->Merge(active ? active->Menu() : nullptr);
    FMenu->Refresh();
}

void TCustomForm::Cascade() {
    if (!FMdi || !FMdi->Area)
        return;
    // Runs ZOrder backwards, so the active child is raised last and ends on top. Minimized
    // children are left out.
    std::vector<QMdiSubWindow*> subs;
    for (auto it = FMdi->ZOrder.rbegin(); it != FMdi->ZOrder.rend(); ++it)
        if ((*it)->FSubWindow && (*it)->Visible() && (*it)->FWindowState != wsMinimized)
            subs.push_back((*it)->FSubWindow);
    MdiLayOut(subs, true);
}

void TCustomForm::Tile() {
    if (!FMdi || !FMdi->Area)
        return;
    std::vector<QMdiSubWindow*> subs;
    for (TCustomForm* child : FMdi->ZOrder)
        if (child->FSubWindow && child->Visible() && child->FWindowState != wsMinimized)
            subs.push_back(child->FSubWindow);
    MdiLayOut(subs, false);
}

// Cascade from the bottom of the stack to its top, each one a caption lower
// and further right; tiles in the active-first order.
void TCustomForm::MdiLayOut(const std::vector<QMdiSubWindow*>& subs, bool cascade) {
    if (subs.empty())
        return;
    QSize area = FMdi->Area->viewport()->size();
    const int n = static_cast<int>(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = subs[static_cast<std::size_t>(i)];
        if (sub->isMaximized() || sub->isMinimized())
            sub->showNormal();
        QRect g;
        if (cascade) {
            const int step = std::max(1, sub->contentsMargins().top());
            // Windows shrink so that the last one still fits, but not below half the area. With
            // 800 by 600, three windows and a step of 25, each is 750 by 550 and the third, at 50,
            // 50, ends at the area's edge.
            const int w = std::max(area.width() - step * (n - 1), area.width() / 2);
            const int h = std::max(area.height() - step * (n - 1), area.height() / 2);
            g = QRect(step * i, step * i, w, h);
            sub->raise();
        } else if (FTileMode == tbHorizontal) {
            const int h = area.height() / n;
            // The last tile takes the rounding remainder: a height of 500 for three gives 166, 166
            // and 168.
            g = QRect(0, h * i, area.width(), i == n - 1 ? area.height() - h * i : h);
        } else {
            const int w = area.width() / n;
            g = QRect(w * i, 0, i == n - 1 ? area.width() - w * i : w, area.height());
        }
        sub->setGeometry(g);
    }
}

void TCustomForm::ArrangeIcons() {
    if (!FMdi || !FMdi->Area)
        return;
    const int bottom = FMdi->Area->viewport()->height();
    int x = 0;
    for (TCustomForm* child : FMdi->Children)
        if (QMdiSubWindow* sub = child->FSubWindow; sub && child->Visible() && sub->isMinimized()) {
            sub->move(x, bottom - sub->height());
            x += sub->width();
        }
}

void TCustomForm::Next() {
    if (!FMdi || FMdi->ZOrder.size() < 2)
        return;
    TCustomForm* current = FMdi->ZOrder.front();
    TCustomForm* next = FMdi->ZOrder[1];
    MdiActivateChild(next);
    // Activation gives B, A, C from A, B, C; moving A to the end makes it B, C, A. Repeated calls
    // thus go round all the children, and Previous undoes one step.
    Erase(FMdi->ZOrder, current);
    FMdi->ZOrder.push_back(current);
}

void TCustomForm::Previous() {
    if (!FMdi || FMdi->ZOrder.size() < 2)
        return;
    MdiActivateChild(FMdi->ZOrder.back());
}
