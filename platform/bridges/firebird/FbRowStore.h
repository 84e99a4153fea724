#pragma once
// The rows a cursor keeps when the server cannot scroll: each row packed
// (its null flags, the used part of its varying texts, its other values as
// they are) one after another into chunks that are never moved, copied or
// cleared before use, with an index of the rows in chunks as well. A row is
// unpacked into the cursor's message buffer when it is read.

#include "BryRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fbbridge {

class FbRowStore {
public:
    struct Field {
        unsigned Type = 0;  // without the nullable bit
        unsigned Length = 0;
        unsigned Offset = 0;
        unsigned NullOffset = 0;
    };

    FbRowStore();
    ~FbRowStore();
    FbRowStore(const FbRowStore&) = delete;
    FbRowStore& operator=(const FbRowStore&) = delete;

    // The fields of the message the rows come in; forgets every row.
    void SetLayout(std::vector<Field> fields);
    void Clear();
    int32_t Rows() const { return static_cast<int32_t>(records_.Rows()); }

    void Append(const unsigned char* message);
    // The row again (read through); its old record stays unused until Clear.
    void Replace(int32_t row, const unsigned char* message);
    // Unpacks a row into a message buffer of the layout.
    void Read(int32_t row, unsigned char* message) const;

    // Bytes held in chunks and index.
    std::size_t Capacity() const { return records_.Capacity(); }

private:
    // Packs the message's row; answers the length of its record.
    std::size_t Write(const unsigned char* message);

    std::vector<Field> fields_;
    std::size_t bound_ = 0;  // bytes a packed row takes at most
    bry::RecordStore records_;
};

}  // namespace fbbridge
