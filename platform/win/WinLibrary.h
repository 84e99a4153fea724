#pragma once
// Libraries loaded at run time by their Windows names.
//
// A Windows library name maps to the file of this platform (LibraryFileName):
//   Gds32.dll, fbclient.dll  -> libfbclient.so.2, the Firebird client library
//   SqlWntm.dll              -> libSqlWntm.so, our stand-in for the SQLBase client
//   Name.dll (every other)   -> libName.so, one of our libraries, built into the
//                               folder of the programs (the build's bin/)
//   Name without extension   -> as Name.dll
//   other names (.so, ...)   -> unchanged
// ".dll" is matched without regard to case; the name itself keeps its case.
// A folder in front of the name stays in front of the mapped name.
//
// LoadLibrary of a bare name looks in the program's folder first, matching
// the file name without regard to case as Windows does, then leaves the
// search to the dynamic loader (LD_LIBRARY_PATH, the loader cache, the
// system's library folders). A name with a folder is loaded from there only.
// Names are Windows-1250.

#include "WinTypes.h"

#include <string>

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;
using FARPROC = void (*)();

std::string LibraryFileName(const std::string& name);

// nullptr on failure, with GetLastError: ERROR_MOD_NOT_FOUND (no such file),
// ERROR_BAD_EXE_FORMAT (not a library of this machine), ERROR_PROC_NOT_FOUND
// (a symbol it imports is missing) or ERROR_DLL_INIT_FAILED.
HMODULE LoadLibrary(const std::string& fileName);
// nullptr with ERROR_PROC_NOT_FOUND when the library has no such export.
FARPROC GetProcAddress(HMODULE module, const std::string& procName);
bool FreeLibrary(HMODULE module);

// The full path of a loaded library; of the program for nullptr.
std::string GetModuleFileName(HMODULE module);
