#pragma once
// Whether the database file a bridge has open still has a name. A file
// removed while the engine holds it open takes every later write with it:
// the engine acknowledges a commit into a file nobody can open again, so
// the bridges refuse the commit instead.

#include <cstdint>
#include <string>

namespace bry {

class OpenFileWatch {
public:
    OpenFileWatch() = default;
    // Watches the file the path names now. With ownDescriptor the watch
    // holds the file open itself, for a file another process has open (a
    // server on this computer); else it reads the link count through the
    // engine's own descriptor of the file in this process.
    explicit OpenFileWatch(const std::string& path, bool ownDescriptor = false);
    ~OpenFileWatch();
    OpenFileWatch(const OpenFileWatch&) = delete;
    OpenFileWatch& operator=(const OpenFileWatch&) = delete;
    OpenFileWatch(OpenFileWatch&& other) noexcept;
    OpenFileWatch& operator=(OpenFileWatch&& other) noexcept;

    // True once the file has no name left (its link count is 0); false
    // while it has one, or when that cannot be told.
    bool Removed() const;

private:
    std::string path_;
    bool known_ = false;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    int descriptor_ = -1;
};

}  // namespace bry
