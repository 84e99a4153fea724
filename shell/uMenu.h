#pragma once
// The menu item catalogue: every entry a module window's main menu can show
// is a value of TItemType with its caption and, for some, a group index, a
// shortcut or a disabled state; and the menu builder TKelMenu, which composes
// the menu of a menu kind from these values and routes its clicks back as
// values.

#include "Classes.h"
#include "VclTypes.h"
#include "uMenuBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMainMenu;
class TMenuItem;
class TPopupMenu;

enum TItemType : Word {
#include "uMenuNames.inc"
};
inline constexpr Word kItemTypeHigh = itZrusZauct;

// Sets the caption of the entry for the value, then its group index, its
// shortcut and its disabled state where the catalogue has them; values above
// the catalogue get nothing.
void SetupItem(TMenuItem& Item, Word Kind);
// The value's name; empty for a number that names no value.
void ItemName(Word Kind, std::string& Name);
std::string ItemName(Word Kind);
// The value of that name; EKel 20156 when there is none.
Word ItemByName(const std::string& Name);
// The shortcut text of the catalogue (such as "Ctrl+PgUp"); empty for none.
std::string ItemShortCutText(Word Kind);

using TMenuItemEvent = std::function<void(TObject* Sender, TItemType Item)>;

// The builder of module windows' menus; OnClick (of the builder seam)
// receives the clicks.
class TKelMenu : public TKelMenuBuilder {
public:
    explicit TKelMenu(TComponent* AOwner);
    ~TKelMenu() override;

    // The entry of that value in MainMenu: the top-level entries in order,
    // each before its subentries depth-first; null when none.
    TMenuItem* FindItem(TItemType Item) override;
    virtual void CreateItem(TItemType Parent, TItemType Item);
    virtual void CreateTopMenu(TItemType Item);
    // As the two above, or in listing mode only reported to OnListItem.
    virtual void AddItem(TItemType Parent, TItemType Item);
    virtual void AddTopMenu(TItemType Item);
    // Appends the entries of the kind to MainMenu (made when there is none)
    // and returns it. Kinds above 193 compose nothing; a kind this program
    // does not know raises EKel 20156.
    TMainMenu* ComposeMenu(Byte Kind) override;
    // The OnClick of every clickable entry made here.
    void ItemClick(TObject* Sender);

    TMainMenu* MainMenu = nullptr;  // owned by the builder
    TPopupMenu* PopupMenu = nullptr;  // target of the popup mode; not owned
    std::vector<std::unique_ptr<TObject>> PopupList;
    bool Listing = false;
    TMenuItemEvent OnListItem;
    Byte Mode = 0;  // 0: into MainMenu; 1: into PopupMenu

private:
    TMenuItem* FindIn(TMenuItem* Root, const std::string& Name) const;
    std::string EntryName(TItemType Item) const;
};

// Kinds whose steps this program holds, in order.
std::vector<Byte> KnownMenuKinds();

// The menus' part of the program's start: module windows get their menus
// from TKelMenu.
void InitializeMenus();
