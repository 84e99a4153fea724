#pragma once
// Result buffers of the console: zero-filled memory blocks with their sizes.
// A block of n bytes is n + 1 bytes long, so that it always ends in a zero.

#include <cstddef>
#include <memory>
#include <vector>

class TBaseMemResult {
public:
    TBaseMemResult() = default;
    virtual ~TBaseMemResult() = default;
    TBaseMemResult(const TBaseMemResult&) = delete;
    TBaseMemResult& operator=(const TBaseMemResult&) = delete;

    char* Memory() const { return FMemory.get(); }
    int Size() const { return FSize; }

protected:
    std::unique_ptr<char[]> FMemory;
    int FSize = 0;
};

class TSetMemResult : public TBaseMemResult {
public:
    // Frees the first block; a size above 0 gets a new zero-filled one.
    void SetSize(int Size);
    // Resizes the second block, keeping its content and zero-filling what is
    // added; 0 frees it.
    void SetSize2(int Size);
    // Frees every block of the list, the second block and the current-block
    // reference.
    void Clear();

    char* Memory2() const { return FMemory2.get(); }
    int Size2() const { return FSize2; }
    int BlockCount() const { return static_cast<int>(FBlocks.size()); }
    char* Current() const { return FCurrent; }

private:
    std::vector<std::unique_ptr<char[]>> FBlocks;
    char* FCurrent = nullptr;
    std::unique_ptr<char[]> FMemory2;
    int FSize2 = 0;
};

class TGetMemResult : public TBaseMemResult {};
