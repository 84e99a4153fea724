#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace testkit {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;  // a leftover folder in /tmp is no test failure
    std::filesystem::remove_all(path_, ignored);
}

// The test discovery hands a test only the first variable of its
// environment, so the folders of the build are compiled in as well.
std::filesystem::path BinDir() {
    if (const char* dir = std::getenv("KEL_BIN_DIR"))
        return dir;
    return KEL_TEST_BIN_DIR;
}

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("KEL_SOURCE_DIR"))
        return dir;
    return KEL_TEST_SOURCE_DIR;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testkit
