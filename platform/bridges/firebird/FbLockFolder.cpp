#include "FbLockFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fbbridge {

namespace {

constexpr const char* kStandardFolder = "/tmp/firebird";

std::string& Problem() {
    static std::string problem;
    return problem;
}

bool Usable(const std::string& folder, std::string& reason) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        reason = folder + " není složka";
        return false;
    }
    if (info.st_uid != getuid()) {
        reason = folder + " patří jinému uživateli";
        return false;
    }
    if ((info.st_mode & 077) != 0) {
        reason = folder + " je přístupná i jiným uživatelům";
        return false;
    }
    return true;
}

}  // namespace

std::string OwnLockFolder(const std::vector<std::string>& candidates, std::string& reason) {
    std::string reasons;
    for (const std::string& folder : candidates) {
        std::string why;
        if (Usable(folder, why))
            return folder;
        reasons += (reasons.empty() ? "" : "; ") + why;
    }
    reason = reasons;
    return {};
}

void ChooseLockFolder() {
    if (std::getenv("FIREBIRD_LOCK"))
        return;
    struct stat info {};
    // The engine makes the standard folder itself, or uses it when it may.
    if (stat(kStandardFolder, &info) != 0 || access(kStandardFolder, R_OK | W_OK | X_OK) == 0)
        return;
    std::vector<std::string> candidates;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        candidates.push_back(std::string(runtime) + "/firebird");
    candidates.push_back(std::string(kStandardFolder) + "-" + std::to_string(getuid()));
    std::string reason;
    std::string folder = OwnLockFolder(candidates, reason);
    if (folder.empty())
        Problem() = "složka zámků " + std::string(kStandardFolder) + " je nepřístupná a vlastní nelze mít: " + reason;
    else
        setenv("FIREBIRD_LOCK", folder.c_str(), 0);
}

const std::string& LockFolderProblem() {
    return Problem();
}

}  // namespace fbbridge
