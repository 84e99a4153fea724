#pragma once
// What a module window asks of the menu builder: the main menu of a menu
// kind, an entry found by its catalogue value, and the clicks routed back as
// catalogue values. The builder of the menu catalogue derives from it; the
// program's start installs the function that makes one for a window.

#include "Classes.h"
#include "VclTypes.h"

#include <functional>

class TMainMenu;
class TMenuItem;

// The values of the menu catalogue (defined with their names by the catalogue).
enum TItemType : Word;

// Values the base form names by number.
inline constexpr Word ItemOkno = 11;          // isOkno, the window menu of an MDI frame
inline constexpr Word ItemPduUzaverky = 312;  // itPduUzaverky
inline constexpr Word ItemPduVy = 317;        // itPduVy

using TMenuClickEvent = std::function<void(TObject* Sender, TItemType Item)>;

class TKelMenuBuilder : public TComponent {
public:
    using TComponent::TComponent;
    // Composes the menu of the kind into the builder's main menu and returns it.
    virtual TMainMenu* ComposeMenu(Byte Kind) = 0;
    // The entry of that value in the main menu, or null.
    virtual TMenuItem* FindItem(TItemType Item) = 0;
    TMenuClickEvent OnClick;
};

// Makes the builder of a window (owner: the window). Empty while the program
// has none; a window that asks for a menu then gets EKel 20218.
using TMenuBuilderFactory = std::function<TKelMenuBuilder*(TComponent* AOwner)>;
extern TMenuBuilderFactory MenuBuilderFactory;
