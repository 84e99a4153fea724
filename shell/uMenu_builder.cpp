// TKelMenu: menus composed from the steps of a menu kind, entries named after
// their catalogue values, clicks routed back as values once the active
// window lets the command run.

#include "uMenu.h"

#include "DataEntryMessages.h"
#include "Forms.h"
#include "KelErrors.h"
#include "Menus.h"
#include "Conversions.h"
#include "cConfig.h"

#include <algorithm>
#include <map>

namespace {

// Window messages of the builder to the active form.
constexpr UINT kMenuAllowed = 1209;     // nonzero: the command may run
constexpr UINT kCloseQuickFind = 1212;  // a quick-find window closes itself

enum class TStep : Byte {
    Top,            // A: top menu
    Item,           // A: parent, B: item
    Include,        // A: kind
    Disable,        // A: item
    ItemIfKind,     // A: parent, B: item, C: the application kind it needs
    ItemUnlessKind  // A: parent, B: item, C: the application kind it avoids
};

struct TMenuStep {
    Byte Kind;
    TStep Step;
    Word A;
    Word B;
    Byte C;
};

constexpr TMenuStep kSteps[] = {
#include "uMenuKinds.inc"
};

const std::map<Byte, std::vector<const TMenuStep*>>& StepsByKind() {
    static const auto steps = [] {
        std::map<Byte, std::vector<const TMenuStep*>> byKind;
        for (const TMenuStep& step : kSteps)
            byKind[step.Kind].push_back(&step);
        // The kinds that hold nothing.
        for (Byte empty : {70, 81, 89, 90, 98, 146})
            byKind[empty];
        return byKind;
    }();
    return steps;
}

// Entry names: "M999" or "P" and a three-digit number, then the value's name.
constexpr std::size_t kNamePrefix = 4;

}  // namespace

std::vector<Byte> KnownMenuKinds() {
    std::vector<Byte> kinds;
    for (const auto& [kind, steps] : StepsByKind())
        kinds.push_back(kind);
    return kinds;
}

void InitializeMenus() {
    MenuBuilderFactory = [](TComponent* AOwner) -> TKelMenuBuilder* { return Create<TKelMenu>(AOwner); };
}

TKelMenu::TKelMenu(TComponent* AOwner) : TKelMenuBuilder(AOwner) {}

TKelMenu::~TKelMenu() {
    if (MainMenu)
        MainMenu->Free();
}

std::string TKelMenu::EntryName(TItemType Item) const {
    if (Mode == 0)
        return "M999" + ItemName(Item);
    // The number is the count of PopupList less one, kept to three digits
    // (an empty list numbers 000), so the prefix stays four characters.
    const int number = std::clamp(static_cast<int>(PopupList.size()) - 1, 0, 999);
    return "P" + FormatFloat("000", static_cast<double>(number)) + ItemName(Item);
}

TMenuItem* TKelMenu::FindIn(TMenuItem* Root, const std::string& Name) const {
    for (int i = 0; i < Root->Count(); ++i) {
        TMenuItem* entry = Root->Items(i);
        if (entry->Name().size() > kNamePrefix && entry->Name().substr(kNamePrefix) == Name)
            return entry;
        if (TMenuItem* found = FindIn(entry, Name))
            return found;
    }
    return nullptr;
}

TMenuItem* TKelMenu::FindItem(TItemType Item) {
    return MainMenu ? FindIn(MainMenu->Items(), ItemName(Item)) : nullptr;
}

void TKelMenu::CreateTopMenu(TItemType Item) {
    if (Mode == 0) {
        auto* entry = new TMenuItem(MainMenu);
        try {
            SetupItem(*entry, Item);
            entry->SetName("M999" + ItemName(Item));
        } catch (...) {
            entry->Free();
            throw;
        }
        MainMenu->Items()->Add(entry);
        return;
    }
    auto* entry = new TMenuItem(PopupMenu);
    PopupMenu->Items()->Add(entry);
    SetupItem(*entry, Item);
    if (Item != itSeparator) {
        entry->SetName(EntryName(Item));
        entry->OnClick = [this](TObject* Sender) { ItemClick(Sender); };
    }
}

void TKelMenu::CreateItem(TItemType Parent, TItemType Item) {
    auto entry = std::make_unique<TMenuItem>(nullptr);
    SetupItem(*entry, Item);
    entry->OnClick = [this](TObject* Sender) { ItemClick(Sender); };
    entry->SetName(EntryName(Item));
    TMenuItem* root = Mode == 0 ? MainMenu->Items() : PopupMenu->Items();
    TMenuItem* parent = FindIn(root, ItemName(Parent));
    if (!parent)
        throw EKel(20156, ItemName(Parent));
    parent->Add(entry.release());
    // An entry with subentries opens a submenu and is no command.
    parent->OnClick = nullptr;
}

void TKelMenu::AddItem(TItemType Parent, TItemType Item) {
    if (Listing) {
        if (OnListItem)
            OnListItem(this, Item);
        return;
    }
    CreateItem(Parent, Item);
}

void TKelMenu::AddTopMenu(TItemType Item) {
    if (Listing) {
        if (OnListItem)
            OnListItem(this, Item);
        return;
    }
    CreateTopMenu(Item);
}

TMainMenu* TKelMenu::ComposeMenu(Byte Kind) {
    Mode = 0;
    if (!MainMenu)
        MainMenu = new TMainMenu(this);
    if (Kind > 193)
        return MainMenu;
    const auto& kinds = StepsByKind();
    const auto found = kinds.find(Kind);
    if (found == kinds.end())
        throw EKel(20156, "Druh menu " + std::to_string(Kind));
    for (const TMenuStep* step : found->second) {
        const auto a = static_cast<TItemType>(step->A);
        const auto b = static_cast<TItemType>(step->B);
        switch (step->Step) {
        case TStep::Top:
            AddTopMenu(a);
            break;
        case TStep::Item:
            AddItem(a, b);
            break;
        case TStep::Include:
            ComposeMenu(static_cast<Byte>(step->A));
            break;
        case TStep::Disable:
            if (TMenuItem* entry = FindItem(a))
                entry->SetEnabled(false);
            break;
        case TStep::ItemIfKind:
            if (GetApplicationKind() == step->C)
                AddItem(a, b);
            break;
        case TStep::ItemUnlessKind:
            if (GetApplicationKind() != step->C)
                AddItem(a, b);
            break;
        }
    }
    return MainMenu;
}

void TKelMenu::ItemClick(TObject* Sender) {
    if (!OnClick)
        return;
    auto* entry = dynamic_cast<TMenuItem*>(Sender);
    const std::string name = entry && entry->Name().size() > kNamePrefix ? entry->Name().substr(kNamePrefix) : "";
    const auto item = static_cast<TItemType>(ItemByName(name));
    TCustomForm* form = Screen ? Screen->ActiveForm() : nullptr;
    // Help and the code list never wait for the active control's input.
    if (item != itF1 && item != itF5 && form) {
        if (form->Perform(kMenuAllowed, 0, static_cast<LPARAM>(item)) == 0) {
            TWinControl* control = form->ActiveControl();
            if (control && control->Perform(WM_KEEPKEY, 0, 0) != 0)
                return;
        }
    }
    if (form)
        form->Perform(kCloseQuickFind, 0, static_cast<LPARAM>(item));
    OnClick(Sender, item);
}
