/*
 * Starts a program through posix_spawn and reports its process id. CreateProcess builds the
 * argument list, checks the working folder, records what the child must do before it runs the
 * program, and then spawns it. Failures before the spawn set their error directly; the spawn's own
 * go through StartError.
 */
#include "WinProcess.h"

#include "WinError.h"
#include "WinInternal.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// ENOEXEC and ELIBBAD need cases here because ErrorOfErrno would report both as
// ERROR_INVALID_PARAMETER.
DWORD StartError(int error) {
    switch (error) {
    case ENOEXEC:
    case ELIBBAD: return ERROR_BAD_EXE_FORMAT;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    default: return winimpl::ErrorOfErrno(error);
    }
}

// Frees the spawn attributes on every way out.
struct TSpawnActions {
    // ok becomes true only after a successful init, so the destructor does not touch an object
    // that was never set up.
    TSpawnActions() { ok = ::posix_spawn_file_actions_init(&actions) == 0; }
    ~TSpawnActions() {
        if (ok)
            ::posix_spawn_file_actions_destroy(&actions);
    }
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;
    posix_spawn_file_actions_t actions{};
    bool ok = false;
};

}  // namespace

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

bool CreateProcess(const std::string& ApplicationName, const std::vector<std::string>& Arguments, bool InheritHandles,
                   const std::string& CurrentDirectory, PROCESS_INFORMATION& ProcessInformation) {
    // Cleared first, so a failed call leaves no old process id behind.
    ProcessInformation = {};
    if (ApplicationName.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::string program = winimpl::ToLocalName(ApplicationName);
    std::vector<std::string> local;
    local.reserve(Arguments.size() + 1);
    // By convention argument 0 is the program itself; Arguments holds only those after it.
    local.push_back(program);
    for (const std::string& argument : Arguments)
        local.push_back(winimpl::ToLocalName(argument));
    std::vector<char*> argv;
    argv.reserve(local.size() + 1);
    // argv points into the strings of local, so local must stay alive and unchanged until the
    // spawn returns.
    for (std::string& argument : local)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    TSpawnActions spawn;
    if (!spawn.ok) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    const std::string folder = winimpl::ToLocalName(CurrentDirectory);
    struct stat st {};
    // Checked in advance because a failed folder change in the child would come back as a plain
    // spawn error, such as ENOENT, and look like a missing program.
    if (!CurrentDirectory.empty() && (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    if (!CurrentDirectory.empty() && ::posix_spawn_file_actions_addchdir_np(&spawn.actions, folder.c_str()) != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // Closes descriptors from 3 upwards in the child; 0, 1 and 2, the standard streams, stay open.
    if (!InheritHandles && ::posix_spawn_file_actions_addclosefrom_np(&spawn.actions, 3) != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // The C library reports a program that cannot be run (missing, not
    // executable, a wrong format) as the spawn's
    // answer, so a true result means the new program runs.
    pid_t pid = 0;
    // The error is the return value, not errno. The path is used as given, without a search of
    // PATH, and a relative one is resolved after the change of folder. The child gets this
    // process's environment.
    const int error = ::posix_spawn(&pid, program.c_str(), &spawn.actions, nullptr, argv.data(), environ);
    if (error != 0) {
        SetLastError(StartError(error));
        return false;
    }
    ProcessInformation.dwProcessId = static_cast<DWORD>(pid);
    SetLastError(ERROR_SUCCESS);
    return true;
}
