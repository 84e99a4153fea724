#pragma once
// The shell's file operation for copying and deleting files.
//
// pFrom and pTo hold one name or the shell's list form: names each ended by a
// zero, the list by a second zero. Names are Windows-1250 files (no
// wildcards). A copy reads and writes every byte itself, so that the data
// really passes through the medium (no shared blocks, no copy on the server),
// past the system's file cache (the source's bytes come from the medium, and
// the copy is flushed to the medium before the call returns, with no pages
// of it left in the cache); an existing target is replaced without asking, a target that is a folder
// receives the file under its own name, and a failed copy leaves no partial
// target. This platform has no recycle bin: a delete asking for undo is
// refused. There are no progress or error windows; the result tells.

#include "WinTypes.h"

#include <string>

inline constexpr unsigned FO_MOVE = 1;
inline constexpr unsigned FO_COPY = 2;
inline constexpr unsigned FO_DELETE = 3;
inline constexpr unsigned FO_RENAME = 4;

inline constexpr WORD FOF_SILENT = 0x0004;
inline constexpr WORD FOF_NOCONFIRMATION = 0x0010;
inline constexpr WORD FOF_ALLOWUNDO = 0x0040;
inline constexpr WORD FOF_NOERRORUI = 0x0400;

// The shell's result for a copy of a file onto itself.
inline constexpr int DE_SAMEFILE = 0x71;

struct SHFILEOPSTRUCT {
    const void* hwnd = nullptr;  // owner of the shell's windows; none here
    unsigned wFunc = 0;
    std::string pFrom;
    std::string pTo;
    WORD fFlags = 0;
    bool fAnyOperationsAborted = false;
};

// 0 when every file was handled; else the Windows error of the first failure
// (the last error is set too). FO_MOVE and FO_RENAME are not offered.
int SHFileOperation(SHFILEOPSTRUCT& operation);
