/*
 * Packs rows out of a fixed-layout message into shorter records and unpacks them again. SetLayout
 * has to come first: Write and Read walk the same field list in the same order, and a record
 * carries no description of itself. Write fills space reserved for the longest possible row, and
 * Append or Replace then hands the length really used to the record store.
 */
#include "FbRowStore.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

namespace fbbridge {

FbRowStore::FbRowStore() = default;
FbRowStore::~FbRowStore() = default;

void FbRowStore::SetLayout(std::vector<Field> fields) {
    Clear();
    fields_ = std::move(fields);
    bound_ = 0;
    // Worst case per field: one null byte, the full length and, for varying text, its two-byte
    // count, so a varying field of 10 bytes takes 13.
    for (const Field& field : fields_)
        bound_ += 1 + field.Length + (field.Type == SQL_VARYING ? sizeof(uint16_t) : 0);
}

void FbRowStore::Clear() { records_.Clear(); }

std::size_t FbRowStore::Write(const unsigned char* message) {
    auto* start = reinterpret_cast<unsigned char*>(records_.Reserve(bound_));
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
    return static_cast<std::size_t>(out - start);
}

void FbRowStore::Append(const unsigned char* message) { records_.Append(Write(message)); }

void FbRowStore::Replace(int32_t row, const unsigned char* message) { records_.Replace(row, Write(message)); }

void FbRowStore::Read(int32_t row, unsigned char* message) const {
    const auto* in = reinterpret_cast<const unsigned char*>(records_.Record(row));
    for (const Field& field : fields_) {
        int16_t null = *in++ ? -1 : 0;
        std::memcpy(message + field.NullOffset, &null, sizeof null);
        // A null field has no value bytes in the record, so the message keeps whatever its value
        // area held before.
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

}  // namespace fbbridge
