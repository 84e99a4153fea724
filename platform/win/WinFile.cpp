/*
 * Carries out Windows-style file calls with POSIX ones, where a handle is simply the file
 * descriptor widened to HANDLE. CreateFile hands out the descriptor, the other handle calls narrow
 * it again through Descriptor, and CloseHandle ends its life. Reads, writes and flushes go through
 * the winimpl uncached layer, which has to be told when a descriptor is closed. Calls that take
 * names convert them to local names first. Success stores ERROR_SUCCESS, and failure stores a
 * number translated from errno.
 */
#include "WinFile.h"

#include "WinError.h"
#include "WinInternal.h"
#include "UncachedIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns false so that callers can write return Fail(errno). EBADF is picked out here because
// ErrorOfErrno would turn it into ERROR_INVALID_PARAMETER.
bool Fail(int error) {
    SetLastError(error == EBADF ? ERROR_INVALID_HANDLE : winimpl::ErrorOfErrno(error));
    return false;
}

// A write, a flush or a close that reports a delayed write.
bool FailWrite(int error) {
    SetLastError(error == EBADF ? ERROR_INVALID_HANDLE : winimpl::ErrorOfWriteErrno(error));
    return false;
}

// Values outside the range of an int become -1, which the system calls refuse with EBADF. Without
// the check a 64-bit value such as 0x100000003 would be cut to 3 and reach some other open file.
int Descriptor(HANDLE file) { return file < 0 || file > 0x7FFFFFFF ? -1 : static_cast<int>(file); }

}  // namespace

HANDLE CreateFile(const std::string& fileName, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                  DWORD flags) {
    (void)shareMode;  // not enforced here, see the header
    const bool reading = desiredAccess & GENERIC_READ;
    const bool writing = desiredAccess & GENERIC_WRITE;
    // With neither access bit set the file is opened for reading, since POSIX has no open mode
    // without access.
    int mode = reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
    switch (creationDisposition) {
    case CREATE_NEW: mode |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: mode |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: mode |= O_CREAT; break;
    case TRUNCATE_EXISTING: mode |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // Truncation needs write access, so CREATE_ALWAYS and TRUNCATE_EXISTING without GENERIC_WRITE
    // are refused before the file is touched.
    if ((mode & O_TRUNC) && !writing) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (fileName.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const std::string local = winimpl::ToLocalName(fileName);
    // The permissions count only when the open creates the file, and the process's umask still
    // removes bits from them.
    const mode_t permissions = (flags & FILE_ATTRIBUTE_TEMPORARY) ? 0600 : 0666;
    // O_CLOEXEC closes the descriptor when a child process runs another program.
    int fd = (flags & FILE_FLAG_NO_BUFFERING) ? winimpl::OpenUncached(local, mode | O_CLOEXEC, permissions,
                                                                    flags & FILE_FLAG_SEQUENTIAL_SCAN)
                                              : ::open(local.c_str(), mode | O_CLOEXEC, permissions);
    if (fd < 0) {
        // errno is saved first because later calls may change it.
        const int error = errno;
        if (error == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else if (error == ENOENT && (mode & O_CREAT))
            SetLastError(ERROR_PATH_NOT_FOUND);  // the folder is missing
        else
            Fail(error);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    // POSIX lets a folder be opened for reading, so the check has to follow the open.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        // Must come before the close: the system may give the same number to the next file opened,
        // which would then inherit the old entry.
        winimpl::ForgetUncached(fd);
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);  // a folder is no file
        return INVALID_HANDLE_VALUE;
    }
    // Only a hint for read-ahead, so its result is ignored. Uncached files had the flag passed to
    // OpenUncached instead.
    if ((flags & FILE_FLAG_SEQUENTIAL_SCAN) && !(flags & FILE_FLAG_NO_BUFFERING))
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    SetLastError(ERROR_SUCCESS);
    return fd;
}

// Repeats short reads until the buffer is full or the file ends. With 100 bytes asked and 60 left,
// the first pass gets 60, the next gets 0, and the call succeeds with read at 60. After an error,
// read still tells how many bytes arrived before it.
bool ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD& read) {
    read = 0;
    const int fd = Descriptor(file);
    auto* out = static_cast<char*>(buffer);
    while (read < toRead) {
        const ssize_t got = winimpl::ReadAtPosition(fd, out + read, toRead - read);
        if (got < 0) {
            // A signal interrupted the call before it moved data, so the same piece is asked for
            // again.
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        if (got == 0)
            break;
        read += static_cast<DWORD>(got);
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

// Like ReadFile, goes on after a short write from the first byte not yet written; a request for 0
// bytes succeeds without a system call.
bool WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD& written) {
    written = 0;
    const int fd = Descriptor(file);
    const auto* in = static_cast<const char*>(buffer);
    while (written < toWrite) {
        const ssize_t put = winimpl::WriteAtPosition(fd, in + written, toWrite - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return FailWrite(errno);
        }
        // No progress and no error would repeat forever, so it is reported as a full disk.
        if (put == 0)
            return Fail(ENOSPC);
        written += static_cast<DWORD>(put);
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool SetFilePointerEx(HANDLE file, std::int64_t distance, std::int64_t* newPosition, DWORD moveMethod) {
    int whence = SEEK_SET;
    switch (moveMethod) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return false;
    }
    // A move to before the start of the file fails with EINVAL, hence ERROR_INVALID_PARAMETER, and
    // leaves the position where it was. newPosition may be null and is written only on success.
    const off_t at = ::lseek(Descriptor(file), static_cast<off_t>(distance), whence);
    if (at < 0)
        return Fail(errno);
    if (newPosition)
        *newPosition = static_cast<std::int64_t>(at);
    SetLastError(ERROR_SUCCESS);
    return true;
}

// Asks for the file's status instead of seeking to the end, so the position does not move. On
// failure size keeps its old value.
bool GetFileSizeEx(HANDLE file, std::int64_t& size) {
    struct stat st {};
    if (::fstat(Descriptor(file), &st) != 0)
        return Fail(errno);
    size = static_cast<std::int64_t>(st.st_size);
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool FlushFileBuffers(HANDLE file) {
    if (!winimpl::Flush(Descriptor(file)))
        return FailWrite(errno);
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool CloseHandle(HANDLE file) {
    // The entry goes before the descriptor, as in CreateFile. EINTR from the close counts as
    // success because Linux has already released the descriptor; a second close could hit another
    // file.
    winimpl::ForgetUncached(Descriptor(file));
    // A failed close can be the first report of a failed delayed write.
    if (::close(Descriptor(file)) != 0 && errno != EINTR)
        return FailWrite(errno);
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool SetEndOfFile(HANDLE file) {
    const int fd = Descriptor(file);
    // A seek by 0 only reads the position. At position 100 a file of 250 bytes is cut to 100,
    // while one of 40 bytes grows to 100 with zero bytes.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(fd, at) != 0)
        return Fail(errno);
    SetLastError(ERROR_SUCCESS);
    return true;
}

namespace {

// Locks of the open file description, so that two handles of one process
// keep each other out as handles of two processes do.
bool FileLock(HANDLE file, short type, bool wait) {
    // The zeroed structure matters: these lock commands require l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    for (;;) {
        if (::fcntl(Descriptor(file), wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) {
            SetLastError(ERROR_SUCCESS);
            return true;
        }
        if (errno == EINTR)
            continue;
        // Either value can mean that a conflicting lock is held, which is an expected answer when
        // the caller does not wait.
        if (errno == EAGAIN || errno == EACCES) {
            SetLastError(ERROR_LOCK_VIOLATION);
            return false;
        }
        return Fail(errno);
    }
}

}  // namespace

bool LockFileEx(HANDLE file, DWORD flags) {
    // Flags of 0 ask for a shared lock and wait for it. The descriptor must be open for reading
    // for a shared lock and for writing for an exclusive one; otherwise fcntl gives EBADF,
    // reported as ERROR_INVALID_HANDLE.
    return FileLock(file, (flags & LOCKFILE_EXCLUSIVE_LOCK) ? F_WRLCK : F_RDLCK, !(flags & LOCKFILE_FAIL_IMMEDIATELY));
}

bool UnlockFileEx(HANDLE file) { return FileLock(file, F_UNLCK, false); }

bool CreateDirectory(const std::string& pathName) {
    if (pathName.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (::mkdir(winimpl::ToLocalName(pathName).c_str(), 0777) != 0) {
        // For mkdir ENOENT means that a parent folder is missing, so the general translation to a
        // missing file would mislead.
        if (errno == ENOENT) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        return Fail(errno);
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool DeleteFile(const std::string& fileName) {
    const std::string local = winimpl::ToLocalName(fileName);
    struct stat st {};
    // lstat does not follow links, so a link to a folder is not taken for a folder and is itself
    // removed.
    if (::lstat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (::unlink(local.c_str()) != 0)
        return Fail(errno);
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool MoveFileEx(const std::string& existingFileName, const std::string& newFileName, DWORD flags) {
    const std::string from = winimpl::ToLocalName(existingFileName);
    const std::string to = winimpl::ToLocalName(newFileName);
    struct stat st {};
    // rename replaces an existing file silently, so the refusal has to be made here. lstat also
    // counts a dangling link as an existing target.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::lstat(to.c_str(), &st) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return false;
    }
    if (::lstat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // ENOENT may concern either name; if the source is still there, the target's folder must
        // be the missing one.
        if (errno == ENOENT && ::lstat(from.c_str(), &st) == 0) {
            SetLastError(ERROR_PATH_NOT_FOUND);  // the target's folder is missing
            return false;
        }
        return Fail(errno);
    }
    if (flags & MOVEFILE_WRITE_THROUGH) {
        // The rename is an entry of the target's folder.
        const std::size_t slash = to.find_last_of('/');
        // For "data/a.txt" this is "data", for "/a.txt" it is "/", and for "a.txt" the current
        // folder.
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        // Saved before the close can change errno. A failure here is reported although the rename
        // itself has already taken place.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            return Fail(error);
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}
