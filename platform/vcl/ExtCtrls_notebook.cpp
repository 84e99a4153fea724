// Notebooks: pages on top of each other, one shown at a time.

#include "ExtCtrls.h"

#include "SysStrings.h"

#include <algorithm>

// A page starts hidden and is made visible by the notebook's ShowPages.
TPage::TPage(TComponent* AOwner) : TCustomControl(AOwner) {
    SetAlign(alClient);
    SetVisible(false);
    SetParentColor(true);
}

TNotebook::TNotebook(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 150, 150);
    SetParentColor(true);
}

TPage* TNotebook::Pages(int index) const {
    if (index < 0 || index >= PageCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FPages[static_cast<std::size_t>(index)];
}

TPage* TNotebook::AddPage(const std::string& name) {
    auto* page = new TPage(this);
    page->SetCaption(name);
    page->SetParent(this);
    // Asks to be told when the page is destroyed from elsewhere; Notification then takes it off
    // the list.
    page->FreeNotification(this);
    FPages.push_back(page);
    // The first page becomes the shown one at once, without OnPageChanged.
    if (FPageIndex < 0)
        FPageIndex = 0;
    ShowPages();
    return page;
}

void TNotebook::SetPageIndex(int index) {
    if (index == FPageIndex || index < 0 || index >= PageCount())
        return;
    FPageIndex = index;
    ShowPages();
    if (OnPageChanged)
        OnPageChanged(this);
}

std::string TNotebook::ActivePage() const { return FPageIndex >= 0 ? Pages(FPageIndex)->Caption() : std::string(); }

void TNotebook::SetActivePage(const std::string& name) {
    // The comparison ignores case, and of pages with equal names the first is taken.
    for (int i = 0; i < PageCount(); ++i)
        if (SameText(Pages(i)->Caption(), name)) {
            SetPageIndex(i);
            return;
        }
}

// The shown page becomes visible before the others hide, so that the focus
// has somewhere to stay.
void TNotebook::ShowPages() {
    if (FPageIndex >= 0)
        Pages(FPageIndex)->SetVisible(true);
    for (int i = 0; i < PageCount(); ++i)
        if (i != FPageIndex)
            Pages(i)->SetVisible(false);
}

void TNotebook::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Just addresses are compared, so the component may be half destroyed by now.
    auto it = std::find(FPages.begin(), FPages.end(), component);
    if (it == FPages.end())
        return;
    const int index = static_cast<int>(it - FPages.begin());
    FPages.erase(it);
    // Keeps the same page shown when an earlier one goes: with three pages and index 2, removing
    // page 0 gives index 1. When the shown page was the last, the one before it takes over;
    // removing the sole page gives -1.
    if (index < FPageIndex || FPageIndex >= PageCount())
        --FPageIndex;
    if (FPageIndex < 0 && !FPages.empty())
        FPageIndex = 0;
    // A notebook being destroyed must not show its remaining pages one after another as they go.
    if (!ComponentState().Contains(csDestroying))
        ShowPages();
}
