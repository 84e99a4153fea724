#pragma once
// The rows a cursor keeps of its result, as records of bytes that the
// bridge packs itself: written one after another into chunks that are never
// moved, copied or cleared before use, with an index of the records carved
// from chunks as well. Chunks of 2 MB and more are asked for in huge pages:
// on a virtual machine the first touch of every 4 KB page costs a fault of
// tens of microseconds, which at a million rows took longer than the fetch.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bry {

// Memory that is never moved: a block from the heap, or in huge pages.
class RecordBlock {
public:
    explicit RecordBlock(std::size_t bytes);
    ~RecordBlock();
    RecordBlock(RecordBlock&& other) noexcept;
    RecordBlock& operator=(RecordBlock&& other) noexcept;
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;

    char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void Release() noexcept;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

// Bytes appended at the end of growing chunks; a place, once given, holds.
class RecordChunks {
public:
    // Room for at most bytes at the end; the next Commit says how many were used.
    char* Reserve(std::size_t bytes);
    // Where the bytes written after the last Reserve start; then they are kept.
    std::uint64_t Commit(std::size_t used);
    const char* At(std::uint64_t location) const;
    void Clear() { chunks_.clear(); }
    std::size_t Capacity() const;

private:
    struct Chunk {
        RecordBlock block;
        std::size_t used = 0;
    };
    std::vector<Chunk> chunks_;
};

class RecordStore {
public:
    long long Rows() const { return rows_; }
    bool Empty() const { return rows_ == 0; }
    void Clear();

    // Room for a record of at most bytes; Append or Replace keep what was written there.
    char* Reserve(std::size_t bytes) { return records_.Reserve(bytes); }
    void Append(std::size_t used);
    // The row's new record; its old one stays unused until the store is cleared.
    void Replace(long long row, std::size_t used);
    const char* Record(long long row) const;

    // Bytes held in chunks and index.
    std::size_t Capacity() const { return records_.Capacity() + entries_.Capacity(); }

private:
    RecordChunks records_;
    RecordChunks entries_;  // the index's blocks
    std::vector<std::uint64_t*> index_;
    long long rows_ = 0;
};

}  // namespace bry
