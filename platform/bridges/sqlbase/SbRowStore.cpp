/*
 * Packs rows of an SQLite statement into compact byte records and unpacks them again. Write
 * measures the row, reserves room for the worst case in the record store and encodes the values
 * there; Append and Replace then hand the store the length really used. Read walks a record from
 * its start, because the position of a value follows only from those before it. Integers and
 * lengths are stored as varints, seven bits to a byte, so small numbers stay short.
 */
#include "SbRowStore.h"

#include "SbText.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace sb {
namespace {

// A record is a tag byte per value and what the tag needs after it.
enum Tag : unsigned char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4 };

// 64 bits at seven a byte need ten bytes, the last one carrying a single bit.
constexpr std::size_t kVarintMax = 10;

// The low seven bits go first, and a set top bit says that more follow: 300 becomes 0xAC 0x02.
char* PutVarint(char* out, std::uint64_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<char>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<char>(value);
    return out;
}

// Must agree with PutVarint: 127 takes one byte, 128 two, 16384 three.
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
    // The filling bytes have the top bit set and may carry zeros: 5 in a width of two is 0x85
    // 0x00, which GetVarint reads as 5 like the short form.
    for (std::size_t i = 1; i < width; ++i) {
        *out++ = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<char>(value);
    return out;
}

// There is no end to check against: in must point at a varint written by one of the functions
// above, whose last byte is below 0x80.
const char* GetVarint(const char* in, std::uint64_t& value) {
    value = 0;
    for (int shift = 0;; shift += 7) {
        auto byte = static_cast<unsigned char>(*in++);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return in;
    }
}

// Moves the sign to the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Without it -1 would have
// all 64 bits set and take ten bytes.
std::uint64_t ZigZag(long long v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

// The right-hand term is zero for an even v and all ones for an odd one: 3 gives 1 with its bits
// inverted, which is -2.
long long UnZigZag(std::uint64_t v) {
    return static_cast<long long>((v >> 1) ^ (~(v & 1) + 1));
}

}  // namespace

RowStore::RowStore() = default;
RowStore::~RowStore() = default;

void RowStore::Clear() { records_.Clear(); }

std::size_t RowStore::Write(sqlite3_stmt* stmt, int columns) {
    // Each value is asked of the statement once: every call takes the
    // connection's lock. Windows-1250 text is never longer than its UTF-8,
    // so the statement's byte counts bound the record.
    columns_.resize(static_cast<std::size_t>(columns));
    std::size_t bound = 0;
    for (int i = 0; i < columns; ++i) {
        Column& c = columns_[static_cast<std::size_t>(i)];
        c.type = sqlite3_column_type(stmt, i);
        // A tag and ten bytes cover an integer, a double or a length; a text of five bytes thus
        // reserves 16.
        bound += 1 + kVarintMax;
        if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
            c.bytes = c.type == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))
                                            : static_cast<const char*>(sqlite3_column_blob(stmt, i));
            c.length = static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
            bound += c.length;
        }
    }
    char* start = records_.Reserve(bound);
    char* out = start;
    for (int i = 0; i < columns; ++i) {
        const Column& c = columns_[static_cast<std::size_t>(i)];
        switch (c.type) {
        case SQLITE_INTEGER:
            *out++ = static_cast<char>(kInteger);
            out = PutVarint(out, ZigZag(sqlite3_column_int64(stmt, i)));
            break;
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(stmt, i);
            *out++ = static_cast<char>(kReal);
            // The double lands at whatever offset the values before it leave, so it is copied
            // bytewise rather than stored through a pointer that needs alignment.
            std::memcpy(out, &d, sizeof d);
            out += sizeof d;
            break;
        }
        case SQLITE_TEXT: {
            *out++ = static_cast<char>(kText);
            // The length comes first and is known only after the
            // conversion; it takes the room the UTF-8 length would.
            std::size_t width = VarintSize(c.length);
            // The text is written past the gap left for its length, so it need not be moved later.
            // If 130 bytes of UTF-8 shrink to 120, the gap is two bytes and 120 is stored in it as
            // 0xF8 0x00.
            std::size_t length = WriteCp1250(out + width, c.length, c.bytes, c.length);
            out = PutVarintWide(out, length, width);
            out += length;
            break;
        }
        case SQLITE_BLOB:
            *out++ = static_cast<char>(kBlob);
            out = PutVarint(out, c.length);
            // SQLite may give a null pointer for an empty blob, and memcpy must not get one even
            // for zero bytes.
            if (c.length)
                std::memcpy(out, c.bytes, c.length);
            out += c.length;
            break;
        default:
            *out++ = static_cast<char>(kNull);
            break;
        }
    }
    return static_cast<std::size_t>(out - start);
}

void RowStore::Append(sqlite3_stmt* stmt, int columns) { records_.Append(Write(stmt, columns)); }

// The bytes are stored as they come, so they must already be in Windows-1250, as Write's texts
// are.
void RowStore::AppendText(const char* bytes, std::size_t length) {
    char* start = records_.Reserve(1 + kVarintMax + length);
    char* out = start;
    *out++ = static_cast<char>(kText);
    out = PutVarint(out, length);
    if (length)
        std::memcpy(out, bytes, length);
    out += length;
    records_.Append(static_cast<std::size_t>(out - start));
}

void RowStore::Replace(long long row, sqlite3_stmt* stmt, int columns) {
    records_.Replace(row, Write(stmt, columns));
}

// The record does not hold its number of values, so values must not have more entries than the row
// had columns. Only the fields that belong to the type are set; the others keep what an earlier
// row left. Texts and blobs point into the store and are not zero-terminated.
void RowStore::Read(long long row, std::vector<StoredValue>& values) const {
    const char* in = records_.Record(row);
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
            // Texts and blobs share one layout, so the tag just passed is looked at again to tell
            // them apart.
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

}  // namespace sb
