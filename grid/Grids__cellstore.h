#pragma once
// The sparse cell store the columns grid keeps its texts in: one sparse row
// list for every row written to, its items from a pool kept by column.

#include "Classes.h"
#include "Grids__celltext.h"
#include "SysExceptions.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

// One stored cell.
struct TStrItem {
    TObject* FObject = nullptr;
    TCellText FText;
};
TStrItem* MakeStrItem(const std::string& S, TObject* AObject);
void FreeStrItem(TStrItem* Item);

// The cell items a grid's cleared cells gave back, kept for its next fill:
// a result of a hundred thousand rows is cleared and filled again at each
// re-run, and a heap block per cell made and freed cost more than fetching
// the rows. The items are kept by the column of their cell and made again
// first in, first out, so that a result filled again takes each cell's old
// item with the room its column's texts had (up to kKeptTextRoom bytes). A
// freed item is not touched until it is made again: clearing a result reads
// no items. Items are made in blocks, a heap block for each cost more than
// the cell's text; an item that cannot be kept goes back to its block for
// the next item made, and the blocks go back to the heap once no item of
// the pool is left (a store cleared while the pool is not keeping).
class TStrItemPool {
public:
    TStrItemPool() = default;
    ~TStrItemPool();
    TStrItemPool(const TStrItemPool&) = delete;
    TStrItemPool& operator=(const TStrItemPool&) = delete;

    TStrItem* Make(const std::string& S, TObject* AObject, int Column);
    // Make with no text and no object, for a cell about to be written in
    // place: a kept item keeps its room, which the writer gives back when
    // its text turns out short (TStringSparseList::PutInPlace).
    TStrItem* MakeEmpty(int Column);
    void Free(TStrItem* Item, int Column) noexcept;
    // Off: the kept items are freed, and so is every item freed after; a
    // store that goes away keeps nothing for a fill that never comes.
    void SetKeeping(bool Keeping) noexcept;
    std::size_t Kept() const;
    // Items made and not yet freed, the kept ones among them; blocks held.
    std::size_t Live() const { return FLive; }
    std::size_t Blocks() const { return FBlocks.size(); }
    // S into an item that is used again, its room kept up to kKeptTextRoom.
    static void AssignText(TStrItem& Item, const std::string& S);

    static constexpr std::size_t kKeptTextRoom = 256;
    // Items of cells past this column are not kept.
    static constexpr std::size_t kKeptColumns = 1024;

private:
    // The kept items of one column, a ring.
    struct TRing {
        std::vector<TStrItem*> Items;
        std::size_t Head = 0;
        std::size_t Count = 0;
        // Out of line: MakeEmpty stays small enough to be inlined into a
        // fill's every cell.
        TStrItem* Take();
        // Put where the ring has room; false when full.
        bool PutInRoom(TStrItem* Item) noexcept {
            if (Count == Items.size())
                return false;
            Items[Slot(Count)] = Item;
            ++Count;
            return true;
        }
        bool Put(TStrItem* Item) noexcept;
        // The ring's slot that many items after the head.
        std::size_t Slot(std::size_t Ahead) const {
            const std::size_t At = Head + Ahead;
            return At < Items.size() ? At : At - Items.size();
        }
    };
    // Room for one item, or the link to the next free room.
    union TSlot {
        TSlot* Next;
        alignas(TStrItem) unsigned char Room[sizeof(TStrItem)];
    };
    static constexpr std::size_t kBlockItems = 512;
    // Room for an item: a freed one, or the next of the last block.
    TSlot* TakeSlot();
    TSlot* TakeSlotInNewBlock();
    TStrItem* NewItem(const std::string& S, TObject* AObject);
    // Free where the column's ring is full or not made yet.
    void FreeOutOfRoom(TStrItem* Item, int Column) noexcept;
    void ReleaseItem(TStrItem* Item) noexcept;
    std::vector<TRing> FRings;
    std::vector<std::unique_ptr<TSlot[]>> FBlocks;
    TSlot* FFree = nullptr;
    // Rooms of the last block never used yet: a new window's every cell
    // takes the next.
    TSlot* FNextRoom = nullptr;
    TSlot* FRoomsEnd = nullptr;
    std::size_t FLive = 0;
    bool FKeeping = true;
};

enum TSparseBlockSize { sbSmall, sbLarge };

// The section pointers of a sparse array. The first lies in the directory
// itself: a row of cells has one section, and a heap block for the pointer
// cost a block and one more pointer to follow at every cell.
class TSectionDirectory {
public:
    TSectionDirectory() = default;
    TSectionDirectory(const TSectionDirectory&) = delete;
    TSectionDirectory& operator=(const TSectionDirectory&) = delete;

    std::size_t size() const { return FSize; }
    void** operator[](std::size_t I) const { return Entries()[I]; }
    void**& operator[](std::size_t I) { return Entries()[I]; }
    void** const* begin() const { return Entries(); }
    void** const* end() const { return Entries() + FSize; }
    // New entries are nil; std::bad_alloc when the room cannot grow.
    void resize(std::size_t Count);
    // The first entry of an empty directory, which always has room for it.
    void SetOnlyEntry(void** Section) {
        Entries()[0] = Section;
        FSize = 1;
    }
    void clear();

private:
    void** const* Entries() const { return FEntries; }
    void*** Entries() { return FEntries; }
    void** FFirst = nullptr;
    std::unique_ptr<void**[]> FHeap;
    // FFirst, or the heap room once the directory has grown: every cell's
    // look-up reads it.
    void*** FEntries = &FFirst;
    std::size_t FSize = 0;
    std::size_t FCapacity = 1;
};

// A map from a non-negative index to a pointer, in sections made on first
// store; nil means absent.
class TSparsePointerArray_ : public TObject {
public:
    // Inline, as are the lists over it: a grid makes one for every row.
    explicit TSparsePointerArray_(TSparseBlockSize BlockSize)
        : FIndexMask(BlockSize == sbLarge ? 255 : 15),
          FSectionShift(BlockSize == sbLarge ? 8 : 4),
          FSectionSize(BlockSize == sbLarge ? 256 : 16) {}
    ~TSparsePointerArray_() override;
    // Every section freed: the array as it was made.
    void Reset();
    // Every slot emptied, each item handed to Drop (Index, Item) first; the
    // sections stay for the next stores.
    template <class TDrop>
    void EmptySlots(TDrop&& Drop);

    using TVisitor = std::function<int(int Index, void* Item)>;
    void* ItemAt(int Index) const;
    void** SlotFor(int Index);
    // The slot of a non-negative index whose section is made, else nil; an
    // item written through it is told with Filled.
    void** MadeSlot(int Index) const;
    void Filled(int Index);
    void StoreAt(int Index, void* Item);
    int ForEachItem(const TVisitor& Visitor) const;
    void RecalcHighIndex();
    int HighIndex() const { return FHighIndex; }
    // Directory entries and sections made so far.
    std::size_t SlotCount() const { return FDirectory.size(); }
    std::size_t SectionCount() const;

private:
    // What every look-up reads lies together and before the first section,
    // of which a row of a few columns uses the first slots: a result of many
    // rows is cleared and filled a row at a time, and each cache line of a
    // row's list more is one more miss per row.
    unsigned FIndexMask;
    unsigned FSectionShift;
    int FHighIndex = -1;
    unsigned FSectionSize;
    mutable int FCachedIndex = -1;
    mutable void* FCachedItem = nullptr;
    // The directory is unbounded: a 16-bit count would wrap past 65,535
    // sections and write over the first rows.
    TSectionDirectory FDirectory;
    // The first section of small blocks lies here: a row of cells has one
    // section, and a heap block for it cost as much as the row's cells.
    static constexpr unsigned kSmallSection = 16;
    void* FFirstSection[kSmallSection];
    // SlotFor where the section is not made yet, or the index is negative.
    void** SlotInNewSection(int Index);
    void Empty(int Index);
};

// A list with a count over a sparse array; the items belong to its owner.
class TSparseList_ : public TObject {
public:
    explicit TSparseList_(TSparseBlockSize BlockSize) : FBlockSize(BlockSize), FItems(BlockSize) {}
    ~TSparseList_() override;

    int Count() const { return FCount; }
    void* Get(int Index) const;
    void Put(int Index, void* Item);
    // For a writer that reads a cell and may fill it, one look-up: the slot
    // of Index where its section is made, else nil; an item written through
    // it is told with Filled.
    void** MadeSlot(int Index) const;
    void Filled(int Index);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void Clear();
    // Empty, with the sections kept; each item is handed to Drop (Index, Item).
    template <class TDrop>
    void EmptyKeepingSections(TDrop&& Drop) {
        FItems.EmptySlots(Drop);
        FCount = 0;
    }
    int ForEachItem(const TSparsePointerArray_::TVisitor& Visitor) const { return FItems.ForEachItem(Visitor); }
    const TSparsePointerArray_& Items() const { return FItems; }

protected:
    [[noreturn]] virtual void Error(int Index) const;

private:
    // The count before the array, next to what the array reads first.
    int FCount = 0;
    TSparseBlockSize FBlockSize;
    TSparsePointerArray_ FItems;
};

class EStringSparseListError : public Exception {
public:
    using Exception::Exception;
};

// A string list whose items live in a sparse list (one row of cells).
class TStringSparseList : public TStrings {
public:
    explicit TStringSparseList(TSparseBlockSize BlockSize);
    // Items from the pool, which must outlive the list.
    TStringSparseList(TSparseBlockSize BlockSize, TStrItemPool* Pool) : FPool(Pool), FList(BlockSize) {}
    ~TStringSparseList() override;

    // Final and inline: a result cleared asks every row for it.
    int Count() const final { return FList.Count(); }
    std::string Get(int Index) const override;
    TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    // Put with the text written by Fill (TCellText&) straight into the
    // item, which holds the old text or none: a writer that makes the text
    // needs no copy of its own. An empty text clears the item, as does a
    // Fill that raises.
    template <class TFill>
    void PutInPlace(int Index, TFill&& Fill);
    void PutObject(int Index, TObject* AObject) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Exchange(int Index1, int Index2) override;
    void Clear() override;
    // Frees every item but keeps the sections, so that a row cleared and
    // filled again makes no new ones; told once.
    void ClearItems();
    const TSparseList_& List() const { return FList; }

    TNotifyEvent OnChange;

protected:
    virtual void DoChange();
    [[noreturn]] virtual void ObjectError();

private:
    TStrItem* NewItem(const std::string& S, int Index);
    void StoreNewItem(int Index, const std::string& S, bool Inserted);
    void DropItem(TStrItem* Item, int Index) noexcept;
    void DropAllItems() noexcept;
    // The pool before the list, next to the list's count.
    TStrItemPool* FPool = nullptr;
    TSparseList_ FList;
};

// A grid's cells by row: a sparse row list made for each row written to,
// freed with the store. The lists lie in blocks: a heap block for each cost
// as much as the row's cells, and no list goes before the store is cleared.
class TGridCellRows {
public:
    explicit TGridCellRows(TSparseBlockSize BlockSize) : FRows(BlockSize) {}
    ~TGridCellRows() { Clear(); }
    TGridCellRows(const TGridCellRows&) = delete;
    TGridCellRows& operator=(const TGridCellRows&) = delete;

    TStringSparseList* Row(int ARow) const { return static_cast<TStringSparseList*>(FRows.Get(ARow)); }
    // The row's list, made on first use; rows of more than 512 columns get
    // large blocks.
    TStringSparseList* EnsureRow(int ARow, int ColCount);
    std::string Get(int ACol, int ARow) const;
    TObject* GetObject(int ACol, int ARow) const;
    void Clear();
    TSparseList_& Rows() { return FRows; }
    const TSparseList_& Rows() const { return FRows; }
    const TStrItemPool& Pool() const { return FPool; }

    // Row lists made, and blocks that hold them.
    std::size_t RowsMade() const { return FMade; }
    std::size_t RowBlocks() const { return FRowBlocks.size(); }

private:
    TStringSparseList* MakeRow(int ARow, int ColCount);
    // Room for one row list.
    struct TRowRoom {
        alignas(TStringSparseList) unsigned char Room[sizeof(TStringSparseList)];
    };
    static constexpr std::size_t kRowBlock = 256;
    // Before the rows: the rows give their items back as they go.
    TStrItemPool FPool;
    TSparseList_ FRows;
    std::vector<std::unique_ptr<TRowRoom[]>> FRowBlocks;
    // Lists made so far; they fill the blocks in order.
    std::size_t FMade = 0;
};

// Reads inline: a grid looks up several cells and views for every cell it
// fills.
inline void* TSparsePointerArray_::ItemAt(int Index) const {
    if (Index == FCachedIndex)
        return FCachedItem;
    // Unsigned, so that a negative index finds no section.
    const std::size_t Section = static_cast<unsigned>(Index) >> FSectionShift;
    void* Item = nullptr;
    if (Section < FDirectory.size() && FDirectory[Section])
        Item = FDirectory[Section][static_cast<unsigned>(Index) & FIndexMask];
    FCachedIndex = Index;
    FCachedItem = Item;
    return Item;
}

// Inline too: a fill stores every cell it makes.
inline void** TSparsePointerArray_::SlotFor(int Index) {
    const std::size_t Section = static_cast<unsigned>(Index) >> FSectionShift;
    if (Index < 0 || Section >= FDirectory.size() || !FDirectory[Section])
        return SlotInNewSection(Index);
    if (Index > FHighIndex)
        FHighIndex = Index;
    FCachedIndex = -1;
    return &FDirectory[Section][static_cast<unsigned>(Index) & FIndexMask];
}

inline void** TSparsePointerArray_::MadeSlot(int Index) const {
    const std::size_t Section = static_cast<unsigned>(Index) >> FSectionShift;
    if (Section >= FDirectory.size() || !FDirectory[Section])
        return nullptr;
    return &FDirectory[Section][static_cast<unsigned>(Index) & FIndexMask];
}

inline void TSparsePointerArray_::Filled(int Index) {
    if (Index > FHighIndex)
        FHighIndex = Index;
    FCachedIndex = -1;
}

inline void TSparsePointerArray_::StoreAt(int Index, void* Item) {
    if (Item)
        *SlotFor(Index) = Item;
    else
        Empty(Index);
}

template <class TDrop>
void TSparsePointerArray_::EmptySlots(TDrop&& Drop) {
    // No item lies past the high index: a row of a few cells walks only
    // those of its section.
    const auto End = static_cast<std::size_t>(FHighIndex + 1);
    std::size_t Base = 0;
    for (std::size_t S = 0; S < FDirectory.size() && Base < End; ++S, Base += FSectionSize) {
        void** Section = FDirectory[S];
        if (!Section)
            continue;
        const std::size_t Last = std::min<std::size_t>(FSectionSize, End - Base);
        for (std::size_t Position = 0; Position < Last; ++Position)
            if (void* Item = Section[Position]) {
                Section[Position] = nullptr;
                Drop(static_cast<int>(Base + Position), Item);
            }
    }
    FHighIndex = -1;
    FCachedIndex = -1;
    FCachedItem = nullptr;
}

inline void* TSparseList_::Get(int Index) const {
    if (Index < 0)
        Error(Index);
    return FItems.ItemAt(Index);
}

inline void** TSparseList_::MadeSlot(int Index) const {
    if (Index < 0)
        Error(Index);
    return FItems.MadeSlot(Index);
}

inline void TSparseList_::Filled(int Index) {
    FItems.Filled(Index);
    FCount = FItems.HighIndex() + 1;
}

inline void TSparseList_::Put(int Index, void* Item) {
    if (Index < 0)
        Error(Index);
    FItems.StoreAt(Index, Item);
    FCount = FItems.HighIndex() + 1;
}

inline TStrItemPool::TSlot* TStrItemPool::TakeSlot() {
    if (TSlot* Slot = FFree) {
        FFree = Slot->Next;
        return Slot;
    }
    if (FNextRoom == FRoomsEnd)
        return TakeSlotInNewBlock();
    return FNextRoom++;
}

// Inline: a result cleared gives back every cell's item.
inline void TStrItemPool::Free(TStrItem* Item, int Column) noexcept {
    const auto C = static_cast<std::size_t>(Column);
    if (Item && FKeeping && Column >= 0 && C < FRings.size() && FRings[C].PutInRoom(Item))
        return;
    FreeOutOfRoom(Item, Column);
}

inline TStrItem* TStrItemPool::MakeEmpty(int Column) {
    const auto C = static_cast<std::size_t>(Column);
    if (Column >= 0 && C < FRings.size() && FRings[C].Count > 0) {
        TStrItem* Kept = FRings[C].Take();
        Kept->FText.clear();
        Kept->FObject = nullptr;
        return Kept;
    }
    TStrItem* Item = ::new (static_cast<void*>(TakeSlot()->Room)) TStrItem{};
    ++FLive;
    return Item;
}

// Inline: a result cleared gives back every cell's item through it.
inline void TStringSparseList::DropItem(TStrItem* Item, int Index) noexcept {
    if (FPool)
        FPool->Free(Item, Index);
    else
        FreeStrItem(Item);
}

// Inline: told for every cell a fill writes.
inline void TStringSparseList::DoChange() {
    if (OnChange)
        OnChange(this);
}

template <class TFill>
void TStringSparseList::PutInPlace(int Index, TFill&& Fill) {
    // Sections stay until the list is cleared: the slot outlives the fill.
    void** Slot = FList.MadeSlot(Index);
    TStrItem* Item = Slot ? static_cast<TStrItem*>(*Slot) : nullptr;
    const bool Made = !Item;
    if (Made)
        Item = FPool ? FPool->MakeEmpty(Index) : MakeStrItem(std::string(), nullptr);
    const bool LongRoom = Item->FText.capacity() > TStrItemPool::kKeptTextRoom;
    bool Filled = false;
    try {
        Fill(Item->FText);
        Filled = true;
        if (!Item->FText.empty() && Made) {
            if (Slot) {
                *Slot = Item;
                FList.Filled(Index);
            } else {
                FList.Put(Index, Item);
            }
        }
    } catch (...) {
        if (!Made)
            FList.Put(Index, nullptr);
        DropItem(Item, Index);
        throw;
    }
    if (Filled && Item->FText.empty()) {
        if (!Made)
            FList.Put(Index, nullptr);
        DropItem(Item, Index);
    } else if (LongRoom && Item->FText.size() <= TStrItemPool::kKeptTextRoom) {
        // As an assigned text: a long text's room is not kept for short ones.
        Item->FText.shrink_to_fit();
    }
    DoChange();
}

inline TStringSparseList* TGridCellRows::EnsureRow(int ARow, int ColCount) {
    TStringSparseList* Store = Row(ARow);
    return Store ? Store : MakeRow(ARow, ColCount);
}
