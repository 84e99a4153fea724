/*
 * Collects the process's directories and search paths into one cache and serves them through
 * accessors that fill it on first use. FillDirectoryCache can be called again to take over changed
 * surroundings; until then the accessors keep reporting the earlier state. The path helpers beside
 * it work on their arguments alone and do not use the cache.
 */
#include "uSysDir.h"

#include "FileFind.h"
#include "SysExceptions.h"
#include "WinDirs.h"
#include "WinLibrary.h"

#include <optional>

namespace {

struct TDirectoryCache {
    std::string Program;
    std::string Current;
    std::string Windows;
    std::string System;
    std::string Temp;
    std::string Search;
    std::string LibrarySearch;
};

std::optional<TDirectoryCache>& Cache() {
    static std::optional<TDirectoryCache> cache;
    return cache;
}

const TDirectoryCache& Filled() {
    if (!Cache())
        FillDirectoryCache();
    return *Cache();
}

}  // namespace

void FillDirectoryCache() {
    // Everything is gathered in a local object and moved into the shared one last, so an exception
    // midway leaves the previous cache, or its absence, as it was.
    TDirectoryCache cache;
    if (!GetWindowsDirectory(cache.Windows))
        throw Exception("Nelze zjistit knihovnu WINDOWS");
    if (!GetSystemDirectory(cache.System))
        throw Exception("Nelze zjistit knihovnu SYSTEM");
    if (!GetCurrentDirectory(cache.Current))
        throw Exception("Nelze zjistit aktualni knihovnu");
    if (!GetTempPath(cache.Temp))
        throw Exception("Nelze zjistit knihovnu TEMP");
    if (!GetEnvironmentVariable("PATH", cache.Search))
        cache.Search.clear();
    cache.LibrarySearch = GetLibrarySearchPath();
    std::string program = GetModuleFileName(nullptr);
    // The "+ 1" keeps the delimiter: "/opt/app/prog" gives "/opt/app/". Without a delimiter, npos
    // + 1 wraps to 0 and the directory becomes empty.
    cache.Program = program.substr(0, program.find_last_of(PathDelim) + 1);
    Cache() = std::move(cache);
}

// The accessors return references into the cache, so none of them may be used after this call.
void ClearDirectoryCache() { Cache().reset(); }

bool DirectoryCacheFilled() { return Cache().has_value(); }

const std::string& ProgramDirectory() { return Filled().Program; }
const std::string& CurrentDirectory() { return Filled().Current; }
const std::string& WindowsDirectory() { return Filled().Windows; }
const std::string& SystemDirectory() { return Filled().System; }
const std::string& TempDirectory() { return Filled().Temp; }
const std::string& SearchPath() { return Filled().Search; }
const std::string& LibrarySearchPath() { return Filled().LibrarySearch; }

std::string GetComputerNameText() {
    std::string name;
    if (!GetComputerName(name))
        return {};
    return name;
}

std::string AddBackslash(const std::string& Path) {
    // An empty path stays empty, since a lone delimiter would turn it into the root.
    if (Path.empty() || Path.back() == PathDelim)
        return Path;
    return Path + PathDelim;
}

std::string DelBackslash(const std::string& Path) {
    if (!Path.empty() && Path.back() == PathDelim)
        return Path.substr(0, Path.size() - 1);
    return Path;
}

bool PathExists(const std::string& Path) {
    // The root is no entry of a folder that a search could find.
    if (!Path.empty() && Path.find_first_not_of("/\\") == std::string::npos)
        return DirectoryExists(Path);
    TSearchRec rec;
    bool found = FindFirst(Path, faAnyFile, rec) == 0;
    FindClose(rec);
    return found;
}
