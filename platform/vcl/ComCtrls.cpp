/*
 * Implements progress bars and tabbed pages on top of Qt widgets. The controls' own fields hold
 * the truth and the widgets are refreshed from them, so properties can be set before a widget
 * exists. A page control keeps an ordered list of sheets, each pointing back at it, and both sides
 * must change together. Tab numbers count visible tabs only and so differ from page numbers once a
 * tab is hidden. A click on a tab travels from the Qt bar through TabClicked, which may be
 * refused, to ShowPage, which swaps the sheets and rebuilds the bar.
 */
#include "ComCtrls.h"

#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>

// ---- TProgressBar ----

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 150;
    FHeight = 16;
}

QWidget* TProgressBar::CreateWidget(const TVclKey&) {
    auto* w = new QProgressBar;
    w->setTextVisible(false);
    return w;
}

void TProgressBar::InitWidget(const TVclKey&) {
    TWinControl::InitWidget(VclKey);
    Widget(VclKey)->setFocusPolicy(Qt::NoFocus);
    Apply();
}

// Pushes the whole state to the widget and does nothing until there is one; InitWidget calls it
// again then. The upper bound is raised to FMin where FMax is smaller, because std::clamp needs
// ordered bounds.
void TProgressBar::Apply() {
    auto* w = dynamic_cast<QProgressBar*>(Widget(VclKey));
    if (!w)
        return;
    w->setOrientation(FOrientation == pbVertical ? Qt::Vertical : Qt::Horizontal);
    w->setRange(FMin, std::max(FMin, FMax));
    w->setValue(std::clamp(FPosition, FMin, std::max(FMin, FMax)));
}

void TProgressBar::SetMin(int v) {
    FMin = v;
    if (FPosition < v)
        FPosition = v;
    Apply();
}

void TProgressBar::SetMax(int v) {
    FMax = v;
    if (FPosition > v)
        FPosition = v;
    Apply();
}

void TProgressBar::SetPosition(int v) {
    FPosition = std::clamp(v, FMin, std::max(FMin, FMax));
    Apply();
}

void TProgressBar::StepIt() {
    // Past the end the bar starts again from the minimum, as the system's does.
    int next = FPosition + FStep;
    // Wraps once, counting the minimum as the first step past the end: with range 0 to 100,
    // position 95 and step 10, next is 105 and becomes 0 + 5 - 1 = 4. SetPosition clamps whatever
    // still lies outside.
    if (next > FMax)
        next = FMin + (next - FMax) - 1;
    SetPosition(next);
}

// Unlike StepIt this doesn't wrap; SetPosition stops it at either end.
void TProgressBar::StepBy(int delta) { SetPosition(FPosition + delta); }

void TProgressBar::SetOrientation(TProgressBarOrientation o) {
    FOrientation = o;
    Apply();
}

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    // A sheet starts hidden, and ShowPage makes it visible when it becomes the active one.
    FVisible = false;
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

// Leaves the page list first, so that the page control keeps no pointer to a dead sheet.
TTabSheet::~TTabSheet() {
    if (FPageControl)
        FPageControl->RemovePage(this);
}

// Leaves the old control before the parent changes, then joins the new one. Null takes the sheet
// out of its control and clears its parent.
void TTabSheet::SetPageControl(TPageControl* control) {
    if (control == FPageControl)
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    SetParent(control);
    if (control)
        control->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!FPageControl)
        return -1;
    for (int i = 0; i < FPageControl->PageCount(); ++i)
        if (FPageControl->Pages(i) == this)
            return i;
    return -1;
}

void TTabSheet::SetPageIndex(int index) {
    if (!FPageControl)
        return;
    auto& pages = FPageControl->FPages;
    // The index is clamped after the sheet is taken out, so it means the final place: moving A to
    // 2 in A, B, C leaves B, C, and inserting at 2 gives B, C, A. The active page is held by
    // pointer and stays the same.
    pages.erase(std::find(pages.begin(), pages.end(), this));
    index = std::clamp(index, 0, static_cast<int>(pages.size()));
    pages.insert(pages.begin() + index, this);
    FPageControl->UpdateTabs();
}

// Counts the visible tabs before this sheet: with A, hidden B and C, C has page index 2 but tab
// index 1. A sheet with a hidden tab gives -1.
int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible)
        return -1;
    int n = 0;
    for (int i = 0; i < FPageControl->PageCount(); ++i) {
        if (FPageControl->Pages(i) == this)
            return n;
        if (FPageControl->Pages(i)->TabVisible())
            ++n;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool on) {
    if (on == FTabVisible)
        return;
    // Must be read before the flag changes, since a hidden tab has no index. If the last of three
    // tabs goes, place is 2 and TabCount() is then 2, so tab 1 is shown; if no tab is left, the
    // index is -1 and no page is shown.
    const int place = TabIndex();
    FTabVisible = on;
    if (!FPageControl)
        return;
    // The shown page whose tab goes shows no more: the page of the tab that
    // moves into its place does, or of the last tab where it was the last.
    if (!on && FPageControl->FActivePage == this)
        FPageControl->ShowPage(FPageControl->PageOfTab(std::min(place, FPageControl->TabCount() - 1)));
    FPageControl->UpdateTabs();
}

void TTabSheet::TextChanged() {
    if (FPageControl)
        FPageControl->UpdateTabs();
}

// ---- TPageControl ----

namespace {

// Used both for the widget's painting and for DisplayRect, so the sheets stay below the tabs when
// it changes.
constexpr int TabBarHeight = 21;

class PageWidget final : public QWidget {
public:
    explicit PageWidget(TPageControl* control) : FControl(control) {
        FTabs = new QTabBar(this);
        FTabs->setDrawBase(false);
        FTabs->setExpanding(false);
        // The tab bar moves to a clicked tab after telling of the click, so
        // the change is asked when it has moved, and a refused one moved back.
        QObject::connect(FTabs, &QTabBar::currentChanged, [this](int index) {
            VclGuarded([&] { FControl->TabClicked(index); });
        });
    }
    QTabBar* Tabs() const { return FTabs; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        opt.rect = QRect(0, TabBarHeight, width(), height() - TabBarHeight);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
    }
    // The bar is two pixels taller than the frame's offset, so the tabs overlap the frame's top
    // edge.
    void resizeEvent(QResizeEvent*) override { FTabs->setGeometry(2, 0, width() - 4, TabBarHeight + 2); }

private:
    TPageControl* FControl;
    QTabBar* FTabs;
};

}  // namespace

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 289;
    FHeight = 193;
    SetTabStop(true);
}

TPageControl::~TPageControl() {
    // Sheets that outlive the control must not call back into it from their destructors.
    for (TTabSheet* page : FPages)
        page->FPageControl = nullptr;
}

QWidget* TPageControl::CreateWidget(const TVclKey&) { return new PageWidget(this); }

void TPageControl::InitWidget(const TVclKey&) {
    TWinControl::InitWidget(VclKey);
    UpdateTabs();
}

TRect TPageControl::DisplayRect() const { return Rect(4, TabBarHeight + 3, Width() - 4, Height() - 4); }

void TPageControl::AdjustClientRect(TRect& r) const { r = DisplayRect(); }

// Gives every sheet the full page area, hidden ones too, so that a sheet already has its size when
// it is shown.
void TPageControl::AlignControls(TControl* control, TRect& rect) {
    TRect d = DisplayRect();
    for (TTabSheet* page : FPages)
        page->SetBounds(d.Left, d.Top, d.Width(), d.Height());
    TWinControl::AlignControls(control, rect);
}

void TPageControl::Resize() {
    Realign();
    TWinControl::Resize();
}

void TPageControl::InsertPage(TTabSheet* page) {
    if (std::find(FPages.begin(), FPages.end(), page) != FPages.end())
        return;
    FPages.push_back(page);
    // Has to be set before SetActivePage, which ignores a sheet that belongs to another control.
    // The first sheet inserted becomes the active one.
    page->FPageControl = this;
    TRect d = DisplayRect();
    page->SetBounds(d.Left, d.Top, d.Width(), d.Height());
    if (!FActivePage)
        SetActivePage(page);
    UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end())
        return;
    int index = static_cast<int>(it - FPages.begin());
    FPages.erase(it);
    page->FPageControl = nullptr;
    if (FActivePage == page) {
        // Cleared first so that ShowPage doesn't hide the departing sheet or call its OnHide. The
        // sheet that moves into its place follows, or the new last one: removing index 2 of three
        // gives min(2, 1) = 1.
        FActivePage = nullptr;
        if (!FPages.empty())
            SetActivePage(FPages[static_cast<std::size_t>(std::min(index, PageCount() - 1))]);
    }
    UpdateTabs();
}

// Swaps the sheets without asking OnChanging or calling OnChange; those belong to TabClicked and
// SelectNextPage. FActivePage changes before the handlers run, so OnHide and OnShow already see
// the new page. Null leaves no sheet shown.
void TPageControl::ShowPage(TTabSheet* page) {
    if (FActivePage == page)
        return;
    TTabSheet* old = FActivePage;
    FActivePage = page;
    if (old) {
        old->SetVisible(false);
        if (old->OnHide)
            old->OnHide(old);
    }
    if (page) {
        page->BringToFront();
        page->SetVisible(true);
        if (page->OnShow)
            page->OnShow(page);
    }
    UpdateTabs();
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->FPageControl != this)
        return;
    ShowPage(page);
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= PageCount())
        SetActivePage(nullptr);
    else
        SetActivePage(Pages(index));
}

int TPageControl::TabIndex() const { return FActivePage ? FActivePage->TabIndex() : -1; }

int TPageControl::TabCount() const {
    return static_cast<int>(std::count_if(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->TabVisible(); }));
}

TTabSheet* TPageControl::PageOfTab(int tabIndex) const {
    // The test for a negative index matters because sheets with hidden tabs report -1 and would
    // otherwise match it.
    for (TTabSheet* page : FPages)
        if (tabIndex >= 0 && page->TabIndex() == tabIndex)
            return page;
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
    int n = PageCount();
    if (n == 0)
        return;
    int start = std::max(0, ActivePageIndex());
    int i = start;
    do {
        // Wraps at both ends: of three pages, forward from 2 gives 3 % 3 = 0 and back from 0 gives
        // 2 % 3 = 2. The loop ends after one full round if no page qualifies.
        i = goForward ? (i + 1) % n : (i - 1 + n) % n;
        if (!checkTabVisible || Pages(i)->TabVisible()) {
            bool allow = true;
            if (OnChanging)
                OnChanging(this, allow);
            if (!allow)
                return;
            SetActivePage(Pages(i));
            if (OnChange)
                OnChange(this);
            return;
        }
    } while (i != start);
}

// Rebuilds the bar from the page list. Removing, adding and selecting tabs make Qt report a
// changed index, so FUpdatingTabs is held throughout to keep TabClicked from taking these for
// clicks.
void TPageControl::UpdateTabs() {
    auto* w = dynamic_cast<PageWidget*>(Widget(VclKey));
    if (!w || FUpdatingTabs)
        return;
    TVclFlagScope updating(FUpdatingTabs);
    QTabBar* tabs = w->Tabs();
    while (tabs->count() > 0)
        tabs->removeTab(0);
    for (TTabSheet* page : FPages)
        if (page->TabVisible())
            tabs->addTab(ToQ(page->Caption()));
    tabs->setCurrentIndex(TabIndex());
}

// The Qt bar has already moved when this runs, so a refused change calls UpdateTabs to put the bar
// back on the active page.
void TPageControl::TabClicked(int tabIndex) {
    if (tabIndex < 0 || FUpdatingTabs)
        return;
    TTabSheet* target = PageOfTab(tabIndex);
    if (!target || target == FActivePage) {
        UpdateTabs();
        return;
    }
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    if (!allow) {
        UpdateTabs();
        return;
    }
    SetActivePage(target);
    if (OnChange)
        OnChange(this);
}
