#pragma once
// The rows a cursor keeps of its result: each row one record of its values
// (texts already in Windows-1250), packed one after another into chunks
// that are never moved, copied or cleared before use, and an index of the
// records, in chunks as well. A million rows cost their bytes and a few more
// per value; nothing is reallocated while they come in.

#include <cstddef>
#include <cstdint>
#include <memory>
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

    long long Rows() const { return rows_; }
    bool Empty() const { return rows_ == 0; }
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
    std::size_t Capacity() const;

private:
    struct Chunk {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    // Room for at most bytes more; answers where they go.
    char* Reserve(std::size_t bytes);
    std::uint64_t Location() const;  // of the next byte written
    std::uint64_t& IndexEntry(long long row);
    const char* RecordAt(std::uint64_t location) const;
    std::uint64_t Write(sqlite3_stmt* stmt, int columns);

    std::vector<Chunk> chunks_;
    std::vector<std::unique_ptr<std::uint64_t[]>> index_;
    long long rows_ = 0;
};

}  // namespace sb
