#include "UncachedIo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <mutex>
#include <new>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace winimpl {

namespace {

enum class TWay { Direct, Streaming, WriteBehind };

struct TUncached {
    TWay Way;
    // A file written behind: the bytes before it are on the medium and out
    // of the cache.
    off_t Settled = 0;
};

std::mutex uncachedMutex;
std::unordered_map<int, TUncached>& Uncached() {
    static std::unordered_map<int, TUncached> fds;
    return fds;
}

std::optional<TWay> WayOf(int fd) {
    std::lock_guard<std::mutex> lock(uncachedMutex);
    const auto found = Uncached().find(fd);
    return found == Uncached().end() ? std::nullopt : std::optional<TWay>(found->second.Way);
}

void Remember(int fd, TWay way) {
    std::lock_guard<std::mutex> lock(uncachedMutex);
    Uncached()[fd] = {way};
}

// Whether the cache holds no page of the file.
bool NothingCached(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_size == 0)
        return true;
    const auto size = static_cast<std::size_t>(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return false;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    const bool listed = ::mincore(mapped, size, resident.data()) == 0;
    ::munmap(mapped, size);
    return listed && std::none_of(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; });
}

// A streamed read: the pages read ahead came from the medium during this
// read; the ones behind the position are let go.
// A large cached page reaches at most this far back over the last read.
constexpr off_t kLargestPage = 2 << 20;

ssize_t Streamed(int fd, void* buffer, std::size_t size) {
    const ssize_t got = ::read(fd, buffer, size);
    const int error = errno;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (got > 0 && at > 0) {
        const off_t from = std::max<off_t>(0, at - got - kLargestPage);
        ::posix_fadvise(fd, from, at - from, POSIX_FADV_DONTNEED);
    }
    errno = error;
    return got;
}

// A written-behind write: through the cache, whose write-back of it starts
// at once; what lies more than a window behind it is waited for and let go,
// so that a few blocks are on their way to the medium while the next is
// made and the cache holds at most the window. Flush settles the rest.
constexpr off_t kWriteBehindWindow = 32 << 20;

ssize_t WrittenBehind(int fd, const void* buffer, std::size_t size) {
    const ssize_t put = ::write(fd, buffer, size);
    if (put <= 0)
        return put;
    const int error = errno;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= put) {
        ::sync_file_range(fd, at - put, put, SYNC_FILE_RANGE_WRITE);
        off_t settled = 0;
        {
            std::lock_guard<std::mutex> lock(uncachedMutex);
            settled = Uncached()[fd].Settled;
        }
        if (at - settled > 2 * kWriteBehindWindow) {
            const off_t upTo = at - kWriteBehindWindow;
            DropCachedPages(fd, settled, upTo - settled);
            std::lock_guard<std::mutex> lock(uncachedMutex);
            Uncached()[fd].Settled = upTo;
        }
    }
    errno = error;
    return put;
}

bool DirectAllowed() {
    const char* setting = std::getenv("KEL_DIRECT_IO");
    return !setting || std::strcmp(setting, "0") != 0;
}

bool Aligned(int fd, const void* buffer, std::size_t size) {
    if (reinterpret_cast<std::uintptr_t>(buffer) % kDirectAlign != 0 || size % kDirectAlign != 0)
        return false;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at >= 0 && at % static_cast<off_t>(kDirectAlign) == 0;
}

// One request through the cache. The whole file's pages go, not only the
// range's: a large cached page that reaches past the range would survive a
// drop of the range alone.
template <class F>
ssize_t ThroughCache(int fd, F&& transfer) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_DIRECT))
        ::fcntl(fd, F_SETFL, flags & ~O_DIRECT);
    DropCachedPages(fd, 0, 0);
    const ssize_t result = transfer();
    const int error = errno;
    DropCachedPages(fd, 0, 0);
    if (flags >= 0 && (flags & O_DIRECT))
        ::fcntl(fd, F_SETFL, flags);
    errno = error;
    return result;
}

// One read or write: directly where it may, else through the cache.
template <class F>
ssize_t Transfer(int fd, const void* buffer, std::size_t size, F&& transfer) {
    if (!WayOf(fd))
        return transfer();
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_DIRECT) && Aligned(fd, buffer, size)) {
        const ssize_t done = transfer();
        if (done >= 0 || errno != EINVAL)
            return done;
    }
    return ThroughCache(fd, transfer);
}

}  // namespace

int OpenUncached(const std::string& localName, int flags, mode_t mode, bool sequential) {
    const int fd = ::open(localName.c_str(), flags & ~O_DIRECT, mode);
    if (fd < 0)
        return -1;
    // Read from start to end, a file of which the cache holds nothing is read
    // with the system's read-ahead, much faster than one direct request after
    // the other, and still from the medium.
    if (sequential && (flags & O_ACCMODE) == O_RDONLY) {
        DropCachedPages(fd, 0, 0);
        if (NothingCached(fd)) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
            Remember(fd, TWay::Streaming);
            return fd;
        }
    }
    // Written from start to end, the file goes through the cache behind its
    // writer, without waiting for each block.
    if (sequential && (flags & O_ACCMODE) == O_WRONLY) {
        DropCachedPages(fd, 0, 0);
        Remember(fd, TWay::WriteBehind);
        return fd;
    }
    // No read-ahead: pages read ahead are still on their way when the range
    // is dropped and would stay in the cache.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    // A file system without direct transfers refuses the flag here.
    if (DirectAllowed()) {
        const int current = ::fcntl(fd, F_GETFL);
        if (current >= 0)
            ::fcntl(fd, F_SETFL, current | O_DIRECT);
    }
    Remember(fd, TWay::Direct);
    return fd;
}

bool IsUncached(int fd) { return WayOf(fd).has_value(); }

void ForgetUncached(int fd) {
    // What a streamed read left ahead of its position goes too, and what
    // was written behind and not flushed: written back first.
    const std::optional<TWay> way = WayOf(fd);
    if (way == TWay::Streaming)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    else if (way == TWay::WriteBehind)
        DropCachedPages(fd, 0, 0);
    std::lock_guard<std::mutex> lock(uncachedMutex);
    Uncached().erase(fd);
}

ssize_t ReadAtPosition(int fd, void* buffer, std::size_t size) {
    if (WayOf(fd) == TWay::Streaming)
        return Streamed(fd, buffer, size);
    return Transfer(fd, buffer, size, [&] { return ::read(fd, buffer, size); });
}

ssize_t WriteAtPosition(int fd, const void* buffer, std::size_t size) {
    if (WayOf(fd) == TWay::WriteBehind)
        return WrittenBehind(fd, buffer, size);
    return Transfer(fd, buffer, size, [&] { return ::write(fd, buffer, size); });
}

bool Flush(int fd) {
    if (::fsync(fd) != 0)
        return false;
    if (IsUncached(fd))
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    return true;
}

void DropCachedPages(int fd, off_t offset, off_t length) {
    // Dirty pages cannot be dropped: they are written back first.
    ::sync_file_range(fd, offset, length,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    ::posix_fadvise(fd, offset, length, POSIX_FADV_DONTNEED);
}

void TAlignedDeleter::operator()(unsigned char* bytes) const {
    ::operator delete[](bytes, std::align_val_t{kDirectAlign});
}

TAlignedBuffer AllocateAligned(std::size_t size) {
    return TAlignedBuffer(static_cast<unsigned char*>(::operator new[](size, std::align_val_t{kDirectAlign})));
}

}  // namespace winimpl
