/*
 * Decides, before the embedded Firebird engine starts, whether it keeps its standard lock folder
 * or is sent to a per-user one through FIREBIRD_LOCK. ChooseLockFolder first judges the standard
 * folder by owner, mode and access; if that fails, OwnLockFolder works through an ordered list of
 * candidates, creating or checking them. Refusals travel up as texts and end in one static string,
 * which LockFolderProblem hands out.
 */
#include "FbLockFolder.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fbbridge {

namespace {

constexpr const char* kStandardFolder = "/tmp/firebird";

// Built at first use, and empty until ChooseLockFolder stores a failure.
std::string& Problem() {
    static std::string problem;
    return problem;
}

// The folder itself, not what a link names.
bool RealFolder(const std::string& folder, struct stat& info, std::string& reason) {
    if (lstat(folder.c_str(), &info) != 0) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        reason = folder + " není složka";
        return false;
    }
    return true;
}

bool Usable(const std::string& folder, std::string& reason) {
    // An existing path is no failure yet: the checks below decide whether it is this user's own
    // folder. mkdir makes one level only, so the parent must exist.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (!RealFolder(folder, info, reason))
        return false;
    if (info.st_uid != getuid()) {
        reason = folder + " patří jinému uživateli";
        return false;
    }
    // Even read access for others is refused: 0700 passes, 0750 does not.
    if ((info.st_mode & 077) != 0) {
        reason = folder + " je přístupná i jiným uživatelům";
        return false;
    }
    return true;
}

}  // namespace

bool TrustedStandardFolder(const std::string& folder, std::string& reason) {
    struct stat info {};
    if (!RealFolder(folder, info, reason))
        return false;
    const passwd* service = getpwnam("firebird");
    // getpwnam gives null where the account does not exist; then only root counts as the packages'
    // owner.
    const bool packages = info.st_uid == 0 || (service && info.st_uid == service->pw_uid);
    if (packages) {
        // The packages' folder: its owner and the firebird group write there.
        const group* firebirds = getgrnam("firebird");
        const bool groupTrusted = info.st_gid == 0 || (firebirds && info.st_gid == firebirds->gr_gid) ||
                                  (service && info.st_gid == service->pw_gid);
        // Mode 0770 passes with the firebird group but not with an unrelated one; 0777 fails
        // whatever the group.
        if ((info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && !groupTrusted)) {
            reason = folder + " je zapisovatelná i jiným uživatelům";
            return false;
        }
    } else if (info.st_uid != getuid()) {
        reason = folder + " patří jinému uživateli";
        return false;
    } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        reason = folder + " je zapisovatelná i jiným uživatelům";
        return false;
    }
    // The mode tests tell who else may write, not whether this user can; access asks that for the
    // real user, the one getuid names.
    if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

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
    // A value already set, even an empty one, stays as it is.
    if (std::getenv("FIREBIRD_LOCK"))
        return;
    struct stat info {};
    // The engine makes the standard folder itself, or uses it when it is
    // the packages' or this user's own: the engine follows what it finds
    // there, so a folder anyone may write, or a link, is passed over.
    std::string distrust;
    if (lstat(kStandardFolder, &info) != 0 || TrustedStandardFolder(kStandardFolder, distrust))
        return;
    std::vector<std::string> candidates;
    // A relative value would depend on the current directory, so it is skipped. The fallback
    // carries the user's number, such as /tmp/firebird-1000.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        candidates.push_back(std::string(runtime) + "/firebird");
    candidates.push_back(std::string(kStandardFolder) + "-" + std::to_string(getuid()));
    std::string reason;
    std::string folder = OwnLockFolder(candidates, reason);
    if (folder.empty())
        Problem() = "složku zámků " + std::string(kStandardFolder) + " nelze použít (" + distrust +
                    ") a vlastní nelze mít: " + reason;
    else
        setenv("FIREBIRD_LOCK", folder.c_str(), 0);
}

const std::string& LockFolderProblem() {
    return Problem();
}

}  // namespace fbbridge
