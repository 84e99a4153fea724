#include "UncachedIo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <unistd.h>
#include <unordered_set>

namespace winimpl {

namespace {

std::mutex uncachedMutex;
std::unordered_set<int>& UncachedSet() {
    static std::unordered_set<int> fds;
    return fds;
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
    if (!IsUncached(fd))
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

int OpenUncached(const std::string& localName, int flags, mode_t mode) {
    const int fd = ::open(localName.c_str(), flags & ~O_DIRECT, mode);
    if (fd < 0)
        return -1;
    // No read-ahead: pages read ahead are still on their way when the range
    // is dropped and would stay in the cache.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    // A file system without direct transfers refuses the flag here.
    if (DirectAllowed()) {
        const int current = ::fcntl(fd, F_GETFL);
        if (current >= 0)
            ::fcntl(fd, F_SETFL, current | O_DIRECT);
    }
    std::lock_guard<std::mutex> lock(uncachedMutex);
    UncachedSet().insert(fd);
    return fd;
}

bool IsUncached(int fd) {
    std::lock_guard<std::mutex> lock(uncachedMutex);
    return UncachedSet().count(fd) != 0;
}

void ForgetUncached(int fd) {
    std::lock_guard<std::mutex> lock(uncachedMutex);
    UncachedSet().erase(fd);
}

ssize_t ReadAtPosition(int fd, void* buffer, std::size_t size) {
    return Transfer(fd, buffer, size, [&] { return ::read(fd, buffer, size); });
}

ssize_t WriteAtPosition(int fd, const void* buffer, std::size_t size) {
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
