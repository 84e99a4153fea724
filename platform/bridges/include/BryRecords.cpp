#include "BryRecords.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace bry {
namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kFirstChunk = 64 * 1024;
constexpr std::size_t kLargestChunk = 4 * 1024 * 1024;
constexpr std::size_t kIndexBlock = 4096;  // entries
constexpr int kOffsetBits = 40;

// size bytes on huge-page boundaries, in huge pages where the system gives them.
char* MapHuge(std::size_t size) {
    void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (begin + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (start > begin)
        munmap(raw, start - begin);
    if (const std::size_t tail = begin + size + kHugePage - (start + size))
        munmap(reinterpret_cast<void*>(start + size), tail);
    // Without huge pages the block still works, page by page.
    madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(start);
}

// Blocks that a result freed wait here for the next result: on this kind of
// machine fresh memory costs more than the rows written into it, and a
// listing is mostly followed by another of its size. The small first chunks
// too: the heap gives them back to the system, and each result then paid a
// fault for every 4 KB of them.
class BlockPool {
public:
    char* Take(std::size_t size) {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            if (blocks_[i].size == size) {
                char* data = blocks_[i].data;
                blocks_[i] = blocks_.back();
                blocks_.pop_back();
                held_ -= size;
                return data;
            }
        }
        return nullptr;
    }
    bool Keep(char* data, std::size_t size) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (size > kLargestChunk || held_ + size > kHeldAtMost)
            return false;
        blocks_.push_back({data, size});
        held_ += size;
        return true;
    }

private:
    static constexpr std::size_t kHeldAtMost = 128 * 1024 * 1024;
    struct Block {
        char* data;
        std::size_t size;
    };
    std::mutex mutex_;
    std::vector<Block> blocks_;
    std::size_t held_ = 0;
};

// Never destroyed: a store freed while the program ends may still give back.
BlockPool& Pool() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

}  // namespace

RecordBlock::RecordBlock(std::size_t bytes) {
    mapped_ = bytes >= kHugePage;
    size_ = mapped_ ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
    data_ = Pool().Take(size_);
    if (!data_)
        data_ = mapped_ ? MapHuge(size_) : new char[size_];  // left as it is: every byte is written before it is read
}

RecordBlock::~RecordBlock() { Release(); }

RecordBlock::RecordBlock(RecordBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

RecordBlock& RecordBlock::operator=(RecordBlock&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void RecordBlock::Release() noexcept {
    if (!data_)
        return;
    if (!Pool().Keep(data_, size_)) {
        if (mapped_)
            munmap(data_, size_);
        else
            delete[] data_;
    }
    data_ = nullptr;
}

char* RecordChunks::Reserve(std::size_t bytes) {
    if (chunks_.empty() || chunks_.back().block.Size() - chunks_.back().used < bytes) {
        const std::size_t size = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().block.Size() * 2, kLargestChunk);
        chunks_.push_back(Chunk{RecordBlock(std::max(size, bytes)), 0});
    }
    Chunk& last = chunks_.back();
    return last.block.Data() + last.used;
}

std::uint64_t RecordChunks::Commit(std::size_t used) {
    Chunk& last = chunks_.back();
    const std::uint64_t location = (static_cast<std::uint64_t>(chunks_.size() - 1) << kOffsetBits) | last.used;
    last.used += used;
    return location;
}

const char* RecordChunks::At(std::uint64_t location) const {
    const Chunk& chunk = chunks_[static_cast<std::size_t>(location >> kOffsetBits)];
    return chunk.block.Data() + (location & ((std::uint64_t{1} << kOffsetBits) - 1));
}

std::size_t RecordChunks::Capacity() const {
    std::size_t bytes = 0;
    for (const Chunk& chunk : chunks_)
        bytes += chunk.block.Size();
    return bytes;
}

void RecordStore::Clear() {
    records_.Clear();
    entries_.Clear();
    index_.clear();
    rows_ = 0;
}

void RecordStore::Append(std::size_t used) {
    const std::uint64_t location = records_.Commit(used);
    const auto row = static_cast<std::size_t>(rows_);
    if (row % kIndexBlock == 0) {
        constexpr std::size_t block = kIndexBlock * sizeof(std::uint64_t);
        char* entries = entries_.Reserve(block);
        entries_.Commit(block);
        auto* block_entries = reinterpret_cast<std::uint64_t*>(entries);
        std::uninitialized_default_construct_n(block_entries, kIndexBlock);
        index_.push_back(block_entries);
    }
    index_[row / kIndexBlock][row % kIndexBlock] = location;
    ++rows_;
}

void RecordStore::Replace(long long row, std::size_t used) {
    const auto r = static_cast<std::size_t>(row);
    index_[r / kIndexBlock][r % kIndexBlock] = records_.Commit(used);
}

const char* RecordStore::Record(long long row) const {
    const auto r = static_cast<std::size_t>(row);
    return records_.At(index_[r / kIndexBlock][r % kIndexBlock]);
}

}  // namespace bry
