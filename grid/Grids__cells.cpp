// The cell store: a two-level sparse pointer array, a counted list over it,
// a string list of cells kept in such a list, and the row and column views
// of a grid's cells.
#include "Grids_p.h"

#include "KelErrors.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

// ---- TCellText ----

void TCellText::AssignGrown(std::string_view S) {
    // FSize and FRoom hold 32 bits, so a longer text would have its size cut off by the casts
    // below.
    if (S.size() > UINT32_MAX)
        throw std::length_error("cell text too long");
    // The text is copied before the old room goes: it may lie there.
    auto* Room = new char[S.size()];
    std::memcpy(Room, S.data(), S.size());
    if (OnHeap())
        delete[] FHeap;
    // The new room has exactly the text's size, with no slack: a later text that is one byte
    // longer needs new room again.
    FHeap = Room;
    FRoom = static_cast<std::uint32_t>(S.size());
    FSize = FRoom;
}

// Does nothing for an inline text or for heap room that already fits exactly.
void TCellText::shrink_to_fit() {
    if (!OnHeap() || FSize == FRoom)
        return;
    // The old block is remembered first, because FHeap or FInline is written before the block is
    // freed.
    char* Old = FHeap;
    if (FSize <= kInlineRoom) {
        std::memcpy(FInline, Old, FSize);
        FRoom = kInlineRoom;
    } else {
        // If this allocation throws, nothing has changed yet and the text still lies in its old
        // room.
        auto* Room = new char[FSize];
        std::memcpy(Room, Old, FSize);
        FHeap = Room;
        FRoom = FSize;
    }
    delete[] Old;
}

// ---- TStrItem ----

TStrItem* MakeStrItem(const std::string& S, TObject* AObject) { return new TStrItem{AObject, TCellText(S)}; }

void FreeStrItem(TStrItem* Item) { delete Item; }

// ---- TStrItemPool ----

void TStrItemPool::AssignText(TStrItem& Item, const std::string& S) {
    // A text keeps its room on assignment: one long text would hold its
    // room for every short text after it.
    const bool LongRoom = Item.FText.capacity() > kKeptTextRoom;
    Item.FText.assign(S);
    // The room is judged as it was before the assignment. With room for 1000 bytes, a text of 10
    // bytes gives the room back, while one of 300 keeps it, being itself past the limit of 256.
    if (LongRoom && S.size() <= kKeptTextRoom)
        Item.FText.shrink_to_fit();
}

// Ends only the kept items. Items still held by cells must have been freed before, since their
// rooms go with the blocks.
TStrItemPool::~TStrItemPool() { SetKeeping(false); }

TStrItem* TStrItemPool::NewItem(const std::string& S, TObject* AObject) {
    // The slot is taken before the text is copied, so a copy that throws has to hand it back.
    // FLive is raised only after the item stands, which leaves the count right on either path.
    TSlot* Slot = TakeSlot();
    try {
        TStrItem* Item = ::new (static_cast<void*>(Slot->Room)) TStrItem{AObject, TCellText(S)};
        ++FLive;
        return Item;
    } catch (...) {
        Slot->Next = FFree;
        FFree = Slot;
        throw;
    }
}

void TStrItemPool::ReleaseItem(TStrItem* Item) noexcept {
    Item->~TStrItem();
    // The item was built at the start of its slot's union, so both have the same address. The link
    // overwrites the item's bytes, which is why the destructor runs first.
    auto* Slot = reinterpret_cast<TSlot*>(Item);
    Slot->Next = FFree;
    FFree = Slot;
    // Kept items count in FLive too, so no block goes while a ring still points into it.
    if (--FLive > 0)
        return;
    // No item is left: every block goes back.
    FBlocks.clear();
    // The free list and the unused rooms lie in the blocks just freed, so these pointers must be
    // emptied with them, or the next TakeSlot would hand out freed memory.
    FFree = nullptr;
    FNextRoom = FRoomsEnd = nullptr;
}

// Called when the free list is empty and the last block is used up. It hands out the first of the
// 512 rooms and leaves the other 511 to TakeSlot.
TStrItemPool::TSlot* TStrItemPool::TakeSlotInNewBlock() {
    // Rooms are written before they are read: no zeroing.
    FBlocks.push_back(std::make_unique_for_overwrite<TSlot[]>(kBlockItems));
    FNextRoom = FBlocks.back().get();
    FRoomsEnd = FNextRoom + kBlockItems;
    return FNextRoom++;
}

// The caller makes sure that Count is above zero. The slot left behind keeps its old pointer,
// which counts for nothing once Head and Count have moved.
TStrItem* TStrItemPool::TRing::Take() {
    TStrItem* Item = Items[Head];
    if (++Head == Items.size())
        Head = 0;
    --Count;
    return Item;
}

bool TStrItemPool::TRing::Put(TStrItem* Item) noexcept {
    if (Count == Items.size()) {
        try {
            // Twice the room, the kept items in their order from the start:
            // the head's part, then the part that wrapped.
            std::vector<TStrItem*> Grown(std::max<std::size_t>(16, 2 * Items.size()));
            // With 16 slots, all full, and Head at 5, the head's part is the 11 items of slots 5
            // to 15, and the 5 items of slots 0 to 4 follow it. A ring not used before has no
            // slots and copies nothing.
            const std::size_t HeadPart = std::min(Count, Items.size() - Head);
            std::copy_n(Items.begin() + static_cast<std::ptrdiff_t>(Head), HeadPart, Grown.begin());
            std::copy_n(Items.begin(), Count - HeadPart, Grown.begin() + static_cast<std::ptrdiff_t>(HeadPart));
            Items.swap(Grown);
            Head = 0;
        } catch (const std::bad_alloc&) {
            // The larger room is made before the ring is touched, so the ring is unchanged here
            // and the item still belongs to the caller.
            return false;
        }
    }
    Items[Slot(Count)] = Item;
    ++Count;
    return true;
}

TStrItem* TStrItemPool::Make(const std::string& S, TObject* AObject, int Column) {
    const auto C = static_cast<std::size_t>(Column);
    // The sign is checked on Column itself, because a negative value turned into size_t becomes a
    // huge one.
    if (Column < 0 || C >= FRings.size() || FRings[C].Count == 0)
        return NewItem(S, AObject);
    TRing& Ring = FRings[C];
    TStrItem* Item = Ring.Items[Ring.Head];
    // Taken only once the text is in: an item whose text did not fit stays
    // kept.
    AssignText(*Item, S);
    Ring.Take();
    Item->FObject = AObject;
    return Item;
}

// Takes what the inline Free could not place: a null item, a ring that is full or not made yet, a
// column that is not kept, or a pool that is not keeping. An item that finds no place in a ring is
// released at once.
void TStrItemPool::FreeOutOfRoom(TStrItem* Item, int Column) noexcept {
    if (!Item)
        return;
    const auto C = static_cast<std::size_t>(Column);
    bool Kept = false;
    if (FKeeping && Column >= 0 && C < kKeptColumns) {
        try {
            // Rings are made up to this column: a first item from column 3 makes rings 0 to 3, the
            // lower ones empty and without slots.
            if (C >= FRings.size())
                FRings.resize(C + 1);
            Kept = FRings[C].Put(Item);
        } catch (const std::bad_alloc&) {
            // Freed instead of kept.
        }
    }
    if (!Kept)
        ReleaseItem(Item);
}

void TStrItemPool::SetKeeping(bool Keeping) noexcept {
    FKeeping = Keeping;
    if (Keeping)
        return;
    for (TRing& Ring : FRings)
        while (Ring.Count > 0)
            ReleaseItem(Ring.Take());
    // Swapping with an empty vector gives back its memory too, which clear() would hold on to.
    std::vector<TRing>().swap(FRings);
}

std::size_t TStrItemPool::Kept() const {
    std::size_t Count = 0;
    for (const TRing& Ring : FRings)
        Count += Ring.Count;
    return Count;
}

// ---- TSectionDirectory ----

void TSectionDirectory::resize(std::size_t Count) {
    if (Count > FCapacity) {
        // Grows at least to double, so that adding sections one by one does not copy each time.
        // From a capacity of 1, a count of 6 makes room for 6, and a count of 7 then makes room
        // for 12.
        const std::size_t Capacity = std::max(Count, 2 * FCapacity);
        std::unique_ptr<void**[]> Grown(new void**[Capacity]());
        std::copy_n(Entries(), FSize, Grown.get());
        FHeap = std::move(Grown);
        FEntries = FHeap.get();
        FCapacity = Capacity;
    }
    // Clears the entries between the old and the new size, which may hold old pointers after an
    // earlier shrink. When shrinking, the range is empty.
    std::fill(Entries() + std::min(FSize, Count), Entries() + Count, nullptr);
    FSize = Count;
}

// Forgets the sections without freeing them; Reset frees them first.
void TSectionDirectory::clear() {
    FHeap.reset();
    FEntries = &FFirst;
    FFirst = nullptr;
    FSize = 0;
    FCapacity = 1;
}

// ---- TSparsePointerArray_ ----

TSparsePointerArray_::~TSparsePointerArray_() { Reset(); }

void TSparsePointerArray_::Reset() {
    // The first small section is a member of the array and must not go to delete[].
    for (void** Section : FDirectory)
        if (Section != FFirstSection)
            delete[] Section;
    FDirectory.clear();
    FHighIndex = -1;
    FCachedIndex = -1;
    FCachedItem = nullptr;
}

void** TSparsePointerArray_::SlotInNewSection(int Index) {
    // SlotFor sends negative indexes here as well, so this is where a store to one is refused.
    if (Index < 0)
        throw EListError(ListIndexError(Index));
    if (FSectionSize == kSmallSection && Index < static_cast<int>(kSmallSection) && FDirectory.size() == 0) {
        // A row's first cell: the section that lies in the array, taken
        // without the general steps.
        std::fill_n(FFirstSection, kSmallSection, nullptr);
        FDirectory.SetOnlyEntry(FFirstSection);
        FHighIndex = Index;
        FCachedIndex = -1;
        return &FFirstSection[Index];
    }
    // With sections of 16, index 300 lies in section 18 at position 12: 300 >> 4 is 18 and 300 &
    // 15 is 12.
    const std::size_t Section = static_cast<unsigned>(Index) >> FSectionShift;
    if (Section >= FDirectory.size()) {
        try {
            FDirectory.resize(Section + 1);
        } catch (const std::bad_alloc& e) {
            throw EKel(24578, e);
        }
    }
    // Reached when a later section was made first, as when index 20 is stored before index 3.
    // FFirstSection is not set by the constructor, so it is filled with nil before use.
    if (!FDirectory[Section] && Section == 0 && FSectionSize == kSmallSection) {
        std::fill_n(FFirstSection, kSmallSection, nullptr);
        FDirectory[Section] = FFirstSection;
    } else if (!FDirectory[Section]) {
        try {
            // If this fails, the directory may already have grown, but its new entry is nil and
            // reads as absent.
            FDirectory[Section] = new void*[FSectionSize]();
        } catch (const std::bad_alloc& e) {
            throw EKel(24576, e);
        }
    }
    if (Index > FHighIndex)
        FHighIndex = Index;
    // The caller writes through the returned slot, so a value cached for this index would be out
    // of date.
    FCachedIndex = -1;
    return &FDirectory[Section][static_cast<unsigned>(Index) & FIndexMask];
}

void TSparsePointerArray_::Empty(int Index) {
    // Emptying an absent item returns here, so that storing nil makes no section.
    if (!ItemAt(Index))
        return;
    *SlotFor(Index) = nullptr;
    // If the item emptied was not the highest, the walk stops at its first step.
    RecalcHighIndex();
}

void TSparsePointerArray_::RecalcHighIndex() {
    // The highest item at or below the old high index; walked from the top,
    // which finds the same item as a walk from the start.
    const int OldHigh = FHighIndex;
    FHighIndex = -1;
    for (int Index = OldHigh; Index >= 0; --Index) {
        const std::size_t Section = static_cast<unsigned>(Index) >> FSectionShift;
        if (Section >= FDirectory.size())
            continue;
        if (!FDirectory[Section]) {
            // A whole missing section holds nothing.
            Index = static_cast<int>(Section << FSectionShift);
            continue;
        }
        if (FDirectory[Section][static_cast<unsigned>(Index) & FIndexMask]) {
            FHighIndex = Index;
            return;
        }
    }
}

// Visits the items in rising index order and skips nil slots. The first result other than zero
// ends the walk and is returned.
int TSparsePointerArray_::ForEachItem(const TVisitor& Visitor) const {
    int Result = 0;
    for (std::size_t Section = 0; Section < FDirectory.size() && Result == 0; ++Section) {
        // Re-read each step: a visitor may store into the array it walks.
        for (unsigned Position = 0; Position < FSectionSize && Result == 0; ++Position) {
            void** Items = FDirectory[Section];
            if (!Items)
                break;
            if (void* Item = Items[Position])
                Result = Visitor(static_cast<int>(Section * FSectionSize + Position), Item);
        }
    }
    return Result;
}

std::size_t TSparsePointerArray_::SectionCount() const {
    std::size_t Count = 0;
    for (void** Section : FDirectory)
        Count += Section != nullptr;
    return Count;
}

// ---- TSparseList_ ----

TSparseList_::~TSparseList_() = default;

void TSparseList_::Error(int Index) const { throw EListError(ListIndexError(Index)); }

void TSparseList_::Insert(int Index, void* Item) {
    if (Index < 0)
        Error(Index);
    // Runs from the top down, so that each item is copied up before its slot is overwritten. With
    // a count of 3, an insert at 1 moves 2 to 3 and then 1 to 2. Gaps move as nil.
    for (int I = FCount; I > Index; --I)
        FItems.StoreAt(I, FItems.ItemAt(I - 1));
    FItems.StoreAt(Index, Item);
    // An insert past the end stretches the list: with a count of 2, an insert at 5 gives a count
    // of 6, with 2 to 4 absent.
    if (Index > FCount)
        FCount = Index;
    ++FCount;
}

void TSparseList_::Delete(int Index) {
    if (Index < 0 || Index >= FCount)
        return;
    // The last step reads the slot at FCount, past the last item, and so empties the final
    // position: with a count of 4, deleting 1 moves 2 and 3 down and puts nil in 3.
    for (int I = Index; I < FCount; ++I)
        FItems.StoreAt(I, FItems.ItemAt(I + 1));
    FItems.StoreAt(FCount, nullptr);
    --FCount;
}

void TSparseList_::Exchange(int Index1, int Index2) {
    void* Item = Get(Index1);
    // Both indexes are read before either is written, so a negative one raises with the list
    // unchanged. An absent item is swapped as nil.
    Put(Index1, Get(Index2));
    Put(Index2, Item);
}

// NewIndex is the position after the item has been taken out: moving 0 to 2 in A B C D gives B C A
// D.
void TSparseList_::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex)
        return;
    void* Item = Get(CurIndex);
    Delete(CurIndex);
    Insert(NewIndex, Item);
}

// Frees the sections, not the items; their owner must have dropped those before.
void TSparseList_::Clear() {
    FItems.Reset();
    FCount = 0;
}

// ---- TStringSparseList ----

namespace {

TStrItem* ItemOf(const TSparseList_& List, int Index) { return static_cast<TStrItem*>(List.Get(Index)); }

}  // namespace

TStringSparseList::TStringSparseList(TSparseBlockSize BlockSize) : FList(BlockSize) {}

TStringSparseList::~TStringSparseList() {
    // Nobody is told of a list that goes away.
    DropAllItems();
}

TStrItem* TStringSparseList::NewItem(const std::string& S, int Index) {
    // The list is one row of cells, so the index serves as the column that picks the pool's ring.
    return FPool ? FPool->Make(S, nullptr, Index) : MakeStrItem(S, nullptr);
}

void TStringSparseList::StoreNewItem(int Index, const std::string& S, bool Inserted) {
    // Made before the list is touched, so a failed allocation leaves the list as it was.
    TStrItem* New = NewItem(S, Index);
    try {
        if (Inserted)
            FList.Insert(Index, New);
        else
            FList.Put(Index, New);
    } catch (...) {
        // A store that failed keeps no item.
        DropItem(New, Index);
        throw;
    }
}

void TStringSparseList::DropAllItems() noexcept {
    // The slots are emptied as the items go; a clear or the list's end
    // follows at once. The pool is asked once, not for every item.
    if (TStrItemPool* Pool = FPool)
        FList.EmptyKeepingSections([Pool](int Index, void* Item) { Pool->Free(static_cast<TStrItem*>(Item), Index); });
    else
        FList.EmptyKeepingSections([](int, void* Item) { FreeStrItem(static_cast<TStrItem*>(Item)); });
}

std::string TStringSparseList::Get(int Index) const {
    const TStrItem* Item = ItemOf(FList, Index);
    return Item ? Item->FText.str() : std::string();
}

TObject* TStringSparseList::GetObject(int Index) const {
    const TStrItem* Item = ItemOf(FList, Index);
    return Item ? Item->FObject : nullptr;
}

void TStringSparseList::Put(int Index, const std::string& S) {
    TStrItem* Old = ItemOf(FList, Index);
    if (S.empty()) {
        // The slot is emptied before the item is freed, so the list does not point to a freed
        // item. The cell's object goes with the item.
        FList.Put(Index, nullptr);
        DropItem(Old, Index);
    } else if (Old) {
        // Overwritten in place: a refilled row makes no new items, and the
        // text keeps its room as a pooled item does.
        TStrItemPool::AssignText(*Old, S);
    } else {
        StoreNewItem(Index, S, false);
    }
    DoChange();
}

void TStringSparseList::PutObject(int Index, TObject* AObject) {
    // An object needs an item to lie in, and only a text makes one. Setting nil on an absent item
    // changes nothing, but OnChange is still told.
    if (TStrItem* Item = ItemOf(FList, Index))
        Item->FObject = AObject;
    else if (AObject)
        ObjectError();
    DoChange();
}

void TStringSparseList::Insert(int Index, const std::string& S) {
    StoreNewItem(Index, S, true);
    DoChange();
}

void TStringSparseList::Delete(int Index) {
    // Fetched first, because the list's Delete moves the next item over this slot.
    TStrItem* Item = ItemOf(FList, Index);
    FList.Delete(Index);
    DropItem(Item, Index);
    DoChange();
}

void TStringSparseList::Exchange(int Index1, int Index2) { FList.Exchange(Index1, Index2); }

void TStringSparseList::Clear() {
    // Must come before the list's Clear, which frees the sections without looking at the items in
    // them.
    DropAllItems();
    FList.Clear();
    DoChange();
}

void TStringSparseList::ClearItems() {
    DropAllItems();
    DoChange();
}

void TStringSparseList::ObjectError() { throw EStringSparseListError("PutObject to undefined item"); }

// ---- TStringGrid_Strings ----

TStringGrid_Strings::TStringGrid_Strings(TCustomGrid_* Grid, int SignedIndex) : FGrid(Grid), FSignedIndex(SignedIndex) {}

// A positive number is a row plus one, a negative one a column plus one with its sign turned. So 5
// with index 2 is the cell X 2, Y 4, and -3 with index 7 is the cell X 2, Y 7.
TGridCoord TStringGrid_Strings::CellOf(int Index) const {
    if (FSignedIndex > 0)
        return {Index, FSignedIndex - 1};
    return {-FSignedIndex - 1, Index};
}

int TStringGrid_Strings::Count() const {
    // The positions of a row are the grid's columns, and those of a column are its rows.
    if (FSignedIndex > 0)
        return FGrid->ColCount();
    if (FSignedIndex < 0)
        return FGrid->RowCount();
    return 0;
}

std::string TStringGrid_Strings::Get(int Index) const {
    if (FSignedIndex == 0)
        return {};
    const TGridCoord Cell = CellOf(Index);
    return FGrid->GetCells(Cell.X, Cell.Y);
}

TObject* TStringGrid_Strings::GetObject(int Index) const {
    if (FSignedIndex == 0)
        return nullptr;
    const TGridCoord Cell = CellOf(Index);
    return FGrid->GetObjects(Cell.X, Cell.Y);
}

void TStringGrid_Strings::Put(int Index, const std::string& S) {
    const TGridCoord Cell = CellOf(Index);
    FGrid->SetCells(Cell.X, Cell.Y, S);
}

void TStringGrid_Strings::PutObject(int Index, TObject* AObject) {
    const TGridCoord Cell = CellOf(Index);
    FGrid->SetObjects(Cell.X, Cell.Y, AObject);
}

int TStringGrid_Strings::Add(const std::string& S) {
    // The view never grows the grid: the first empty position takes the text.
    const int N = Count();
    // Only the text decides whether a position is empty. When all are taken, the text is not
    // stored and the result is -1.
    for (int I = 0; I < N; ++I)
        if (Get(I).empty()) {
            Put(I, S);
            return I;
        }
    return -1;
}

void TStringGrid_Strings::Clear() {
    if (FSignedIndex > 0) {
        const TStringSparseList* Store = FGrid->CellRowStore(FSignedIndex - 1);
        if (!Store)
            return;
        // The indexes are gathered first, because each Put below may remove an item from the array
        // being walked. Only cells that hold an item are visited, however wide the grid is.
        std::vector<int> Written;
        Store->List().ForEachItem([&Written](int Index, void*) {
            Written.push_back(Index);
            return 0;
        });
        for (int Index : Written)
            Put(Index, "");
    } else if (FSignedIndex < 0) {
        for (int I = Count() - 1; I >= 0; --I)
            Put(I, "");
    }
}

void TStringGrid_Strings::Assign(const TPersistent* Source) {
    const auto* Strings = dynamic_cast<const TStrings*>(Source);
    if (!Strings) {
        TPersistent::Assign(Source);
        return;
    }
    BeginUpdate();
    try {
        // Source strings past the view's end are left out, and positions past the source's end
        // keep what they had: 3 strings put into a row of 5 leave positions 3 and 4 alone.
        const int N = std::min(Strings->Count(), Count());
        for (int I = 0; I < N; ++I) {
            // The text goes before the object, as TStringSparseList refuses an object where no
            // text has made an item.
            Put(I, Strings->Get(I));
            PutObject(I, Strings->GetObject(I));
        }
    } catch (...) {
        // Keeps BeginUpdate and EndUpdate paired when a store raises halfway.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringGrid_Strings::Insert(int, const std::string&) {
    throw EInvalidGridOperation_("A grid's row or column takes no new positions");
}

void TStringGrid_Strings::Delete(int) {
    throw EInvalidGridOperation_("A grid's row or column keeps its positions");
}

void TStringGrid_Strings::SetUpdateState(bool Updating) { FGrid->SetUpdateState(Updating); }

// ---- cells by row ----

TStringSparseList* TGridCellRows::MakeRow(int ARow, int ColCount) {
    // FMade is also the place of the next list: after 300 lists, the next goes to block 1 at place
    // 44.
    const std::size_t InBlock = FMade % kRowBlock;
    // The block may already be there: if the store below failed for its first list, FMade did not
    // rise, and the next call uses the same room.
    if (InBlock == 0 && FMade / kRowBlock == FRowBlocks.size())
        // Rooms are written before they are read: no zeroing.
        FRowBlocks.push_back(std::make_unique_for_overwrite<TRowRoom[]>(kRowBlock));
    void* Room = FRowBlocks[FMade / kRowBlock][InBlock].Room;
    auto* New = ::new (Room) TStringSparseList(ColCount > 512 ? sbLarge : sbSmall, &FPool);
    try {
        FRows.Put(ARow, New);
    } catch (...) {
        New->~TStringSparseList();
        throw;
    }
    // Raised only once the list is stored, so that Clear destroys exactly the lists that were made
    // and kept.
    ++FMade;
    return New;
}

std::string TGridCellRows::Get(int ACol, int ARow) const {
    // A row never written to has no list and reads as empty; reading does not make one.
    const TStringSparseList* Store = Row(ARow);
    return Store ? Store->Get(ACol) : std::string();
}

TObject* TGridCellRows::GetObject(int ACol, int ARow) const {
    const TStringSparseList* Store = Row(ARow);
    return Store ? Store->GetObject(ACol) : nullptr;
}

void TGridCellRows::Clear() {
    // The items of rows that go are freed, not kept; every list made lies
    // in the blocks.
    FPool.SetKeeping(false);
    // Drops only the pointers to the lists, which are still alive in their blocks and are
    // destroyed next.
    FRows.Clear();
    // Each destructor hands its row's items to FPool, so the pool must still be there, and the
    // blocks may go only after the last list.
    for (std::size_t I = 0; I < FMade; ++I)
        std::launder(reinterpret_cast<TStringSparseList*>(FRowBlocks[I / kRowBlock][I % kRowBlock].Room))
            ->~TStringSparseList();
    FMade = 0;
    FRowBlocks.clear();
    FPool.SetKeeping(true);
}
