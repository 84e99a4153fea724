// The cell store: sparse array, counted sparse list, string list of cells
// and the row and column views over a grid's cells.
#include "GridTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Distinct pointers to store; the list never looks behind them.
void* P(int n) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1000 + 16 * n)); }

// Which positions of the list hold which of the P items (-1: absent).
std::vector<int> Contents(const TSparseList_& List, int Upto) {
    std::vector<int> Result;
    // Upto may lie past the list's count, which lets a test check that positions after the last
    // item read as absent.
    for (int I = 0; I < Upto; ++I) {
        void* Item = List.Get(I);
        // Undoes P: P(5) is 0x1000 + 80, and taking 0x1000 off and dividing by 16 gives 5 again.
        // P(0) is 0x1000 and not null, so item 0 can't be mistaken for an absent one.
        Result.push_back(Item ? static_cast<int>((reinterpret_cast<std::uintptr_t>(Item) - 0x1000) / 16) : -1);
    }
    return Result;
}

// Reading must stay free of side effects: near, far and negative indexes all answer null. Storing
// null where nothing is held must not make a directory slot or a section either, and -1 is the
// high index of an empty array.
TEST(SparsePointerArray, ReadsAllocateNothingAndNilStoresMakeNoSection) {
    TSparsePointerArray_ Array(sbSmall);
    for (int Index : {0, 17, 1000000, -5})
        EXPECT_EQ(Array.ItemAt(Index), nullptr) << Index;
    Array.StoreAt(40, nullptr);
    EXPECT_EQ(Array.SlotCount(), 0u);
    EXPECT_EQ(Array.SectionCount(), 0u);
    EXPECT_EQ(Array.HighIndex(), -1);
}

// The directory has one slot for each section up to the highest used, so its size is index /
// section size + 1. With 16 items to a small section, index 17 needs 17 / 16 + 1 = 2 slots and
// 2,000,000 needs 125,001. With 256 to a large one, 255 still fits in the first slot and 256 needs
// a second.
TEST(SparsePointerArray, DirectoryGrowsToTheSectionUsedAndKeepsIt) {
    struct Case {
        const char* Name;
        TSparseBlockSize Size;
        int Index;
        std::size_t Slots;
    };
    const Case Cases[] = {
        {"small, 17", sbSmall, 17, 2},
        {"small, 15", sbSmall, 15, 1},
        {"large, 255", sbLarge, 255, 1},
        {"large, 256", sbLarge, 256, 2},
        {"small, past 65,535 sections", sbSmall, 2'000'000, 125'001},
    };
    for (const Case& C : Cases) {
        TSparsePointerArray_ Array(C.Size);
        Array.StoreAt(C.Index, P(1));
        EXPECT_EQ(Array.SlotCount(), C.Slots) << C.Name;
        // Slots below the used one stay empty, so even with 125,001 slots just one section is
        // made.
        EXPECT_EQ(Array.SectionCount(), 1u) << C.Name;
        EXPECT_EQ(Array.HighIndex(), C.Index) << C.Name;
        EXPECT_EQ(Array.ItemAt(C.Index), P(1)) << C.Name;
        // Taking out the only item brings the high index back to -1 but leaves the section
        // allocated.
        Array.StoreAt(C.Index, nullptr);
        EXPECT_EQ(Array.HighIndex(), -1) << C.Name;
        EXPECT_EQ(Array.SectionCount(), 1u) << C.Name << ": the section stays";
    }
}

TEST(SparsePointerArray, FarIndexesNeverWrapOntoLowOnes) {
    // With a 16-bit directory count, section 65,536 and beyond wrapped over
    // section 0 and wrote over the first rows.
    TSparsePointerArray_ Array(sbSmall);
    Array.StoreAt(3, P(1));
    // Index 1,048,579 lies in section 65,536 at offset 3, the same offset as index 3 in section 0.
    // If the section number were cut to 16 bits, this store would replace P(1).
    Array.StoreAt(65536 * 16 + 3, P(2));
    EXPECT_EQ(Array.ItemAt(3), P(1));
    EXPECT_EQ(Array.ItemAt(65536 * 16 + 3), P(2));
    std::vector<int> Visited;
    // An answer of 0 lets the walk go on. It visits stored items only, in rising order of index,
    // across the gap of empty sections between the two.
    Array.ForEachItem([&](int Index, void*) {
        Visited.push_back(Index);
        return 0;
    });
    EXPECT_EQ(Visited, (std::vector<int>{3, 65536 * 16 + 3}));
}

// Removing the highest item makes the array look downwards for the next one. Index 300 is in
// section 18 and 40 in section 2, so the search has to pass over sections that were never made,
// then go on to index 2 in section 0.
TEST(SparsePointerArray, NilRecomputesTheHighIndexAndTheWalkStopsOnAnswer) {
    TSparsePointerArray_ Array(sbSmall);
    for (int Index : {2, 40, 300})
        Array.StoreAt(Index, P(Index));
    Array.StoreAt(300, nullptr);
    EXPECT_EQ(Array.HighIndex(), 40);
    Array.StoreAt(40, nullptr);
    EXPECT_EQ(Array.HighIndex(), 2);
    Array.StoreAt(500, P(5));
    int Calls = 0;
    // The first answer other than 0 ends the walk and becomes its result. Items 2 and 500 are
    // stored, so a single call shows that 500 was not visited.
    EXPECT_EQ(Array.ForEachItem([&](int Index, void*) {
        ++Calls;
        return Index == 2 ? 7 : 0;
    }),
              7);
    EXPECT_EQ(Calls, 1);
}

// One operation on a prepared list. Expected may be longer than Count, to show that nothing is
// left behind past the end.
struct ListCase {
    const char* Name;
    std::vector<int> Filled;  // positions holding P(position), in order of Put
    std::function<void(TSparseList_&)> Operation;
    // The highest filled position plus one, not the number of stored items: a single item at 4
    // gives 5.
    int Count;
    std::vector<int> Expected;  // items at 0.. (−1 absent)
};

// Count follows the highest stored position. Inserting at 7 into a count of 3 leaves 3 to 6 absent
// and gives 8. Putting null into 5 when only 0 and 5 are filled drops the count from 6 to 1,
// because the gap between them doesn't count. Delete ignores an index that is negative or at the
// count and beyond. Moving 5 to 2 shifts items 2, 3 and 4 up by one.
TEST(SparseList, OperationsMoveItemsAndCount) {
    const ListCase Cases[] = {
        {"insert 7 into count 3", {0, 1, 2}, [](TSparseList_& L) { L.Insert(7, P(9)); }, 8,
         {0, 1, 2, -1, -1, -1, -1, 9}},
        {"insert 1 shifts up", {0, 1, 2}, [](TSparseList_& L) { L.Insert(1, P(9)); }, 4, {0, 9, 1, 2}},
        {"nil into the last of 0 and 5", {0, 5}, [](TSparseList_& L) { L.Put(5, nullptr); }, 1, {0, -1, -1}},
        {"put far", {}, [](TSparseList_& L) { L.Put(4, P(4)); }, 5, {-1, -1, -1, -1, 4}},
        {"delete 1 of 4", {0, 1, 2, 3}, [](TSparseList_& L) { L.Delete(1); }, 3, {0, 2, 3, -1}},
        {"delete past count", {0, 1}, [](TSparseList_& L) { L.Delete(2); }, 2, {0, 1}},
        {"delete negative", {0, 1}, [](TSparseList_& L) { L.Delete(-1); }, 2, {0, 1}},
        {"move 5 to 2 in 6", {0, 1, 2, 3, 4, 5}, [](TSparseList_& L) { L.Move(5, 2); }, 6, {0, 1, 5, 2, 3, 4}},
        {"exchange 0 and 3", {0, 1, 2, 3}, [](TSparseList_& L) { L.Exchange(0, 3); }, 4, {3, 1, 2, 0}},
        {"clear", {0, 1, 2}, [](TSparseList_& L) { L.Clear(); }, 0, {-1, -1, -1}},
    };
    for (const ListCase& C : Cases) {
        // A new list for each case, since the operations leave different contents and counts.
        TSparseList_ List(sbSmall);
        for (int I : C.Filled)
            List.Put(I, P(I));
        C.Operation(List);
        EXPECT_EQ(List.Count(), C.Count) << C.Name;
        EXPECT_EQ(Contents(List, static_cast<int>(C.Expected.size())), C.Expected) << C.Name;
    }
}

// Get, Put and Insert refuse a negative index with an error that names it. This differs from
// Delete, which ignores one, and from the pointer array's ItemAt, which answers null.
TEST(SparseList, NegativeIndexesRaiseTheListError) {
    TSparseList_ List(sbSmall);
    struct Case {
        const char* Name;
        std::function<void()> Call;
        const char* Message;
    };
    const Case Cases[] = {
        {"Get", [&] { List.Get(-1); }, "List index out of bounds (-1)"},
        {"Put", [&] { List.Put(-1, P(1)); }, "List index out of bounds (-1)"},
        {"Insert", [&] { List.Insert(-2, P(1)); }, "List index out of bounds (-2)"},
    };
    for (const Case& C : Cases) {
        // Caught by hand rather than with EXPECT_THROW, because the message has to be compared
        // too. The failure after the call reports an operation that returned normally.
        try {
            C.Call();
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message, C.Message) << C.Name;
        }
    }
}

// Follows one cell through its life: a text, an object beside it, a new text, then an empty text
// that removes both. The change handler counts how often the list reports.
TEST(StringSparseList, TextsObjectsAndChanges) {
    TStringSparseList List(sbSmall);
    int Changes = 0;
    List.OnChange = [&](TObject*) { ++Changes; };
    TObject Marker;
    List.Put(3, "Příliš");
    List.PutObject(3, &Marker);
    // The only cell is at position 3, so the count is 4 although one item is stored.
    EXPECT_EQ(List.Count(), 4);
    EXPECT_EQ(List.Get(3), "Příliš");
    EXPECT_EQ(List.GetObject(3), &Marker);
    // An absent cell reads as an empty text and raises nothing.
    EXPECT_EQ(List.Get(1), "");
    List.Put(3, "žluťoučký");
    EXPECT_EQ(List.GetObject(3), &Marker) << "a new text keeps the object";
    // An empty text removes the cell and its object with it.
    List.Put(3, "");
    EXPECT_EQ(List.GetObject(3), nullptr);
    EXPECT_EQ(List.Count(), 0);
    // The four reports come from the first text, the object, the second text and the empty text.
    // The reads in between report nothing.
    EXPECT_EQ(Changes, 4);
    // A nil object for an absent cell does nothing and raises nothing.
    EXPECT_NO_THROW(List.PutObject(3, nullptr));
    EXPECT_EQ(List.Count(), 0);
}

// An object can only be attached to a stored item, and a cell without text has none. The refusal
// must come before anything is changed: had cell 5 been made on the way, the count would be 6
// instead of 1.
TEST(StringSparseList, AnObjectForAnAbsentCellRaisesAndChangesNothing) {
    TStringSparseList List(sbSmall);
    List.Put(0, "a");
    TObject Marker;
    try {
        List.PutObject(5, &Marker);
        ADD_FAILURE() << "no error";
    } catch (const EStringSparseListError& e) {
        EXPECT_EQ(e.Message, "PutObject to undefined item");
    }
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(List.GetObject(5), nullptr);
}

// An empty text means different things to Put and Insert: Put removes the cell, while Insert
// stores an item with an empty text. The raw list has to be asked, because Get answers an empty
// string in both cases.
TEST(StringSparseList, InsertStoresAnEmptyCellAndMoveKeepsIt) {
    TStringSparseList List(sbSmall);
    List.Put(0, "a");
    List.Put(1, "b");
    // Position 1 becomes a stored empty cell and "b" moves from 1 to 2, which gives a count of 3.
    List.Insert(1, "");
    EXPECT_EQ(List.Count(), 3);
    EXPECT_NE(List.List().Get(1), nullptr) << "an inserted empty cell is stored";
    EXPECT_EQ(List.Get(2), "b");
    // The default move goes through Delete, Insert and PutObject.
    List.Put(5, "f");
    // Position 3 is absent and reads as an empty text. Taking it out draws "f" from 5 to 4.
    // Inserting the empty text at 0 then pushes everything up: "a" lands at 1, "b" at 3 and "f"
    // back at 5.
    List.Move(3, 0);
    EXPECT_EQ(List.Get(0), "");
    EXPECT_NE(List.List().Get(0), nullptr) << "a moved empty cell becomes a stored empty item";
    EXPECT_EQ(List.Get(1), "a");
    EXPECT_EQ(List.Get(5), "f");
}

// Freed items wait in a separate queue for each column, and Make takes from the front of the queue
// of the column it is given. The order matters to rows that are cleared and filled again in the
// same sequence.
TEST(CellItemPool, FreedItemsAreMadeAgainFirstInFirstOutByColumn) {
    TStrItemPool Pool;
    TObject Marker;
    TStrItem* A = Pool.Make("a", &Marker, 1);
    TStrItem* B = Pool.Make("b", nullptr, 1);
    TStrItem* C = Pool.Make("c", nullptr, 3);
    // Kept counts the freed items waiting for reuse, not the ones handed out, so it is still 0
    // after three calls of Make.
    EXPECT_EQ(Pool.Kept(), 0u);
    // B goes back before A although it was made later, so the checks below can tell the order of
    // freeing from the order of making. A stack would hand out A first.
    Pool.Free(B, 1);
    Pool.Free(C, 3);
    Pool.Free(A, 1);
    // Freeing null is allowed and adds nothing, so the number kept is 3.
    Pool.Free(nullptr, 1);
    EXPECT_EQ(Pool.Kept(), 3u);
    // A re-filled result takes its old items in the order it freed them,
    // each column its own.
    EXPECT_EQ(Pool.Make("x", nullptr, 1), B);
    TStrItem* Again = Pool.Make("y", nullptr, 1);
    EXPECT_EQ(Again, A);
    EXPECT_EQ(Again->FText.view(), "y");
    EXPECT_EQ(Again->FObject, nullptr) << "an item made again takes no object from before";
    // The queue of column 1 is empty by now while C still waits in column 3, so a new item has to
    // be made.
    TStrItem* Fresh = Pool.Make("z", nullptr, 1);
    EXPECT_NE(Fresh, C) << "another column's kept item is not taken";
    EXPECT_EQ(Fresh->FText.view(), "z");
    EXPECT_EQ(Pool.Make("w", nullptr, 3), C);
    EXPECT_EQ(Pool.Kept(), 0u);
    // The items were made for columns 1 and 3 but are all freed under column 0. The column passed
    // to Free decides where an item is kept.
    for (TStrItem* Item : {A, B, C, Fresh})
        Pool.Free(Item, 0);
    EXPECT_EQ(Pool.Kept(), 4u);
}

TEST(CellItemPool, TheRingWrapsAndGrowsKeepingTheOrder) {
    TStrItemPool Pool;
    std::vector<TStrItem*> Items;
    for (int I = 0; I < 1000; ++I)
        Items.push_back(Pool.Make(std::to_string(I), nullptr, 0));
    // Freed and made again in turns, many times round the ring, more kept
    // each round than the ring had room for before.
    for (std::size_t Round = 1; Round <= 5; ++Round) {
        // The step shrinks from 5 to 1, so the rounds free 200, 250, 334, 500 and 1000 items. Each
        // round therefore asks the ring to hold more than the one before, from wherever the
        // earlier rounds left its start.
        const std::size_t Step = 6 - Round;
        std::vector<TStrItem*> Freed;
        for (std::size_t I = 0; I < Items.size(); I += Step) {
            Pool.Free(Items[I], 0);
            Freed.push_back(Items[I]);
        }
        EXPECT_EQ(Pool.Kept(), Freed.size()) << Round;
        // Walks the same positions as the freeing loop, with K counting along in Freed. The item
        // from each Make must be the one freed at the same place in the sequence, even when the
        // ring has grown or wrapped meanwhile.
        for (std::size_t I = 0, K = 0; I < Items.size(); I += Step, ++K) {
            Items[I] = Pool.Make("round " + std::to_string(Round), nullptr, 0);
            EXPECT_EQ(Items[I], Freed[K]) << Round << ", " << I;
        }
    }
    EXPECT_EQ(Pool.Kept(), 0u);
    // Position 0 is part of every round, so it carries the text of the last.
    EXPECT_EQ(Items[0]->FText.view(), "round 5");
    for (TStrItem* Item : Items)
        Pool.Free(Item, 0);
    EXPECT_EQ(Pool.Kept(), Items.size());
    // Switching off has to empty the rings as well as stop new items from entering them; all 1000
    // are waiting here.
    Pool.SetKeeping(false);
    EXPECT_EQ(Pool.Kept(), 0u) << "a pool that stops keeping frees what it kept";
    Pool.Free(Pool.Make("freed at once", nullptr, 0), 0);
    EXPECT_EQ(Pool.Kept(), 0u);
    Pool.SetKeeping(true);
    // Kept columns run from 0 to kKeptColumns - 1, so this is the first one past the end. Keeping
    // is on again here, which leaves the column's range as the only reason these two items aren't
    // kept.
    Pool.Free(Pool.Make("far right", nullptr, TStrItemPool::kKeptColumns), TStrItemPool::kKeptColumns);
    Pool.Free(Pool.Make("negative", nullptr, -1), -1);
    EXPECT_EQ(Pool.Kept(), 0u) << "no ring is made for a column out of range";
}

TEST(CellItemPool, ItemsComeFromBlocksThatGoBackWhenNoItemIsLeft) {
    TStrItemPool Pool;
    std::vector<TStrItem*> Items;
    for (int I = 0; I < 3000; ++I)
        Items.push_back(Pool.Make("cell " + std::to_string(I) + " of a long enough text", nullptr, I % 2 ? 5 : 2000));
    EXPECT_EQ(Pool.Live(), Items.size());
    EXPECT_GE(Pool.Blocks(), 2u);
    // 3000 / 100 is 30, so at most 29 blocks may hold the 3000 items, more than 100 to a block on
    // average.
    EXPECT_LT(Pool.Blocks(), Items.size() / 100) << "many items share a block";
    for (int I = 0; I < 3000; ++I)
        EXPECT_EQ(Items[static_cast<std::size_t>(I)]->FText.view(), "cell " + std::to_string(I) + " of a long enough text");
    // An item of a column past the kept ones goes back to its block and is
    // the room of the next new item.
    TStrItem* Far = Items[0];
    Pool.Free(Far, 2000);
    EXPECT_EQ(Pool.Kept(), 0u);
    // The ring of column 7 is empty, so the item comes from the blocks, and the place just given
    // back is used first.
    Items[0] = Pool.Make("again", nullptr, 7);
    EXPECT_EQ(Items[0], Far);
    const std::size_t Blocks = Pool.Blocks();
    // Every second item goes, including Items[0], which was made again for column 7 but is freed
    // under 2000. None of these enters a ring, and the odd items still occupy the blocks.
    for (std::size_t I = 0; I < Items.size(); I += 2)
        Pool.Free(Items[I], 2000);
    EXPECT_EQ(Pool.Blocks(), Blocks) << "blocks with items left in them stay";
    // With keeping on, the column 5 items would go to their ring and still count as live, and
    // their blocks could not be released.
    Pool.SetKeeping(false);
    for (std::size_t I = 1; I < Items.size(); I += 2)
        Pool.Free(Items[I], 5);
    EXPECT_EQ(Pool.Live(), 0u);
    EXPECT_EQ(Pool.Blocks(), 0u) << "a pool without items holds no block";
    Pool.SetKeeping(true);
    // After giving back its last block the pool must be able to start again from nothing.
    TStrItem* Next = Pool.Make("after", nullptr, 1);
    EXPECT_EQ(Next->FText.view(), "after");
    Pool.Free(Next, 1);
    EXPECT_EQ(Pool.Kept(), 1u);
}

TEST(CellItemPool, AnItemMadeAgainKeepsOnlyModestTextRoom) {
    TStrItemPool Pool;
    const std::string Name(40, 'n');
    TStrItem* Item = Pool.Make(Name, nullptr, 2);
    // Only the address is remembered, to see later whether the text buffer is still the same one.
    const char* Room = Item->FText.data();
    Pool.Free(Item, 2);
    Item = Pool.Make(std::string(30, 'm'), nullptr, 2);
    EXPECT_EQ(Item->FText.data(), Room) << "a shorter text of the column fits the room it had";
    Pool.Free(Item, 2);
    // Makes the item's buffer large before it is freed. Without a limit on what is carried over,
    // one long text would leave its 5000 characters of room tied to every short text that follows
    // in that item.
    Item = Pool.Make(std::string(5000, 'x'), nullptr, 2);
    Pool.Free(Item, 2);
    Item = Pool.Make("short", nullptr, 2);
    EXPECT_EQ(Item->FText.view(), "short");
    EXPECT_LE(Item->FText.capacity(), TStrItemPool::kKeptTextRoom) << "a long text's room is given back";
    Pool.Free(Item, 2);
}

// The same limit for a cell that Put overwrites directly, in a list built without a pool. The item
// never passes through Free and Make here, so the overwriting itself has to give up the room.
TEST(CellItemPool, ACellOverwrittenInPlaceKeepsOnlyModestTextRoom) {
    TStringSparseList List(sbSmall);
    // Asks the list again on each use instead of holding a pointer, so a check always sees the
    // item that is stored now. The cast is needed because the list holds untyped pointers.
    auto ItemAt0 = [&] { return static_cast<TStrItem*>(List.List().Get(0)); };
    List.Put(0, std::string(40, 'n'));
    const char* Room = ItemAt0()->FText.data();
    List.Put(0, std::string(30, 'm'));
    EXPECT_EQ(ItemAt0()->FText.data(), Room) << "a shorter text fits the room the cell had";
    List.Put(0, std::string(5000, 'x'));
    List.Put(0, "short");
    EXPECT_EQ(List.Get(0), "short");
    EXPECT_LE(ItemAt0()->FText.capacity(), TStrItemPool::kKeptTextRoom) << "a long text's room is given back";
}

// PutInPlace hands the cell's own text to a function that fills it, and afterwards must leave what
// Put would have left. The same steps run on a list with its own items and on one that takes them
// from a pool.
TEST(CellItemPool, AWriteInPlaceActsAsPutAndAFailedWriteLeavesNoText) {
    TStrItemPool Pool;
    TStringSparseList Heap(sbSmall);
    TStringSparseList Pooled(sbSmall, &Pool);
    for (TStringSparseList* List : {&Heap, &Pooled}) {
        const char* Name = List == &Heap ? "heap" : "pooled";
        int Changes = 0;
        List->OnChange = [&Changes](TObject*) { ++Changes; };
        auto ItemAt = [List](int Index) { return static_cast<TStrItem*>(List->List().Get(Index)); };
        auto Write = [List](int Index, const std::string& Text) {
            List->PutInPlace(Index, [&Text](TCellText& Cell) { Cell.assign(Text); });
        };
        // Throws after part of the text is written, so both the old text and the unfinished one
        // are at stake.
        auto Raise = [List](int Index) {
            List->PutInPlace(Index, [](TCellText& Cell) {
                Cell.assign("half");
                throw std::runtime_error("fill failed");
            });
        };
        Write(3, "Příliš žluťoučký kůň úpěl ďábelské ódy");
        EXPECT_EQ(List->Get(3), "Příliš žluťoučký kůň úpěl ďábelské ódy") << Name;
        EXPECT_EQ(List->Count(), 4) << Name;
        TStrItem* Item = ItemAt(3);
        Write(3, "kratší");
        EXPECT_EQ(ItemAt(3), Item) << Name << ": the cell is written in its own item";
        EXPECT_EQ(List->Get(3), "kratší") << Name;
        Write(3, std::string(5000, 'x'));
        Write(3, "short");
        EXPECT_LE(ItemAt(3)->FText.capacity(), TStrItemPool::kKeptTextRoom) << Name << ": long room given back";
        // Cell 1 was never written. The item made ready for the function must not stay in the list
        // when the text comes out empty, though the write is still reported.
        Write(1, "");
        EXPECT_EQ(ItemAt(1), nullptr) << Name << ": an empty text stores no item";
        Write(3, "");
        EXPECT_EQ(ItemAt(3), nullptr) << Name << ": an empty text clears the cell";
        EXPECT_EQ(List->Count(), 0) << Name;
        // The writes so far are four to cell 3, the empty one to cell 1 and the one that emptied
        // cell 3.
        EXPECT_EQ(Changes, 6) << Name << ": told once for each write";
        Write(0, "old record");
        EXPECT_THROW(Raise(0), std::runtime_error) << Name;
        EXPECT_EQ(ItemAt(0), nullptr) << Name << ": a failed write shows no old text, nor half a new one";
        // Here the cell did not exist before, so the item prepared for the failed write has to
        // disappear again and the count must stay 0.
        EXPECT_THROW(Raise(2), std::runtime_error) << Name;
        EXPECT_EQ(ItemAt(2), nullptr) << Name;
        EXPECT_EQ(List->Count(), 0) << Name;
        // The handler refers to this round's Changes, which ends with the loop body, and Pooled is
        // written again after the loop.
        List->OnChange = nullptr;
    }
    // Live counts the items in use together with the kept ones. Equal numbers mean that no item is
    // still out, as both lists are empty here.
    EXPECT_EQ(Pool.Live(), Pool.Kept()) << "every item of a cleared or failed write went back to the pool";
    // A kept item written again in place: its own, with only modest room.
    Pooled.Put(5, std::string(5000, 'x'));
    const TStrItem* Long = static_cast<TStrItem*>(Pooled.List().Get(5));
    Pooled.ClearItems();
    // The item that ClearItems gave back waits under column 5, so writing position 5 again
    // receives the same one. It must arrive without the 5000 characters of room it had.
    Pooled.PutInPlace(5, [](TCellText& Cell) { Cell.assign("short"); });
    const auto* Again = static_cast<TStrItem*>(Pooled.List().Get(5));
    EXPECT_EQ(Again, Long);
    EXPECT_EQ(Again->FText.view(), "short");
    EXPECT_EQ(Again->FObject, nullptr);
    EXPECT_LE(Again->FText.capacity(), TStrItemPool::kKeptTextRoom);
}

TEST(CellItemPool, WritesInPlaceAcrossSectionsAreSeenAndAllClearedItemsGoBack) {
    // Cells in the first section, in a later one made already, in one not
    // made yet; each looked up empty first, so that a stale look-up would show.
    struct TCase {
        const char* Name;
        std::vector<int> Cells;
        // Cleared again before the clear of the row: the high index drops.
        std::vector<int> Emptied;
    };
    const TCase Cases[] = {
        {"first section", {0, 3, 15}, {}},
        {"a section made before", {16, 2, 20, 31}, {}},
        {"sections not made yet", {300, 40, 1}, {}},
        {"the highest cell emptied", {5, 100, 17}, {100}},
        {"every cell emptied", {4, 64}, {64, 4}},
    };
    for (const TCase& Case : Cases) {
        TStrItemPool Pool;
        TStringSparseList List(sbSmall, &Pool);
        int High = -1;
        for (int Index : Case.Cells) {
            EXPECT_EQ(List.Get(Index), "") << Case.Name << " " << Index;
            const std::string Text = "cell " + std::to_string(Index);
            List.PutInPlace(Index, [&Text](TCellText& Cell) { Cell.assign(Text); });
            EXPECT_EQ(List.Get(Index), Text) << Case.Name << ": the written cell is read back at once";
            High = std::max(High, Index);
            // The count never falls while cells are added in mixed order: 16, 2, 20 and 31 give
            // 17, 17, 21 and 32.
            EXPECT_EQ(List.Count(), High + 1) << Case.Name;
        }
        for (int Index : Case.Emptied)
            List.PutInPlace(Index, [](TCellText& Cell) { Cell.clear(); });
        List.ClearItems();
        EXPECT_EQ(List.Count(), 0) << Case.Name;
        for (int Index : Case.Cells)
            EXPECT_EQ(List.List().Get(Index), nullptr) << Case.Name << " " << Index;
        EXPECT_EQ(Pool.Kept(), Pool.Live()) << Case.Name << ": every item went back to the pool";
        // Each cell has a column of its own, so no write reuses the item of another cell, and the
        // pool ends with exactly one item for each cell written.
        EXPECT_EQ(Pool.Live(), Case.Cells.size()) << Case.Name;
    }
}

// Runs the same mixed sequence on both kinds of list and compares them cell by cell, so the pool
// can't change what a list shows.
TEST(CellItemPool, PooledListsBehaveAsHeapListsAndGiveEveryItemBack) {
    // Declared outside the inner block so that it outlives the list that uses it: Pooled gives its
    // items back when it is destroyed.
    TStrItemPool Pool;
    TObject Marker;
    std::size_t KeptAfterClear = 0, KeptBeforeEnd = 0, StoredAtEnd = 0;
    {
        TStringSparseList Heap(sbSmall);
        TStringSparseList Pooled(sbSmall, &Pool);
        for (TStringSparseList* List : {&Heap, &Pooled}) {
            List->Put(0, "a");
            List->Put(4, "Příliš žluťoučký kůň úpěl ďábelské ódy");
            List->PutObject(4, &Marker);
            List->Insert(2, "");
            List->Put(1, "b");
            List->Put(1, "");
            List->Delete(0);
            // The insertion at 2 pushed the long text from 4 to 5 and the deletion at 0 drew it
            // back to 4, so this moves that text with its object to the front.
            List->Move(4, 0);
            List->Put(7, "h");
            List->ClearItems();
            // The first round works on Heap and leaves the pool alone, so the value that counts is
            // the one from the second round.
            KeptAfterClear = Pool.Kept();
            List->Put(2, "again");
            List->Put(3, "more");
        }
        ASSERT_EQ(Pooled.Count(), Heap.Count());
        for (int I = 0; I < Heap.Count(); ++I) {
            EXPECT_EQ(Pooled.Get(I), Heap.Get(I)) << I;
            EXPECT_EQ(Pooled.GetObject(I), Heap.GetObject(I)) << I;
        }
        EXPECT_GT(KeptAfterClear, Pool.Kept()) << "the cleared cells' items are made again";
        KeptBeforeEnd = Pool.Kept();
        // Counts the items that Pooled still holds, which should be added to the kept ones once
        // the block ends.
        Pooled.List().ForEachItem([&](int, void*) {
            ++StoredAtEnd;
            return 0;
        });
    }
    EXPECT_EQ(Pool.Kept(), KeptBeforeEnd + StoredAtEnd) << "a list that goes gives its items back";
}

TEST(CellItemPool, RowsClearedAndFilledAgainTakeBackTheirOwnItems) {
    TGridCellRows Rows(sbLarge);
    TObject Marker;
    constexpr int RowCount = 3000;
    // Column 2 holds names longer than a string keeps in itself.
    auto Fill = [&](const std::string& Prefix) {
        for (int R = 0; R < RowCount; ++R)
            for (int C = 0; C < 5; ++C)
                Rows.EnsureRow(R, 5)->Put(C, Prefix + (C == 2 ? "Příliš žluťoučký kůň " : "") +
                                                 std::to_string(R * 5 + C));
    };
    // Lists the address of each item and of its text buffer, cell by cell, 30,000 pointers in all.
    // Comparing two such lists shows at once whether a refill moved any cell to another item or
    // gave it a new buffer.
    auto Items = [&] {
        std::vector<const void*> All;
        for (int R = 0; R < RowCount; ++R)
            for (int C = 0; C < 5; ++C) {
                const auto* Item = static_cast<const TStrItem*>(Rows.Row(R)->List().Get(C));
                All.push_back(Item);
                All.push_back(Item->FText.data());
            }
        return All;
    };
    Fill("first ");
    Rows.Row(7)->PutObject(2, &Marker);
    const std::vector<const void*> First = Items();
    // Clears in the order in which Fill writes the rows. Each column's queue then holds its items
    // from row 0 upwards, and the refill takes them out in the same order.
    for (int R = 0; R < RowCount; ++R)
        Rows.Row(R)->ClearItems();
    EXPECT_EQ(Rows.Pool().Kept(), 5u * RowCount);
    EXPECT_EQ(Rows.Row(7)->Count(), 0);
    EXPECT_EQ(Rows.Get(2, 7), "");
    // "again " is as long as "first ", so each new text fits into the buffer that its cell had.
    Fill("again ");
    EXPECT_EQ(Rows.Pool().Kept(), 0u);
    EXPECT_EQ(Items(), First) << "each cell has the item and the text room it had";
    // Get takes the column first and then the row. Row 7, column 2 holds 7 * 5 + 2 = 37.
    EXPECT_EQ(Rows.Get(2, 7), "again Příliš žluťoučký kůň 37");
    EXPECT_EQ(Rows.GetObject(2, 7), nullptr) << "the cleared cell's object stays behind";
    EXPECT_EQ(Rows.Get(4, RowCount - 1), "again " + std::to_string(5 * RowCount - 1));
    Rows.Clear();
    EXPECT_EQ(Rows.Pool().Kept(), 0u) << "the rows that go keep nothing";
    Rows.EnsureRow(0, 5)->Put(0, "after");
    Rows.Row(0)->ClearItems();
    EXPECT_EQ(Rows.Pool().Kept(), 1u) << "the store keeps again after it was cleared";
}

TEST(CellItemPool, RowListsLieInBlocksAndGoWithTheStore) {
    TGridCellRows Rows(sbLarge);
    constexpr int Made = 600;
    for (int R = 0; R < Made; ++R)
        Rows.EnsureRow(2 * R, 5)->Put(R % 5, "r" + std::to_string(R));
    TStringSparseList* Row10 = Rows.Row(10);
    EXPECT_EQ(Rows.EnsureRow(10, 5), Row10) << "a row's list is made once";
    EXPECT_EQ(Rows.RowsMade(), static_cast<std::size_t>(Made));
    // The 600 lists share three blocks instead of being allocated one by one.
    EXPECT_EQ(Rows.RowBlocks(), 3u);
    // Moves only the pointer to the list, so row 0 now has the very list that was row 10. That row
    // was made with R = 5, which put "r5" at column 0.
    Rows.Rows().Move(10, 0);
    EXPECT_EQ(Rows.Row(0), Row10);
    EXPECT_EQ(Rows.Get(0, 0), "r5");
    // The last row, 1198, lies past the range that the move shifted. It was made with R = 599, and
    // 599 % 5 is 4.
    EXPECT_EQ(Rows.Get(4, 2 * (Made - 1)), "r" + std::to_string(Made - 1));
    Rows.Clear();
    EXPECT_EQ(Rows.RowsMade(), 0u);
    EXPECT_EQ(Rows.RowBlocks(), 0u);
    EXPECT_EQ(Rows.Pool().Live(), 0u) << "every row gave its items back";
    EXPECT_EQ(Rows.Row(0), nullptr);
    Rows.EnsureRow(3, 5)->Put(1, "again");
    EXPECT_EQ(Rows.Get(1, 3), "again");
    EXPECT_EQ(Rows.RowBlocks(), 1u);
}

class GridViews : public ::testing::Test {
protected:
    GridViews() : Grid(Form.AddGrid(4, 6, 300, 200)) {}
    // Must stay declared before Grid, because Grid's initialiser calls AddGrid on it and members
    // are initialised in the order of declaration.
    gridkit::GridForm Form;
    gridkit::TProbeGrid* Grid;
};

// A view stores its row or column as one signed number: row n is n + 1 and column n is -(n + 1),
// so row 4 gives 5 and column 0 gives -1. Zero belongs to neither, and a view made with it has no
// positions.
TEST_F(GridViews, SignedIndexesCountAndAddTheFirstEmptyPosition) {
    TStringGrid_Strings* Row4 = Grid->Rows(4);
    TStringGrid_Strings* Col0 = Grid->Cols(0);
    EXPECT_EQ(Row4->SignedIndex(), 5);
    EXPECT_EQ(Col0->SignedIndex(), -1);
    EXPECT_EQ(Row4->Count(), 4);
    EXPECT_EQ(Col0->Count(), 6);
    EXPECT_EQ(TStringGrid_Strings(Grid, 0).Count(), 0);

    EXPECT_EQ(Col0->Add("title"), 0) << "the title row is the first position tried";
    EXPECT_EQ(Grid->GetCells(0, 0), "title");
    for (int C = 0; C < 4; ++C)
        Grid->SetCells(C, 4, "x" + std::to_string(C));
    // Remembered after the row is full, so the refused Add can be shown to repaint nothing.
    const int Written = Grid->Repaints;
    EXPECT_EQ(Row4->Add("more"), -1) << "a full row view does not grow the grid";
    EXPECT_EQ(Grid->Repaints, Written);
    for (int C = 0; C < 4; ++C)
        EXPECT_EQ(Grid->GetCells(C, 4), "x" + std::to_string(C));
}

// Neither reading nor clearing may create a row's store. The first write makes one for its own row
// and leaves the next row without.
TEST_F(GridViews, AnUnwrittenRowMakesNoStore) {
    TStringGrid_Strings* Row2 = Grid->Rows(2);
    EXPECT_EQ(Row2->Get(1), "");
    EXPECT_EQ(Grid->GetCells(3, 5), "");
    Row2->Clear();
    EXPECT_EQ(Grid->CellRowStore(2), nullptr);
    EXPECT_EQ(Grid->CellRows().Items().SectionCount(), 0u);
    Grid->SetCells(1, 2, "b");
    EXPECT_NE(Grid->CellRowStore(2), nullptr);
    EXPECT_EQ(Grid->CellRowStore(3), nullptr);
}

TEST_F(GridViews, ClearEmptiesOnlyItsRowOrColumn) {
    // Every text has at least the comma in it, so an empty cell below can only come from one of
    // the two clears.
    for (int R = 0; R < 6; ++R)
        for (int C = 0; C < 4; ++C)
            Grid->SetCells(C, R, std::to_string(C) + "," + std::to_string(R));
    Grid->Rows(2)->Clear();
    Grid->Cols(3)->Clear();
    for (int R = 0; R < 6; ++R)
        for (int C = 0; C < 4; ++C)
            EXPECT_EQ(Grid->GetCells(C, R).empty(), R == 2 || C == 3) << C << "," << R;
}

TEST_F(GridViews, AssignBatchesAndRaisesForAnObjectWithoutText) {
    TStringList Source;
    Source.Add("jedna");
    Source.Add("dvě");
    Grid->Log.clear();
    Grid->Rows(1)->Assign(&Source);
    EXPECT_EQ(Grid->GetCells(0, 1), "jedna");
    EXPECT_EQ(Grid->GetCells(1, 1), "dvě");
    // One pair for the two strings: the updates are bracketed around the whole assignment and not
    // around each cell.
    EXPECT_EQ(Grid->Log, (std::vector<std::string>{"update on", "update off"}));

    TObject Marker;
    Source.Clear();
    // An empty text stores no item, so the object that comes with it has nothing to attach to and
    // the assignment raises halfway. The update must still be closed on that path, or the grid
    // would stay in its updating state.
    Source.AddObject("", &Marker);
    Grid->Log.clear();
    EXPECT_THROW(Grid->Rows(3)->Assign(&Source), EStringSparseListError);
    EXPECT_EQ(Grid->Log, (std::vector<std::string>{"update on", "update off"})) << "the update ends anyway";
}

}  // namespace
