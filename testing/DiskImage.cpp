/*
 * Lets tests see and change what lies on a disk behind the page cache. LoopImage mounts an ext2
 * image through a loop device, asks the file system where a file's bytes lie, and reads or writes
 * those places directly in the image file. Separate helpers count, hold and drop a file's cached
 * pages, and FileSizeLimit makes writes fail beyond a size. Setup trouble in LoopImage is kept as
 * a reason to query, while its medium access and the helpers throw.
 */
#include "DiskImage.h"

#include "ChildProcess.h"
#include "TempDir.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testkit {

namespace {

namespace fs = std::filesystem;

// Searches fixed folders instead of PATH; an empty path means the tool is not there.
std::filesystem::path Tool(const std::string& name) {
    for (const char* folder : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"})
        if (fs::exists(fs::path(folder) / name))
            return fs::path(folder) / name;
    return {};
}

// Closes the descriptor on every way out of a scope, also when Fail throws. A negative value is
// accepted, so callers open first and check Get() afterwards.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Reads errno, so nothing that may change it can run between the failed call and this one.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

}  // namespace

// Each failing step leaves a reason and returns with mounted_ still false. The destructor then
// undoes only the steps that were reached.
LoopImage::LoopImage(std::uint64_t sizeMB) : dir_(std::make_unique<TempDir>()) {
    if (::geteuid() != 0) {
        reason_ = "a loop device needs root";
        return;
    }
    for (const char* tool : {"losetup", "mkfs.ext2", "mount", "umount"})
        if (Tool(tool).empty()) {
            reason_ = std::string("no ") + tool + " on this machine";
            return;
        }
    image_ = dir_->File("disk.img");
    mountPoint_ = dir_->File("mnt");
    fs::create_directory(mountPoint_);
    {
        std::error_code error;
        WriteFile(image_, "");
        // Shifting by 20 turns megabytes into bytes: 64 becomes 67108864.
        fs::resize_file(image_, sizeMB << 20, error);
        if (error) {
            reason_ = "no image file: " + error.message();
            return;
        }
    }
    // -F makes mkfs.ext2 accept a regular file where it expects a block device.
    if (!Run("mkfs.ext2", {"-q", "-F", "-b", "4096", image_.string()}))
        return;
    ProgramOptions options;
    // With direct I/O off the loop device works through the image file's page cache, the same
    // pages that pread and pwrite on the image use. --show prints the chosen device.
    options.Arguments = {"--find", "--show", "--direct-io=off", image_.string()};
    const ProgramRun attach = RunProgram(Tool("losetup"), options);
    if (attach.ExitCode != 0) {
        reason_ = "losetup cannot attach a loop device: " + attach.Err;
        return;
    }
    // Keeps the first line only, so "/dev/loop3" without its newline. From here on the destructor
    // detaches the device, even if the mount below fails.
    device_ = attach.Out.substr(0, attach.Out.find('\n'));
    if (!Run("mount", {"-t", "ext2", device_, mountPoint_.string()}))
        return;
    mounted_ = true;
}

// Unmounting comes first because a mounted device is in use. The temporary folder with the image
// goes last, as a member destroyed after this body.
LoopImage::~LoopImage() {
    if (mounted_)
        Run("umount", {mountPoint_.string()});
    if (!device_.empty())
        Run("losetup", {"--detach", device_});
}

bool LoopImage::Run(const std::string& program, const std::vector<std::string>& arguments) {
    ProgramOptions options;
    options.Arguments = arguments;
    const ProgramRun run = RunProgram(Tool(program), options);
    if (run.ExitCode == 0)
        return true;
    // The first failure is kept; later ones usually only follow from it.
    if (reason_.empty())
        reason_ = program + " failed: " + run.Err;
    return false;
}

// Cuts each extent to the wanted range and demands that the pieces join without a gap. For offset
// 5000 and size 6000, with extents of 8192 bytes at file offsets 0 and 8192, the pieces are 5000
// to 8192 (3192 bytes) and 8192 to 11000 (2808 bytes), and done ends at 6000.
std::vector<LoopImage::Piece> LoopImage::PiecesOf(const fs::path& file, std::uint64_t offset, std::size_t size,
                                                  bool sync) const {
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        Fail("cannot open " + file.string());
    constexpr unsigned maxExtents = 256;
    // The kernel fills the extent array right behind the header, so both share one buffer. The
    // vector zeroes it, including the reserved fields.
    std::vector<unsigned char> request(sizeof(fiemap) + maxExtents * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(request.data());
    map->fm_start = offset;
    map->fm_length = size;
    map->fm_flags = sync ? FIEMAP_FLAG_SYNC : 0;
    map->fm_extent_count = maxExtents;
    if (::ioctl(in.Get(), FS_IOC_FIEMAP, map) != 0)
        Fail("no extents of " + file.string());
    std::vector<Piece> pieces;
    std::uint64_t done = 0;
    // At most 256 extents are returned; a range that needs more ends in the exception after the
    // loop.
    for (unsigned i = 0; i < map->fm_mapped_extents && done < size; ++i) {
        const fiemap_extent& extent = map->fm_extents[i];
        const std::uint64_t from = std::max<std::uint64_t>(offset + done, extent.fe_logical);
        const std::uint64_t to = std::min<std::uint64_t>(offset + size, extent.fe_logical + extent.fe_length);
        if (from >= to)
            continue;
        if (from != offset + done)
            throw std::runtime_error("a hole in " + file.string());
        // Physical offsets count from the start of the device, which is also the start of the
        // image, so they serve as image offsets directly.
        pieces.push_back({from, extent.fe_physical + (from - extent.fe_logical), static_cast<std::size_t>(to - from)});
        done = to - offset;
    }
    if (done < size)
        throw std::runtime_error("the range of " + file.string() + " has no place on the medium");
    return pieces;
}

void LoopImage::OverwriteOnMedium(const fs::path& file, std::uint64_t offset, const std::string& bytes) const {
    // Syncing gives every byte a place and leaves no dirty page of the range whose later
    // write-back would replace the new bytes.
    const std::vector<Piece> pieces = PiecesOf(file, offset, bytes.size(), true);
    Descriptor image(::open(image_.c_str(), O_WRONLY | O_CLOEXEC));
    if (image.Get() < 0)
        Fail("cannot open the image");
    // The loop device reads the image through the image's own cache, never
    // through the pages of the mounted file.
    for (const Piece& piece : pieces)
        if (::pwrite(image.Get(), bytes.data() + (piece.Offset - offset), piece.Size,
                     static_cast<off_t>(piece.Physical)) != static_cast<ssize_t>(piece.Size))
            Fail("cannot write the image");
    if (::fsync(image.Get()) != 0)
        Fail("cannot flush the image");
}

std::string LoopImage::ReadFromMedium(const fs::path& file, std::uint64_t offset, std::size_t size) const {
    // Does not sync, because a read that wrote cached pages out would change the very state it
    // reports.
    const std::vector<Piece> pieces = PiecesOf(file, offset, size, false);
    Descriptor image(::open(image_.c_str(), O_RDONLY | O_CLOEXEC));
    if (image.Get() < 0)
        Fail("cannot open the image");
    std::string bytes(size, '\0');
    for (const Piece& piece : pieces)
        if (::pread(image.Get(), bytes.data() + (piece.Offset - offset), piece.Size,
                    static_cast<off_t>(piece.Physical)) != static_cast<ssize_t>(piece.Size))
            Fail("cannot read the image");
    return bytes;
}

std::uint64_t CachedBytes(const fs::path& file) { return CachedBytes(file, 0, UINT64_MAX); }

std::uint64_t CachedBytes(const fs::path& file, std::uint64_t offset, std::uint64_t length) {
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        Fail("cannot open " + file.string());
    struct stat st {};
    if (::fstat(in.Get(), &st) != 0)
        Fail("cannot stat " + file.string());
    // A mapping of zero bytes is an error, so an empty file is answered here.
    if (st.st_size == 0)
        return 0;
    const auto size = static_cast<std::size_t>(st.st_size);
    // Mapping without touching the pages does not load them, so the count is not disturbed.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, in.Get(), 0);
    if (mapped == MAP_FAILED)
        Fail("cannot map " + file.string());
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // One byte per page, with the last partial page counted: 10000 bytes in pages of 4096 need 3.
    std::vector<unsigned char> resident((size + page - 1) / page);
    const int result = ::mincore(mapped, size, resident.data());
    // munmap may change errno, which Fail still needs for the mincore result.
    const int error = errno;
    ::munmap(mapped, size);
    errno = error;
    if (result != 0)
        Fail("no page list of " + file.string());
    // The bytes of each cached page that lie in the range.
    const std::uint64_t end = offset + std::min<std::uint64_t>(length, size > offset ? size - offset : 0);
    std::uint64_t bytes = 0;
    // The end was cut to the file size, so a length of UINT64_MAX cannot overflow. With 10000
    // bytes, offset 1000 and pages of 4096 all cached, the pages add 3096, 4096 and 1808, together
    // 9000.
    for (std::size_t i = 0; i < resident.size(); ++i) {
        const std::uint64_t from = std::max<std::uint64_t>(i * page, offset);
        const std::uint64_t to = std::min<std::uint64_t>((i + 1) * page, end);
        // Only the lowest bit of mincore's answer tells whether the page is resident.
        if ((resident[i] & 1) && from < to)
            bytes += to - from;
    }
    return bytes;
}

CachePin::CachePin(const fs::path& file) {
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.Get() < 0 || ::fstat(in.Get(), &st) != 0 || st.st_size == 0)
        Fail("cannot pin " + file.string());
    size_ = static_cast<std::size_t>(st.st_size);
    // MAP_POPULATE reads the pages in now instead of at first access. The mapping outlives the
    // descriptor, which closes when the constructor ends.
    mapped_ = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED | MAP_POPULATE, in.Get(), 0);
    if (mapped_ == MAP_FAILED)
        Fail("cannot map " + file.string());
}

CachePin::~CachePin() { ::munmap(mapped_, size_); }

void DropFromCache(const fs::path& file) {
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        Fail("cannot open " + file.string());
    // The advice below drops only clean pages, so dirty ones must be written first. Pages that are
    // still mapped, as by a CachePin, stay.
    if (::fsync(in.Get()) != 0)
        Fail("cannot flush " + file.string());
    ::posix_fadvise(in.Get(), 0, 0, POSIX_FADV_DONTNEED);
}

// The limit and the signal handler belong to the process, so every thread's file writes are
// affected.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    oldSoft_ = limit.rlim_cur;
    // A write past the limit fails with EFBIG instead of ending the process.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; with the hard limit untouched, the destructor can raise it
    // again without privileges.
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        Fail("cannot limit the file size");
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = oldSoft_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, oldHandler_);
}

}  // namespace testkit
