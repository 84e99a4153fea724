#include "SbRowStore.h"

#include "SbText.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace sb {
namespace {

// A record is a tag byte per value and what the tag needs after it.
enum Tag : unsigned char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4 };

constexpr std::size_t kFirstChunk = 64 * 1024;
constexpr std::size_t kLargestChunk = 4 * 1024 * 1024;
constexpr std::size_t kIndexBlock = 4096;  // index entries per block
constexpr int kOffsetBits = 40;
constexpr std::size_t kVarintMax = 10;

char* PutVarint(char* out, std::uint64_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<char>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<char>(value);
    return out;
}

std::size_t VarintSize(std::uint64_t value) {
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

// The value in exactly width bytes (width at least its own size).
char* PutVarintWide(char* out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 1; i < width; ++i) {
        *out++ = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<char>(value);
    return out;
}

const char* GetVarint(const char* in, std::uint64_t& value) {
    value = 0;
    for (int shift = 0;; shift += 7) {
        auto byte = static_cast<unsigned char>(*in++);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return in;
    }
}

std::uint64_t ZigZag(long long v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

long long UnZigZag(std::uint64_t v) {
    return static_cast<long long>((v >> 1) ^ (~(v & 1) + 1));
}

}  // namespace

RowStore::RowStore() = default;
RowStore::~RowStore() = default;

void RowStore::Clear() {
    chunks_.clear();
    index_.clear();
    rows_ = 0;
}

char* RowStore::Reserve(std::size_t bytes) {
    if (chunks_.empty() || chunks_.back().size - chunks_.back().used < bytes) {
        std::size_t size = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().size * 2, kLargestChunk);
        Chunk chunk;
        chunk.size = std::max(size, bytes);
        chunk.data = std::make_unique_for_overwrite<char[]>(chunk.size);
        chunks_.push_back(std::move(chunk));
    }
    Chunk& last = chunks_.back();
    return last.data.get() + last.used;
}

std::uint64_t RowStore::Location() const {
    return (static_cast<std::uint64_t>(chunks_.size() - 1) << kOffsetBits) | chunks_.back().used;
}

const char* RowStore::RecordAt(std::uint64_t location) const {
    const Chunk& chunk = chunks_[static_cast<std::size_t>(location >> kOffsetBits)];
    return chunk.data.get() + (location & ((std::uint64_t{1} << kOffsetBits) - 1));
}

std::uint64_t& RowStore::IndexEntry(long long row) {
    auto r = static_cast<std::size_t>(row);
    return index_[r / kIndexBlock][r % kIndexBlock];
}

std::uint64_t RowStore::Write(sqlite3_stmt* stmt, int columns) {
    // Windows-1250 text is never longer than its UTF-8, so the statement's
    // byte counts bound the record.
    std::size_t bound = 0;
    for (int i = 0; i < columns; ++i) {
        int type = sqlite3_column_type(stmt, i);
        bound += 1 + kVarintMax;
        if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            if (type == SQLITE_TEXT)
                sqlite3_column_text(stmt, i);
            bound += static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
        }
    }
    char* start = Reserve(bound);
    char* out = start;
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            *out++ = static_cast<char>(kInteger);
            out = PutVarint(out, ZigZag(sqlite3_column_int64(stmt, i)));
            break;
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(stmt, i);
            *out++ = static_cast<char>(kReal);
            std::memcpy(out, &d, sizeof d);
            out += sizeof d;
            break;
        }
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
            *out++ = static_cast<char>(kText);
            // The length comes first and is known only after the
            // conversion; it takes the room the UTF-8 length would.
            std::size_t width = VarintSize(n);
            std::size_t length = WriteCp1250(out + width, n, text, n);
            out = PutVarintWide(out, length, width);
            out += length;
            break;
        }
        case SQLITE_BLOB: {
            const void* bytes = sqlite3_column_blob(stmt, i);
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
            *out++ = static_cast<char>(kBlob);
            out = PutVarint(out, n);
            if (n)
                std::memcpy(out, bytes, n);
            out += n;
            break;
        }
        default:
            *out++ = static_cast<char>(kNull);
            break;
        }
    }
    std::uint64_t location = Location();
    chunks_.back().used += static_cast<std::size_t>(out - start);
    return location;
}

void RowStore::Append(sqlite3_stmt* stmt, int columns) {
    std::uint64_t location = Write(stmt, columns);
    if (static_cast<std::size_t>(rows_) % kIndexBlock == 0)
        index_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(kIndexBlock));
    IndexEntry(rows_++) = location;
}

void RowStore::AppendText(const char* bytes, std::size_t length) {
    char* start = Reserve(1 + kVarintMax + length);
    char* out = start;
    *out++ = static_cast<char>(kText);
    out = PutVarint(out, length);
    if (length)
        std::memcpy(out, bytes, length);
    out += length;
    std::uint64_t location = Location();
    chunks_.back().used += static_cast<std::size_t>(out - start);
    if (static_cast<std::size_t>(rows_) % kIndexBlock == 0)
        index_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(kIndexBlock));
    IndexEntry(rows_++) = location;
}

void RowStore::Replace(long long row, sqlite3_stmt* stmt, int columns) {
    std::uint64_t location = Write(stmt, columns);
    IndexEntry(row) = location;
}

void RowStore::Read(long long row, std::vector<StoredValue>& values) const {
    auto r = static_cast<std::size_t>(row);
    const char* in = RecordAt(index_[r / kIndexBlock][r % kIndexBlock]);
    for (StoredValue& value : values) {
        std::uint64_t n = 0;
        switch (static_cast<unsigned char>(*in++)) {
        case kInteger:
            in = GetVarint(in, n);
            value.type = SQLITE_INTEGER;
            value.integer = UnZigZag(n);
            break;
        case kReal:
            value.type = SQLITE_FLOAT;
            std::memcpy(&value.real, in, sizeof value.real);
            in += sizeof value.real;
            break;
        case kText:
        case kBlob:
            value.type = static_cast<unsigned char>(in[-1]) == kText ? SQLITE_TEXT : SQLITE_BLOB;
            in = GetVarint(in, n);
            value.bytes = in;
            value.length = static_cast<std::uint32_t>(n);
            in += n;
            break;
        default:
            value.type = SQLITE_NULL;
            break;
        }
    }
}

std::size_t RowStore::Capacity() const {
    std::size_t bytes = index_.size() * kIndexBlock * sizeof(std::uint64_t);
    for (const Chunk& chunk : chunks_)
        bytes += chunk.size;
    return bytes;
}

}  // namespace sb
