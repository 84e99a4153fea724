// Growable integer arrays, the page-file slots and the record pages.

#include "cMOQuery.h"

#include "Conversions.h"
#include "KelErrors.h"
#include "WinDirs.h"
#include "WinError.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Capacities are multiples of this step, so adding rows one by one reallocates once in a hundred
// additions.
constexpr int kGrowStep = 100;
constexpr int kSlotCount = 255;
// Further names of a slot whose name another process holds.
constexpr int kInstanceCount = 1000;

// Process-wide and used by the main thread only. Beyond the 255 slots of
// the table further slots are numbered on, so that a page store is never
// refused for the want of a name.
std::vector<bool>& Slots() {
    // Never destroyed: stores freed by other objects at the program's exit
    // still give their slots back.
    static std::vector<bool>& slots = *new std::vector<bool>(kSlotCount, false);
    return slots;
}

// Pads to at least three digits, so 7 gives "007", while 1000 keeps its four.
std::string ThreeDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

}  // namespace

// TIntDymArray

TIntDymArray::~TIntDymArray() { Clear(); }

void TIntDymArray::Reserve(int n) {
    if (n <= FCapacity)
        return;
    // Rounds up to a whole step: n = 101 gives (101 + 99) / 100 * 100 = 200. Only the first block
    // comes zeroed; what realloc adds is undefined until Add or a copy fills it.
    const int capacity = (n + kGrowStep - 1) / kGrowStep * kGrowStep;
    void* grown = FData ? std::realloc(FData, static_cast<std::size_t>(capacity) * sizeof(std::int32_t))
                        : std::calloc(static_cast<std::size_t>(capacity), sizeof(std::int32_t));
    // FData still points to the old block here, so the array survives a failed growth unchanged.
    if (!grown)
        throw std::bad_alloc();
    FData = static_cast<std::int32_t*>(grown);
    FCapacity = capacity;
}

// The reference points into the block and goes stale with the next growth, which may move it.
std::int32_t& TIntDymArray::Add() {
    if (FCount == FCapacity)
        Reserve(FCapacity + kGrowStep);
    std::int32_t& item = FData[FCount++];
    item = 0;
    return item;
}

std::int32_t& TIntDymArray::Items(int i) {
    if (i < 0 || i >= FCount)
        throw EKel(20517);
    return FData[i];
}

void TIntDymArray::Delete(int i) {
    if (i < 0 || i >= FCount)
        throw EKel(20517);
    std::memmove(FData + i, FData + i + 1, static_cast<std::size_t>(FCount - i - 1) * sizeof(std::int32_t));
    --FCount;
}

// Clamps to 0..FCapacity and does not allocate: with a capacity of 200, a count of 250 becomes
// 200. Reserve the room first, as Unfilter does.
void TIntDymArray::SetCount(int n) { FCount = n < 0 ? 0 : (n > FCapacity ? FCapacity : n); }

void TIntDymArray::Clear() {
    std::free(FData);
    FData = nullptr;
    FCount = 0;
    FCapacity = 0;
}

// Slots

int FindFreeTmpSlot() {
    std::vector<bool>& slots = Slots();
    // The lowest free number wins, so released slots are used again before the table grows.
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) {
            slots[i] = true;
            return static_cast<int>(i);
        }
    slots.push_back(true);
    return static_cast<int>(slots.size()) - 1;
}

void ReleaseTmpSlot(int Slot) {
    std::vector<bool>& slots = Slots();
    if (Slot >= 0 && static_cast<std::size_t>(Slot) < slots.size())
        slots[static_cast<std::size_t>(Slot)] = false;
}

// The instance stands before the slot: slot 7 with instance 12 gives "A012007.TMP".
std::string MakeTmpFileName(int Slot, int Instance) {
    std::string dir;
    if (!GetTempPath(dir) || dir.empty())
        throw Exception("Nelze zjistit knihovnu TEMP");
    if (dir.back() != PathDelim)
        dir += PathDelim;
    return dir + "A" + ThreeDigits(Instance) + ThreeDigits(Slot) + ".TMP";
}

// TmpFile

TmpFile::TmpFile() {
    SlotNo = FindFreeTmpSlot();
    try {
        FileName = MakeTmpFileName(SlotNo);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the slot has to
        // be given back here.
        ReleaseTmpSlot(SlotNo);
        throw;
    }
}

TmpFile::~TmpFile() {
    // Unconditionally: a file made while UseFile was on goes with its owner.
    if (FOpen)
        ::CloseHandle(Handle);
    FOpen = false;
    if (FOwnsFile)
        ::DeleteFile(FileName);
    // Last, so that the slot's number is not handed out while the old file may still be there.
    ReleaseTmpSlot(SlotNo);
}

void TmpFile::OpenFile() {
    if (!UseFile || FOpen)
        return;
    // A file made earlier is opened with its contents kept. For an empty one DeleteTmpFile must
    // come first, as in ReopenFile.
    if (FOwnsFile) {
        Handle = ::CreateFile(FileName, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY);
    } else {
        Handle = INVALID_HANDLE_VALUE;
        // Only a file this object makes itself is ever used or deleted.
        for (int instance = 0; instance < kInstanceCount; ++instance) {
            const std::string name = MakeTmpFileName(SlotNo, instance);
            // CREATE_NEW fails on an existing name instead of opening it, so a foreign file is
            // left alone and the next instance is tried.
            Handle = ::CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY);
            if (Handle != INVALID_HANDLE_VALUE) {
                FileName = name;
                FOwnsFile = true;
                break;
            }
            // Any other error, such as a missing directory, would meet the next names too, so the
            // search ends.
            if (GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
    }
    if (Handle == INVALID_HANDLE_VALUE)
        throw EKel(20513);
    FOpen = true;
}

// FOwnsFile stays set, so the file remains on disk and OpenFile can take it up again.
void TmpFile::CloseFile() {
    if (!UseFile || !FOpen)
        return;
    ::CloseHandle(Handle);
    Handle = 0;
    FOpen = false;
}

void TmpFile::DeleteTmpFile() {
    if (!UseFile || !FOwnsFile)
        return;
    ::DeleteFile(FileName);
    FOwnsFile = false;
}

// Leaves an empty file. The handle is closed first because the file is opened without sharing, and
// the deletion clears FOwnsFile, which makes OpenFile create a new file.
void TmpFile::ReopenFile() {
    if (!UseFile)
        return;
    CloseFile();
    DeleteTmpFile();
    OpenFile();
}

void TmpFile::CheckHandle() const {
    if (!FOpen || Handle == INVALID_HANDLE_VALUE)
        throw EKel(20513);
}

void TmpFile::SeekTo(std::int64_t Offset) {
    if (!UseFile)
        return;
    CheckHandle();
    if (!::SetFilePointerEx(Handle, Offset, nullptr, FILE_BEGIN))
        throw EKel(20513);
}

void TmpFile::WriteBlock(const void* Buffer, int N) {
    if (!UseFile)
        return;
    CheckHandle();
    // The count decides, not the call's answer: a failed call leaves it short just as a full disk
    // does.
    DWORD written = 0;
    ::WriteFile(Handle, Buffer, static_cast<DWORD>(N), written);
    if (static_cast<int>(written) < N)
        throw EKel(20515, "Zápis na disk error!\n\rzapsáno celkem " + IntToStr(written) +
                              "\n\rpožadavek na zápis byl " + IntToStr(N));
}

void TmpFile::ReadBlock(void* Buffer, int N) {
    if (!UseFile)
        return;
    CheckHandle();
    DWORD read = 0;
    ::ReadFile(Handle, Buffer, static_cast<DWORD>(N), read);
    if (static_cast<int>(read) < N)
        throw EKel(20514);
}

// TMemoryPage

TMemoryPage::TMemoryPage(TIntDymArray* ARowIndex) : RowIndex(ARowIndex) {}

TMemoryPage::~TMemoryPage() {
    try {
        Done();
    } catch (...) {
        // The page file goes with the TmpFile part anyway.
    }
}

namespace {

std::unique_ptr<char[]> ZeroedPage(int pageSize) {
    // The extra byte stays zero, so a text that fills the last field of the last record still has
    // an end.
    auto page = std::make_unique<char[]>(static_cast<std::size_t>(pageSize) + 1);
    std::memset(page.get(), 0, static_cast<std::size_t>(pageSize) + 1);
    return page;
}

}  // namespace

void TMemoryPage::Initialize(int ARecordSize) {
    Done();
    ReopenFile();
    RecordSize = ARecordSize;
    // A record size of 0, as from a query without columns, is refused here.
    PageSize = ARecordSize * RecordsPerPage;
    if (PageSize <= 0)
        throw EKel(20512);
    try {
        SwapBuffer = ZeroedPage(PageSize);
        BlankPage = ZeroedPage(PageSize);
    } catch (const std::bad_alloc&) {
        SwapBuffer.reset();
        throw EKel(20512);
    }
    Initialized = true;
}

// Record size and buffers stay, so records can be added again at once. CurrentFilePage must go
// back to -1, or SwapBuffer's old contents would pass for a page of the new file.
void TMemoryPage::Clear() {
    Pages.clear();
    ReopenFile();
    FilePageCount = 0;
    RecordCount = 0;
    CurrentFilePage = -1;
}

void TMemoryPage::Done() {
    if (!Initialized)
        return;
    Clear();
    SwapBuffer.reset();
    BlankPage.reset();
    Initialized = false;
}

void TMemoryPage::AddMemoryPage() {
    if (PageSize == 0)
        throw EKel(20511);
    Pages.push_back(ZeroedPage(PageSize));
}

void TMemoryPage::AppendFilePage() {
    // File page k starts at k * PageSize. The product is taken in 64 bits, as the file may outgrow
    // an int.
    SeekTo(static_cast<std::int64_t>(FilePageCount) * PageSize);
    WriteBlock(BlankPage.get(), PageSize);
    ++FilePageCount;
}

void TMemoryPage::AddPage() {
    // Pages are numbered with those in memory first and those in the file after them. A memory
    // page added later would shift the number of each file page.
    if (UseFile && MemoryPageCount() >= MaxMemoryPages)
        AppendFilePage();
    else
        AddMemoryPage();
}

// Returns null when no page holds the record yet, which NewRecord takes as the sign to add one. If
// a page held 100 records, record 250 would be the 50th after the start of page 2. An address in
// SwapBuffer holds until another file page is loaded.
char* TMemoryPage::RecordOf(int Record) {
    if (Record < 0)
        return nullptr;
    const int page = Record / RecordsPerPage;
    const int memoryPages = MemoryPageCount();
    char* base = nullptr;
    if (page < memoryPages) {
        base = Pages[static_cast<std::size_t>(page)].get();
    } else {
        if (page - memoryPages >= FilePageCount)
            return nullptr;
        EnsureFilePage(page);
        base = SwapBuffer.get();
    }
    return base + static_cast<std::size_t>(Record % RecordsPerPage) * static_cast<std::size_t>(RecordSize);
}

char* TMemoryPage::RecordAddress(int Row) { return RecordOf(MapRow(Row)); }

char* TMemoryPage::NewRecord() {
    if (!Initialized)
        throw EKel(20501);
    // The record number itself, as every record is new at the end.
    char* p = RecordOf(RecordCount);
    if (!p) {
        AddPage();
        p = RecordOf(RecordCount);
        if (!p)
            throw EKel(20503);
    }
    ++RecordCount;
    return p;
}

void TMemoryPage::DropLastRecord() {
    if (RecordCount <= 0)
        return;
    // NewRecord hands out the bytes as they are, so they are zeroed for the next record. The page
    // itself is kept.
    if (char* p = RecordOf(RecordCount - 1))
        std::memset(p, 0, static_cast<std::size_t>(RecordSize));
    --RecordCount;
}

void TMemoryPage::EnsureFilePage(int Page) {
    if (Page == CurrentFilePage)
        return;
    // Both steps use the one SwapBuffer, so changes must reach the file before the next page
    // overwrites them.
    WriteBackPage();
    LoadFilePage(Page);
}

void TMemoryPage::WriteBackPage() {
    // Changes are not tracked: outside read-only mode a page is written back on each swap.
    if (!UseFile || ReadOnly || CurrentFilePage < 0)
        return;
    const int k = CurrentFilePage - MemoryPageCount();
    if (k >= FilePageCount)
        throw EKel(20518, "ERROR WriteAPageToFile -stránka " + IntToStr(k));
    SeekTo(static_cast<std::int64_t>(k) * PageSize);
    WriteBlock(SwapBuffer.get(), PageSize);
}

void TMemoryPage::LoadFilePage(int Page) {
    // Page counts the memory pages too: with 4 of them, page 6 is file page 2.
    const int k = Page - MemoryPageCount();
    if (k >= FilePageCount)
        throw EKel(20518, "ERROR ReadAPageFromFile -stránka " + IntToStr(k));
    SeekTo(static_cast<std::int64_t>(k) * PageSize);
    ReadBlock(SwapBuffer.get(), PageSize);
    CurrentFilePage = Page;
}

// Reads a single field without swapping pages. For a record in the file the result lies in
// FieldBuffer and holds until the next such call; Size may come back smaller than the field.
char* TMemoryPage::FieldAddress(int Column, int Row, int& Size) {
    const int r = MapRow(Row);
    const std::size_t column = static_cast<std::size_t>(Column);
    Size = FieldSizes[column];
    const int memoryRecords = MemoryPageCount() * RecordsPerPage;
    if (r >= 0 && r < memoryRecords)
        return Pages[static_cast<std::size_t>(r / RecordsPerPage)].get() +
               static_cast<std::size_t>(r % RecordsPerPage) * static_cast<std::size_t>(RecordSize) +
               FieldOffsets[column];
    FieldBuffer.fill('\0');
    // A field larger than the buffer is read as far as it holds.
    const int n = Size < static_cast<int>(FieldBuffer.size()) - 1 ? Size : static_cast<int>(FieldBuffer.size()) - 1;
    // File pages hold whole records without gaps, so no page number is needed: with 400 records in
    // memory, 50 bytes a record and a field offset of 10, record 403 is read at 10 + 3 * 50 = 160.
    SeekTo(FieldOffsets[column] + static_cast<std::int64_t>(r - memoryRecords) * RecordSize);
    ReadBlock(FieldBuffer.data(), n);
    Size = n;
    return FieldBuffer.data();
}

void TMemoryPage::SetReadOnly(bool Value) {
    // FieldAddress reads the file past SwapBuffer, so pending changes go out first, and before the
    // flag is set, since WriteBackPage does nothing in read-only mode.
    if (Value && CurrentFilePage >= 0)
        WriteBackPage();
    ReadOnly = Value;
}
