#pragma once
// Main menus, popup menus, menu items and shortcuts given as text.

#include "Classes.h"
#include "Controls.h"

#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class TMenu;
class TCustomForm;

// A key with its shift state: scShift, scCtrl and scAlt over the virtual key.
using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

TShortCut ShortCut(Word key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
// "F2", "Ctrl+PgUp", "Shift+Ins", "Ctrl+Enter"; 0 for a text that is no shortcut.
TShortCut TextToShortCut(const std::string& text);
std::string ShortCutToText(TShortCut shortCut);

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return FChecked; }
    void SetChecked(bool on);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool on);
    bool Visible() const { return FVisible; }
    void SetVisible(bool on);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut shortCut);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint) { FHint = hint; }
    Byte GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Byte index);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool on);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool on) { FAutoCheck = on; }
    bool IsLine() const { return FCaption == "-"; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    int IndexOf(const TMenuItem* item) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Delete(int index);
    void Remove(TMenuItem* item);
    void Clear();
    // The sub-item with that caption, accelerator marks ignored.
    TMenuItem* Find(const std::string& caption) const;
    // The menu the item belongs to.
    TMenu* GetParentMenu() const;

    virtual void Click();
    TNotifyEvent OnClick;

    // Layer internals; the Qt action is opened by the layer's key.
    QAction* Action(const TVclKey&) const { return FAction; }
    void SetAction(const TVclKey&, QAction* action) { FAction = action; }
    void SetMenu(TMenu* menu) { FMenu = menu; }

private:
    void Changed(bool structure);
    std::string FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    TShortCut FShortCut = 0;
    std::string FHint;
    Byte FGroupIndex = 0;
    bool FRadioItem = false;
    bool FAutoCheck = false;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on the root item
    QAction* FAction = nullptr;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* Items() const { return FItems; }
    // Clicks the enabled item of that key; true when one was found.
    bool IsShortCut(Word key, TShiftState shift);
    TMenuItem* FindItem(TShortCut shortCut) const;

    // Layer internals: an item changed.
    virtual void ItemChanged(TMenuItem* item, bool structure) = 0;

private:
    TMenuItem* FItems;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    // Shows the top items of menu in this menu's bar: an item of menu
    // replaces every item of this menu with its group index, the others go
    // in by group index. One menu is merged at a time; null unmerges.
    void Merge(TMainMenu* menu);
    void Unmerge(TMainMenu* menu);
    TMainMenu* Merged() const { return FMerged; }
    // The top items the bar shows, merged ones included.
    std::vector<TMenuItem*> BarItems() const;

    // Layer internals: the menu bar of the form.
    void AttachTo(TCustomForm* form);
    void DetachFrom(TCustomForm* form);
    void UpdateBar(TCustomForm* form);
    void ItemChanged(TMenuItem* item, bool structure) override;
    QMenuBar* Bar(const TVclKey&) const { return FBar; }
    // The form's window list changed: the bar shows it anew.
    void Refresh();

private:
    void Rebuild();
    void DropBar();
    void AddWindowList(QMenu* menu);
    TCustomForm* FForm = nullptr;
    QMenuBar* FBar = nullptr;
    TMainMenu* FMerged = nullptr;
    TMainMenu* FMergedInto = nullptr;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    // Shows the menu at the screen point and returns after it closes.
    virtual void Popup(int x, int y);
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* c) { FPopupComponent = c; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool on) { FAutoPopup = on; }
    TNotifyEvent OnPopup;
    void ItemChanged(TMenuItem* item, bool structure) override;

private:
    TComponent* FPopupComponent = nullptr;
    bool FAutoPopup = true;
};
