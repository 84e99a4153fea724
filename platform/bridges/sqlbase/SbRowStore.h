#pragma once
// The rows a cursor keeps of its result: each row one record of its values
// (texts already in Windows-1250), packed one after another into chunks
// that are never moved, copied or cleared before use, and an index of the
// records, in chunks as well. A million rows cost their bytes and a few more
// per value; nothing is reallocated while they come in.

#include "BryRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct sqlite3_stmt;

namespace sb {

// One value of a kept row, pointing into the store.
struct StoredValue {
    int type = 5;  // SQLite's fundamental type; 5 is NULL
    long long integer = 0;
    double real = 0;
    const char* bytes = nullptr;  // text (Windows-1250) or blob
    std::uint32_t length = 0;
};

class RowStore {
public:
    RowStore();
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    long long Rows() const { return records_.Rows(); }
    bool Empty() const { return records_.Empty(); }
    // Frees every row.
    void Clear();

    // The current row of a statement, its first columns values.
    void Append(sqlite3_stmt* stmt, int columns);
    // One text value as a row of one column.
    void AppendText(const char* bytes, std::size_t length);
    // The row again with the statement's values (fetch-through); its old
    // record stays unused until the store is cleared.
    void Replace(long long row, sqlite3_stmt* stmt, int columns);
    // The values of a row; values gets one entry per column.
    void Read(long long row, std::vector<StoredValue>& values) const;

    // Bytes held in chunks and index.
    std::size_t Capacity() const { return records_.Capacity(); }

private:
    // Writes the record of the statement's row; answers its length.
    std::size_t Write(sqlite3_stmt* stmt, int columns);

    bry::RecordStore records_;
    // The row being written, as the statement gave it.
    struct Column {
        int type = 0;
        const char* bytes = nullptr;
        std::size_t length = 0;
    };
    std::vector<Column> columns_;
};

}  // namespace sb
