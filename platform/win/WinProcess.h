#pragma once
// Starting programs, as CreateProcess does.
//
// The program is started directly with its arguments as a list: no shell
// and no command-line parsing, so a blank, quote or shell character in an
// argument reaches the program as it stands. Names and arguments are
// Windows-1250. The new process gets the caller's environment and priority.

#include "WinTypes.h"

#include <string>
#include <vector>

// The number of this process, unique among the running processes.
DWORD GetCurrentProcessId();

struct PROCESS_INFORMATION {
    DWORD dwProcessId = 0;
};

// Starts ApplicationName (a path; no search) with Arguments 1 to n. An empty
// CurrentDirectory keeps the caller's. Without InheritHandles the new process
// gets only the caller's standard input, output and error. True once the
// program runs; false with the last error when it could not be started
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_BAD_EXE_FORMAT, ERROR_DIRECTORY for a
// current directory that is no folder, ...). The started process is a child of the caller.
bool CreateProcess(const std::string& ApplicationName, const std::vector<std::string>& Arguments, bool InheritHandles,
                   const std::string& CurrentDirectory, PROCESS_INFORMATION& ProcessInformation);
