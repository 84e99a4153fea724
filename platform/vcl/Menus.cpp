/*
 * Keeps menus as a tree of TMenuItem and mirrors them in Qt menus. A change to an item climbs to
 * the root, whose menu gets ItemChanged: a main menu updates the item's QAction or rebuilds its
 * bar, while a popup builds its Qt menu afresh each time it opens. Items hold plain pointers to
 * their actions, so ForgetActions has to run before the Qt objects go. A main menu can also show
 * another's items merged into its own, and the merged menu then passes its changes on to the host.
 */
#include "Menus.h"

#include "Forms.h"
#include "Forms_p.h"
#include "SysStrings.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>

// ---- shortcuts ----

TShortCut ShortCut(Word key, TShiftState shift) {
    // The low byte holds the key and flag bits above it the modifiers; ShortCutToKey takes them
    // apart again.
    TShortCut s = key & 0xFF;
    if (shift.Contains(ssShift))
        s |= scShift;
    if (shift.Contains(ssCtrl))
        s |= scCtrl;
    if (shift.Contains(ssAlt))
        s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
    key = shortCut & 0xFF;
    shift = {};
    if (shortCut & scShift)
        shift.Include(ssShift);
    if (shortCut & scCtrl)
        shift.Include(ssCtrl);
    if (shortCut & scAlt)
        shift.Include(ssAlt);
}

namespace {

struct KeyName {
    Word Key;
    const char* Name;
};

// Read in both directions: ShortCutToText writes these names and TextToShortCut recognises them,
// so renaming one changes which texts are understood.
const KeyName KeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"},   {VK_RETURN, "Enter"},  {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},      {VK_HOME, "Home"},     {VK_LEFT, "Left"},
    {VK_UP, "Up"},     {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},    {VK_DELETE, "Del"},
    {VK_ADD, "Num +"}, {VK_SUBTRACT, "Num -"}, {VK_MULTIPLY, "Num *"}, {VK_DIVIDE, "Num /"},
};

// Gives an empty string for a key without a name, which both conversions take as no shortcut. The
// digit 5 gives "5" and the keypad's 5 gives "Num 5", so the two stay apart.
std::string KeyText(Word key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    if (key >= VK_F1 && key <= VK_F1 + 23)
        return "F" + std::to_string(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return "Num " + std::to_string(key - VK_NUMPAD0);
    for (const KeyName& k : KeyNames)
        if (k.Key == key)
            return k.Name;
    return {};
}

bool StartsWithText(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string ShortCutToText(TShortCut s) {
    std::string key = KeyText(s & 0xFF);
    // Modifiers alone make no text: a key without a name gives an empty string even with Ctrl set.
    if (key.empty())
        return {};
    std::string result;
    if (s & scShift)
        result += "Shift+";
    if (s & scCtrl)
        result += "Ctrl+";
    if (s & scAlt)
        result += "Alt+";
    return result + key;
}

TShortCut TextToShortCut(const std::string& text) {
    std::string rest = text;
    TShortCut mods = 0;
    // Takes modifiers off the front in any order and any case: "ctrl+Shift+F5" leaves "F5" with
    // both flags set, though ShortCutToText would write Shift first.
    for (;;) {
        if (StartsWithText(rest, "Shift+")) {
            mods |= scShift;
            rest = rest.substr(6);
        } else if (StartsWithText(rest, "Ctrl+")) {
            mods |= scCtrl;
            rest = rest.substr(5);
        } else if (StartsWithText(rest, "Alt+")) {
            mods |= scAlt;
            rest = rest.substr(4);
        } else {
            break;
        }
    }
    if (rest.empty())
        return 0;
    // Tries each key's name in turn, starting at 8, which is VK_BACK, the lowest key with a name.
    for (int key = 8; key < 256; ++key) {
        std::string name = KeyText(static_cast<Word>(key));
        if (!name.empty() && SameText(name, rest))
            return static_cast<TShortCut>(mods | key);
    }
    // An unknown key name gives 0, dropping any modifiers already read.
    return 0;
}

// ---- TMenuItem ----

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    // Leaving the parent first lets the menu rebuild without this item while the item still
    // exists.
    if (FParent)
        FParent->Remove(this);
    // Each freed child removes itself from FItems in its own destructor, which is what ends the
    // loop.
    while (!FItems.empty())
        FItems.front()->Free();
}

void TMenuItem::Changed(bool structure) {
    // Just the root item is given its menu, so the search climbs to it; a subtree not yet inserted
    // anywhere finds none and reports to nobody.
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    if (root->FMenu && !root->FMenu->ComponentState().Contains(csDestroying))
        root->FMenu->ItemChanged(this, structure);
}

void TMenuItem::SetCaption(const std::string& caption) {
    if (caption == FCaption)
        return;
    // A separator is a different kind of action, so turning to or from "-" asks for a rebuild;
    // this is compared before the new caption is stored.
    bool lineChange = (caption == "-") != IsLine();
    FCaption = caption;
    Changed(lineChange);
}

void TMenuItem::SetChecked(bool on) {
    if (on == FChecked)
        return;
    FChecked = on;
    // Checking a radio item unchecks its checked siblings of the same group index. Unchecking one
    // checks no other, so a group may have none checked.
    if (on && FRadioItem && FParent)
        for (TMenuItem* sibling : FParent->FItems)
            if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex && sibling->FChecked) {
                sibling->FChecked = false;
                sibling->Changed(false);
            }
    Changed(false);
}

void TMenuItem::SetEnabled(bool on) {
    if (on == FEnabled)
        return;
    FEnabled = on;
    Changed(false);
}

void TMenuItem::SetVisible(bool on) {
    if (on == FVisible)
        return;
    FVisible = on;
    Changed(false);
}

void TMenuItem::SetShortCut(TShortCut s) {
    if (s == FShortCut)
        return;
    FShortCut = s;
    Changed(false);
}

void TMenuItem::SetGroupIndex(Byte index) {
    FGroupIndex = index;
    Changed(false);
}

void TMenuItem::SetRadioItem(bool on) {
    FRadioItem = on;
    Changed(false);
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item)
        return;
    // An item has one parent at a time; it must be removed from the old one before it is inserted
    // again.
    if (item->FParent)
        throw EInvalidOperation("Menu inserted twice");
    if (index < 0 || index > Count())
        throw EInvalidOperation("Menu index out of range");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    Changed(true);
}

void TMenuItem::Delete(int index) {
    if (index < 0 || index >= Count())
        throw EInvalidOperation("Menu index out of range");
    TMenuItem* item = FItems[static_cast<std::size_t>(index)];
    // Takes the item out without freeing it, unlike Clear, so the caller still has it to insert
    // elsewhere or free.
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
    // A rebuild forgets the actions of items still in the tree, so this one's pointer has to be
    // dropped here.
    item->FAction = nullptr;
    Changed(true);
}

void TMenuItem::Remove(TMenuItem* item) {
    int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
}

void TMenuItem::Clear() {
    // Each Free takes the item out of FItems through its destructor, which moves the loop on.
    while (!FItems.empty())
        FItems.back()->Free();
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
    // Access-key marks are left out on both sides and case is ignored, so "file" finds "&File".
    // Submenus are not searched.
    auto plain = [](const std::string& s) {
        std::string r;
        for (char c : s)
            if (c != '&')
                r += c;
        return r;
    };
    std::string wanted = plain(caption);
    for (TMenuItem* item : FItems)
        if (SameText(plain(item->FCaption), wanted))
            return item;
    return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FMenu;
}

void TMenuItem::Click() {
    if (!FEnabled)
        return;
    // Toggled before the handler runs, so OnClick sees the new state.
    if (FAutoCheck)
        SetChecked(!FChecked);
    if (OnClick)
        OnClick(this);
}

// ---- TMenu ----

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) { FItems->SetMenu(this); }

// Cutting the root's link first means that changes made while the items are freed reach no menu.
TMenu::~TMenu() {
    // The root item is owned by the menu and goes with its components.
    FItems->SetMenu(nullptr);
}

TMenuItem* TMenu::FindItem(TShortCut shortCut) const {
    // Walks depth first in menu order: children are pushed last to first, so File, Open, Save,
    // Edit come off the stack in that order. The first match wins, and 0, which stands for no
    // shortcut, matches nothing.
    std::vector<TMenuItem*> stack{FItems};
    while (!stack.empty()) {
        TMenuItem* item = stack.back();
        stack.pop_back();
        for (int i = item->Count() - 1; i >= 0; --i)
            stack.push_back(item->Items(i));
        if (item != FItems && item->ShortCut() == shortCut && shortCut != 0)
            return item;
    }
    return nullptr;
}

bool TMenu::IsShortCut(Word key, TShiftState shift) {
    TMenuItem* item = FindItem(::ShortCut(key, shift));
    if (!item)
        return false;
    // An item under a disabled or hidden submenu does not fire either, and no other item with the
    // same shortcut is tried.
    for (TMenuItem* p = item; p && p != FItems; p = p->Parent())
        if (!p->Enabled() || !p->Visible())
            return false;
    item->Click();
    return true;
}

// ---- Qt menus ----

namespace {

QString ItemText(const TMenuItem* item) {
    QString text = ToQ(item->Caption());
    // Qt shows what follows the tab in the shortcut column without registering a key; IsShortCut
    // does the matching.
    if (item->ShortCut())
        text += u'\t' + ToQ(ShortCutToText(item->ShortCut()));
    return text;
}

void ApplyAction(TMenuItem* item, QAction* a) {
    // A separator's "-" is no text: styles draw a separator's text beside its line.
    if (!item->IsLine())
        a->setText(ItemText(item));
    a->setEnabled(item->Enabled());
    a->setVisible(item->Visible());
    // Set before the checked state, since an action shows a check only when it is checkable; a
    // plain item therefore becomes checkable once it is checked.
    a->setCheckable(item->Checked() || item->RadioItem() || item->AutoCheck());
    a->setChecked(item->Checked());
}

// Builds one action per item and recurses into items that have children. The caller must call
// ForgetActions before the Qt menu is destroyed.
void FillMenu(QMenu* menu, TMenuItem* parent) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        QAction* a;
        if (item->IsLine()) {
            a = menu->addSeparator();
        } else if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(ToQ(item->Caption()));
            a = sub->menuAction();
            FillMenu(sub, item);
        } else {
            a = menu->addAction(QString());
            QObject::connect(a, &QAction::triggered, [item] {
                VclGuarded([&] { item->Click(); });
            });
        }
        item->SetAction(VclKey, a);
        ApplyAction(item, a);
        // ApplyAction adds the shortcut to the text; an item that opens a submenu shows the
        // caption alone.
        if (item->Count() > 0)
            a->setText(ToQ(item->Caption()));
    }
}

// Clears the whole subtree. An item without an action makes a later ItemChanged rebuild the bar
// instead of touching a deleted action.
void ForgetActions(TMenuItem* item) {
    item->SetAction(VclKey, nullptr);
    for (int i = 0; i < item->Count(); ++i)
        ForgetActions(item->Items(i));
}

}  // namespace

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
    // Unmerging comes first, while the items still exist, because the host walks them to forget
    // their actions.
    if (FMergedInto)
        FMergedInto->Unmerge(this);
    if (FMerged)
        FMerged->FMergedInto = nullptr;
    if (FForm)
        FForm->SetMenu(nullptr);
    ForgetActions(Items());
    delete FBar;
}

// An item of the merged menu goes in before the first item of this menu with
// a greater group index, after the merged items before it.
std::vector<TMenuItem*> TMainMenu::BarItems() const {
    std::vector<TMenuItem*> result;
    TMenuItem* merged = FMerged ? FMerged->Items() : nullptr;
    // Any own item whose group index also occurs in the merged menu is left out, so the merged
    // items take its place.
    auto replaced = [merged](const TMenuItem* item) {
        for (int j = 0; merged && j < merged->Count(); ++j)
            if (merged->Items(j)->GroupIndex() == item->GroupIndex())
                return true;
        return false;
    };
    for (int i = 0; i < Items()->Count(); ++i)
        if (!replaced(Items()->Items(i)))
            result.push_back(Items()->Items(i));
    // The position only moves forward, which keeps the merged items in their own order. Own File
    // 0, Edit 1 and Window 9 with merged Edit 1 and Tools 5 give File, merged Edit, Tools, Window.
    std::size_t at = 0;
    for (int j = 0; merged && j < merged->Count(); ++j) {
        TMenuItem* item = merged->Items(j);
        while (at < result.size() && (result[at]->Parent() == merged || result[at]->GroupIndex() <= item->GroupIndex()))
            ++at;
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), item);
        ++at;
    }
    return result;
}

void TMainMenu::Merge(TMainMenu* menu) {
    // Merging a menu with itself counts as merging nothing.
    if (menu == this)
        menu = nullptr;
    if (menu == FMerged)
        return;
    // Taken before FMerged changes, to compare with the result at the end.
    const bool hadBar = !BarItems().empty();
    if (FMerged) {
        // Rebuild visits just the current merged menu, so the old one's actions must be forgotten
        // here.
        ForgetActions(FMerged->Items());
        FMerged->FMergedInto = nullptr;
    }
    FMerged = menu;
    if (menu) {
        // Leaving another host sets the menu's FMergedInto to null, so the new host is stored
        // after that. Its own bar goes too, since an item keeps one action at a time.
        if (menu->FMergedInto)
            menu->FMergedInto->Unmerge(menu);
        menu->DropBar();
        menu->FMergedInto = this;
    }
    Rebuild();
    // A bar that appears or goes changes the room left for the form's controls.
    if (FForm && hadBar != !BarItems().empty()) {
        FForm->UpdateWidgetGeometry(VclKey);
        FForm->Realign();
    }
}

void TMainMenu::Unmerge(TMainMenu* menu) {
    if (menu && menu == FMerged)
        Merge(nullptr);
}

void TMainMenu::Refresh() { Rebuild(); }

void TMainMenu::DropBar() {
    ForgetActions(Items());
    delete FBar;
    FBar = nullptr;
}

void TMainMenu::AttachTo(TCustomForm* form) {
    FForm = form;
    UpdateBar(form);
}

void TMainMenu::DetachFrom(TCustomForm* form) {
    // A form this menu is no longer attached to must not take the bar from the current one.
    if (FForm != form)
        return;
    FForm = nullptr;
    DropBar();
}

void TMainMenu::UpdateBar(TCustomForm* form) {
    if (form != FForm || !form->Widget(VclKey))
        return;
    if (form->MDIParent()) {
        DropBar();  // the MDI form's bar shows it
        return;
    }
    // The bar is made on the first call that finds a widget; later calls just fit its width and
    // visibility.
    if (!FBar) {
        FBar = new QMenuBar(form->Widget(VclKey));
        Rebuild();
    }
    FBar->setGeometry(0, 0, form->Widget(VclKey)->width(), MenuBarHeight);
    FBar->setVisible(!BarItems().empty());
}

void TMainMenu::Rebuild() {
    if (!FBar)
        return;
    // Done before the bar is cleared, which destroys actions the items still point to.
    ForgetActions(Items());
    if (FMerged)
        ForgetActions(FMerged->Items());
    FBar->clear();
    // The menus go once no signal of theirs runs any more.
    for (QMenu* old : FBar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    const std::vector<TMenuItem*> items = BarItems();
    for (TMenuItem* top : items) {
        QAction* a;
        // The window menu gets a dropdown even with no items of its own, to hold the list of
        // children.
        const bool windowList = FForm && FForm->WindowMenu() == top;
        if (top->Count() > 0 || windowList) {
            QMenu* menu = FBar->addMenu(ToQ(top->Caption()));
            FillMenu(menu, top);
            if (windowList)
                AddWindowList(menu);
            a = menu->menuAction();
        } else {
            // A top item without children acts as a button on the bar and is clicked directly.
            a = FBar->addAction(ToQ(top->Caption()));
            QObject::connect(a, &QAction::triggered, [top] {
                VclGuarded([&] { top->Click(); });
            });
        }
        top->SetAction(VclKey, a);
        a->setEnabled(top->Enabled());
        a->setVisible(top->Visible());
    }
    FBar->setVisible(!items.empty());
}

// The MDI form's visible children, in the order they were opened, numbered,
// the active one checked; choosing one activates it.
void TMainMenu::AddWindowList(QMenu* menu) {
    TMdiClient* mdi = FForm->FMdi.get();
    if (!mdi)
        return;
    TCustomForm* active = FForm->ActiveMDIChild();
    bool first = true;
    int number = 0;
    for (TCustomForm* child : mdi->Children) {
        if (!child->Visible())
            continue;
        // The separator comes once, before the first listed child, and not at all in a menu that
        // is otherwise empty.
        if (first && !menu->isEmpty())
            menu->addSeparator();
        first = false;
        // Stops at the tenth visible child, so the access keys are single digits; hidden children
        // use up no number.
        if (++number > 9)
            break;
        QAction* a = menu->addAction(ToQ("&" + std::to_string(number) + " " + child->Caption()));
        a->setCheckable(true);
        a->setChecked(child == active);
        // Becomes null when the child's widget is destroyed, so choosing an entry of a closed
        // child does nothing.
        QPointer<QWidget> widget = child->Widget(VclKey);
        QObject::connect(a, &QAction::triggered, FBar, [widget] {
            VclGuarded([&] {
                if (auto* form = widget ? dynamic_cast<TCustomForm*>(ControlOfWidget(widget)) : nullptr)
                    form->Show();
            });
        });
    }
}

void TMainMenu::ItemChanged(TMenuItem* item, bool structure) {
    // The host's bar shows these items, so the host has to update them.
    if (FMergedInto) {
        FMergedInto->ItemChanged(item, structure);
        return;
    }
    if (!FBar)
        return;
    // An item with no action yet has nothing to update in place, so the bar is built again.
    if (structure || !item->Action(VclKey)) {
        bool hadItems = FBar->isVisible();
        Rebuild();
        if (FForm && hadItems != !BarItems().empty())
            FForm->UpdateWidgetGeometry(VclKey);
        return;
    }
    // A parent without a parent is the root, so this item sits on the bar itself and gets its
    // caption without shortcut or check, as in Rebuild.
    if (item->Parent() && !item->Parent()->Parent()) {
        item->Action(VclKey)->setText(ToQ(item->Caption()));
        item->Action(VclKey)->setEnabled(item->Enabled());
        item->Action(VclKey)->setVisible(item->Visible());
    } else {
        ApplyAction(item, item->Action(VclKey));
        if (item->Count() > 0)
            item->Action(VclKey)->setText(ToQ(item->Caption()));
    }
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
TPopupMenu::~TPopupMenu() = default;

// Nothing to update, as Popup builds its Qt menu from the items each time.
void TPopupMenu::ItemChanged(TMenuItem*, bool) {}

void TPopupMenu::Popup(int x, int y) {
    // Runs before the menu is filled, so the handler's changes to the items show at once.
    if (OnPopup)
        OnPopup(this);
    QMenu menu;
    FillMenu(&menu, Items());
    // Blocks until the menu closes, at screen coordinates; the actions are forgotten afterwards
    // because they go with the local QMenu.
    menu.exec(QPoint(x, y));
    ForgetActions(Items());
}
