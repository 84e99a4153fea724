#pragma once
// The well-known directories of the process, cached once, and small path and
// workstation helpers.
//
// On this platform the path delimiter "/" stands where the system writes a
// backslash: AddBackslash and DelBackslash append and remove "/", and the
// program directory ends with "/".

#include <string>

// Fills (or fills again) the cache: Windows, System, current and temporary
// directories, the search path and the program directory. Raises Exception
// "Nelze zjistit knihovnu WINDOWS" / "... SYSTEM" / "Nelze zjistit aktualni
// knihovnu" / "Nelze zjistit knihovnu TEMP" when the system cannot tell one.
void FillDirectoryCache();
void ClearDirectoryCache();
bool DirectoryCacheFilled();

// Accessors; the first use fills the cache when start-up has not yet done so.
const std::string& ProgramDirectory();   // with the trailing delimiter
const std::string& CurrentDirectory();   // at the time the cache was filled
const std::string& WindowsDirectory();
const std::string& SystemDirectory();
const std::string& TempDirectory();      // with the trailing delimiter
// The variable PATH, empty when it is not set.
const std::string& SearchPath();
// Where the dynamic loader looks for libraries (LD_LIBRARY_PATH, then the
// system's library folders), ":"-separated.
const std::string& LibrarySearchPath();

// The computer's network name; empty when the system cannot tell it.
std::string GetComputerNameText();

std::string AddBackslash(const std::string& Path);
std::string DelBackslash(const std::string& Path);
// True when a directory search for Path with every attribute allowed finds an
// entry; the root ("/") exists as the folder it is.
bool PathExists(const std::string& Path);
