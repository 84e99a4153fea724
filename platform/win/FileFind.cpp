/*
 * Searches folders by wildcard and tests for files and folders on top of POSIX calls. FindFirst
 * reads the whole folder into a list at once, and both it and FindNext hand out entries through
 * TakeNext, so later changes in the folder are not seen. The list and its position sit behind the
 * record's shared FindHandle: copies of a record advance together, and FindClose drops one
 * record's share. Names are converted to the local form for the system and back for the caller.
 */
#include "FileFind.h"

#include "WinError.h"
#include "WinInternal.h"

#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

struct TFindState {
    std::vector<TSearchRec> Entries;
    std::size_t Next = 0;
};

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool Matches(const char* pattern, const char* name) {
    // Iterative match with one backtracking point for the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && Upper(*pattern) == Upper(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // The star takes one more character and the rest is tried again. For "*ab" and "aab"
            // the first try fails at the second "a"; the retry from there matches.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

int DosDateTime(std::time_t when) {
    std::tm local{};
    if (!::localtime_r(&when, &local) || local.tm_year < 80)
        return 0;
    // DOS dates count from 1980 and seconds in steps of two. 5 March 2024, 14:30:20 gives (44 <<
    // 9) | (3 << 5) | 5 = 22629 and (14 << 11) | (30 << 5) | 10 = 29642.
    unsigned date = static_cast<unsigned>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    unsigned time = static_cast<unsigned>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return static_cast<int>((date << 16) | time);
}

int AttributesOf(const std::string& name, const struct stat& st) {
    int attr = 0;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    else if (S_ISREG(st.st_mode))
        attr |= faArchive;
    else
        attr |= faSysFile;
    // "." and ".." are not hidden, only names that go on after the dot.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attr |= faHidden;
    if (!(st.st_mode & S_IWUSR))
        attr |= faReadOnly;
    return attr;
}

// Needs a record whose FindHandle is set. ExcludeAttr and FindHandle stay as they are, so the
// search can go on.
int TakeNext(TSearchRec& found) {
    TFindState& state = *found.FindHandle;
    if (state.Next >= state.Entries.size())
        return ERROR_NO_MORE_FILES;
    const TSearchRec& entry = state.Entries[state.Next++];
    found.Time = entry.Time;
    found.Size = entry.Size;
    found.Attr = entry.Attr;
    found.Name = entry.Name;
    return 0;
}

bool StatLocal(const std::string& localName, struct stat& st) { return ::stat(localName.c_str(), &st) == 0; }

}  // namespace

int FindFirst(const std::string& path, int attr, TSearchRec& found) {
    std::string local = winimpl::ToLocalName(path);
    std::size_t slash = local.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : local.substr(0, slash));
    const std::string given = slash == std::string::npos ? local : local.substr(slash + 1);
    // Every name, as "*.*" means on Windows (made anew: GCC's restrict check
    // under ASan takes an assignment of "*" here for an overlapping copy).
    const std::string pattern = given == "*.*" ? std::string(1, '*') : given;
    found = TSearchRec{};
    // Only these four bits can shut an entry out; read-only and archive entries pass whatever the
    // mask says.
    found.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        int error = errno == ENOENT || errno == ENOTDIR ? static_cast<int>(ERROR_PATH_NOT_FOUND)
                                                         : static_cast<int>(winimpl::ErrorOfErrno(errno));
        SetLastError(static_cast<DWORD>(error));
        return error;
    }
    auto state = std::make_shared<TFindState>();
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // A path ending in a slash leaves an empty pattern, which matches nothing and ends as
        // ERROR_FILE_NOT_FOUND.
        if (pattern.empty() || !Matches(pattern.c_str(), name.c_str()))
            continue;
        struct stat st {};
        // stat follows links, so a link to a folder is listed as a folder.
        if (!StatLocal(folder + "/" + name, st))
            continue;  // vanished meanwhile, or a dangling link
        TSearchRec item;
        item.Attr = AttributesOf(name, st);
        if (item.Attr & found.ExcludeAttr)
            continue;
        item.Name = winimpl::FromLocalName(name);
        item.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
        item.Time = DosDateTime(st.st_mtime);
        state->Entries.push_back(std::move(item));
    }
    ::closedir(dir);
    found.FindHandle = std::move(state);
    if (TakeNext(found) != 0) {
        // Without a first entry no search stays open, and FindNext on this record answers
        // ERROR_INVALID_HANDLE.
        found.FindHandle.reset();
        SetLastError(ERROR_FILE_NOT_FOUND);
        return static_cast<int>(ERROR_FILE_NOT_FOUND);
    }
    return 0;
}

int FindNext(TSearchRec& found) {
    if (!found.FindHandle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<int>(ERROR_INVALID_HANDLE);
    }
    int result = TakeNext(found);
    if (result != 0)
        SetLastError(static_cast<DWORD>(result));
    return result;
}

void FindClose(TSearchRec& found) { found.FindHandle.reset(); }

bool FileExists(const std::string& fileName) {
    struct stat st {};
    return !fileName.empty() && StatLocal(winimpl::ToLocalName(fileName), st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& dirName) {
    struct stat st {};
    return !dirName.empty() && StatLocal(winimpl::ToLocalName(dirName), st) && S_ISDIR(st.st_mode);
}
