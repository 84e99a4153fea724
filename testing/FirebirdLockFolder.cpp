/*
 * Points FIREBIRD_LOCK at a new private folder unless the variable already has a value, and at
 * destruction removes only a folder made here.
 */
#include "FirebirdLockFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testkit {

TFirebirdLockFolder::TFirebirdLockFolder() {
    // A variable set to an empty string counts as unset.
    if (const char* set = std::getenv("FIREBIRD_LOCK"); set && *set)
        return;
    // mkdtemp makes it for this user alone, as the engine wants it.
    std::string pattern = (std::filesystem::temp_directory_path() / "kel-fblock-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a Firebird lock folder under " + pattern);
    // mkdtemp has put the real name into pattern.
    FMade = pattern;
    ::setenv("FIREBIRD_LOCK", pattern.c_str(), 1);
}

TFirebirdLockFolder::~TFirebirdLockFolder() {
    if (FMade.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(FMade, ignored);
}

}  // namespace testkit
