#pragma once
// A stored cell's text. Up to kInlineRoom bytes lie in the cell's item
// itself, a longer text in a heap block of its own: a grid's cells are
// mostly codes, numbers and names, and a heap block for each cost more than
// fetching its value.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class TCellText {
public:
    static constexpr std::size_t kInlineRoom = 32;

    TCellText() = default;
    explicit TCellText(std::string_view S) { assign(S); }
    ~TCellText() {
        if (OnHeap())
            delete[] FHeap;
    }
    TCellText(const TCellText&) = delete;
    TCellText& operator=(const TCellText&) = delete;

    std::size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    // Bytes the text can take without a new block.
    std::size_t capacity() const { return FRoom; }
    const char* data() const { return OnHeap() ? FHeap : FInline; }
    char* data() { return OnHeap() ? FHeap : FInline; }
    std::string_view view() const { return {data(), FSize}; }
    std::string str() const { return std::string(data(), FSize); }

    // The room stays for the next text.
    void clear() { FSize = 0; }
    // S may lie in this text.
    void assign(std::string_view S) {
        if (S.size() > FRoom) {
            AssignGrown(S);
            return;
        }
        // An empty view may have no data at all.
        if (!S.empty())
            std::memmove(data(), S.data(), S.size());
        FSize = static_cast<std::uint32_t>(S.size());
    }
    // A heap room larger than the text goes: into the item where the text
    // fits there, else into a block of the text's size.
    void shrink_to_fit();

private:
    bool OnHeap() const { return FRoom > kInlineRoom; }
    // Out of line: a cell seldom outgrows its room.
    void AssignGrown(std::string_view S);

    std::uint32_t FSize = 0;
    std::uint32_t FRoom = kInlineRoom;
    union {
        char FInline[kInlineRoom];
        char* FHeap;
    };
};
