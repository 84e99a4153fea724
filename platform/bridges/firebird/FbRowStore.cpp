#include "FbRowStore.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

namespace fbbridge {

namespace {

constexpr std::size_t kFirstChunk = 64 * 1024;
constexpr std::size_t kLargestChunk = 4 * 1024 * 1024;
constexpr std::size_t kIndexBlock = 4096;
constexpr int kOffsetBits = 40;

}  // namespace

FbRowStore::FbRowStore() = default;
FbRowStore::~FbRowStore() = default;

void FbRowStore::SetLayout(std::vector<Field> fields) {
    Clear();
    fields_ = std::move(fields);
    bound_ = 0;
    for (const Field& field : fields_)
        bound_ += 1 + field.Length + (field.Type == SQL_VARYING ? sizeof(uint16_t) : 0);
}

void FbRowStore::Clear() {
    chunks_.clear();
    index_.clear();
    rows_ = 0;
}

std::uint64_t FbRowStore::Write(const unsigned char* message) {
    if (chunks_.empty() || chunks_.back().size - chunks_.back().used < bound_) {
        Chunk chunk;
        std::size_t size = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().size * 2, kLargestChunk);
        chunk.size = std::max(size, bound_);
        chunk.data = std::make_unique_for_overwrite<unsigned char[]>(chunk.size);
        chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = chunks_.back();
    unsigned char* start = chunk.data.get() + chunk.used;
    unsigned char* out = start;
    for (const Field& field : fields_) {
        int16_t null = 0;
        std::memcpy(&null, message + field.NullOffset, sizeof null);
        *out++ = null != 0 ? 1 : 0;
        if (null != 0)
            continue;
        const unsigned char* value = message + field.Offset;
        std::size_t length = field.Length;
        if (field.Type == SQL_VARYING) {
            uint16_t used = 0;
            std::memcpy(&used, value, sizeof used);
            length = sizeof used + std::min<std::size_t>(used, field.Length);
        }
        std::memcpy(out, value, length);
        out += length;
    }
    std::uint64_t location = (static_cast<std::uint64_t>(chunks_.size() - 1) << kOffsetBits) | chunk.used;
    chunk.used += static_cast<std::size_t>(out - start);
    return location;
}

std::uint64_t& FbRowStore::Entry(int32_t row) {
    auto r = static_cast<std::size_t>(row);
    return index_[r / kIndexBlock][r % kIndexBlock];
}

void FbRowStore::Append(const unsigned char* message) {
    std::uint64_t location = Write(message);
    if (static_cast<std::size_t>(rows_) % kIndexBlock == 0)
        index_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(kIndexBlock));
    Entry(rows_++) = location;
}

void FbRowStore::Replace(int32_t row, const unsigned char* message) {
    std::uint64_t location = Write(message);
    Entry(row) = location;
}

void FbRowStore::Read(int32_t row, unsigned char* message) const {
    auto r = static_cast<std::size_t>(row);
    std::uint64_t location = index_[r / kIndexBlock][r % kIndexBlock];
    const Chunk& chunk = chunks_[static_cast<std::size_t>(location >> kOffsetBits)];
    const unsigned char* in = chunk.data.get() + (location & ((std::uint64_t{1} << kOffsetBits) - 1));
    for (const Field& field : fields_) {
        int16_t null = *in++ ? -1 : 0;
        std::memcpy(message + field.NullOffset, &null, sizeof null);
        if (null != 0)
            continue;
        unsigned char* value = message + field.Offset;
        std::size_t length = field.Length;
        if (field.Type == SQL_VARYING) {
            uint16_t used = 0;
            std::memcpy(&used, in, sizeof used);
            length = sizeof used + used;
        }
        std::memcpy(value, in, length);
        in += length;
    }
}

std::size_t FbRowStore::Capacity() const {
    std::size_t bytes = index_.size() * kIndexBlock * sizeof(std::uint64_t);
    for (const Chunk& chunk : chunks_)
        bytes += chunk.size;
    return bytes;
}

}  // namespace fbbridge
