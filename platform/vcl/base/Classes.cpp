/*
 * Implements the base objects, the tree of components that own one another, and the string lists.
 * A dying component first marks its whole subtree as destroying, then tells the components linked
 * to it, frees those it owns and leaves its owner. Notifications run from an owner down through
 * what it owns. TStrings builds its operations on a few basic ones such as Get, Insert and Delete;
 * TStringList supplies these over a vector and puts Changing and Changed around changes to its
 * items, both silent while an update is open.
 */
#include "Classes.h"

#include "Conversions.h"
#include "SysStrings.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <typeindex>
#include <unordered_map>

bool IntersectRect(TRect& result, const TRect& a, const TRect& b) {
    // All four edges are computed before the assignment, so result may be the same object as a or
    // b. Spans 0..10 and 5..15 give 5..10.
    result = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
              std::min(a.Bottom, b.Bottom)};
    if (result.IsEmpty()) {
        result = {};
        return false;
    }
    return true;
}

namespace {

// Only a :: outside angle brackets moves the start: Vcl::TMap<Std::Key> becomes TMap<Std::Key>,
// since the second :: is met at depth 1.
std::string Demangle(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below; when it fails, the
    // mangled name is used instead.
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    std::free(raw);
    // Keep the last qualified part outside template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

// Accepts ASCII letters, digits and underscores, with no digit in front: Button1 passes, 1Button
// and the empty string do not.
bool IsValidIdent(const std::string& s) {
    if (s.empty())
        return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(s[0]))
        return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

std::string TObject::ClassName() const {
    static std::unordered_map<std::type_index, std::string> cache;
    // typeid gives the dynamic type, so during a base class's constructor or destructor the name
    // is that of the base. Each type is demangled once and then read from the cache.
    const std::type_info& type = typeid(*this);
    auto it = cache.find(type);
    if (it == cache.end())
        it = cache.emplace(type, Demangle(type)).first;
    return it->second;
}

bool TObject::ClassNameIs(const std::string& name) const { return SameText(ClassName(), name); }

// BeforeDestruction runs while the object is still whole, so overrides in derived classes are
// reached, which a destructor could not do. If it throws, the object is not deleted.
void TObject::Free() {
    BeforeDestruction();
    delete this;
}

// Unlike Free, this deletes the object even when BeforeDestruction throws: the operator is
// noexcept, so an escaping exception would end the program.
void TObjectDeleter::operator()(TObject* object) const noexcept {
    if (!object)
        return;
    try {
        object->BeforeDestruction();
    } catch (...) {
        // A destructor never throws; the handlers of OnDestroy had their chance.
    }
    delete object;
}

// An Assign override that does not know the source's class ends up here; a null source is reported
// as nil.
void TPersistent::Assign(const TPersistent* source) {
    std::string from = source ? source->ClassName() : "nil";
    throw EConvertError("Cannot assign a " + from + " to a " + ClassName());
}

// ---- TComponent ----

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) {
        // The loading mark is taken over before InsertComponent, so the owner's opInsert
        // notification already sees the new component as loading.
        if (AOwner->FComponentState.Contains(csLoading))
            FComponentState.Include(csLoading);
        AOwner->InsertComponent(this);
    }
}

TComponent::~TComponent() {
    // Needed for a plain delete, which skips BeforeDestruction; after Free it returns at once
    // because csDestroying is set.
    Destroying();
    // Everyone that asked is told, then forgets us.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        // The link is stored on both sides. Both entries are gone before the other component is
        // told, so its handler finds no trace of this one in the lists.
        auto& back = other->FFreeNotifies;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    // When the owner itself is freeing this component, DestroyComponents has already cleared
    // FOwner and the notification is not sent twice.
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::AfterConstruction() {
    if (FComponentState.Contains(csLoading))
        LoadedTree();
}

// The loop goes by index and reads the size each time, so a Loaded override may add components.
// TComponent::Loaded clears csLoading, so an override must call it for the component to count as
// loaded.
void TComponent::LoadedTree() {
    // Owned components first, as reading a form resource finishes them first.
    for (std::size_t i = 0; i < FComponents.size(); ++i)
        if (FComponents[i]->FComponentState.Contains(csLoading))
            FComponents[i]->LoadedTree();
    Loaded();
}

void TComponent::BeforeDestruction() {
    if (!FComponentState.Contains(csDestroying))
        Destroying();
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying))
        return;
    // The mark is set before the descent, so a repeated call stops at the test above.
    FComponentState.Include(csDestroying);
    // Holders of the token read false from here on, before anything is freed.
    if (FAlive)
        *FAlive = false;
    for (TComponent* c : FComponents)
        c->Destroying();
}

// The token is made on first request and shared, so it can be read after the component is gone.
// Asked for during destruction, it starts out false.
std::shared_ptr<const bool> TComponent::AliveToken() const {
    if (!FAlive)
        FAlive = std::make_shared<bool>(!FComponentState.Contains(csDestroying));
    return FAlive;
}

void TComponent::SetComponentStateItem(TComponentStateItem item, bool on) {
    if (on)
        FComponentState.Include(item);
    else
        FComponentState.Exclude(item);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::SetName(const std::string& name) {
    if (name == FName)
        return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("'" + name + "' is not a valid component name");
    if (!name.empty() && FOwner) {
        TComponent* other = FOwner->FindComponent(name);
        // FindComponent ignores case, so renaming button1 to Button1 finds this very component,
        // which must not count as a clash.
        if (other && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    FName = name;
}

int TComponent::ComponentIndex() const {
    if (!FOwner)
        return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Searches only the components owned directly. Unnamed components may be many, so an empty name
// finds none.
TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->FOwner == this)
        return;
    // Checked before the old owner lets go, so a name clash leaves the ownership as it was.
    if (!component->FName.empty() && FindComponent(component->FName))
        throw EComponentError("A component named " + component->FName + " already exists");
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    // Sent once the component is in the list, so it also receives the notification of its own
    // insertion.
    Notification(component, opInsert);
}

// Gives up ownership without freeing. The component is out of the list before the notification, so
// it is not told of its own removal through this owner.
void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it == FComponents.end())
        return;
    FComponents.erase(it);
    component->FOwner = nullptr;
    Notification(component, opRemove);
}

// Frees the newest first. The last element is read afresh each turn because freeing one component
// may remove others, and each is detached first so that its destructor does not come back to this
// list.
void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        FComponents.pop_back();
        c->FOwner = nullptr;
        Notification(c, opRemove);
        c->Free();
    }
}

// Links both ways, each side at most once: whichever of the two dies first, its destructor tells
// the other.
void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    auto& back = component->FFreeNotifies;
    if (std::find(back.begin(), back.end(), this) == back.end())
        back.push_back(this);
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component)
        return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component), FFreeNotifies.end());
    auto& back = component->FFreeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
    // Copy: a handler may free a sibling.
    std::vector<TComponent*> list = FComponents;
    // The copy may hold pointers to components freed by an earlier handler; looking them up in the
    // live list first keeps those from being called.
    for (TComponent* c : list)
        if (std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
            c->Notification(component, operation);
}

// ---- TStrings ----

void TStrings::Error(const std::string& message, int index) const {
    throw EStringListError(message + " (" + IntToStr(index) + ")");
}

void TStrings::Put(int index, const std::string& s) {
    // Read before Delete, which drops the object along with the string.
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

// A list that does not override this pair stores no objects: what is put is dropped, and null is
// read back.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const std::string& s, TObject* object) {
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const std::string& s) {
    int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const std::string& s, TObject* object) {
    // The index comes from Add because a sorted list may place the string anywhere. For an ignored
    // duplicate it is the existing entry, whose object is then replaced.
    int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings& strings) {
    BeginUpdate();
    for (int i = 0; i < strings.Count(); ++i)
        AddObject(strings.Get(i), strings.GetObject(i));
    EndUpdate();
}

int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), s))
            return i;
    return -1;
}

// Null is a valid search value and finds the first entry without an object.
int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

void TStrings::Exchange(int a, int b) {
    // Both strings and both objects are read before the first write, which would overwrite one of
    // them.
    std::string sa = Get(a), sb = Get(b);
    TObject* oa = GetObject(a);
    TObject* ob = GetObject(b);
    Put(a, sb);
    PutObject(a, ob);
    Put(b, sa);
    PutObject(b, oa);
}

// The target counts in the list after the removal, so the string ends up at index to: moving 0 to
// 2 in A B C D gives B C A D.
void TStrings::Move(int from, int to) {
    if (from == to)
        return;
    std::string s = Get(from);
    TObject* o = GetObject(from);
    BeginUpdate();
    Delete(from);
    InsertObject(to, s, o);
    EndUpdate();
}

// Every string gets a line end, the last one too, so SetText does not lose a trailing empty
// string.
std::string TStrings::Text() const {
    std::string result;
    for (int i = 0; i < Count(); ++i) {
        result += Get(i);
        result += "\r\n";
    }
    return result;
}

void TStrings::SetText(const std::string& text) {
    BeginUpdate();
    Clear();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        Add(text.substr(start, i - start));
        if (i < text.size()) {
            // Two different break characters in a row make one line end, two equal ones make two:
            // a\r\nb gives two strings, a\n\nb gives three with an empty one between. A break at
            // the very end adds no further string.
            char first = text[i++];
            if (i < text.size() && (text[i] == '\r' || text[i] == '\n') && text[i] != first)
                ++i;
        }
    }
    EndUpdate();
}

std::string TStrings::CommaText() const {
    std::string result;
    for (int i = 0; i < Count(); ++i) {
        if (i)
            result += ',';
        std::string s = Get(i);
        // An empty string is quoted so that a list holding just one differs from an empty list.
        // The strings a, b c and d"e give a,"b c","d""e".
        bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos;
        if (quote) {
            result += '"';
            for (char c : s) {
                if (c == '"')
                    result += '"';
                result += c;
            }
            result += '"';
        } else {
            result += s;
        }
    }
    return result;
}

void TStrings::BeginUpdate() {
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

// The count is zero again before SetUpdateState runs, so TStringList's Changed gets through and
// OnChange fires once for the whole block. A surplus call does nothing.
void TStrings::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::Assign(const TPersistent* source) {
    // A null source fails the cast as well and ends in the base class's exception.
    if (auto* strings = dynamic_cast<const TStrings*>(source)) {
        BeginUpdate();
        Clear();
        AddStrings(*strings);
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

// ---- TStringList ----

void TStringList::CheckIndex(int index, bool forInsert) const {
    // An insertion may also name the place after the last item: with three items 0..3 are valid,
    // otherwise 0..2.
    int limit = forInsert ? Count() : Count() - 1;
    if (index < 0 || index > limit)
        Error("List index out of bounds", index);
}

std::string TStringList::Get(int index) const {
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].Text;
}

void TStringList::Put(int index, const std::string& s) {
    // A replaced text could break the order that the binary search in Find relies on; InsertObject
    // refuses for the same reason.
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].Text = s;
    Changed();
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].Object;
}

void TStringList::PutObject(int index, TObject* object) {
    CheckIndex(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].Object = object;
    Changed();
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, TObject* object) {
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index, true);
    Changing();
    FItems.insert(FItems.begin() + index, Item{s, object});
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (FItems.empty())
        return;
    Changing();
    FItems.clear();
    Changed();
}

int TStringList::Add(const std::string& s) {
    if (!FSorted) {
        int index = Count();
        InsertObject(index, s, nullptr);
        return index;
    }
    int index = 0;
    // Find also yields the place where a missing string belongs. The insertion below goes straight
    // to FItems, since InsertObject rejects sorted lists.
    if (Find(s, index)) {
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    Changing();
    FItems.insert(FItems.begin() + index, Item{s, nullptr});
    Changed();
    return index;
}

int TStringList::IndexOf(const std::string& s) const {
    if (!FSorted) {
        for (int i = 0; i < Count(); ++i)
            if (CompareStrings(FItems[static_cast<std::size_t>(i)].Text, s) == 0)
                return i;
        return -1;
    }
    int index = 0;
    return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int a, int b) {
    // Both indexes are checked before Changing, so a bad one raises no event and alters nothing.
    CheckIndex(a);
    CheckIndex(b);
    Changing();
    std::swap(FItems[static_cast<std::size_t>(a)], FItems[static_cast<std::size_t>(b)]);
    Changed();
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == FSorted)
        return;
    // Sorting comes before the flag, so FSorted is not set until the order holds. Switching it off
    // leaves the items where they are.
    if (sorted)
        Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool on) {
    if (on == FCaseSensitive)
        return;
    FCaseSensitive = on;
    // The order depends on how case is compared, so a sorted list must be sorted anew before Find
    // is used again.
    if (FSorted)
        Sort();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
    return FCaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

// Binary search over a list in CompareStrings order; index receives the match or the insertion
// place. Looking for c in a, b, d: b is smaller, so lo becomes 2; d is greater, so hi becomes 1;
// the result is false with index 2.
bool TStringList::Find(const std::string& s, int& index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = CompareStrings(FItems[static_cast<std::size_t>(mid)].Text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With hi already at mid - 1, this ends the loop on the match. Under dupAccept the
                // search goes on to the left and stops at the first of the equal strings.
                if (FDuplicates != dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TStringList::Sort() {
    CustomSort([](const TStringList& list, int a, int b) {
        return list.CompareStrings(list.FItems[static_cast<std::size_t>(a)].Text,
                                   list.FItems[static_cast<std::size_t>(b)].Text);
    });
}

// compare gets two indexes into the unchanged list and returns a negative number when the first
// belongs earlier. Lists with fewer than two items raise no events.
void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
    if (FItems.size() < 2)
        return;
    Changing();
    // Sort an index vector, so that compare sees the list as it stands.
    std::vector<int> order(FItems.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // The stable sort keeps equal items in their former order, such as a and A when case is
    // ignored.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(FItems.size());
    for (int i : order)
        sorted.push_back(FItems[static_cast<std::size_t>(i)]);
    FItems = std::move(sorted);
    Changed();
}

void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}
