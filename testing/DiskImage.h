#pragma once
// Disks for tests of what reaches the medium: a file system on a loop device
// whose bytes a test changes behind the system's cache, the number of a
// file's bytes that the cache holds, and a limit on the size of files the
// process writes (a disk that fills up).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testkit {

class TempDir;

// An ext2 file system in an image file of a temporary folder, on a loop
// device, mounted for the object's lifetime. Needs root, losetup, mkfs.ext2
// and mount; where the machine does not allow it, Available() is false and
// Reason() says why.
class LoopImage {
public:
    explicit LoopImage(std::uint64_t sizeMB);
    ~LoopImage();
    LoopImage(const LoopImage&) = delete;
    LoopImage& operator=(const LoopImage&) = delete;

    bool Available() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    const std::filesystem::path& MountPoint() const { return mountPoint_; }

    // Writes bytes into a file of the mounted file system on the medium
    // only: pages of the file that the system's cache holds keep the old
    // bytes until they are dropped. Throws std::runtime_error on failure.
    void OverwriteOnMedium(const std::filesystem::path& file, std::uint64_t offset, const std::string& bytes) const;
    // The bytes that the medium holds for a range of the file, whatever the
    // cache holds; zeros where nothing was written out yet.
    std::string ReadFromMedium(const std::filesystem::path& file, std::uint64_t offset, std::size_t size) const;

private:
    struct Piece {
        std::uint64_t Offset;    // in the file
        std::uint64_t Physical;  // in the image
        std::size_t Size;
    };
    // Where a range of the file lies in the image; sync writes it out first.
    std::vector<Piece> PiecesOf(const std::filesystem::path& file, std::uint64_t offset, std::size_t size,
                                bool sync) const;
    bool Run(const std::string& program, const std::vector<std::string>& arguments);

    std::unique_ptr<TempDir> dir_;
    std::filesystem::path image_;
    std::filesystem::path mountPoint_;
    std::string device_;
    bool mounted_ = false;
    std::string reason_;
};

// Bytes of the file that the system's page cache holds now, of the whole
// file or of a range of it.
std::uint64_t CachedBytes(const std::filesystem::path& file);
std::uint64_t CachedBytes(const std::filesystem::path& file, std::uint64_t offset, std::uint64_t length);

// Keeps every page of the file in the cache while the object lives, as a
// program that has the file mapped does: the cache cannot let them go.
class CachePin {
public:
    explicit CachePin(const std::filesystem::path& file);
    ~CachePin();
    CachePin(const CachePin&) = delete;
    CachePin& operator=(const CachePin&) = delete;

private:
    void* mapped_ = nullptr;
    std::size_t size_ = 0;
};
// Writes the file out and drops its pages from the cache: the next read
// comes from the medium, as after a restart.
void DropFromCache(const std::filesystem::path& file);

// Files of this process cannot grow beyond the limit while the object lives:
// a write past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t oldSoft_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace testkit
