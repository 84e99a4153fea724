/*
 * Reports the surroundings of the process: directories, environment variables, computer name,
 * library search path and program arguments. System calls and environment settings supply most
 * answers, and names pass through FromLocalName on the way out. The functions that return false
 * set the last error first and leave the caller's string untouched. The library search path is
 * gathered in a list without duplicates, where the first mention of a folder fixes its place.
 * Arguments come from the running process unless a list has been pinned.
 */
#include "WinDirs.h"

#include "WinError.h"
#include "WinInternal.h"

#include <cstdlib>
#include <fstream>
#include <glob.h>
#include <limits.h>
#include <optional>
#include <unistd.h>

#ifndef KEL_LIBRARY_ARCH
#define KEL_LIBRARY_ARCH ""
#endif

namespace {

// Appends the architecture folder if the build names one: with "x86_64-linux-gnu", "/usr/lib"
// becomes "/usr/lib/x86_64-linux-gnu".
std::string MultiarchFolder(const std::string& top) {
    std::string arch = KEL_LIBRARY_ARCH;
    return arch.empty() ? top : top + "/" + arch;
}

// A directory setting: the variable when set (empty fails), else the default.
bool Setting(const char* variable, const std::string& fallback, std::string& dir) {
    const char* value = std::getenv(variable);
    std::string chosen = value ? value : fallback;
    // "/opt//" becomes "/opt", while the size check keeps the root "/" whole.
    while (chosen.size() > 1 && chosen.back() == '/')
        chosen.pop_back();
    if (chosen.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    dir = winimpl::FromLocalName(chosen);
    return true;
}

// Compares the exact text, so "/lib" and "/lib/" count as two folders. The order of the list is
// the search order.
void AddUnique(std::vector<std::string>& list, const std::string& entry) {
    if (entry.empty())
        return;
    for (const std::string& known : list)
        if (known == entry)
            return;
    list.push_back(entry);
}

void AddSeparated(std::vector<std::string>& list, const std::string& text) {
    std::size_t at = 0;
    // After a final colon, at equals the size and the last, empty part is still taken; AddUnique
    // drops it.
    while (at <= text.size()) {
        std::size_t end = text.find(':', at);
        if (end == std::string::npos)
            end = text.size();
        AddUnique(list, text.substr(at, end - at));
        at = end + 1;
    }
}

// The folders named by a loader configuration file, following its includes.
void ReadLoaderConfig(const std::string& fileName, std::vector<std::string>& list, int depth) {
    std::ifstream in(fileName);
    std::string line;
    // The depth limit ends includes that lead back to themselves. A file that can't be opened adds
    // nothing.
    while (depth < 8 && std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        // The line is trimmed, so a blank after "include" means that a pattern follows and the
        // search for its start succeeds.
        if (line.rfind("include", 0) == 0 && line.size() > 7 && (line[7] == ' ' || line[7] == '\t')) {
            std::string pattern = line.substr(line.find_first_not_of(" \t", 7));
            if (pattern.front() != '/')
                pattern = fileName.substr(0, fileName.find_last_of('/') + 1) + pattern;
            glob_t found{};
            if (::glob(pattern.c_str(), 0, nullptr, &found) == 0)
                for (std::size_t i = 0; i < found.gl_pathc; ++i)
                    ReadLoaderConfig(found.gl_pathv[i], list, depth + 1);
            ::globfree(&found);
        } else if (line.front() == '/') {
            AddUnique(list, line);
        }
    }
}

}  // namespace

bool GetWindowsDirectory(std::string& dir) { return Setting("KEL_WINDOWS_DIR", "/usr/lib", dir); }

bool GetSystemDirectory(std::string& dir) { return Setting("KEL_SYSTEM_DIR", MultiarchFolder("/usr/lib"), dir); }

bool GetCurrentDirectory(std::string& dir) {
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) {
        SetLastError(winimpl::ErrorOfErrno(errno));
        return false;
    }
    dir = winimpl::FromLocalName(buffer);
    return true;
}

bool GetTempPath(std::string& dir) {
    const char* value = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, unlike an empty variable in Setting. The result ends in a
    // slash, so a file name can be appended directly.
    std::string chosen = value && *value ? value : "/tmp";
    if (chosen.back() != '/')
        chosen += '/';
    dir = winimpl::FromLocalName(chosen);
    return true;
}

bool GetEnvironmentVariable(const std::string& name, std::string& value) {
    const char* found = std::getenv(winimpl::ToLocalName(name).c_str());
    if (!found) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return false;
    }
    value = winimpl::FromLocalName(found);
    return true;
}

bool GetComputerName(std::string& name) {
    // The zeroed buffer is one byte longer than the size passed on, so the name is terminated even
    // if it was cut.
    char buffer[HOST_NAME_MAX + 1] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) {
        SetLastError(winimpl::ErrorOfErrno(errno));
        return false;
    }
    name = winimpl::FromLocalName(buffer);
    return true;
}

std::string GetLibrarySearchPath() {
    std::vector<std::string> folders;
    if (const char* variable = std::getenv("LD_LIBRARY_PATH"))
        AddSeparated(folders, variable);
    // This setting replaces the loader configuration and the standard folders, but not
    // LD_LIBRARY_PATH, whose folders stay in front.
    if (const char* setting = std::getenv("KEL_LIBRARY_DIRS")) {
        AddSeparated(folders, setting);
    } else {
        ReadLoaderConfig("/etc/ld.so.conf", folders, 0);
        AddUnique(folders, MultiarchFolder("/lib"));
        AddUnique(folders, MultiarchFolder("/usr/lib"));
        AddUnique(folders, "/lib");
        AddUnique(folders, "/usr/lib");
    }
    std::string joined;
    for (const std::string& folder : folders) {
        if (!joined.empty())
            joined += PathSep;
        joined += folder;
    }
    return winimpl::FromLocalName(joined);
}

namespace {

// The optional tells a pinned empty list from no pinned list.
std::optional<std::vector<std::string>>& PinnedArguments() {
    static std::optional<std::vector<std::string>> pinned;
    return pinned;
}

}  // namespace

void SetProgramArguments(std::vector<std::string> arguments) { PinnedArguments() = std::move(arguments); }

void ResetProgramArguments() { PinnedArguments().reset(); }

std::vector<std::string> GetProgramArguments() {
    // Pinned arguments are returned unconverted and whole, so they must not begin with the program
    // name.
    if (PinnedArguments())
        return *PinnedArguments();
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    std::string argument;
    bool first = true;
    // Each argument ends in a zero byte, so empty ones survive; the first, the program name, is
    // skipped.
    while (std::getline(in, argument, '\0')) {
        if (!first)
            arguments.push_back(winimpl::FromLocalName(argument));
        first = false;
    }
    return arguments;
}
