/*
 * Allocates the zeroed blocks behind the result buffers. Resizing the first block discards its
 * content, while the second is copied into a fresh block.
 */
#include "uMemResult.h"

#include <algorithm>
#include <cstring>

namespace {

std::unique_ptr<char[]> ZeroBlock(int size) {
    // value-initialised: every byte zero, the final one too
    return std::make_unique<char[]>(static_cast<std::size_t>(size) + 1);
}

}  // namespace

void TSetMemResult::SetSize(int Size) {
    FMemory.reset();
    FSize = 0;
    if (Size <= 0)
        return;
    FMemory = ZeroBlock(Size);
    FSize = Size;
}

void TSetMemResult::SetSize2(int Size) {
    if (Size <= 0) {
        FMemory2.reset();
        FSize2 = 0;
        return;
    }
    std::unique_ptr<char[]> grown = ZeroBlock(Size);
    // Going from 10 bytes to 4 copies 4; from 4 to 10 also copies 4 and leaves the rest zero.
    if (FMemory2)
        std::memcpy(grown.get(), FMemory2.get(), static_cast<std::size_t>(std::min(Size, FSize2)));
    FMemory2 = std::move(grown);
    FSize2 = Size;
}

// The first block and its size stay as they are.
void TSetMemResult::Clear() {
    FBlocks.clear();
    FCurrent = nullptr;
    FMemory2.reset();
    FSize2 = 0;
}
