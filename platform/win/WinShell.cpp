/*
 * Copies or deletes the files named in a shell-style request and reports the outcome as a Windows
 * error number. SHFileOperation splits the name lists, hands the names one by one to CopyOne or
 * DeleteOne and stops at the first nonzero result, so files handled before a failure stay copied
 * or deleted. Errors go through Failed, which keeps the return value and the last error equal. A
 * copy holds its two descriptors in TDescriptor objects, which close them on early returns.
 */
#include "WinShell.h"

#include "WinError.h"
#include "WinInternal.h"
#include "UncachedIo.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// 8 MiB for one read: a file of 20 MiB takes reads of 8, 8 and 4 MiB and a last one that returns
// 0.
constexpr std::size_t kCopyBlock = 8 << 20;

// "a\0b\0\0" gives {"a", "b"}. A name without a closing zero runs to the end of the string,
// because min turns npos into the size.
std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = std::min(list.find('\0', start), list.size());
        if (end == start)
            break;  // the closing second zero
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

int Failed(DWORD error) {
    SetLastError(error);
    return static_cast<int>(error);
}

int FailedErrno(int error) { return Failed(winimpl::ErrorOfErrno(error)); }

class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    ~TDescriptor() {
        if (fd_ >= 0) {
            // Must come before the close: the system may give the same number to another file as
            // soon as it is free.
            winimpl::ForgetUncached(fd_);
            ::close(fd_);
        }
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and tells whether the system took every delayed write.
    bool Close() {
        const int fd = fd_;
        // Keeps the destructor from closing the number a second time.
        fd_ = -1;
        winimpl::ForgetUncached(fd);
        // After EINTR Linux has already released the descriptor, so this counts as closed and must
        // not be repeated.
        return ::close(fd) == 0 || errno == EINTR;
    }

private:
    int fd_;
};

int CopyOne(const std::string& from, const std::string& to) {
    const std::string source = winimpl::ToLocalName(from);
    std::string target = winimpl::ToLocalName(to);
    struct stat sourceStat {};
    if (::stat(source.c_str(), &sourceStat) != 0)
        return FailedErrno(errno);
    if (S_ISDIR(sourceStat.st_mode))
        return Failed(ERROR_ACCESS_DENIED);
    struct stat targetStat {};
    if (::stat(target.c_str(), &targetStat) == 0) {
        if (S_ISDIR(targetStat.st_mode)) {
            // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole source name
            // is taken.
            target += "/" + source.substr(source.find_last_of('/') + 1);
            if (::stat(target.c_str(), &targetStat) != 0)
                targetStat = {};
        }
        // Comparing inode and device also finds hard and symbolic links to the source. This must
        // precede the opening with O_TRUNC, which would empty the source.
        if (targetStat.st_ino == sourceStat.st_ino && targetStat.st_dev == sourceStat.st_dev)
            return Failed(DE_SAMEFILE);
    }
    // Both sides pass the cache: the source is read from the medium, and the
    // copy, written behind, is on the medium and out of the cache when the
    // call returns.
    TDescriptor in(winimpl::OpenUncached(source, O_RDONLY | O_CLOEXEC, 0, true));
    if (in.Get() < 0)
        return FailedErrno(errno);
    TDescriptor out(
        winimpl::OpenUncached(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, sourceStat.st_mode & 07777, true));
    // With O_CREAT a missing file is no error, so ENOENT points to a missing folder.
    if (out.Get() < 0)
        return errno == ENOENT ? Failed(ERROR_PATH_NOT_FOUND) : FailedErrno(errno);

    // Only an ordinary file is ours to remove again, never a device.
    struct stat opened {};
    const bool ordinary = ::fstat(out.Get(), &opened) == 0 && S_ISREG(opened.st_mode);
    auto removeTarget = [&target, ordinary](DWORD error) {
        if (ordinary)
            ::unlink(target.c_str());
        return Failed(error);
    };
    const winimpl::TAlignedBuffer buffer = winimpl::AllocateAligned(kCopyBlock);
    for (;;) {
        ssize_t got = winimpl::ReadAtPosition(in.Get(), buffer.get(), kCopyBlock);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return removeTarget(errno == EIO ? ERROR_READ_FAULT : winimpl::ErrorOfErrno(errno));
        }
        if (got == 0)
            break;
        // A write may take less than asked: after 3 of 8 MiB the next round starts at done = 3 MiB
        // with 5 MiB left.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = winimpl::WriteAtPosition(out.Get(), buffer.get() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes ends the copy as well, since repeating it could loop for ever.
            if (put <= 0)
                return removeTarget(put < 0 ? winimpl::ErrorOfErrno(errno) : ERROR_DISK_FULL);
            done += put;
        }
    }
    // The shell keeps the time of the last change.
    const timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    ::futimens(out.Get(), times);
    // The times are set after the last write, which would otherwise change them again, and before
    // this flush.
    if (!winimpl::Flush(out.Get()))
        return removeTarget(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
    if (!out.Close())
        return removeTarget(ERROR_WRITE_FAULT);
    return 0;
}

// Uses lstat, so a symbolic link is removed itself, even one to a folder, and what it points to
// stays.
int DeleteOne(const std::string& name) {
    const std::string local = winimpl::ToLocalName(name);
    struct stat st {};
    if (::lstat(local.c_str(), &st) != 0)
        return FailedErrno(errno);
    if (S_ISDIR(st.st_mode))
        return Failed(ERROR_ACCESS_DENIED);
    if (::unlink(local.c_str()) != 0)
        return FailedErrno(errno);
    return 0;
}

}  // namespace

int SHFileOperation(SHFILEOPSTRUCT& operation) {
    operation.fAnyOperationsAborted = false;
    const std::vector<std::string> from = Names(operation.pFrom);
    if (from.empty())
        return Failed(ERROR_INVALID_PARAMETER);
    switch (operation.wFunc) {
    case FO_COPY: {
        const std::vector<std::string> to = Names(operation.pTo);
        // Several sources go into one folder, or each to its own target.
        if (to.empty() || (to.size() != 1 && to.size() != from.size()))
            return Failed(ERROR_INVALID_PARAMETER);
        // A nonzero result ends the loop at once and is passed on unchanged.
        for (std::size_t i = 0; i < from.size(); ++i)
            if (int result = CopyOne(from[i], to.size() == 1 ? to[0] : to[i]))
                return result;
        break;
    }
    case FO_DELETE:
        if (operation.fFlags & FOF_ALLOWUNDO)
            return Failed(ERROR_INVALID_PARAMETER);
        for (const std::string& name : from)
            if (int result = DeleteOne(name))
                return result;
        break;
    default: return Failed(ERROR_INVALID_PARAMETER);
    }
    SetLastError(ERROR_SUCCESS);
    return 0;
}
