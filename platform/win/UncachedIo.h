#pragma once
// Reading and writing past the system's file cache, shared by the file calls
// and the shell's copy; not part of the layer's interface.
//
// A descriptor opened uncached transfers directly between the buffer and the
// medium (O_DIRECT) where the file system allows it and the request is
// aligned (buffer, size and position multiples of kDirectAlign). Otherwise
// the request goes through the cache with the range written back and its
// pages dropped before and after, so that a read still fetches the medium's
// bytes and a write has reached the medium when the call returns.
//
// The setting KEL_DIRECT_IO=0 turns direct transfers off, for file systems
// that take them badly; every request then goes the second way.
//
// A file opened for reading from start to end (sequential) is streamed
// instead where the cache can be made to let go of all its pages at the open:
// plain reads with the system's read-ahead, which fetch from the medium since
// nothing was cached, each dropping the pages behind it; what was read ahead
// goes when the descriptor is forgotten.
//
// A file opened for writing only from start to end (sequential) is written
// behind: through the cache, each write's write-back started at once and
// what lies far enough behind waited for and dropped, so that several blocks
// are on their way to the medium at a time; Flush (fsync) settles the rest
// and drops every page, and a reader past the cache then reads the medium.

#include <cstddef>
#include <memory>
#include <string>
#include <sys/types.h>

namespace winimpl {

inline constexpr std::size_t kDirectAlign = 4096;

// open() with the file uncached; -1 with errno as open() sets it.
int OpenUncached(const std::string& localName, int flags, mode_t mode, bool sequential = false);
bool IsUncached(int fd);
// Forgets the descriptor before it is closed.
void ForgetUncached(int fd);

// read() and write() at the descriptor's position on an uncached descriptor,
// as described above; the plain calls on any other.
ssize_t ReadAtPosition(int fd, void* buffer, std::size_t size);
ssize_t WriteAtPosition(int fd, const void* buffer, std::size_t size);

// fsync(); on an uncached descriptor the file's cached pages are dropped too.
bool Flush(int fd);
// Writes the range back and drops its cached pages (length 0: to the end).
void DropCachedPages(int fd, off_t offset, off_t length);

// A buffer aligned for direct transfers.
struct TAlignedDeleter {
    void operator()(unsigned char* bytes) const;
};
using TAlignedBuffer = std::unique_ptr<unsigned char[], TAlignedDeleter>;
TAlignedBuffer AllocateAligned(std::size_t size);

}  // namespace winimpl
