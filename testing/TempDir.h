#pragma once
// A fresh folder under the system's temporary folder, removed with its contents.

#include <filesystem>
#include <string>

namespace testkit {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Path of a file inside the folder.
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Folder of the built programs and libraries (the tests' working folder).
std::filesystem::path BinDir();
// Top of the source tree.
std::filesystem::path SourceDir();

// Writes and reads a whole file as bytes.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace testkit
