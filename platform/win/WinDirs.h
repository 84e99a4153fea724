#pragma once
// The process's directories and environment, as the Windows calls answer them.
// Texts are Windows-1250; directories have no trailing delimiter unless said.
//
// The Windows and System directories are settings (environment variables):
//   KEL_WINDOWS_DIR   the Windows directory; default /usr/lib
//   KEL_SYSTEM_DIR    the System directory; default the folder of the system's
//                     shared libraries (/usr/lib/<multiarch>)
//   KEL_LIBRARY_DIRS  the system's library folders, ":"-separated; default the
//                     folders of /etc/ld.so.conf, then /lib/<multiarch>,
//                     /usr/lib/<multiarch>, /lib and /usr/lib
// A setting given empty makes its call fail.

#include <string>
#include <vector>

inline constexpr char PathDelim = '/';
inline constexpr char PathSep = ':';

bool GetWindowsDirectory(std::string& dir);
bool GetSystemDirectory(std::string& dir);
bool GetCurrentDirectory(std::string& dir);
// The folder for temporary files (TMPDIR, else /tmp), ending with the delimiter.
bool GetTempPath(std::string& dir);
// false with ERROR_ENVVAR_NOT_FOUND when the variable is not set.
bool GetEnvironmentVariable(const std::string& name, std::string& value);
// The host name.
bool GetComputerName(std::string& name);
// Where the dynamic loader looks for libraries: LD_LIBRARY_PATH, then the
// system's library folders; ":"-separated, without duplicates.
std::string GetLibrarySearchPath();

// The program's arguments 1 to n, as the process received them, unless the
// program (or a test) has pinned others.
std::vector<std::string> GetProgramArguments();
void SetProgramArguments(std::vector<std::string> arguments);
// Drops pinned arguments: the process's own count again.
void ResetProgramArguments();
