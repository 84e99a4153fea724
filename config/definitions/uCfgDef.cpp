/*
 * Converts grid-column records to and from their stored bytes and defines the shared standard
 * record. Width and Position pass through shifting helpers that fix the byte order, and the
 * remainder is copied as raw memory.
 */
#include "uCfgDef.h"

#include <cstring>
#include <type_traits>

// constinit guarantees that the record is filled before any run-time initialiser can read it.
constinit TCfgColumnRec StandardColumnRec = MakeColumnRec(64, -1, 1, cfgEditNormal, "Default");

namespace {

// Lowest byte first: 64 becomes 40 00 00 00 in hex, and a Position of -1 becomes four FF bytes.
void PutInt32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetInt32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return value;
}

}  // namespace

// Everything from Visible on is bytes, so it copies as it lies in memory.
static_assert(std::is_trivially_copyable_v<TCfgColumnRec>);
// The offset is 8, so 92 of the 100 bytes are copied, the reserved ones included.
constexpr std::size_t BytePart = offsetof(TCfgColumnRec, Visible);

TCfgColumnBytes ColumnRecToBytes(const TCfgColumnRec& rec) {
    TCfgColumnBytes bytes{};
    PutInt32(bytes.data(), rec.Width);
    PutInt32(bytes.data() + 4, static_cast<std::uint32_t>(rec.Position));
    std::memcpy(bytes.data() + BytePart, reinterpret_cast<const unsigned char*>(&rec) + BytePart,
                sizeof(TCfgColumnRec) - BytePart);
    return bytes;
}

TCfgColumnRec ColumnRecFromBytes(const TCfgColumnBytes& bytes) {
    TCfgColumnRec rec;
    rec.Width = GetInt32(bytes.data());
    rec.Position = static_cast<std::int32_t>(GetInt32(bytes.data() + 4));
    std::memcpy(reinterpret_cast<unsigned char*>(&rec) + BytePart, bytes.data() + BytePart,
                sizeof(TCfgColumnRec) - BytePart);
    return rec;
}
