/*
 * Remembers a file by device and inode when the watch is built, and later works out whether that
 * file has lost its last name. Removed() compares the path with the remembered pair first, and
 * only if they differ reads the link count through a descriptor, the watch's own or one found
 * among the process's. A watch that could not read its file at the start, or was moved from,
 * answers false.
 */
#include "BryFileWatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace bry {
namespace {

// An inode number is unique only within its device, so both must match.
bool SameFile(const struct stat& s, std::uint64_t device, std::uint64_t inode) {
    return static_cast<std::uint64_t>(s.st_dev) == device && static_cast<std::uint64_t>(s.st_ino) == inode;
}

}  // namespace

OpenFileWatch::OpenFileWatch(const std::string& path, bool ownDescriptor) : path_(path) {
    struct stat s {};
    if (ownDescriptor) {
        descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ < 0 || fstat(descriptor_, &s) != 0)
            return;
    } else if (stat(path.c_str(), &s) != 0) {
        return;
    }
    // Set last, so Removed() never compares against an identity that was not read. If fstat
    // failed, the descriptor stays set and the destructor still closes it.
    known_ = true;
    device_ = static_cast<std::uint64_t>(s.st_dev);
    inode_ = static_cast<std::uint64_t>(s.st_ino);
}

OpenFileWatch::~OpenFileWatch() {
    if (descriptor_ >= 0)
        close(descriptor_);
}

OpenFileWatch::OpenFileWatch(OpenFileWatch&& other) noexcept
    : path_(std::move(other.path_)), known_(other.known_), device_(other.device_), inode_(other.inode_),
      descriptor_(std::exchange(other.descriptor_, -1)) {
    other.known_ = false;
}

OpenFileWatch& OpenFileWatch::operator=(OpenFileWatch&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0)
            close(descriptor_);
        path_ = std::move(other.path_);
        known_ = std::exchange(other.known_, false);
        device_ = other.device_;
        inode_ = other.inode_;
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

bool OpenFileWatch::Removed() const {
    if (!known_)
        return false;
    struct stat s {};
    // The path still names the file: it has a link, the one asked for at
    // every commit.
    if (stat(path_.c_str(), &s) == 0 && SameFile(s, device_, inode_))
        return false;
    // Renamed, linked elsewhere or gone: the open file itself tells.
    if (descriptor_ >= 0)
        return fstat(descriptor_, &s) == 0 && s.st_nlink == 0;
    // Without its own descriptor, the watch looks through this process's open ones for the same
    // file. A file renamed from a to b still shows a link count of 1 there, so it does not count
    // as removed.
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return false;
    bool removed = false;
    while (dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor opendir itself uses.
        if (end == entry->d_name || *end != '\0' || descriptor == dirfd(folder))
            continue;
        if (fstat(static_cast<int>(descriptor), &s) == 0 && SameFile(s, device_, inode_)) {
            // The link count belongs to the inode, so the first matching descriptor settles it.
            removed = s.st_nlink == 0;
            break;
        }
    }
    closedir(folder);
    return removed;
}

}  // namespace bry
