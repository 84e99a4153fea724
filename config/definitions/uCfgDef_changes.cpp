/*
 * Keeps one payload record per change kind, with a table giving its size, the place of the
 * workstation id and the fields to reset. Callers fill the span from PchPayload, stamp the
 * workstation id, announce, then reset. The records are shared by the whole process, so one notice
 * must be finished before the next of its kind is filled.
 */
#include "uCfgDef_changes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>

namespace {

// Value goes into the first byte and zeros into the others, so width 4 with value 1 gives 01 00 00
// 00, a little-endian 1.
struct TReset {
    std::uint8_t At;
    std::uint8_t Width;
    std::uint8_t Value;
};

struct TPayloadDesc {
    int Size = 0;  // 0: no payload
    int WorkstationAt = -1;
    std::array<TReset, 10> Resets{};
    int ResetCount = 0;
};

// An eleventh reset would index past the array, which constant evaluation rejects, so kPayloads
// would not compile.
constexpr TPayloadDesc Desc(int size, int workstationAt, std::initializer_list<TReset> resets) {
    TPayloadDesc desc;
    desc.Size = size;
    desc.WorkstationAt = workstationAt;
    for (const TReset& reset : resets)
        desc.Resets[desc.ResetCount++] = reset;
    return desc;
}

// Position alone ties a name to its kind, so the include must list the names in enum order. The
// payloads below are placed by kind and may come in any order.
constexpr const char* kNames[kPchKindCount] = {
#define KEL_PCH_NAME(kind) #kind,
#include "uCfgDef_changes.inc"
#undef KEL_PCH_NAME
};

constexpr std::array<TPayloadDesc, kPchKindCount> kPayloads = [] {
    std::array<TPayloadDesc, kPchKindCount> table{};
#define KEL_PCH_PAYLOAD(kind, size, workstationAt, ...) table[kind] = Desc(size, workstationAt, __VA_ARGS__);
#include "uCfgDef_changes.inc"
#undef KEL_PCH_PAYLOAD
    return table;
}();

static_assert(kPayloads[pchZV].Size == 28 && kPayloads[pchSelDate].Size == 0);

// The records, process-wide as the announcing code expects them.
std::array<std::array<std::uint8_t, kPchPayloadMax>, kPchKindCount> Records{};

bool Known(TParamChanged kind) { return kind < kPchKindCount; }

// Negative values are refused before the casts, which would turn them into huge sizes. In a record
// of 44 bytes a word fits at 40, but at 41 it would end at 45 and throws.
void Check(std::size_t size, int at, int width) {
    if (at < 0 || width < 0 || static_cast<std::size_t>(at) + static_cast<std::size_t>(width) > size)
        throw std::out_of_range("change notice field outside its record");
}

}  // namespace

std::string PchKindName(TParamChanged Kind) { return Known(Kind) ? kNames[Kind] : std::string(); }

bool PchHasPayload(TParamChanged Kind) { return Known(Kind) && kPayloads[Kind].Size > 0; }

std::span<std::uint8_t> PchPayload(TParamChanged Kind) {
    if (!PchHasPayload(Kind))
        return {};
    // The span ends at the kind's own size, not at kPchPayloadMax, so the field checks catch a
    // write beyond byte 28 of pchZV.
    return std::span<std::uint8_t>(Records[Kind].data(), static_cast<std::size_t>(kPayloads[Kind].Size));
}

int PchWorkstationAt(TParamChanged Kind) { return PchHasPayload(Kind) ? kPayloads[Kind].WorkstationAt : -1; }

void StampPchWorkstation(TParamChanged Kind, std::int32_t WorkstationId) {
    if (PchHasPayload(Kind))
        PutPchWord(PchPayload(Kind), kPayloads[Kind].WorkstationAt, WorkstationId);
}

void ResetPchPayload(TParamChanged Kind) {
    const TParamChanged owner = Kind == pchHoVlAD ? pchAD : Kind;
    if (!PchHasPayload(owner))
        return;
    const TPayloadDesc& desc = kPayloads[owner];
    std::uint8_t* record = Records[owner].data();
    // Bytes that no reset covers keep their contents.
    for (int i = 0; i < desc.ResetCount; ++i) {
        const TReset& reset = desc.Resets[i];
        for (int b = 0; b < reset.Width; ++b)
            record[reset.At + b] = b == 0 ? reset.Value : 0;
    }
}

void PutPchWord(std::span<std::uint8_t> Record, int At, std::int32_t Value) {
    Check(Record.size(), At, 4);
    const auto bits = static_cast<std::uint32_t>(Value);
    for (int i = 0; i < 4; ++i)
        Record[At + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetPchWord(std::span<const std::uint8_t> Record, int At) {
    Check(Record.size(), At, 4);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(Record[At + i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

void PutPchText(std::span<std::uint8_t> Record, int At, int Capacity, const std::string& Text) {
    Check(Record.size(), At, Capacity);
    if (Capacity <= 0)
        return;
    // Capacity counts the length byte: with 8, a text of 10 characters is stored as the length 7
    // and its first 7 characters. Bytes after a shorter text are left as they were, so the length
    // byte alone marks its end.
    const std::size_t length = std::min<std::size_t>(Text.size(), static_cast<std::size_t>(Capacity - 1));
    Record[At] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i)
        Record[At + 1 + i] = static_cast<std::uint8_t>(Text[i]);
}
